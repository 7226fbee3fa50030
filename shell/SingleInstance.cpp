#include "shell/SingleInstance.h"

#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace mirovex {

namespace {

const QByteArray RaiseRequest = QByteArrayLiteral("raise\n");
constexpr int SocketTimeoutMs = 1000;

} // namespace

SingleInstance::SingleInstance(const QString& name, QObject* parent) : QObject(parent), name_(name) {}

SingleInstance::~SingleInstance() {
    if (lockFile_ >= 0)
        ::close(lockFile_);
}

QString SingleInstance::lockFolder() {
    for (const char* folder : {"/run/lock", "/var/lock"}) {
        if (::access(folder, W_OK | X_OK) == 0)
            return QString::fromLatin1(folder);
    }
    return QStringLiteral("/tmp");
}

QString SingleInstance::lockPath() const {
    return QDir(lockFolder()).filePath(name_ + QStringLiteral(".lock"));
}

QString SingleInstance::socketPath() const {
    return QDir(lockFolder()).filePath(name_ + QStringLiteral(".socket"));
}

bool SingleInstance::acquire() {
    if (held_)
        return true;
    if (!lock()) {
        askRunningCopyToRaise();
        return false;
    }
    held_ = true;
    listen();
    return true;
}

// The file stays where it is when the program ends: only the lock on it counts. It is
// made readable by everyone, so that a copy started by another user can test the lock
// too (flock needs no write access).
bool SingleInstance::lock() {
    const QByteArray path = QFile::encodeName(lockPath());
    int file = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (file < 0)
        file = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    // A lock folder this copy cannot use at all guards nothing: the program runs.
    if (file < 0)
        return true;
    if (::flock(file, LOCK_EX | LOCK_NB) != 0) {
        ::close(file);
        return false;
    }
    lockFile_ = file;
    return true;
}

void SingleInstance::listen() {
    // A socket left behind by a copy that crashed would refuse the name.
    QLocalServer::removeServer(socketPath());
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server_, &QLocalServer::newConnection, this, &SingleInstance::acceptConnections);
    server_->listen(socketPath());
}

void SingleInstance::acceptConnections() {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readRequest(socket); });
        if (socket->bytesAvailable() > 0)
            readRequest(socket);
    }
}

void SingleInstance::readRequest(QLocalSocket* socket) {
    if (socket->readAll().contains(RaiseRequest))
        Q_EMIT raiseRequested();
}

void SingleInstance::askRunningCopyToRaise() const {
    QLocalSocket socket;
    socket.connectToServer(socketPath());
    if (!socket.waitForConnected(SocketTimeoutMs))
        return;
    socket.write(RaiseRequest);
    socket.waitForBytesWritten(SocketTimeoutMs);
    socket.disconnectFromServer();
}

} // namespace mirovex
