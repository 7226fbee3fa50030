#pragma once

#include "database/ResultSet.h"
#include "platform/Money.h"

#include <QDate>
#include <QString>

namespace mirovex::fiscalfiles {

// The records of the "Movimento por ECF" file of one fiscal printer and period: fed
// one database row at a time, it answers that row's line (without the line break).
// It holds only the printer's identification and the item counters, so a month of
// rows passes through it without being kept.
class MovimentoPorECF {
public:
    // `impressora`: every column of the printer's PDVConfigECF row; `config`: PDVConfig.
    // Scrambled columns are read in plain form.
    MovimentoPorECF(const db::Record& impressora, const db::Record& config, const QDate& inicio,
                    const QDate& fim);

    QString R01() const;
    // CRZ, COO, CRO, DataMovimento, Data, Hora, VlrTotal of a day closing.
    QString R02(const db::Record& reducao) const;
    // CRZ, TotParcRedZ, Valor of a closing's totalizer.
    QString R03(const db::Record& totalizador) const;
    // DataEmi, TotalNota, Desconto, OutrasDesp, Status, NomeCli, CPFCli, CNPJCli.
    QString R04NotaManual(const db::Record& nota) const;
    // Data, ValItens, Total, Desconto, Acrescimo, Status, CCF, COO, CPFCNPJ, NomeCli, CPFCli, CNPJCli.
    QString R04Cupom(const db::Record& cupom) const;
    // Qtd, PreVenda, TotalItem and the product's CodPro, DescDescPro, CodUn, SitTribut, IAT, ProdPropria.
    QString R05ItemNotaManual(const db::Record& item);
    // As above plus Desconto and Cancelado of the item, CCF and COO of its coupon.
    QString R05ItemCupom(const db::Record& item);
    // COO, GNF, GRG, CDC, Tipo, DataFin, HoraFin.
    QString R06(const db::Record& documento) const;
    // COO, CCF, DescFormaPag, Valor and the coupon's Status.
    QString R07(const db::Record& pagamento) const;

private:
    // Fields 1 to 5 of every record after R01: type, serial, MF, model, user "01".
    QString cabecalho(const char* tipo) const;
    QString R05(const db::Record& item, int contador, qint64 coo, qint64 ccf, money::Amount desconto,
                const QString& cancelado) const;

    QString serie_;
    QString mfAdicional_;
    QString modelo_;
    db::Record impressora_;
    db::Record config_;
    QDate inicio_;
    QDate fim_;
    int itensNotaManual_ = 0;
    int itensCupom_ = 0;
};

} // namespace mirovex::fiscalfiles
