/*
 * Fits a hand-placed window to the screen by changing its geometry in a fixed order: position,
 * scaling, stretching, then the cap on its width. Scaling goes down from the window through its
 * panels and stops at composite controls, which only get new bounds. Grid columns and edit fonts
 * come last, because the font factor is read from the width the window ended up with. On the
 * design size only position, stretching and the cap apply.
 */
#include "shell/ui/ScreenFitting.h"

#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QLayout>
#include <QLineEdit>
#include <QTableView>
#include <QTableWidget>

namespace mirovex {

namespace {

QRect scaled(const QRect& rect, double factor) {
    return QRect(qRound(rect.x() * factor), qRound(rect.y() * factor), qRound(rect.width() * factor),
                 qRound(rect.height() * factor));
}

// Plain panels whose controls were placed by hand; the inner parts of composite
// controls (scroll bars, viewports) are left to their owners.
bool isPanel(const QWidget* widget) {
    // The class must match exactly: a QLabel derives from QFrame but is no panel, so its inside is
    // not walked. Only group boxes also count when subclassed.
    const QMetaObject* type = widget->metaObject();
    return type == &QWidget::staticMetaObject || type == &QFrame::staticMetaObject ||
           qobject_cast<const QGroupBox*>(widget);
}

void scaleControls(QWidget* container, double factor) {
    // Direct children only, so that isPanel decides at each level whether to go deeper.
    for (QWidget* child : container->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        // A child window has its geometry in screen coordinates and is not part of this
        // container's drawing.
        if (child->isWindow())
            continue;
        // Where a layout exists it sets the bounds itself and would undo these, but the panels
        // inside are still visited.
        if (!container->layout())
            child->setGeometry(scaled(child->geometry(), factor));
        if (isPanel(child))
            scaleControls(child, factor);
    }
}

void widenColumns(QTableView* grid, double factor) {
    for (int column = 0; column < grid->horizontalHeader()->count(); ++column)
        grid->setColumnWidth(column, qRound(grid->columnWidth(column) * factor));
}

void scaleFont(QWidget* widget, double factor) {
    QFont font = widget->font();
    // Qt reports a point size of -1 for a font set in pixels, which is then scaled by its pixel
    // size.
    if (font.pointSize() > 0)
        font.setPointSize(qRound(font.pointSize() * factor));
    else
        font.setPixelSize(qRound(font.pixelSize() * factor));
    widget->setFont(font);
}

} // namespace

void AjustaTela(QWidget* window, int top) {
    AjustaTela(window, top, ScreenArea::primary());
}

void AjustaTela(QWidget* window, int top, const ScreenArea& screen) {
    const int screenWidth = screen.geometry.width();
    int taskbarHeight = 0;
    if (top > 0) {
        window->move(0, top);
        taskbarHeight = screen.taskbarHeight();
    }
    if (!screen.isDesignSize()) {
        const double factor = 800.0 / 600.0;
        window->resize(qRound(window->width() * factor), qRound(window->height() * factor));
        scaleControls(window, factor);
    }
    // With top 100 and a 40 pixel taskbar on a 1024 x 768 screen the height becomes 768 - 100 - 40
    // + 5 = 633. A negative top stretches too, but moves nothing and takes no taskbar off.
    if (top != 0)
        window->resize(screenWidth, screen.geometry.height() - top - taskbarHeight + 5);
    if (window->width() > screenWidth)
        window->resize(screenWidth, window->height());
    if (screen.isDesignSize())
        return;

    // At a width of 1024 a 100 pixel column becomes 128 in a QTableWidget (factor 1.28) and 108 in
    // another table view (1.08).
    const double widthFactor = screenWidth / 800.0;
    for (QTableView* grid : window->findChildren<QTableView*>())
        widenColumns(grid, qobject_cast<QTableWidget*>(grid) ? widthFactor : widthFactor - 0.2);
    // A window already as wide as the screen gives 1 and keeps its fonts; one 512 wide on a 1024
    // screen doubles them.
    const double fontFactor = double(screenWidth) / window->width();
    for (QLineEdit* edit : window->findChildren<QLineEdit*>()) {
        // the edit inside a combo box or spin box follows its owner
        if (isPanel(edit->parentWidget()) || edit->parentWidget() == window)
            scaleFont(edit, fontFactor);
    }
}

} // namespace mirovex
