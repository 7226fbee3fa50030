#include "shell/Startup.h"

#include "database/Connection.h"
#include "platform/Environment.h"
#include "platform/MessageService.h"
#include "shell/Application.h"
#include "shell/MainWindow.h"

#include <QDir>

namespace mirovex {

Startup::Startup(Services services, const QString& instanceName) : services_(services), guard_(instanceName) {
    context_.services = services_;
    context_.session = &session_;
    context_.configuration = &configuration_;
}

Startup::~Startup() = default;

Startup::Outcome Startup::start() {
    if (!guard_.acquire()) {
        services_.messages->show(MessageKind::Warning, QStringLiteral("Mirovex PDV já está aberto!"),
                                 QStringLiteral("Mirovex PDV"));
        return Outcome::AlreadyRunning;
    }
    try {
        connect();
        createMainWindow();
    } catch (const std::exception& error) {
        menu_.reset();
        connection_.reset();
        context_.connection = nullptr;
        reportApplicationError(*services_.messages, error);
        return Outcome::Failed;
    }
    menu_->show();
    return Outcome::Started;
}

int Startup::run() {
    switch (start()) {
    case Outcome::AlreadyRunning:
        return 0;
    case Outcome::Failed:
        return ExitFailed;
    case Outcome::Started:
        break;
    }
    return QApplication::exec();
}

void Startup::connect() {
    const QString ini = QDir(services_.environment->programFolder()).filePath(IniFile);
    connection_ = db::Connection::open(db::ConnectionSettings::fromIni(ini));
    context_.connection = connection_.get();
}

void Startup::createMainWindow() {
    menu_ = std::make_unique<TfrmMenu>(context_);
    QObject::connect(&guard_, &SingleInstance::raiseRequested, menu_.get(), &TfrmMenu::trazParaFrente);
    menu_->inicializa();
}

} // namespace mirovex
