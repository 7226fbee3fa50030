#pragma once

#include "platform/Clock.h"
#include "platform/Environment.h"
#include "platform/Services.h"
#include "support/ScriptedMessageService.h"

#include <QTemporaryDir>

namespace mirovex::testing {

class FixedClock : public Clock {
public:
    explicit FixedClock(QDateTime moment = QDateTime(QDate(2026, 12, 15), QTime(10, 0, 0)))
        : moment_(moment) {}
    QDateTime now() const override { return moment_; }
    void set(const QDateTime& moment) { moment_ = moment; }
    void advance(qint64 seconds) { moment_ = moment_.addSecs(seconds); }

private:
    QDateTime moment_;
};

// A computer named "CAIXA01" whose program folder is a fresh temporary folder.
class FakeEnvironment : public Environment {
public:
    QString computerName() const override { return name; }
    QString programFolder() const override { return folder.path(); }

    QString name = QStringLiteral("CAIXA01");
    QTemporaryDir folder;
};

// The three seams, ready to hand to a window.
struct FakeSystem {
    ScriptedMessageService messages;
    FixedClock clock;
    FakeEnvironment environment;
    Services services() { return Services{&messages, &clock, &environment}; }
};

} // namespace mirovex::testing
