/*
 * Carries out cash supply, cash withdrawal and printer programming from the idle coupon screen.
 * Each operation validates its input or asks for confirmation, calls RotinasECF, and goes on only
 * if that call answers true. Cash movements also write to the database, after the voucher has been
 * issued. No state is kept between calls beyond the two references.
 */
#include "coupon/OperacoesCaixa.h"

#include "ecf/RegistroR06.h"
#include "ecf/RotinasECF.h"
#include "fiscalfiles/StockLedger.h"
#include "platform/MessageService.h"
#include "shell/AppContext.h"

namespace mirovex {

using money::Amount;

namespace {

// The largest value the printer's non-fiscal voucher takes.
constexpr Amount maiorValor = Amount::fromUnits(9'999'999'999'900);

} // namespace

const QString OperacoesCaixa::valorInvalido = QStringLiteral("Valor inválido!");

OperacoesCaixa::OperacoesCaixa(AppContext& contexto, RotinasECF& rotinas)
    : contexto_(contexto), rotinas_(rotinas) {}

std::optional<QChar> OperacoesCaixa::teclaValor(QChar tecla) {
    // No value means the key is swallowed. A minus sign can still arrive in pasted text, which
    // valorDaCaixa handles.
    if (tecla == u'-')
        return std::nullopt;
    if (tecla == u'.')
        return QChar(u',');
    return tecla;
}

std::optional<Amount> OperacoesCaixa::valorDaCaixa(const QString& texto) {
    const QString limpo = texto.trimmed();
    // An empty box is a valid zero here, distinct from unreadable text; valorAceito is what
    // refuses it for a cash movement.
    if (limpo.isEmpty())
        return Amount();
    const std::optional<Amount> valor = Amount::parse(limpo);
    if (!valor)
        return std::nullopt;
    // The sign is dropped before rounding to cents, so -12.50 is read as 12.50. An amount that
    // rounds to 0.00, such as 0.004, is then refused by valorAceito.
    return valor->abs().rounded(2);
}

bool OperacoesCaixa::valorAceito(Amount valor) {
    // The upper limit itself is accepted. Amount units are ten-thousandths, so 9,999,999,999,900
    // units are 999,999,999.99.
    return valor > Amount() && valor <= maiorValor;
}

bool OperacoesCaixa::movimentaCaixa(Movimento movimento, const QString& valorDigitado) {
    MessageService& mensagens = *contexto_.services.messages;
    const std::optional<Amount> valor = valorDaCaixa(valorDigitado);
    // Unreadable text must be tested first, since the value is dereferenced in the second
    // condition.
    if (!valor || !valorAceito(*valor)) {
        mensagens.warning(valorInvalido);
        return false;
    }
    const bool aceito = movimento == Movimento::Suprimento ? rotinas_.EfetuaSuprimento(*valor)
                                                           : rotinas_.EfetuaSangria(*valor);
    if (!aceito)
        return false;
    // Recorded only after the printer accepted the voucher, so a refused movement leaves neither
    // an R06 row nor a stock date update.
    GravaRegistroR06(*contexto_.connection, rotinas_.Impressora(), *contexto_.services.clock,
                     rotinas_.SerieLida(), QStringLiteral("CN"));
    StockLedger(contexto_).AtualizaDataEstoque();
    return true;
}

bool OperacoesCaixa::programaFormaPagamento(const QString& descricao, bool permiteTEF) {
    MessageService& mensagens = *contexto_.services.messages;
    // Trimmed first, so a description of spaces alone ends here without a question, and the
    // printer receives the name without outer spaces.
    const QString forma = descricao.trimmed();
    if (forma.isEmpty())
        return false;
    if (!mensagens.ask(QStringLiteral("Deseja realmente incluir a forma de pagamento no ECF?")))
        return false;
    if (!rotinas_.ProgramaFormaPagto(forma, permiteTEF))
        return false;
    mensagens.information(QStringLiteral("Forma de pagamento cadastrada com sucesso!"));
    return true;
}

bool OperacoesCaixa::programaHorarioVerao() {
    if (!contexto_.services.messages->ask(QStringLiteral("Deseja realmente programar horário de verão?")))
        return false;
    return rotinas_.ProgramaHorarioVerao();
}

bool OperacoesCaixa::programaAliquota(const QString& texto) {
    MessageService& mensagens = *contexto_.services.messages;
    const std::optional<money::Percent> aliquota = money::Percent::parse(texto);
    // Both limits are excluded: 0 and 100 are refused, 18 passes. The check comes before the
    // printer call, so an invalid rate never reaches it.
    if (!aliquota || *aliquota <= money::Percent() || *aliquota >= money::Percent::whole(100)) {
        mensagens.error(valorInvalido);
        return false;
    }
    if (!rotinas_.ProgramaAliquotaICMS(*aliquota))
        return false;
    mensagens.warning(QStringLiteral("Alíquota programada com sucesso!"));
    return true;
}

} // namespace mirovex
