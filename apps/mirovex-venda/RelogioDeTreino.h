#pragma once

#include "platform/Clock.h"

namespace mirovex {

// The computer's clock, which training and demonstrations may set to another day:
// from then on it runs from the moment it was given.
class RelogioDeTreino : public Clock {
public:
    QDateTime now() const override { return QDateTime::currentDateTime().addSecs(desvio_); }
    void acerta(const QDateTime& momento) { desvio_ = QDateTime::currentDateTime().secsTo(momento); }
    bool acertado() const { return desvio_ != 0; }

private:
    qint64 desvio_ = 0;
};

} // namespace mirovex
