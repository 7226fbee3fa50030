#pragma once

#include "database/ResultSet.h"
#include "platform/Money.h"

#include <QDate>
#include <QDateTime>
#include <QString>

namespace mirovex::fiscalfiles {

// The tax code of a product in the product table: a rate ("17", "7.5", "17,50")
// gives "T" and the rate as four digits ("T1700", "T0750"); anything else its first
// character and four zeros ("FF" gives "F0000", "II" "I0000"). No code counts as "FF".
QString CodigoTributarioProduto(const QString& sitTribut);

// The records of the product table (TABPRODUTOS.TXT): P1, one P2 per product, P9.
// Fed one product at a time, it keeps only the count.
class RegistrosProdutos {
public:
    // `config`: CNPJ, IE, InscMun and Empresa of PDVConfig.
    explicit RegistrosProdutos(const db::Record& config);

    QString P1() const;
    // CodPro, DescDescPro, DesUn, ProdPropria, SitTribut, PreVenda of a product.
    QString P2(const db::Record& produto);
    QString P9() const;

private:
    QString cnpj_;
    QString ie_;
    QString inscMun_;
    QString empresa_;
    qint64 produtos_ = 0;
};

// A stock position to four decimals, as the store keeps quantities.
using PosicaoEstoque = money::Fixed<4>;

// The records of the stock file (ESTOQUE.TXT): E1, one E2 per product, E9.
class RegistrosEstoque {
public:
    // `impressora`: the PDVConfigECF row of the printer of the last stock stamp (its
    // scrambled columns as stored; empty when there is none), `carimbo` that stamp's
    // moment; `hoje` the day a product changed gets nine zeros.
    RegistrosEstoque(const db::Record& config, const db::Record& impressora, const QDateTime& carimbo,
                     const QDate& hoje);

    QString E1() const;
    // CodPro, DescDescPro, DesUn and DataAlt of a product and its position: the stock
    // plus what was sold since the stamp.
    QString E2(const db::Record& produto, PosicaoEstoque posicao);
    QString E9() const;

private:
    QString cnpj_;
    QString ie_;
    db::Record config_;
    db::Record impressora_;
    QDateTime carimbo_;
    QDate hoje_;
    qint64 produtos_ = 0;
};

} // namespace mirovex::fiscalfiles
