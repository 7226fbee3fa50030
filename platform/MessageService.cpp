/*
 * Supplies the default captions and routes notes and errors to the virtual show(), unless a note
 * line is set or the error has no text for the operator.
 */
#include "platform/MessageService.h"

#include "platform/OperatorMessage.h"

namespace mirovex {

QString MessageService::caption(MessageKind kind) {
    switch (kind) {
    case MessageKind::Plain:
        return QStringLiteral("Mirovex PDV");
    case MessageKind::Information:
        return QStringLiteral("Informação");
    case MessageKind::Warning:
        return QStringLiteral("Atenção");
    case MessageKind::Error:
        return QStringLiteral("Erro");
    case MessageKind::Confirmation:
        return QStringLiteral("Confirmação");
    }
    // Reached when kind holds a value outside the enumeration; a new kind needs its case above.
    return {};
}

void MessageService::note(const QString& text) {
    if (noteLine_)
        noteLine_(text);
    else
        information(text);
}

void MessageService::showError(const std::exception& error) {
    const QString text = OperatorMessage::of(error);
    if (!text.isEmpty())
        this->error(text);
}

} // namespace mirovex
