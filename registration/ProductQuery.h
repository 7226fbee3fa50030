#pragma once

#include "database/Connection.h"
#include "registration/InfComplGramas.h"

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
// to it (duplicates kept). Typed values are bound, never written into the text. A filter
// on the complementary information makes the first select read only the products holding
// its piece; with a code given the code alone is read and the filter is not used.
ProductQuery productSearchQuery(const ProductCriteria& criteria, const InfComplFilter& filter = {});

// The search statement for these criteria on this database, its complementary
// information texts looked up first among the products' pieces of text.
ProductQuery productSearchQuery(db::Connection& connection, const ProductCriteria& criteria);

} // namespace mirovex::registration
