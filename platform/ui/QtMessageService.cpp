#include "platform/ui/QtMessageService.h"

#include "platform/ui/KeyboardReturn.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace mirovex {

namespace {

QMessageBox::Icon iconOf(MessageKind kind) {
    switch (kind) {
    case MessageKind::Plain:
        return QMessageBox::NoIcon;
    case MessageKind::Information:
        return QMessageBox::Information;
    case MessageKind::Warning:
        return QMessageBox::Warning;
    case MessageKind::Error:
        return QMessageBox::Critical;
    case MessageKind::Confirmation:
        return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

} // namespace

void QtMessageService::show(MessageKind kind, const QString& text, const QString& title) {
    KeyboardReturn keyboard;
    QMessageBox box(iconOf(kind), title.isEmpty() ? caption(kind) : title, text, QMessageBox::Ok,
                    QApplication::activeWindow());
    box.exec();
}

bool QtMessageService::ask(const QString& text, MessageKind kind, bool defaultYes, const QString& title) {
    KeyboardReturn keyboard;
    QMessageBox box(iconOf(kind), title.isEmpty() ? caption(kind) : title, text, QMessageBox::NoButton,
                    QApplication::activeWindow());
    // S and N answer, with or without Alt
    QPushButton* yes = box.addButton(QStringLiteral("&Sim"), QMessageBox::YesRole);
    QPushButton* no = box.addButton(QStringLiteral("&Não"), QMessageBox::NoRole);
    box.setDefaultButton(defaultYes ? yes : no);
    box.setEscapeButton(no);
    box.exec();
    return box.clickedButton() == yes;
}

} // namespace mirovex
