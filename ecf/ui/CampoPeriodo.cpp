#include "ecf/ui/CampoPeriodo.h"

#include "ecf/ParametrosLeitura.h"
#include "platform/MessageService.h"
#include "platform/OperatorMessage.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QTimer>

namespace mirovex {

CampoPeriodo::CampoPeriodo(QLineEdit* campo, MessageService& mensagens, Grava grava, bool filtraTeclas)
    : QObject(campo), campo_(campo), mensagens_(mensagens), grava_(std::move(grava)),
      filtraTeclas_(filtraTeclas) {
    campo_->installEventFilter(this);
}

bool CampoPeriodo::grava() {
    if (!grava_ || gravando_)
        return true;
    QScopedValueRollback<bool> emAndamento(gravando_, true);
    try {
        campo_->setText(grava_(campo_->displayText())); // a masked field shows its blanks
        return true;
    } catch (const std::exception& erro) {
        // Back to the field, typing from its start (a masked field types over).
        const auto voltaAoCampo = [this] {
            campo_->setFocus(Qt::OtherFocusReason);
            campo_->setCursorPosition(0);
        };
        voltaAoCampo();
        // The message waits until the focus change that called us is over: a message
        // box's own loop inside it leaves the dialog without the keyboard. A date
        // refused with its own message (the silent abort) needs the window back too.
        const QString texto = OperatorMessage::of(erro);
        QTimer::singleShot(0, campo_, [this, voltaAoCampo, texto] {
            if (!texto.isEmpty())
                mensagens_.error(texto);
            campo_->window()->activateWindow();
            voltaAoCampo();
        });
        return false;
    }
}

bool CampoPeriodo::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto != campo_)
        return false;
    if (evento->type() == QEvent::KeyPress && filtraTeclas_) {
        const auto* tecla = static_cast<QKeyEvent*>(evento);
        if (FiltraTeclaPeriodo(tecla->key(), tecla->modifiers()) == TeclaPeriodo::Aceita)
            return false;
        if (!campo_->isReadOnly())
            campo_->clear();
        return true;
    }
    if (evento->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent*>(evento)->reason();
        const QWidget* destino = QApplication::focusWidget();
        const bool paraCancelar = destino && destino->objectName() == QLatin1String("btnCancelar");
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && !paraCancelar &&
            !campo_->isReadOnly())
            grava();
    }
    return false;
}

} // namespace mirovex
