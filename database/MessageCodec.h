#pragma once

#include "database/ResultSet.h"

#include <QByteArray>
#include <QVector>
#include <firebird/Interface.h>
#include <memory>

namespace mirovex::db {

// The parameters of a statement laid out in the buffer the server reads (the server's
// metadata is taken over and released). Each value
// is sent in the type that carries it exactly: texts as UTF8 VARCHAR, integers as
// BIGINT, dates and times as such, and numbers bound to a NUMERIC parameter as its
// scaled integer, rounded as a person would.
class InputMessage {
public:
    InputMessage(Firebird::IMessageMetadata* serverMetadata, const QVector<QVariant>& values);
    ~InputMessage();
    InputMessage(const InputMessage&) = delete;
    InputMessage& operator=(const InputMessage&) = delete;

    Firebird::IMessageMetadata* metadata() const { return metadata_; }
    unsigned char* buffer() { return reinterpret_cast<unsigned char*>(buffer_.data()); }

private:
    Firebird::IMessageMetadata* metadata_ = nullptr;
    QByteArray buffer_;
};

// The row buffer of a read, and its decoding into QVariants.
class OutputMessage {
public:
    OutputMessage(Firebird::IMessageMetadata* metadata, Firebird::IAttachment* attachment,
                  Firebird::ITransaction* transaction);
    ~OutputMessage();
    OutputMessage(const OutputMessage&) = delete;
    OutputMessage& operator=(const OutputMessage&) = delete;

    Firebird::IMessageMetadata* metadata() const { return metadata_; }
    unsigned char* buffer() { return reinterpret_cast<unsigned char*>(buffer_.data()); }
    std::shared_ptr<const QVector<ColumnInfo>> columns() const { return columns_; }
    // The values of the row now in the buffer.
    QVector<QVariant> values() const;

private:
    QVariant valueAt(unsigned index) const;
    QVariant readBlob(const ISC_QUAD* id, bool text) const;

    Firebird::IMessageMetadata* metadata_;
    Firebird::IAttachment* attachment_;
    Firebird::ITransaction* transaction_;
    QByteArray buffer_;
    std::shared_ptr<QVector<ColumnInfo>> columns_;
};

} // namespace mirovex::db
