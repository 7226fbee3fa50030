/*
 * Translates the printer's state into a short text for the operator. An inactive printer is
 * answered without being asked for its state, and a failure while asking becomes a text as well,
 * so a caller can show the result without handling that error.
 */
#include "ecf/DescricaoEstadoECF.h"

#include "platform/fiscalprinter/FiscalPrinter.h"

namespace mirovex {

QString DescricaoEstadoECF(FiscalPrinter& impressora) {
    if (!impressora.Ativo())
        return QStringLiteral("Não ativada");
    Estado estado = estDesconhecido;
    try {
        estado = impressora.Estado();
    } catch (const std::exception&) {
        return QStringLiteral("Sem resposta");
    }
    switch (estado) {
    case estNaoInicializada:
        return QStringLiteral("Não ativada");
    case estDesconhecido:
        return QStringLiteral("Sem resposta");
    case estLivre:
        return QStringLiteral("Livre");
    case estVenda:
        return QStringLiteral("Cupom aberto");
    case estPagamento:
        return QStringLiteral("Cupom em pagamento");
    case estRelatorio:
        return QStringLiteral("Relatório aberto");
    case estBloqueada:
        return QStringLiteral("Bloqueada até 00:00 (Redução Z emitida)");
    case estRequerZ:
        return QStringLiteral("Requer Redução Z");
    case estRequerX:
        return QStringLiteral("Requer Leitura X");
    case estNaoFiscal:
        return QStringLiteral("Comprovante não fiscal aberto");
    }
    // The switch has no default; a value outside the listed states ends here and reads like a
    // printer that does not answer.
    return QStringLiteral("Sem resposta");
}

} // namespace mirovex
