#pragma once

#include <QString>

namespace mirovex {

// What the programs ask of the computer they run on.
class Environment {
public:
    virtual ~Environment() = default;
    // The computer's name, at most 15 characters; empty when it cannot be read.
    virtual QString computerName() const = 0;
    // The folder of the executable: MirovexPDV.ini, ECF.xml and the MD5 list live there.
    virtual QString programFolder() const = 0;
};

class SystemEnvironment : public Environment {
public:
    QString computerName() const override;
    QString programFolder() const override;
};

} // namespace mirovex
