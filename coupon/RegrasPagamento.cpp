/*
 * Checks and corrects the payment boxes each time the operator leaves one, and tells the dialog
 * where to put the focus and whether it may close. saida runs the rules in a fixed order and stops
 * at the first that fails; the texts in Caixas are its working state, so a refused value is reset
 * there. The object keeps no amounts between calls: figures are read again from the texts through
 * valor.
 */
#include "coupon/RegrasPagamento.h"

#include "platform/MessageService.h"
#include "platform/Money.h"
#include "shell/NumberRoutines.h"

namespace mirovex {

namespace {

const QString zero = QStringLiteral("0,00");
const QString consumidorFinal = QStringLiteral("CONSUMIDOR FINAL");

using money::Amount;

// Amounts closer than 0,001 are the same.
constexpr Amount tolerancia = Amount::fromUnits(10);

// The limit itself and up to 0,001 over it still pass: against 50,00, a value of 50,001 is
// accepted and 50,002 is not.
bool acima(Amount valor, Amount limite) {
    return valor > limite + tolerancia;
}

} // namespace

// A text with more decimals than an amount holds is read rounded.
Amount RegrasPagamento::valor(const QString& texto) {
    return TextoParaValor(texto).value_or(Amount());
}

bool RegrasPagamento::semValor(const QString& texto) {
    return valor(texto).format() == zero;
}

// With 60,00 and 30,00 in the boxes and a total of 100,00 the result is -10,00, still to be paid.
Amount RegrasPagamento::resto(const Caixas& caixas, Amount total) {
    Amount pago;
    for (const QString& texto : caixas.texto)
        pago += valor(texto);
    return pago - total;
}

RegrasPagamento::Foco RegrasPagamento::focoDa(Caixa caixa) {
    switch (caixa) {
    case Dinheiro:
        return Foco::Dinheiro;
    case APrazo:
        return Foco::APrazo;
    case Cheque:
        return Foco::Cheque;
    case Cartao:
        return Foco::Cartao;
    }
    return Foco::Nenhum;
}

RegrasPagamento::Resultado RegrasPagamento::saida(Caixa deixada, Caixas& caixas, Amount total,
                                                  const Consumidor& consumidor) const {
    Resultado resultado;
    // The box reset is the one passed in, which need not be the one just left. restoCalculado
    // stays false, so the dialog can tell that no new rest came with this result.
    const auto recusa = [&](MessageKind tipo, const QString& mensagem, Caixa caixa, Foco foco) {
        messages_.show(tipo, mensagem);
        caixas[caixa] = zero;
        resultado.foco = foco;
        resultado.interrompido = true;
        return resultado;
    };

    // Looks at the cash alone: 100,00 for a total of 30,00 leaves 70,00 and asks, while 80,00
    // leaves exactly 50,00 and does not. A refusal here keeps the typed cash for correction.
    const Amount trocoEmDinheiro = valor(caixas[Dinheiro]) - total;
    if (acima(trocoEmDinheiro, Amount::whole(50)) &&
        !messages_.ask(QStringLiteral("Troco de %1 maior que 50,00! Confirma?").arg(trocoEmDinheiro.format()),
                       MessageKind::Warning)) {
        resultado.foco = Foco::Dinheiro;
        resultado.interrompido = true;
        return resultado;
    }

    // A reference into caixas, so filling in a blank box here is seen by the checks below and by
    // the dialog.
    QString& texto = caixas[deixada];
    if (texto.trimmed().isEmpty() || texto.trimmed() == QLatin1String(","))
        texto = zero;

    if (consumidor.nome.trimmed().isEmpty())
        return recusa(MessageKind::Warning, QStringLiteral("Nome do cliente deve ser informado!"), deixada,
                      Foco::NomeCliente);
    // The name must match the constant exactly to go without a document; a pre-sale also lifts the
    // demand.
    if (consumidor.nome != consumidorFinal && !consumidor.temPreVenda && !consumidor.documentoDigitado)
        return recusa(MessageKind::Warning, QStringLiteral("CPF ou CNPJ do cliente deve ser informado!"),
                      deixada, Foco::CPF);
    if (acima(valor(caixas[Cheque]), total))
        return recusa(MessageKind::Error,
                      QStringLiteral("Valor em cheque não pode ser maior que valor do cupom fiscal!"), Cheque,
                      Foco::Cheque);
    if (acima(valor(caixas[APrazo]), total))
        return recusa(MessageKind::Error,
                      QStringLiteral("Valor a prazo não pode ser maior que valor do cupom fiscal!"), APrazo,
                      Foco::APrazo);
    // Only card and cash are added here: 60,00 by card and 50,00 in cash against 100,00 is
    // refused.
    if (!semValor(caixas[Dinheiro]) && !semValor(caixas[Cartao]) &&
        acima(valor(caixas[Cartao]) + valor(caixas[Dinheiro]), total))
        return recusa(MessageKind::Error,
                      QStringLiteral("Não é permitido troco quando houver pagamento em cartão!"), deixada,
                      focoDa(deixada));

    texto = valor(texto).format();

    // Closing is allowed from a rest just above -0,001, so an exact payment passes. It is a lambda
    // because the refusal below has to work out the figures again.
    const auto calculaResto = [&] {
        resultado.restoCalculado = true;
        resultado.resto = resto(caixas, total);
        resultado.fecharHabilitado = resultado.resto > -tolerancia;
    };
    calculaResto();
    // Counts the boxes together, unlike the first question, so one large cash value can raise
    // both.
    if (acima(resultado.resto, Amount::whole(100)) &&
        !messages_.ask(QStringLiteral("Troco no valor de ") + resultado.resto.format() +
                       QStringLiteral("! Confirma?"))) {
        // The change was refused: without the cash the payments no longer add up, so
        // the rest is shown again and the dialog cannot be closed on the old figure.
        caixas[Dinheiro] = zero;
        calculaResto();
        resultado.foco = Foco::Dinheiro;
        resultado.interrompido = true;
        return resultado;
    }

    if (deixada == Cartao && resultado.fecharHabilitado)
        resultado.foco = Foco::Fechar;
    return resultado;
}

RegrasPagamento::Tecla RegrasPagamento::teclaDigitada(QChar caractere, const QString& textoAtual) {
    Tecla tecla{caractere, textoAtual};
    if (caractere == u'.')
        tecla.caractere = u',';
    else if (caractere == u'-')
        tecla.caractere = QChar();
    // Judges the text before the new key. Two characters or fewer leave it empty.
    if (!ValorValido(textoAtual))
        tecla.texto.chop(2);
    return tecla;
}

} // namespace mirovex
