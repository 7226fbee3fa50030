#pragma once

#include <QRect>

namespace mirovex {

// The screen the windows are fitted to: its whole area and the part left free by
// the taskbar and other docks.
struct ScreenArea {
    QRect geometry;
    QRect available;

    // What the taskbar takes at the bottom of the screen.
    int taskbarHeight() const { return geometry.bottom() - available.bottom(); }
    // The screens the windows were drawn for are 800 x 600.
    bool isDesignSize() const { return geometry.width() == 800; }

    static ScreenArea primary();
};

} // namespace mirovex
