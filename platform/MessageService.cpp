#include "platform/MessageService.h"

#include "platform/Error.h"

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
    return {};
}

void MessageService::showError(const std::exception& error) {
    if (isSilentAbort(error))
        return;
    const auto* own = dynamic_cast<const Error*>(&error);
    this->error(own ? own->message() : QString::fromLocal8Bit(error.what()));
}

} // namespace mirovex
