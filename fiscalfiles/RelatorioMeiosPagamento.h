#pragma once

#include "database/Connection.h"
#include "fiscalfiles/PeriodoFiscal.h"
#include "platform/Money.h"

#include <QDate>
#include <QStringList>
#include <array>

namespace mirovex::fiscalfiles {

// The "Meios de pagamento" report, 48 columns: fed the period's payments one day
// and means at a time, in date order, it answers the lines each adds (a day's
// total block when the day changes, then the detail line); `fim` answers the last
// day's block and the totals of "DINHEIRO", "CHEQUE", "CARTAO" and "A PRAZO".
// Other means count in the day totals only.
class RelatorioMeiosPagamento {
public:
    explicit RelatorioMeiosPagamento(const PeriodoFiscal& periodo) : periodo_(periodo) {}

    QStringList cabecalho() const;
    QStringList pagamento(const QDate& dia, const QString& descricao, money::Amount valor);
    QStringList fim() const;

private:
    QStringList totalDoDia() const;

    PeriodoFiscal periodo_;
    QDate dia_;
    money::Amount totalDia_;
    std::array<money::Amount, 4> totais_{};
};

// The payments received on the period's closed coupons, one row per day and
// means, in date order: Data (a date), CodFormaPag, DescFormaPag, Valor.
QString ConsultaPagamentosDoPeriodo();
db::Params ParametrosPagamentosDoPeriodo(const PeriodoFiscal& periodo);

// The whole report from the database; empty when the period had no payment.
QStringList LinhasMeiosPagamento(db::Connection& conexao, const PeriodoFiscal& periodo);

// Where the report's file goes: the folder, the certification report number of
// this computer's printer (left out when it has none) and the database's date as
// ddmmyyyy, ".txt".
QString NomeArquivoMeiosPagamento(db::Connection& conexao, const QString& nomeComputador,
                                  const QString& pasta);

// A value as a "#.00" format shows it: no digit before the comma when the whole
// part is zero (",50").
QString FormataSemZeroInicial(money::Amount valor);

} // namespace mirovex::fiscalfiles
