/*
 * Assembles the product search as SQL text with its bound parameters, each condition added
 * together with its value. The overload taking a connection first decides whether reading by a
 * piece of the complementary information pays off, then hands over to the other one, which only
 * writes the statement. There the first select starts either from the plain tables or from the
 * products holding the piece. A product code switches the piece off and adds a second select for
 * the similar products.
 */
#include "registration/ProductQuery.h"

#include "registration/LikePattern.h"

namespace mirovex::registration {

namespace {

// Both selects of the UNION ALL use this list, which keeps their columns matched. CODSITTRIB joins
// the origin to the taxation padded to two digits, so 1 and 0 give 100; IAT and PRODPROPRIA become
// null for values other than 0 and 1.
const QString columns = QStringLiteral(
    "SELECT P.CODPRO, P.CODPROFABR, P.ESTOQUE, P.PRECUS, P.PREVENDA, P.MARGLUC, P.DESCONTOMAXIMO,\n"
    "  P.CODDESCPRO, P.INFCOMPL, P.LOCAL, CAST(P.CODFISCAL AS VARCHAR(10)) AS NCM, P.PERIPI, P.MVA,\n"
    "  P.BASEICMSRED, P.OBSFISCAL, P.SITTRIBUT, P.SITTRIBUT AS TOTPARCREDZ, P.ORIGEM, P.TRIBUTACAO,\n"
    "  P.ORIGEM || LPAD(P.TRIBUTACAO, 2, '0') AS CODSITTRIB, P.PERICMS AS PERCICMS, D.DESCDESCPRO, "
    "P.CODFABR,\n"
    "  F.DESFABR, P.CODUN,\n"
    "  CAST(CASE P.IAT WHEN '0' THEN 'A' WHEN '1' THEN 'T' END AS CHAR(1)) AS IAT,\n"
    "  CAST(CASE P.PRODPROPRIA WHEN '0' THEN 'P' WHEN '1' THEN 'T' END AS CHAR(1)) AS PRODPROPRIA\n");

// Ends without a line break because the second select continues the list with SIMILARES.
const QString tables = QStringLiteral("FROM PRODUTOS P, DESCPROD D, FABRICANTES F");
const QString joins = QStringLiteral("WHERE P.CODDESCPRO = D.CODDESCPRO AND P.CODFABR = F.CODFABR\n");

// the products holding a piece of the complementary information (and a second piece,
// when given), read first
QString gramTables(const InfComplFilter& filter) {
    // The check piece always has three characters, a whole piece, so it is compared by equality,
    // whereas the first may be shorter and needs STARTING WITH.
    const QString check = QStringLiteral("\n    AND EXISTS (SELECT 1 FROM PRODUTOSINFCOMPLGRAMAS H WHERE "
                                         "H.GRAMA = :GRAMA2 AND H.CODPRO = GR.CODPRO)");
    // DISTINCT matters for short texts: a product with several pieces starting alike would
    // otherwise come out of the join once for each.
    return QStringLiteral(
               "FROM (SELECT %1GR.CODPRO FROM PRODUTOSINFCOMPLGRAMAS GR WHERE GR.GRAMA STARTING WITH "
               ":GRAMA%2) G,\n  PRODUTOS P, DESCPROD D, FABRICANTES F")
        .arg(filter.repeatsProducts ? QStringLiteral("DISTINCT ") : QString(),
             filter.checkGram.isEmpty() ? QString() : check);
}

// A string of blanks counts as not given, but a zero counts as given.
bool given(const QVariant& value) {
    return !value.isNull() && !value.toString().trimmed().isEmpty();
}

} // namespace

ProductQuery productSearchQuery(const ProductCriteria& criteria, const InfComplFilter& filter) {
    ProductQuery query;
    QString& sql = query.sql;
    // The joins stay the same in both forms; only the source of the first select changes, tied to
    // P by the condition below.
    const bool byGram = !filter.isEmpty() && !given(criteria.codPro);
    sql = columns + (byGram ? gramTables(filter) : tables) + QLatin1Char('\n') + joins;
    if (byGram) {
        sql += QStringLiteral("AND P.CODPRO = G.CODPRO\n");
        query.params.insert(QStringLiteral("GRAMA"), filter.gram);
        if (!filter.checkGram.isEmpty())
            query.params.insert(QStringLiteral("GRAMA2"), filter.checkGram);
    }
    if (given(criteria.codPro)) {
        sql += QStringLiteral("AND P.CODPRO = :CODPRO\n");
        query.params.insert(QStringLiteral("CODPRO"), criteria.codPro);
    }
    if (!criteria.codProFabr.trimmed().isEmpty()) {
        // the same as LIKE text%, with the typed text taken literally
        sql += QStringLiteral("AND P.CODPROFABR STARTING WITH :CODPROFABR\n");
        query.params.insert(QStringLiteral("CODPROFABR"), criteria.codProFabr);
    }
    if (given(criteria.codDescPro)) {
        sql += QStringLiteral("AND P.CODDESCPRO = :CODDESCPRO\n");
        query.params.insert(QStringLiteral("CODDESCPRO"), criteria.codDescPro);
    }
    if (given(criteria.codFabr)) {
        sql += QStringLiteral("AND P.CODFABR = :CODFABR\n");
        query.params.insert(QStringLiteral("CODFABR"), criteria.codFabr);
    }
    for (int i = 0; i < criteria.infComplParts.size(); ++i) {
        const QString part = criteria.infComplParts.at(i);
        if (part.trimmed().isEmpty())
            continue;
        // The number follows the position in the list, so a blank first part leaves INFCOMPL_2 as
        // the first name used. The name in the text and in the parameters must stay equal.
        const QString name = QStringLiteral("INFCOMPL_%1").arg(i + 1);
        sql += QStringLiteral("AND P.INFCOMPL LIKE :%1%2\n").arg(name, LikeEscape);
        query.params.insert(name, QLatin1Char('%') + likeLiteral(part) + QLatin1Char('%'));
    }
    // Reuses the CODPRO parameter bound above, so both selects look at the same code.
    if (given(criteria.codPro)) {
        // the criteria above do not apply to the similar products
        sql += QStringLiteral("UNION ALL\n") + columns + tables + QStringLiteral(", SIMILARES S\n") + joins +
               QStringLiteral("AND P.CODPRO = S.CODSIM AND S.CODPRO = :CODPRO\n");
    }
    return query;
}

ProductQuery productSearchQuery(db::Connection& connection, const ProductCriteria& criteria) {
    // Returns before the pieces are counted, which would cost queries whose answer is not used.
    if (given(criteria.codPro))
        return productSearchQuery(criteria);
    const InfComplFilter filter = infComplFilter(connection, criteria.infComplParts);
    // the database reads by the piece whenever one is given: beside a criterion with an
    // index of its own, only a piece held by few products makes it read less
    const bool indexedCriterion =
        !criteria.codProFabr.trimmed().isEmpty() || given(criteria.codDescPro) || given(criteria.codFabr);
    // The LIKE conditions are still written without the filter, so dropping it changes how rows
    // are read, not which are found.
    if (indexedCriterion && !filter.few)
        return productSearchQuery(criteria);
    return productSearchQuery(criteria, filter);
}

} // namespace mirovex::registration
