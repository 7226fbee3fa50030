/*
 * Sends a sale's messages to the console, one line each, and remembers whether a warning or error
 * was among them, so the caller can ask after each command.
 */
#include "MensagensDoRoteiro.h"

#include "platform/Console.h"

#include <utility>

namespace mirovex {

namespace {

// The printer's and the program's texts use "\r" and "|" as line breaks.
QString umaLinha(QString texto) {
    // Runs of breaks and spaces shrink to one space, so "A\r\n\r\nB" prints as "A B".
    return texto.replace(QLatin1Char('\r'), QLatin1Char(' '))
        .replace(QLatin1Char('\n'), QLatin1Char(' '))
        .simplified();
}

} // namespace

void MensagensDoRoteiro::show(MessageKind kind, const QString& text, const QString&) {
    if (kind == MessageKind::Information || kind == MessageKind::Confirmation) {
        console::out() << umaLinha(text) << Qt::endl;
        return;
    }
    recusa_ = true;
    console::err() << prefixo_ << umaLinha(text) << Qt::endl;
}

bool MensagensDoRoteiro::ask(const QString& text, MessageKind, bool, const QString&) {
    console::out() << umaLinha(text) << " Sim" << Qt::endl;
    return true;
}

bool MensagensDoRoteiro::houveRecusa() {
    // Reading the mark also clears it, so each command answers only for its own messages.
    return std::exchange(recusa_, false);
}

} // namespace mirovex
