#pragma once

#include "shell/ScreenArea.h"

class QWidget;

namespace mirovex {

// Fits a window drawn for an 800 x 600 screen to the screen in use. A positive top
// places the window at that top and at the left edge. On another screen size the
// window is scaled by 800/600 (its size and the places of the controls it places
// itself). A top other than 0 makes the window as wide as the screen and as high as
// the screen below that top, less the taskbar, plus 5. The window is never wider than
// the screen. On another screen size the columns of string grids are widened by
// screen width / 800, those of data grids by screen width / 800 - 0,2, and the fonts
// of the edits by screen width / window width.
void AjustaTela(QWidget* window, int top);
void AjustaTela(QWidget* window, int top, const ScreenArea& screen);

} // namespace mirovex
