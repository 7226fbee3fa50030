/*
 * Sends a text report to the fiscal printer in blocks, then records it and updates the stock date.
 * One method only cuts lines into blocks; the other prints, and its order matters: an exception at
 * any printer step other than the preliminary close skips both the record and the stock date.
 */
#include "ecf/RelatorioGerencial.h"

#include "ecf/RegistroR06.h"
#include "ecf/RotinasECF.h"
#include "fiscalfiles/StockLedger.h"
#include "platform/Error.h"
#include "shell/AppContext.h"

namespace mirovex {

void RelatorioGerencial::imprime(const QString& descricao, const QStringList& linhas) {
    QList<QStringList> blocos;
    // Ten lines give blocks of 4, 4 and 2, as mid stops at the end of the list.
    for (qsizetype inicio = 0; inicio < linhas.size(); inicio += 4)
        blocos << linhas.mid(inicio, 4);
    imprimeBlocos(descricao, blocos);
}

void RelatorioGerencial::imprimeBlocos(const QString& descricao, const QList<QStringList>& blocos) {
    FiscalPrinter& impressora = rotinas_.Impressora();
    const std::optional<RelatorioGerencialECF> relatorio = impressora.AchaRGDescricao(descricao);
    // Checked before the printing steps, so an unknown description leaves no report opened.
    if (!relatorio)
        throw Error(
            QStringLiteral("O relatório gerencial \"%1\" não está programado no ECF!").arg(descricao));
    try {
        impressora.FechaRelatorio();
    } catch (const std::exception&) {
        // a report left open may already be closed: the opening below tells
    }
    impressora.AbreRelatorioGerencial(relatorio->Indice.toInt());
    for (const QStringList& bloco : blocos)
        impressora.LinhaRelatorioGerencial(bloco.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
    impressora.FechaRelatorio();
    GravaRegistroR06(*contexto_.connection, impressora, *contexto_.services.clock, rotinas_.SerieLida(),
                     QStringLiteral("RG"));
    StockLedger(contexto_).AtualizaDataEstoque();
}

} // namespace mirovex
