/*
 * Answers the questions of Environment through Qt, cutting the host name to the 15 characters the
 * interface promises.
 */
#include "platform/Environment.h"

#include <QCoreApplication>
#include <QSysInfo>

namespace mirovex {

QString SystemEnvironment::computerName() const {
    return QSysInfo::machineHostName().left(15);
}

QString SystemEnvironment::programFolder() const {
    // Needs the QCoreApplication object to exist already.
    return QCoreApplication::applicationDirPath();
}

} // namespace mirovex
