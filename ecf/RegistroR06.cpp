/*
 * Inserts one row describing a document the printer has issued, from its counters and the computer
 * clock; the call must come after that document is finished, because the counters are read at this
 * moment.
 */
#include "ecf/RegistroR06.h"

#include "database/Connection.h"
#include "platform/Clock.h"
#include "platform/fiscalprinter/FiscalPrinter.h"

namespace mirovex {

void GravaRegistroR06(db::Connection& connection, FiscalPrinter& impressora, const Clock& relogio,
                      const QString& serieLida, const QString& tipo) {
    // For these two kinds the printer is not even asked for its GRG.
    const bool semRelatorio = tipo == QLatin1String("CN") || tipo == QLatin1String("CC");
    // The clock is read once, so date and time belong to the same instant even around midnight.
    const QDateTime agora = relogio.now();
    connection.execute(
        QStringLiteral("Insert Into PDVRegistroR06 (COO, GNF, GRG, CDC, DATAFIN, HORAFIN, TIPO, SERIE) "
                       "Values (:pCOO, :pGNF, :pGRG, :pCDC , :pDataFin, :pHoraFin, :pTipo, :pSerie)"),
        {{QStringLiteral("pCOO"), impressora.NumCupom()},
         {QStringLiteral("pGNF"), impressora.NumGNF()},
         {QStringLiteral("pGRG"), semRelatorio ? 0 : impressora.NumGRG()},
         {QStringLiteral("pCDC"), impressora.NumCDC()},
         {QStringLiteral("pDataFin"), agora.date()},
         {QStringLiteral("pHoraFin"), agora.time()},
         {QStringLiteral("pTipo"), tipo},
         {QStringLiteral("pSerie"), serieLida}});
}

} // namespace mirovex
