#pragma once

#include "platform/MessageService.h"

namespace mirovex {

// The messages of a sale driven from the command line: nobody is there to answer, so
// each question is printed on the standard output and answered "Sim"; warnings and
// errors go to the standard error and mark the command as refused; information goes
// to the standard output.
class MensagensDoRoteiro : public MessageService {
public:
    void show(MessageKind kind, const QString& text, const QString& title = {}) override;
    bool ask(const QString& text, MessageKind kind = MessageKind::Confirmation, bool defaultYes = true,
             const QString& title = {}) override;

    // A warning or an error was shown since the last call.
    bool houveRecusa();
    // Put before each warning and error: the script's line ("Linha 12: ").
    void definePrefixo(const QString& prefixo) { prefixo_ = prefixo; }
    const QString& prefixo() const { return prefixo_; }

private:
    bool recusa_ = false;
    QString prefixo_;
};

} // namespace mirovex
