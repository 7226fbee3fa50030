/*
 * Stands in for the operator in tests: show and ask add to one record in call order, and ask takes
 * its replies from a first-in, first-out queue.
 */
#include "support/ScriptedMessageService.h"

#include <gtest/gtest.h>

namespace mirovex::testing {

void ScriptedMessageService::show(MessageKind kind, const QString& text, const QString& title) {
    shown_.append({kind, text, title, false});
}

bool ScriptedMessageService::ask(const QString& text, MessageKind kind, bool defaultYes,
                                 const QString& title) {
    // Recorded before the queue is checked, so an unexpected question also appears in shown().
    shown_.append({kind, text, title, true, defaultYes});
    if (answers_.isEmpty()) {
        ADD_FAILURE() << "Unexpected question: " << text.toStdString();
        return false;
    }
    return answers_.takeFirst();
}

void ScriptedMessageService::answer(std::initializer_list<bool> answers) {
    for (bool yes : answers)
        answers_.append(yes);
}

QStringList ScriptedMessageService::texts() const {
    QStringList result;
    for (const Shown& s : shown_)
        result.append(s.text);
    return result;
}

// Searches from the newest entry and skips plain messages; a text never asked also gives false.
bool ScriptedMessageService::askedDefaultNo(const QString& text) const {
    for (auto s = shown_.crbegin(); s != shown_.crend(); ++s) {
        if (s->question && s->text == text)
            return !s->defaultYes;
    }
    return false;
}

// Unused answers are dropped without failing the test.
void ScriptedMessageService::clear() {
    answers_.clear();
    shown_.clear();
}

} // namespace mirovex::testing
