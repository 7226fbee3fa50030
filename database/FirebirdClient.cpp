#include "database/FirebirdClient.h"

#include "database/Connection.h"

#include <dlfcn.h>

namespace mirovex::db {

namespace {

// The library's file name; MIROVEX_FBCLIENT chooses another one.
QByteArray clientLibraryName() {
    const QByteArray chosen = qgetenv("MIROVEX_FBCLIENT");
    return chosen.isEmpty() ? QByteArrayLiteral("libfbclient.so.2") : chosen;
}

} // namespace

FirebirdClient& FirebirdClient::instance() {
    static FirebirdClient client;
    return client;
}

FirebirdClient::FirebirdClient() {
    const QByteArray name = clientLibraryName();
    void* library = dlopen(name.constData(), RTLD_NOW | RTLD_GLOBAL);
    if (!library)
        throw DatabaseError(QStringLiteral("Biblioteca cliente do Firebird não encontrada (%1)!")
                                .arg(QString::fromLocal8Bit(name)));
    using GetMaster = Firebird::IMaster* (*)();
    auto getMaster = reinterpret_cast<GetMaster>(dlsym(library, "fb_get_master_interface"));
    if (!getMaster)
        throw DatabaseError(QStringLiteral("Biblioteca cliente do Firebird inválida (%1)!")
                                .arg(QString::fromLocal8Bit(name)));
    master_ = getMaster();
    util_ = master_->getUtilInterface();
    provider_ = master_->getDispatcher();
}

void FirebirdClient::raise(const Firebird::FbException& error) const {
    throw DatabaseError(message(error));
}

QString FirebirdClient::message(const Firebird::FbException& error) const {
    char text[2048];
    util_->formatStatus(text, sizeof text, error.getStatus());
    return QString::fromUtf8(text).trimmed();
}

} // namespace mirovex::db
