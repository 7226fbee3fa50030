/*
 * Applies the named font families through Qt and tells whether a family is installed.
 */
#include "platform/Fonts.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>

namespace mirovex::fonts {

void useInterfaceFamily() {
    QFont font = QGuiApplication::font();
    font.setFamilies({InterfaceFamily});
    QGuiApplication::setFont(font);
}

QFont fixedPitch(int pointSize) {
    QFont font(FixedPitchFamily, pointSize);
    // Guides Qt to a typewriter-like substitute when the named family is missing.
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    return font;
}

bool installed(const QString& family) {
    return QFontDatabase::hasFamily(family);
}

} // namespace mirovex::fonts
