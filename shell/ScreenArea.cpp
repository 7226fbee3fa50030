/*
 * Reads the primary screen's whole and free areas, or takes 800 x 600 for both without a screen.
 */
#include "shell/ScreenArea.h"

#include <QGuiApplication>
#include <QScreen>

namespace mirovex {

ScreenArea ScreenArea::primary() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return {QRect(0, 0, 800, 600), QRect(0, 0, 800, 600)};
    return {screen->geometry(), screen->availableGeometry()};
}

} // namespace mirovex
