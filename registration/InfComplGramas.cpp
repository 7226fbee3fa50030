#include "registration/InfComplGramas.h"

#include <algorithm>
#include <tuple>

namespace mirovex::registration {

namespace {

constexpr int GramSize = 3;
// Pieces counted past this are many; the reading stops there.
constexpr int CountLimit = 300;
// Pieces of one text counted at most: the first, the last and some spread between them.
constexpr int GramsCountedPerText = 8;

QStringList spread(const QStringList& grams) {
    if (grams.size() <= GramsCountedPerText)
        return grams;
    QStringList chosen;
    for (int i = 0; i < GramsCountedPerText; ++i)
        chosen.append(grams.at(i * (grams.size() - 1) / (GramsCountedPerText - 1)));
    return chosen;
}

struct Probe {
    QString gram;
    bool shortText = false;
    qlonglong count = 0;
    // the product code of the last piece counted: the further it reaches, the rarer a piece
    // counted up to the limit
    qlonglong reached = 0;

    // Fewer counted first; among those counted up to the limit, the one reaching furthest.
    // A short text counted up to the limit comes last: its pieces are of many kinds.
    auto rank() const {
        const bool many = count >= CountLimit;
        return std::make_tuple(many && shortText, many, many ? -reached : count);
    }
};

Probe probe(db::Connection& connection, const QString& gram, bool shortText) {
    const db::Record counted =
        connection
            .select(QStringLiteral("SELECT COUNT(*) AS N, MAX(CODPRO) AS ULTIMO FROM"
                                   " (SELECT FIRST %1 CODPRO FROM PRODUTOSINFCOMPLGRAMAS"
                                   " WHERE GRAMA STARTING WITH :GRAMA ORDER BY GRAMA, CODPRO)")
                        .arg(CountLimit),
                    {{QStringLiteral("GRAMA"), gram}})
            .first();
    return {gram, shortText, counted.integer(QStringLiteral("N")), counted.integer(QStringLiteral("ULTIMO"))};
}

} // namespace

QStringList infComplGrams(const QString& text) {
    // pieces of characters as the database counts them, not of UTF-16 units
    const QList<uint> characters = text.toUcs4();
    if (characters.size() < GramSize)
        return {text};
    const auto* start = reinterpret_cast<const char32_t*>(characters.constData());
    QStringList grams;
    for (qsizetype i = 0; i + GramSize <= characters.size(); ++i) {
        const QString gram = QString::fromUcs4(start + i, GramSize);
        if (!grams.contains(gram))
            grams.append(gram);
    }
    return grams;
}

InfComplFilter infComplFilter(db::Connection& connection, const QStringList& texts) {
    std::vector<Probe> probes;
    for (const QString& text : texts) {
        if (text.trimmed().isEmpty())
            continue;
        const QStringList grams = infComplGrams(text);
        const bool shortText = text.toUcs4().size() < GramSize;
        for (const QString& gram : spread(grams)) {
            probes.push_back(probe(connection, gram, shortText));
            if (probes.back().count == 0)
                return {gram, false, true, {}};
        }
    }
    if (probes.empty())
        return {};
    const Probe& rarest = *std::min_element(
        probes.begin(), probes.end(), [](const Probe& a, const Probe& b) { return a.rank() < b.rank(); });
    if (rarest.shortText && rarest.count >= CountLimit)
        return {};
    InfComplFilter filter{rarest.gram, rarest.shortText, rarest.count < CountLimit, {}};
    // the next rarest piece of three characters; a short text is no whole piece
    const Probe* check = nullptr;
    for (const Probe& other : probes) {
        if (!other.shortText && other.gram != rarest.gram && (!check || other.rank() < check->rank()))
            check = &other;
    }
    if (check)
        filter.checkGram = check->gram;
    return filter;
}

} // namespace mirovex::registration
