#pragma once

#include <QString>
#include <firebird/Interface.h>

namespace mirovex::db {

// The Firebird client library, loaded when the first connection is made so that a
// missing library is an ordinary error with a clear message.
class FirebirdClient {
public:
    static FirebirdClient& instance();

    Firebird::IMaster* master() const { return master_; }
    Firebird::IUtil* util() const { return util_; }
    Firebird::IProvider* provider() const { return provider_; }

    // The error of a failed call, with the database's message.
    [[noreturn]] void raise(const Firebird::FbException& error) const;
    // The database's message of a failed call.
    QString message(const Firebird::FbException& error) const;

private:
    FirebirdClient();

    Firebird::IMaster* master_ = nullptr;
    Firebird::IUtil* util_ = nullptr;
    Firebird::IProvider* provider_ = nullptr;
};

// A status object for one call of the API, disposed at the end of the scope.
class Status {
public:
    Status() : status_(FirebirdClient::instance().master()->getStatus()), wrapper_(status_) {}
    ~Status() { status_->dispose(); }
    Status(const Status&) = delete;
    Status& operator=(const Status&) = delete;

    Firebird::ThrowStatusWrapper* operator&() { return &wrapper_; }

private:
    Firebird::IStatus* status_;
    Firebird::ThrowStatusWrapper wrapper_;
};

} // namespace mirovex::db
