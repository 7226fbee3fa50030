/*
 * Offers the support password only when the environment holds one and a tracer is attached, which
 * is read from Linux's process status.
 */
#include "shell/LoginSuporte.h"

#include <QFile>
#include <QtGlobal>

namespace mirovex {

bool LoginSuporte::sobDepurador() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    while (!status.atEnd()) {
        const QByteArray line = status.readLine();
        // The kernel reports TracerPid 0 when no process traces this one.
        if (line.startsWith("TracerPid:"))
            return line.mid(int(qstrlen("TracerPid:"))).trimmed().toLongLong() != 0;
    }
    return false;
}

std::optional<QString> LoginSuporte::senhaAutomatica() {
    const QString senha = qEnvironmentVariable(SenhaSetting);
    if (senha.isEmpty() || !sobDepurador())
        return std::nullopt;
    return senha;
}

} // namespace mirovex
