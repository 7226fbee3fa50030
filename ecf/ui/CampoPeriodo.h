#pragma once

#include <QObject>
#include <functional>

class QLineEdit;

namespace mirovex {

class MessageService;

// A period field of the readings' panels: it takes the keys FiltraTeclaPeriodo
// accepts (any other key, Backspace too, empties it unless it is read-only) and,
// when it is left, hands what was typed to `grava`, showing the text it answers.
// An error of `grava` is shown and keeps the focus in the field, so "&Confirmar"
// (which takes the focus first) does not close the dialog. Leaving it for
// "Ca&ncelar" or another window stores nothing.
class CampoPeriodo : public QObject {
    Q_OBJECT

public:
    using Grava = std::function<QString(const QString& digitado)>;

    // Without `grava` the field only filters its keys; without `filtraTeclas` it
    // takes every key.
    CampoPeriodo(QLineEdit* campo, MessageService& mensagens, Grava grava = {}, bool filtraTeclas = true);

    QLineEdit* campo() const { return campo_; }
    // Stores what was typed now; false after an error (already shown).
    bool grava();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    QLineEdit* campo_;
    MessageService& mensagens_;
    Grava grava_;
    bool filtraTeclas_;
    bool gravando_ = false;
};

} // namespace mirovex
