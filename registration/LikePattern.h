#pragma once

#include <QString>

namespace mirovex::registration {

// What the operator types is matched literally by LIKE: "%", "_" and "\" in it are
// escaped with "\", and the statements say so with this clause after the parameter
// ("CODPROFABR like :pCodProFabr escape '\'"). The wildcards the search adds itself stay
// wildcards.
inline const QString LikeEscape = QStringLiteral(" escape '\\'");

QString likeLiteral(const QString& text);

} // namespace mirovex::registration
