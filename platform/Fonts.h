#pragma once

#include <QFont>
#include <QString>

namespace mirovex::fonts {

// The families the program draws with, by name, so that a screen or a print looks the
// same on every computer whatever fontconfig calls "sans-serif" or "monospace". Both
// come with the DejaVu package that scripts/install-deps.sh installs (fonts-dejavu-core).
inline const QString InterfaceFamily = QStringLiteral("DejaVu Sans");
inline const QString FixedPitchFamily = QStringLiteral("DejaVu Sans Mono");

// The interface family at the platform's default size, set as the application's font.
void useInterfaceFamily();

// The fixed-pitch family, at `pointSize` when given (else the default size).
QFont fixedPitch(int pointSize = -1);

// Whether the computer has the family itself (not a substitute fontconfig would give).
bool installed(const QString& family);

} // namespace mirovex::fonts
