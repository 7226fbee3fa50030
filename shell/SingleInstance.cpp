#include "shell/SingleInstance.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>

namespace mirovex {

namespace {

const QByteArray RaiseRequest = QByteArrayLiteral("raise\n");
constexpr int SocketTimeoutMs = 1000;

} // namespace

SingleInstance::SingleInstance(const QString& name, QObject* parent)
    : QObject(parent), name_(name),
      lock_(std::make_unique<QLockFile>(QDir::temp().filePath(name + ".lock"))) {
    // Only a lock whose owner process is gone is stale; the running program may
    // hold it for days.
    lock_->setStaleLockTime(0);
}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::acquire() {
    if (held_)
        return true;
    if (!lock_->tryLock(0)) {
        askRunningCopyToRaise();
        return false;
    }
    held_ = true;
    listen();
    return true;
}

void SingleInstance::listen() {
    // A socket left behind by a copy that crashed would refuse the name.
    QLocalServer::removeServer(name_);
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server_, &QLocalServer::newConnection, this, &SingleInstance::acceptConnections);
    server_->listen(name_);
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
    socket.connectToServer(name_);
    if (!socket.waitForConnected(SocketTimeoutMs))
        return;
    socket.write(RaiseRequest);
    socket.waitForBytesWritten(SocketTimeoutMs);
    socket.disconnectFromServer();
}

} // namespace mirovex
