#pragma once

#include <QString>
#include <exception>
#include <functional>

namespace mirovex {

// Plain: a message without icon, titled with the program's name.
enum class MessageKind { Plain, Information, Warning, Error, Confirmation };

// Every message box of the programs goes through this service, so that tests can
// answer questions and read what was shown. The buttons are "Sim" and "Não"; the
// captions "Informação", "Atenção", "Erro" and "Confirmação" unless a title is given.
class MessageService {
public:
    virtual ~MessageService() = default;

    virtual void show(MessageKind kind, const QString& text, const QString& title = {}) = 0;
    // A Sim/Não question; true for "Sim". defaultYes tells which button has the focus.
    virtual bool ask(const QString& text, MessageKind kind = MessageKind::Confirmation,
                     bool defaultYes = true, const QString& title = {}) = 0;
    // A question whose "Sim" cancels or deletes something: "Não" has the focus, so that
    // a stray Enter leaves everything as it is.
    bool askDefaultNo(const QString& text, MessageKind kind = MessageKind::Confirmation) {
        return ask(text, kind, false);
    }

    void information(const QString& text) { show(MessageKind::Information, text); }
    void warning(const QString& text) { show(MessageKind::Warning, text); }
    void error(const QString& text) { show(MessageKind::Error, text); }
    // Shows what the operator is told of the error (OperatorMessage), nothing for the
    // silent abort.
    void showError(const std::exception& error);

    // A short confirmation that asks for no click: shown in the status line the program
    // gave (setNoteLine), else as information.
    void note(const QString& text);
    // Where notes go from now on; an empty function gives them back to information.
    void setNoteLine(std::function<void(const QString&)> line) { noteLine_ = std::move(line); }

    static QString caption(MessageKind kind);

private:
    std::function<void(const QString&)> noteLine_;
};

} // namespace mirovex
