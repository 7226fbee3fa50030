#pragma once

#include <QApplication>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace mirovex::testing {

// Acts on the next modal window as soon as it shows (inside its exec()). ran() tells
// whether one showed.
class ModalDriver {
public:
    explicit ModalDriver(std::function<void(QWidget*)> action) : action_(std::move(action)) {
        timer_.setInterval(0);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || !modal->isVisible())
                return;
            timer_.stop();
            ran_ = true;
            action_(modal);
        });
        timer_.start();
    }
    bool ran() const { return ran_; }

private:
    std::function<void(QWidget*)> action_;
    QTimer timer_;
    bool ran_ = false;
};

inline void pressKey(QWidget* target, int key, const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &press);
}

} // namespace mirovex::testing
