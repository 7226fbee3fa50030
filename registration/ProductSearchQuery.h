#pragma once

#include "database/Connection.h"

#include <QString>
#include <QStringList>
#include <QVariant>

namespace mirovex::registration {

// What the operator asked the product search for; blank values are no criterion.
struct ProductCriteria {
    QVariant codPro;           // internal code; also brings the products similar to it
    QString codProFabr;        // manufacturer code, from its start
    QVariant codDescPro;       // description
    QVariant codFabr;          // manufacturer
    QStringList infComplParts; // each found anywhere in the complementary information
};

struct ProductQuery {
    QString sql;
    db::Params params;
};

// The search statement: every product with a description and a manufacturer that meets
// the criteria, followed, when a code is given, by the products registered as similar
// to it (duplicates kept). Typed values are bound, never written into the text.
ProductQuery productSearchQuery(const ProductCriteria& criteria);

} // namespace mirovex::registration
