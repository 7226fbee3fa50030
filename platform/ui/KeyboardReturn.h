#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <memory>

class QWidget;

namespace mirovex {

// While a dialog is open the window under it is inactive. When the dialog closes, that
// window takes the keyboard back, even with no window manager to hand it over (a till
// in kiosk mode), and its focus is where the caller then puts it, or where it was.
// Made as the dialog opens, it gives the keyboard back when it is destroyed.
class KeyboardReturn {
public:
    KeyboardReturn();
    ~KeyboardReturn();
    KeyboardReturn(const KeyboardReturn&) = delete;
    KeyboardReturn& operator=(const KeyboardReturn&) = delete;

private:
    QPointer<QWidget> window_;
    QPointer<QWidget> control_;
};

// The same for every window of the program: each window it shows is activated, and
// when it hides, the window that was active when it showed takes the keyboard back.
// Windows shown without activation (drop-down lists) and frameless ones (the wait
// window) are left alone. Lives as long as its owner; one per program.
class KeyboardReturnForWindows : public QObject {
    Q_OBJECT

public:
    explicit KeyboardReturnForWindows(QObject* owner);
    ~KeyboardReturnForWindows() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QHash<QObject*, std::shared_ptr<KeyboardReturn>> returns_;
};

} // namespace mirovex
