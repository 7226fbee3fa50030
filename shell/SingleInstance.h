#pragma once

#include <QObject>
#include <QString>

class QLocalServer;
class QLocalSocket;

namespace mirovex {

// The guard against a second copy of the program on this computer. The first copy
// holds an exclusive lock (flock) on a file named after the guard in the system's lock
// folder, the same for every user and whatever TMPDIR says, and listens on a local
// socket beside it; a later copy finds the lock taken, asks the first one over the
// socket to come to the front and gives up. The lock ends with the process that holds
// it, so a copy that crashed leaves nothing in the way.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    explicit SingleInstance(const QString& name, QObject* parent = nullptr);
    ~SingleInstance() override;

    // True when this is the only copy (the guard is now held); false when another
    // copy holds it, which has then been asked to show itself.
    bool acquire();
    bool isHeld() const { return held_; }

    // The folder of the lock and the socket: /run/lock, else /var/lock, else /tmp
    // (never the TMPDIR of the process).
    static QString lockFolder();
    QString lockPath() const;
    QString socketPath() const;

Q_SIGNALS:
    // Another copy was started and gave up: the running one should show itself.
    void raiseRequested();

private:
    bool lock();
    void listen();
    void askRunningCopyToRaise() const;
    void acceptConnections();
    void readRequest(QLocalSocket* socket);

    QString name_;
    int lockFile_ = -1;
    QLocalServer* server_ = nullptr;
    bool held_ = false;
};

} // namespace mirovex
