#pragma once

#include <QObject>

namespace mirovex {

// F10 anywhere in the program: an application-wide filter that takes every F10 key
// press, whichever window has the focus, marks it handled and reports it.
class FiscalMenuKey : public QObject {
    Q_OBJECT
public:
    explicit FiscalMenuKey(QObject* parent = nullptr);

Q_SIGNALS:
    void pressed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace mirovex
