#pragma once

#include "platform/MessageService.h"

#include <QList>
#include <QStringList>

namespace mirovex::testing {

// Answers questions from a script and records every text shown or asked.
// A question with no scripted answer fails the test and answers "Não".
class ScriptedMessageService : public MessageService {
public:
    struct Shown {
        MessageKind kind;
        QString text;
        QString title;
        bool question;
        // Of a question: whether "Sim" is the button Enter presses.
        bool defaultYes = true;
    };

    void show(MessageKind kind, const QString& text, const QString& title = {}) override;
    bool ask(const QString& text, MessageKind kind = MessageKind::Confirmation, bool defaultYes = true,
             const QString& title = {}) override;

    // Queues the answers of the next questions, in order.
    void answer(bool yes) { answers_.append(yes); }
    void answer(std::initializer_list<bool> answers);

    const QList<Shown>& shown() const { return shown_; }
    QStringList texts() const;
    QString last() const { return shown_.isEmpty() ? QString() : shown_.last().text; }
    bool contains(const QString& text) const { return texts().contains(text); }
    // Whether the last question asked with this text had "Não" as its default button.
    bool askedDefaultNo(const QString& text) const;
    int pendingAnswers() const { return answers_.size(); }
    void clear();

private:
    QList<bool> answers_;
    QList<Shown> shown_;
};

} // namespace mirovex::testing
