/*
 * Runs the cash operations (putting money in, taking it out, programming payment forms, tax rates
 * and daylight saving) against a test station that holds the printer, the database, the clock and
 * the messages. A plain table test first pins how typed text becomes an amount, with no station at
 * all. The fixture tests then call an operation and compare what the printer, the R06 table and
 * the message list show afterwards. Answers to questions are queued before the call that asks
 * them, so the order of answer and call matters. Counters and list sizes are read before the
 * operation and compared by difference.
 */
#include "coupon/OperacoesCaixa.h"
#include "database/Connection.h"
#include "ecf/EmissaoReducaoZ.h"
#include "ecf/LeiturasFiscais.h"
#include "support/EstacaoDeTeste.h"
#include "support/MoneyLiterals.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace mirovex {

using namespace mirovex::testing::literals;
namespace {

using money::Amount;
using testing::EstacaoDeTeste;

// Shared by refused cash movements and refused tax rates. The text is the same but the kind is
// not: a movement shows it as a Warning, a rate as an Error.
const QString valorInvalido = QStringLiteral("Valor inválido!");

class OperacoesCaixaTest : public ::testing::Test {
protected:
    // Counts the R06 rows of type CN, the type both cash movements write, so zero proves that a
    // refused movement left nothing behind.
    int registrosCN() {
        return estacao.db.connection()
            .scalar(QStringLiteral("Select Count(*) From PDVRegistroR06 Where Tipo = 'CN'"))
            .toInt();
    }

    EstacaoDeTeste estacao;
    // Must stay declared after estacao: members are built in declaration order, and this one is
    // built from the station's context and rotinas.
    OperacoesCaixa operacoes{estacao.context, *estacao.rotinas};
};

// The "Valor" box and the check at "&Confirmar", as one table: what is typed, what the
// box holds, and whether the printer gets it.
TEST(ValorSuprimentoTest, CaixaEConferencia) {
    // Having a value and being accepted are separate results. Empty text reads as zero and is then
    // refused, while "abc" gives no value at all. The sign is dropped, so "-12,50" reads as 1250
    // centavos, and "0,001" falls to zero. The upper limit lies between 999999999,99, accepted,
    // and 1000000000,00, refused.
    const struct {
        const char* digitado;
        std::optional<qint64> centavos; // the box's value; none: not a number
        bool aceito;
    } casos[] = {
        {"", 0, false},
        {"0", 0, false},
        {"0,00", 0, false},
        {"0,001", 0, false},
        {"0,01", 1, true},
        {"-12,50", 1250, true},
        {"12,5", 1250, true},
        {"999999999,99", 99999999999, true},
        {"1000000000,00", 100000000000, false},
        {"abc", std::nullopt, false},
    };
    for (const auto& caso : casos) {
        const std::optional<Amount> valor = OperacoesCaixa::valorDaCaixa(QString::fromUtf8(caso.digitado));
        ASSERT_EQ(valor.has_value(), caso.centavos.has_value()) << caso.digitado;
        // Without a value there is nothing to convert or to check for acceptance; the ASSERT above
        // has already confirmed that none was expected.
        if (!valor)
            continue;
        // Amount counts ten-thousandths, a hundred to the centavo: "12,5" is 1250 centavos and
        // 125000 units.
        EXPECT_EQ(valor->units(), *caso.centavos * 100) << caso.digitado;
        EXPECT_EQ(OperacoesCaixa::valorAceito(*valor), caso.aceito) << caso.digitado;
    }
    // The key filter turns a point into the decimal comma, drops the minus and lets digits
    // through.
    EXPECT_EQ(OperacoesCaixa::teclaValor(u'.'), QChar(u','));
    EXPECT_EQ(OperacoesCaixa::teclaValor(u'-'), std::nullopt);
    EXPECT_EQ(OperacoesCaixa::teclaValor(u'7'), QChar(u'7'));
}

TEST_F(OperacoesCaixaTest, SuprimentoESangriaNaImpressoraNoR06ENasLeituras) {
    // Taken before the movements because the expected numbers are relative to it: two vouchers
    // must give gnf + 2.
    const int gnf = estacao.impressora->NumGNF();

    ASSERT_TRUE(operacoes.movimentaCaixa(OperacoesCaixa::Movimento::Suprimento, QStringLiteral("150,00")));
    // Typed with a minus on purpose: the readings below must print it as 40,25.
    ASSERT_TRUE(operacoes.movimentaCaixa(OperacoesCaixa::Movimento::Sangria, QStringLiteral("-40,25")));

    EXPECT_TRUE(estacao.system.messages.texts().isEmpty()) << estacao.system.messages.last().toStdString();
    EXPECT_EQ(estacao.impressora->NumGNF(), gnf + 2);
    EXPECT_EQ(registrosCN(), 2);
    // Highest COO first, so this is the row of the sangria, the later of the two movements.
    const db::Record ultimo =
        estacao.db.connection()
            .select(QStringLiteral("Select COO, GNF, GRG From PDVRegistroR06 Where Tipo = "
                                   "'CN' Order By COO Desc"))
            .first();
    EXPECT_EQ(ultimo.integer(QStringLiteral("COO")), estacao.impressora->NumCupom());
    EXPECT_EQ(ultimo.integer(QStringLiteral("GNF")), gnf + 2);
    EXPECT_EQ(ultimo.integer(QStringLiteral("GRG")), 0);
    // the daily stock stamp is today's
    EXPECT_EQ(estacao.db.connection().scalar(QStringLiteral("Select Data From PDVAtualizaEstoque")).toDate(),
              estacao.system.clock.now().date());

    const QString bobina = estacao.bobina();
    EXPECT_TRUE(bobina.contains(QStringLiteral("SUPRIMENTO"))) << bobina.toStdString();
    EXPECT_TRUE(bobina.contains(QStringLiteral("SANGRIA"))) << bobina.toStdString();

    // The X reading and the Z print the day's non-fiscal totals.
    const qsizetype antesLeituras = bobina.size();
    // The tape is cut at antesLeituras so that the vouchers printed earlier cannot be counted as
    // lines of the readings.
    estacao.system.messages.answer(true);
    ASSERT_TRUE(LeiturasFiscais(estacao.context, *estacao.rotinas).LeituraX());
    estacao.system.messages.answer(true); // the Z of today
    EmissaoReducaoZ reducao(estacao.context, *estacao.rotinas);
    // Puts the reduction on the station's clock, so its server time is the same time the other
    // checks use.
    reducao.relogioServidor = [this] { return estacao.system.clock.now(); };
    ASSERT_TRUE(reducao.EmiteReducaoZ()) << estacao.system.messages.last().toStdString();
    const QString leituras = estacao.bobina().mid(antesLeituras);
    // Two matches are one from the X reading and one from the Z. The spacing between name and
    // amount is left open.
    EXPECT_EQ(leituras.count(QRegularExpression(QStringLiteral("SUPRIMENTO\\s+150,00"))), 2)
        << leituras.toStdString();
    EXPECT_EQ(leituras.count(QRegularExpression(QStringLiteral("SANGRIA\\s+40,25"))), 2)
        << leituras.toStdString();
}

TEST_F(OperacoesCaixaTest, ValorRecusadoOuImpressoraRecusandoNaoGravaR06) {
    for (const char* valor : {"0", "", "1000000000,00"}) {
        // Cleared on each turn so that the comparison with a one-item list also proves nothing
        // else was shown.
        estacao.system.messages.clear();
        EXPECT_FALSE(
            operacoes.movimentaCaixa(OperacoesCaixa::Movimento::Suprimento, QString::fromUtf8(valor)));
        EXPECT_EQ(estacao.system.messages.texts(), QStringList{valorInvalido}) << valor;
        EXPECT_EQ(estacao.system.messages.shown().last().kind, MessageKind::Warning);
    }
    // with a coupon open the printer refuses the voucher
    estacao.impressora->AbreCupom();
    estacao.system.messages.clear();
    EXPECT_FALSE(operacoes.movimentaCaixa(OperacoesCaixa::Movimento::Sangria, QStringLiteral("10")));
    // Only the start of the text is fixed, as the part after "Erro: " tells what the printer
    // refused.
    ASSERT_EQ(estacao.system.messages.texts().size(), 1);
    EXPECT_TRUE(estacao.system.messages.last().startsWith(QStringLiteral("Erro ao realizar sangria! Erro: ")))
        << estacao.system.messages.last().toStdString();
    // Covers both halves of the test: neither the refused amounts nor the voucher the printer
    // rejected may reach R06.
    EXPECT_EQ(registrosCN(), 0);
}

TEST_F(OperacoesCaixaTest, FormaDePagamentoProgramadaAposConfirmacao) {
    estacao.system.messages.answer(false);
    // Answering No must leave the printer without the form, which the next line looks up by its
    // description.
    EXPECT_FALSE(operacoes.programaFormaPagamento(QStringLiteral("VALE REFEICAO"), true));
    EXPECT_FALSE(estacao.impressora->AchaFPGDescricao(QStringLiteral("VALE REFEICAO")));
    EXPECT_FALSE(operacoes.programaFormaPagamento(QStringLiteral("   "), true)); // asks nothing

    estacao.system.messages.answer(true);
    EXPECT_TRUE(operacoes.programaFormaPagamento(QStringLiteral(" VALE REFEICAO "), true));
    // The list proves that the blank name asked nothing: it holds one question for the No, one for
    // the Yes and the success text. A question for the blanks would be a further entry.
    EXPECT_EQ(estacao.system.messages.texts(),
              (QStringList{QStringLiteral("Deseja realmente incluir a forma de pagamento no ECF?"),
                           QStringLiteral("Deseja realmente incluir a forma de pagamento no ECF?"),
                           QStringLiteral("Forma de pagamento cadastrada com sucesso!")}));
    // Found by the name without the blanks typed around it, so the name is trimmed before it is
    // programmed.
    const std::optional<FormaPagamentoECF> forma =
        estacao.impressora->AchaFPGDescricao(QStringLiteral("VALE REFEICAO"));
    ASSERT_TRUE(forma);
    EXPECT_TRUE(forma->PermiteVinculado);
    // the new form takes payments in a coupon closing
    estacao.impressora->AbreCupom();
    estacao.impressora->VendeItem(QStringLiteral("1"), QStringLiteral("ARROZ"), QStringLiteral("FF"), 1_qtd,
                                  10_rs);
    estacao.impressora->SubtotalizaCupom();
    // One unit at 10,00 paid with 10,00 covers the coupon, so it can be closed after this payment.
    estacao.impressora->EfetuaPagamento(forma->Indice, 10_rs);
    estacao.impressora->FechaCupom();
    EXPECT_TRUE(estacao.bobina().contains(QStringLiteral("VALE REFEICAO")));
}

TEST_F(OperacoesCaixaTest, AliquotaDigitada) {
    const struct {
        const char* digitado;
        bool programada;
    } casos[] = {
        {"0,00", false}, // the input box cancelled
        {"abc", false},  {"-5", false}, {"100", false}, {"99,99", true}, {"7,5", true},
    };
    // Rates already in the printer; size, position and index below are all worked out from this
    // number.
    const int antes = int(estacao.impressora->Aliquotas().size());
    int programadas = 0;
    for (const auto& caso : casos) {
        estacao.system.messages.clear();
        EXPECT_EQ(operacoes.programaAliquota(QString::fromUtf8(caso.digitado)), caso.programada)
            << caso.digitado;
        const QString esperado =
            caso.programada ? QStringLiteral("Alíquota programada com sucesso!") : valorInvalido;
        EXPECT_EQ(estacao.system.messages.texts(), QStringList{esperado}) << caso.digitado;
        EXPECT_EQ(estacao.system.messages.shown().last().kind,
                  caso.programada ? MessageKind::Warning : MessageKind::Error);
        // The bool adds 1 for an accepted rate, so the table gives 2.
        programadas += caso.programada;
    }
    // each new rate takes the next totalizer position
    const QList<AliquotaECF> aliquotas = estacao.impressora->Aliquotas();
    ASSERT_EQ(aliquotas.size(), antes + programadas);
    // Positions count from zero. With 3 rates before, 99,99 takes position 3 and 7,5 takes
    // position 4.
    EXPECT_EQ(aliquotas.last().Posicao, antes + 1);
    EXPECT_EQ(aliquotas.last().Aliquota, 7.5_pct);
    // The index is the position plus one, padded to two digits: in the same example, position 4
    // has index "05".
    EXPECT_EQ(aliquotas.last().Indice, QStringLiteral("%1").arg(antes + 2, 2, 10, QLatin1Char('0')));
}

TEST_F(OperacoesCaixaTest, HorarioDeVeraoAposConfirmacao) {
    const bool antes = estacao.impressora->HorarioVerao();
    estacao.system.messages.answer(false);
    EXPECT_FALSE(operacoes.programaHorarioVerao());
    EXPECT_EQ(estacao.impressora->HorarioVerao(), antes);
    estacao.system.messages.answer(true);
    EXPECT_TRUE(operacoes.programaHorarioVerao());
    // Compared with the state before rather than with true, since the operation switches the
    // setting over from whatever it was.
    EXPECT_NE(estacao.impressora->HorarioVerao(), antes);
    EXPECT_EQ(estacao.system.messages.texts().first(),
              QStringLiteral("Deseja realmente programar horário de verão?"));
}

} // namespace
} // namespace mirovex
