#pragma once

#include "fiscalfiles/ArquivoAssinado.h"
#include "fiscalfiles/PeriodoFiscal.h"

#include <QDate>
#include <functional>

namespace mirovex::db {
class Connection;
}

namespace mirovex::fiscalfiles {

// The "Anexo IV" file of a period: U1, the payments per day and means (A2), the
// product table (P2), the stock positions (E2), the printer that issued today's
// first coupon (E3), the DAVs (D2) and their items (D3); no trailer, not signed.
class AnexoIV {
public:
    // `hoje`: the day of E3 and of the products changed today.
    AnexoIV(db::Connection& conexao, const PeriodoFiscal& periodo, const QDate& hoje);

    // `etapa` receives each wait text as its part starts, with the part's row count
    // (0 when it has no progress); `avanca` is called per product written.
    void escreve(const SaidaLinhas& saida, const std::function<void(const QString&, int)>& etapa = {},
                 const std::function<void()>& avanca = {});
    // Writes the file under its name once complete.
    void grava(const QString& caminho);

private:
    QString E3();

    db::Connection& conexao_;
    PeriodoFiscal periodo_;
    QDate hoje_;
};

} // namespace mirovex::fiscalfiles
