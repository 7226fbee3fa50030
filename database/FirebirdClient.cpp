/*
 * Loads the Firebird client library at run time and turns its failures into DatabaseError. The
 * first call of instance() opens the library, finds its entry point and takes from the master
 * interface the utility and provider interfaces that the accessors hand out. After a failed call,
 * raise() throws the error codes together with the text from message().
 */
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
    // If the constructor throws, the static stays uninitialised and the next call tries the load
    // again.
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
    // the status vector: (kind, value) pairs up to isc_arg_end; a counted string takes two values
    QList<qint64> codes;
    const intptr_t* status = error.getStatus()->getErrors();
    while (status && *status != isc_arg_end) {
        const intptr_t kind = *status;
        if (kind == isc_arg_gds)
            codes.append(qint64(status[1]));
        // A counted string is kind, length and pointer; a step of two would take its pointer for
        // the next kind.
        status += kind == isc_arg_cstring ? 3 : 2;
    }
    throw DatabaseError(message(error), codes);
}

QString FirebirdClient::message(const Firebird::FbException& error) const {
    char text[2048];
    util_->formatStatus(text, sizeof text, error.getStatus());
    return QString::fromUtf8(text).trimmed();
}

} // namespace mirovex::db
