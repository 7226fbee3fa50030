#pragma once

#include "database/Connection.h"

#include <QString>
#include <QStringList>

namespace mirovex::registration {

// The pieces of complementary information kept in ProdutosInfComplGramas: every product
// whose InfCompl holds a text holds a piece starting with each of these (a text of three
// characters or more gives its three-character pieces; a shorter one, itself).
QStringList infComplGrams(const QString& text);

// The piece that the product search reads the catalogue by, so that it reads only the
// products holding it instead of every product. The LIKE conditions still decide which
// products are found: the piece only narrows what is read.
struct InfComplFilter {
    QString gram;                 // empty: the whole catalogue is read
    bool repeatsProducts = false; // a short text: several pieces of a product may start with it
    bool few = false;             // held by fewer products than a search reads at once
    // Another three-character piece of the texts, looked up for each product holding the
    // first before the product itself is read; empty when there is none.
    QString checkGram;
    bool isEmpty() const { return gram.isEmpty(); }
};

// The rarest piece of the typed texts, found by counting each piece up to a limit (a piece
// no product holds means nothing is found at once). Empty when no text is given, or when
// only short texts are, held by so many products that reading the catalogue finds them
// as quickly.
InfComplFilter infComplFilter(db::Connection& connection, const QStringList& texts);

} // namespace mirovex::registration
