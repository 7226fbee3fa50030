#pragma once

#include <QObject>
#include <functional>

class QKeyEvent;
class QWidget;

namespace mirovex {

// Lets a window see the key presses meant for any of its controls before the control
// does. The handler returns true when it consumed the key.
class KeyPreview : public QObject {
    Q_OBJECT

public:
    using Handler = std::function<bool(QKeyEvent*)>;

    // Lives as long as the window.
    KeyPreview(QWidget* window, Handler handler);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* window_;
    Handler handler_;
};

} // namespace mirovex
