/*
 * Checks the payment rules without any window. Each row of one table describes leaving a box: what
 * the four boxes hold, the total, the consumer and the answers to the questions. The single
 * parameterised test hands this to saida, which changes the box texts in place and returns the
 * focus, the rest and whether the coupon can be closed. Messages are compared as a whole list, so
 * an extra or missing question fails too. A small second test covers the filter that sees a key
 * before it enters a box.
 */
#include "coupon/RegrasPagamento.h"
#include "support/ScriptedMessageService.h"

#include <gtest/gtest.h>

#include <optional>

namespace mirovex {
namespace {

using Caixa = RegrasPagamento::Caixa;
using Foco = RegrasPagamento::Foco;

// The question names the change in cash.
QString trocoMaior50(const char* troco) {
    // The amount is passed as it is printed, with a comma, because it is compared as text with the
    // question asked.
    return QStringLiteral("Troco de %1 maior que 50,00! Confirma?").arg(QLatin1String(troco));
}

// Filled by position in the table below, so a field added or moved here has to be added or moved
// in every row.
struct Caso {
    const char* descricao;
    // The box being left decides which text is formatted and, for card and cash together, which
    // one is cleared. The limits on cash and cheque are checked whichever box it is.
    Caixa deixada;
    // Dinheiro, A Prazo, Cheque, Cartão as typed.
    std::array<const char*, 4> caixas;
    double total;
    // Name, whether a document was given, and whether the sale comes from a pre-sale, in that
    // order. Either of the two flags lets a name other than CONSUMIDOR FINAL through.
    RegrasPagamento::Consumidor consumidor;
    // Used up in order: the question about change above 50,00 comes first, the one about change
    // above 100,00 second.
    std::vector<bool> respostas;
    // Every text shown or asked, in order.
    std::vector<QString> mensagens;
    // An accepted box gets two decimals when it is left; the others keep what was typed, so "50"
    // stays "50" in the row that is one centavo short. A refused cheque is cleared even when the
    // cash box was the one left.
    std::array<const char*, 4> caixasDepois;
    // Nenhum leaves the focus to the normal order of the boxes. Other values send it to the box to
    // correct, or to Fechar when a card payment completes the total exactly.
    Foco foco;
    // The rest when it was worked out.
    std::optional<double> resto;
    // Compared when the row has a rest. Rows stopped by a rule have none, and their false here is
    // not looked at.
    bool fecharHabilitado;
};

// This name passes without a document and without a pre-sale, which keeps the consumer rules out
// of the rows about amounts.
const RegrasPagamento::Consumidor consumidorFinal{QStringLiteral("CONSUMIDOR FINAL"), false, false};
// Differs from the consumer above in the name alone, and that is enough to make a document
// required.
const RegrasPagamento::Consumidor joaoSemDocumento{QStringLiteral("JOAO DA SILVA"), false, false};

// Makes googletest print the description of the row when it fails, instead of the raw bytes of the
// struct.
std::ostream& operator<<(std::ostream& saida, const Caso& caso) {
    return saida << caso.descricao;
}

class SaidaDaCaixaTest : public ::testing::TestWithParam<Caso> {};

TEST_P(SaidaDaCaixaTest, RegrasDaCaixaDeixada) {
    const Caso& caso = GetParam();
    testing::ScriptedMessageService messages;
    // Queued before the call, because saida asks its questions while it runs.
    for (const bool resposta : caso.respostas)
        messages.answer(resposta);
    // Passed to saida, which writes formatted or cleared texts back into it, so it is read again
    // below.
    RegrasPagamento::Caixas caixas;
    for (int i = 0; i < 4; ++i)
        caixas.texto[i] = QString::fromUtf8(caso.caixas[i]);

    const RegrasPagamento::Resultado resultado = RegrasPagamento(messages).saida(
        caso.deixada, caixas, money::Amount::fromDouble(caso.total), caso.consumidor);

    EXPECT_EQ(messages.texts(), QStringList(caso.mensagens.begin(), caso.mensagens.end()));
    // An answer left over means a question was expected and not asked.
    EXPECT_EQ(messages.pendingAnswers(), 0);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(caixas.texto[i], QString::fromUtf8(caso.caixasDepois[i])) << "caixa " << i;
    EXPECT_EQ(resultado.foco, caso.foco);
    // The rest is missing when a rule stops the exit. Refusing change above 100,00 is different:
    // the cash is cleared and the rest is worked out without it, giving -100,00.
    EXPECT_EQ(resultado.restoCalculado, caso.resto.has_value());
    if (caso.resto) {
        // Positive is change and negative is what is missing, as in -0.01 for one centavo short.
        // The tolerance absorbs the conversion to double and is far below a centavo.
        EXPECT_NEAR(resultado.resto.toDouble(), *caso.resto, 1e-9);
        EXPECT_EQ(resultado.fecharHabilitado, caso.fecharHabilitado);
    }
}

using D = RegrasPagamento;

// Change for the limits is cash less total: 160 in cash with a cheque of 10 asks about 60,00, not
// 70,00. Limits are exclusive, so 50,00 asks nothing, and 100,00 asks the first question but not
// the second. Cheque and on-account values are compared before rounding, so 100,002 is refused
// although it would print as 100,00. With a card, 60 plus 50 in cash exceeds 100, and the box
// being left is cleared, whichever of the two it is. A card box holding a bare "0" counts as no
// card.
INSTANTIATE_TEST_SUITE_P(
    Regras, SaidaDaCaixaTest,
    ::testing::Values(
        // Change limits of the cash box.
        Caso{"troco de exatamente 50 nao pergunta",
             D::Dinheiro,
             {"150", "0,00", "0,00", "0,00"},
             100,
             consumidorFinal,
             {},
             {},
             {"150,00", "0,00", "0,00", "0,00"},
             Foco::Nenhum,
             50.0,
             true},
        Caso{"troco de 50,01 pergunta e segue com Sim",
             D::Dinheiro,
             {"150,01", "0,00", "0,00", "0,00"},
             100,
             consumidorFinal,
             {true},
             {trocoMaior50("50,01")},
             {"150,01", "0,00", "0,00", "0,00"},
             Foco::Nenhum,
             50.01,
             true},
        Caso{"troco de 50,01 recusado volta ao dinheiro",
             D::Dinheiro,
             {"150,01", "0,00", "0,00", "0,00"},
             100,
             consumidorFinal,
             {false},
             {trocoMaior50("50,01")},
             {"150,01", "0,00", "0,00", "0,00"},
             Foco::Dinheiro,
             std::nullopt,
             false},
        Caso{"dinheiro acima do total pergunta ao sair de qualquer caixa",
             D::Cheque,
             {"160", "0,00", "10", "0,00"},
             100,
             consumidorFinal,
             {false},
             {trocoMaior50("60,00")},
             {"160", "0,00", "10", "0,00"},
             Foco::Dinheiro,
             std::nullopt,
             false},
        Caso{"troco de exatamente 100 nao pergunta",
             D::Dinheiro,
             {"200", "0,00", "0,00", "0,00"},
             100,
             consumidorFinal,
             {true},
             {trocoMaior50("100,00")},
             {"200,00", "0,00", "0,00", "0,00"},
             Foco::Nenhum,
             100.0,
             true},
        Caso{"troco acima de 100 confirmado",
             D::Dinheiro,
             {"200,01", "0,00", "0,00", "0,00"},
             100,
             consumidorFinal,
             {true, true},
             {trocoMaior50("100,01"), QStringLiteral("Troco no valor de 100,01! Confirma?")},
             {"200,01", "0,00", "0,00", "0,00"},
             Foco::Nenhum,
             100.01,
             true},
        // Refusing the change clears the cash and shows the rest without it.
        Caso{"troco acima de 100 recusado",
             D::Dinheiro,
             {"200,01", "0,00", "0,00", "0,00"},
             100,
             consumidorFinal,
             {true, false},
             {trocoMaior50("100,01"), QStringLiteral("Troco no valor de 100,01! Confirma?")},
             {"0,00", "0,00", "0,00", "0,00"},
             Foco::Dinheiro,
             -100.0,
             false},

        // Blank boxes and the format.
        Caso{"caixa vazia vira zero",
             D::APrazo,
             {"0,00", "", "0,00", "0,00"},
             100,
             consumidorFinal,
             {},
             {},
             {"0,00", "0,00", "0,00", "0,00"},
             Foco::Nenhum,
             -100.0,
             false},
        Caso{"caixa com virgula apenas vira zero",
             D::Cheque,
             {"0,00", "0,00", ",", "0,00"},
             100,
             consumidorFinal,
             {},
             {},
             {"0,00", "0,00", "0,00", "0,00"},
             Foco::Nenhum,
             -100.0,
             false},
        Caso{"valor formatado com duas casas",
             D::Dinheiro,
             {"12,5", "0,00", "0,00", "0,00"},
             100,
             consumidorFinal,
             {},
             {},
             {"12,50", "0,00", "0,00", "0,00"},
             Foco::Nenhum,
             -87.5,
             false},
        Caso{"falta um centavo",
             D::APrazo,
             {"50", "49,99", "0,00", "0,00"},
             100,
             consumidorFinal,
             {},
             {},
             {"50", "49,99", "0,00", "0,00"},
             Foco::Nenhum,
             -0.01,
             false},
        Caso{"pagamento exato fecha",
             D::APrazo,
             {"50,00", "50", "0,00", "0,00"},
             100,
             consumidorFinal,
             {},
             {},
             {"50,00", "50,00", "0,00", "0,00"},
             Foco::Nenhum,
             0.0,
             true},

        // The consumer.
        Caso{"nome em branco",
             D::Dinheiro,
             {"10", "0,00", "0,00", "0,00"},
             100,
             {QStringLiteral("  "), true, false},
             {},
             {QStringLiteral("Nome do cliente deve ser informado!")},
             {"0,00", "0,00", "0,00", "0,00"},
             Foco::NomeCliente,
             std::nullopt,
             false},
        Caso{"outro nome exige documento",
             D::Cheque,
             {"0,00", "0,00", "10", "0,00"},
             100,
             joaoSemDocumento,
             {},
             {QStringLiteral("CPF ou CNPJ do cliente deve ser informado!")},
             {"0,00", "0,00", "0,00", "0,00"},
             Foco::CPF,
             std::nullopt,
             false},
        Caso{"outro nome com documento",
             D::Cheque,
             {"0,00", "0,00", "10", "0,00"},
             100,
             {QStringLiteral("JOAO DA SILVA"), true, false},
             {},
             {},
             {"0,00", "0,00", "10,00", "0,00"},
             Foco::Nenhum,
             -90.0,
             false},
        Caso{"pre-venda dispensa documento",
             D::Cheque,
             {"0,00", "0,00", "10", "0,00"},
             100,
             {QStringLiteral("JOAO DA SILVA"), false, true},
             {},
             {},
             {"0,00", "0,00", "10,00", "0,00"},
             Foco::Nenhum,
             -90.0,
             false},

        // Cheque and on-account values up to the total.
        Caso{"cheque igual ao total",
             D::Cheque,
             {"0,00", "0,00", "100", "0,00"},
             100,
             consumidorFinal,
             {},
             {},
             {"0,00", "0,00", "100,00", "0,00"},
             Foco::Nenhum,
             0.0,
             true},
        Caso{"cheque acima do total",
             D::Cheque,
             {"0,00", "0,00", "100,002", "0,00"},
             100,
             consumidorFinal,
             {},
             {QStringLiteral("Valor em cheque não pode ser maior que valor do cupom fiscal!")},
             {"0,00", "0,00", "0,00", "0,00"},
             Foco::Cheque,
             std::nullopt,
             false},
        Caso{"cheque acima do total recusado ao sair de outra caixa",
             D::Dinheiro,
             {"10", "0,00", "150", "0,00"},
             100,
             consumidorFinal,
             {},
             {QStringLiteral("Valor em cheque não pode ser maior que valor do cupom fiscal!")},
             {"10", "0,00", "0,00", "0,00"},
             Foco::Cheque,
             std::nullopt,
             false},
        Caso{"a prazo igual ao total",
             D::APrazo,
             {"0,00", "100", "0,00", "0,00"},
             100,
             consumidorFinal,
             {},
             {},
             {"0,00", "100,00", "0,00", "0,00"},
             Foco::Nenhum,
             0.0,
             true},
        Caso{"a prazo acima do total",
             D::APrazo,
             {"0,00", "100,002", "0,00", "0,00"},
             100,
             consumidorFinal,
             {},
             {QStringLiteral("Valor a prazo não pode ser maior que valor do cupom fiscal!")},
             {"0,00", "0,00", "0,00", "0,00"},
             Foco::APrazo,
             std::nullopt,
             false},

        // No change with a card.
        Caso{"cartao mais dinheiro acima do total",
             D::Dinheiro,
             {"50", "0,00", "0,00", "60"},
             100,
             consumidorFinal,
             {},
             {QStringLiteral("Não é permitido troco quando houver pagamento em cartão!")},
             {"0,00", "0,00", "0,00", "60"},
             Foco::Dinheiro,
             std::nullopt,
             false},
        Caso{"cartao abaixo do total com dinheiro acima",
             D::Cartao,
             {"50", "0,00", "0,00", "60"},
             100,
             consumidorFinal,
             {},
             {QStringLiteral("Não é permitido troco quando houver pagamento em cartão!")},
             {"50", "0,00", "0,00", "0,00"},
             Foco::Cartao,
             std::nullopt,
             false},
        Caso{"cartao mais dinheiro igual ao total vai para Fechar",
             D::Cartao,
             {"40,00", "0,00", "0,00", "60"},
             100,
             consumidorFinal,
             {},
             {},
             {"40,00", "0,00", "0,00", "60,00"},
             Foco::Fechar,
             0.0,
             true},
        Caso{"cartao faltando fica na caixa",
             D::Cartao,
             {"0,00", "0,00", "0,00", "60"},
             100,
             consumidorFinal,
             {},
             {},
             {"0,00", "0,00", "0,00", "60,00"},
             Foco::Nenhum,
             -40.0,
             false},
        // A zero typed without its decimals is no card payment.
        Caso{"cartao zero sem formato nao impede troco",
             D::Dinheiro,
             {"120", "0,00", "0,00", "0"},
             100,
             consumidorFinal,
             {},
             {},
             {"120,00", "0,00", "0,00", "0"},
             Foco::Nenhum,
             20.0,
             true}));

// A key and the text before it, then what the filter makes of both. The text returned does not
// include the key.
struct CasoTecla {
    QChar digitado;
    const char* antes;
    // A null QChar means that the key is dropped.
    QChar caractere;
    const char* depois;
};

TEST(TeclaPagamentoTest, FiltroDasCaixas) {
    // A point becomes a comma and a minus is dropped, with the text kept. Text that is no number
    // is cut at the end before the digit is taken: "1,2," comes back as "1," and "12,3A" as "12,",
    // while "," becomes empty. "1," is kept, as the decimals may still follow. A point typed on
    // "0,00" still gives a comma, so this filter is not what stops a second one.
    const CasoTecla casos[] = {
        {u'.', "12", u',', "12"}, {u'-', "12", QChar(), "12"}, {u'5', "12,3", u'5', "12,3"},
        {u'5', "1,", u'5', "1,"}, {u'5', "1,2,", u'5', "1,"},  {u'5', "12,3A", u'5', "12,"},
        {u'5', "", u'5', ""},     {u'5', ",", u'5', ""},       {u'.', "0,00", u',', "0,00"},
    };
    for (const CasoTecla& caso : casos) {
        // Works on the two values alone and needs no message service, since no question is asked
        // while typing.
        const RegrasPagamento::Tecla tecla =
            RegrasPagamento::teclaDigitada(caso.digitado, QString::fromLatin1(caso.antes));
        EXPECT_EQ(tecla.caractere, caso.caractere) << caso.antes;
        EXPECT_EQ(tecla.texto, QString::fromLatin1(caso.depois)) << caso.antes;
    }
}

} // namespace
} // namespace mirovex
