#pragma once

#include <QObject>
#include <QString>
#include <memory>

class QLockFile;
class QLocalServer;
class QLocalSocket;

namespace mirovex {

// The guard against a second copy of the program on this computer. The first copy
// holds a lock file named after the guard in the temporary folder and listens on a
// local socket of the same name; a later copy finds the lock taken, asks the first
// one over the socket to come to the front and gives up.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    explicit SingleInstance(const QString& name, QObject* parent = nullptr);
    ~SingleInstance() override;

    // True when this is the only copy (the guard is now held); false when another
    // copy holds it, which has then been asked to show itself.
    bool acquire();
    bool isHeld() const { return held_; }

Q_SIGNALS:
    // Another copy was started and gave up: the running one should show itself.
    void raiseRequested();

private:
    void listen();
    void askRunningCopyToRaise() const;
    void acceptConnections();
    void readRequest(QLocalSocket* socket);

    QString name_;
    std::unique_ptr<QLockFile> lock_;
    QLocalServer* server_ = nullptr;
    bool held_ = false;
};

} // namespace mirovex
