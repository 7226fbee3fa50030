/*
 * Copies the text character by character with a backslash before each one LIKE would read
 * specially, so 50%_a becomes 50\%\_a.
 */
#include "registration/LikePattern.h"

namespace mirovex::registration {

QString likeLiteral(const QString& text) {
    QString escaped;
    escaped.reserve(text.size());
    for (const QChar c : text) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            escaped += QLatin1Char('\\');
        escaped += c;
    }
    return escaped;
}

} // namespace mirovex::registration
