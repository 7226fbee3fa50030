#pragma once

#include "platform/MessageService.h"

namespace mirovex {

// The real message boxes.
class QtMessageService : public MessageService {
public:
    void show(MessageKind kind, const QString& text, const QString& title = {}) override;
    bool ask(const QString& text, MessageKind kind = MessageKind::Confirmation, bool defaultYes = true,
             const QString& title = {}) override;
};

} // namespace mirovex
