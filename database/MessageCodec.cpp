/*
 * Converts between QVariants and the message buffers of the Firebird API. InputMessage changes the
 * server's parameter metadata so that each value travels in a type chosen from the value and its
 * parameter, then fills a buffer laid out by the changed metadata. OutputMessage allocates the row
 * buffer, describes the columns once and decodes whatever row was last fetched into it. Blobs are
 * read during that decoding, so the attachment and transaction must still be open then.
 */
#include "database/MessageCodec.h"

#include "database/Connection.h"
#include "database/FirebirdClient.h"
#include "platform/Money.h"

#include <QDateTime>
#include <cstring>

using namespace Firebird;

namespace mirovex::db {

namespace {

constexpr unsigned charsetOctets = 1;
constexpr unsigned charsetUtf8 = 4;

// Firebird keeps such a NUMERIC as an integer with a negative scale: 12.34 with scale -2 is stored
// as 1234.
bool isScaledInteger(unsigned type, int scale) {
    return scale < 0 && (type == SQL_SHORT || type == SQL_LONG || type == SQL_INT64);
}

bool isIntegral(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
        return true;
    default:
        return false;
    }
}

// The value a field of the row buffer holds, read without assuming its alignment.
template <typename T> T fieldAs(const char* field) {
    T value;
    std::memcpy(&value, field, sizeof value);
    return value;
}

// Zero and negative exponents give 1, so multiplying by it leaves an unscaled value as it is. The
// largest power that fits a qint64 is 18.
qint64 powerOfTen(int exponent) {
    qint64 result = 1;
    while (exponent-- > 0)
        result *= 10;
    return result;
}

ISC_DATE encodeDate(const QDate& date) {
    return FirebirdClient::instance().util()->encodeDate(unsigned(date.year()), unsigned(date.month()),
                                                         unsigned(date.day()));
}

// Firebird counts fractions in ten-thousandths of a second, so 250 ms is passed as 2500.
ISC_TIME encodeTime(const QTime& time) {
    return FirebirdClient::instance().util()->encodeTime(unsigned(time.hour()), unsigned(time.minute()),
                                                         unsigned(time.second()), unsigned(time.msec()) * 10);
}

QDate decodeDate(ISC_DATE date) {
    unsigned year = 0, month = 0, day = 0;
    FirebirdClient::instance().util()->decodeDate(date, &year, &month, &day);
    return QDate(int(year), int(month), int(day));
}

// Digits below the millisecond are cut, not rounded: 2509 fractions give 250 ms.
QTime decodeTime(ISC_TIME time) {
    unsigned hours = 0, minutes = 0, seconds = 0, fractions = 0;
    FirebirdClient::instance().util()->decodeTime(time, &hours, &minutes, &seconds, &fractions);
    return QTime(int(hours), int(minutes), int(seconds), int(fractions / 10));
}

// The scale is tested first because a NUMERIC column has the same integer types as a whole number
// and would otherwise be announced as LongLong, while valueAt() returns it as a double.
QMetaType::Type metaTypeOf(unsigned type, int scale, int subType) {
    if (isScaledInteger(type, scale))
        return QMetaType::Double;
    switch (type) {
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64:
        return QMetaType::LongLong;
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        return QMetaType::Double;
    case SQL_TYPE_DATE:
        return QMetaType::QDate;
    case SQL_TYPE_TIME:
        return QMetaType::QTime;
    case SQL_TIMESTAMP:
        return QMetaType::QDateTime;
    case SQL_BOOLEAN:
        return QMetaType::Bool;
    case SQL_BLOB:
        // Subtype 1 is Firebird's text blob; the other subtypes are kept as bytes.
        return subType == 1 ? QMetaType::QString : QMetaType::QByteArray;
    default:
        return QMetaType::QString;
    }
}

} // namespace

// Works in two passes. The first sets the types and lengths and keeps the converted texts and
// integers; the second writes the fields. They cannot be merged, because the offsets are known
// only once every type and length is set.
InputMessage::InputMessage(IMessageMetadata* serverMetadata, const QVector<QVariant>& values) {
    // Releases the server's metadata on every way out, also when an exception is thrown below.
    const std::unique_ptr<IMessageMetadata, void (*)(IMessageMetadata*)> owned(
        serverMetadata, [](IMessageMetadata* metadata) { metadata->release(); });
    Status status;
    const unsigned count = serverMetadata->getCount(&status);
    if (count != unsigned(values.size()))
        throw DatabaseError(
            QStringLiteral("O comando tem %1 parâmetros e recebeu %2.").arg(count).arg(values.size()));

    // Choose the type each value travels in, then lay the buffer out.
    IMetadataBuilder* builder = serverMetadata->getBuilder(&status);
    // Converted values wait here for the second pass, at the index of their parameter; the other
    // entries stay empty or zero.
    QVector<QByteArray> texts(values.size());
    QVector<qint64> integers(values.size());
    for (unsigned i = 0; i < count; ++i) {
        const QVariant& value = values.at(int(i));
        const unsigned serverType = serverMetadata->getType(&status, i);
        const int serverScale = serverMetadata->getScale(&status, i);
        if (value.isNull())
            continue; // keeps the server's type, sent as NULL
        if (value.typeId() == QMetaType::QDate) {
            builder->setType(&status, i, SQL_TYPE_DATE);
            builder->setLength(&status, i, sizeof(ISC_DATE));
        } else if (value.typeId() == QMetaType::QTime) {
            builder->setType(&status, i, SQL_TYPE_TIME);
            builder->setLength(&status, i, sizeof(ISC_TIME));
        } else if (value.typeId() == QMetaType::QDateTime) {
            builder->setType(&status, i, SQL_TIMESTAMP);
            builder->setLength(&status, i, sizeof(ISC_TIMESTAMP));
        } else if (value.typeId() == QMetaType::Bool && serverType == SQL_BOOLEAN) {
            builder->setType(&status, i, SQL_BOOLEAN);
            builder->setLength(&status, i, 1);
        } else if (isIntegral(value) || value.typeId() == QMetaType::Bool) {
            // A bool whose parameter is not BOOLEAN comes here too and is sent as 0 or 1.
            builder->setType(&status, i, SQL_INT64);
            builder->setLength(&status, i, sizeof(qint64));
            const int scale = isScaledInteger(serverType, serverScale) ? serverScale : 0;
            builder->setScale(&status, i, scale);
            // The integer has to be in units of the parameter's scale: 5 for a scale of -2 is sent
            // as 500. With scale 0 the factor is 1.
            integers[int(i)] = value.toLongLong() * powerOfTen(-scale);
        } else if ((value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float) &&
                   isScaledInteger(serverType, serverScale)) {
            builder->setType(&status, i, SQL_INT64);
            builder->setLength(&status, i, sizeof(qint64));
            builder->setScale(&status, i, serverScale);
            // toUnits() gets the number of decimals as a positive count, 2 for a scale of -2.
            // Sending units avoids passing the binary double to the server, which would then do
            // the rounding.
            integers[int(i)] = money::toUnits(value.toDouble(), -serverScale);
        } else if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float) {
            builder->setType(&status, i, SQL_DOUBLE);
            builder->setLength(&status, i, sizeof(double));
            // A double carries its own point, so no scale of the server's type may remain on it.
            builder->setScale(&status, i, 0);
        } else {
            const bool binary = value.typeId() == QMetaType::QByteArray;
            texts[int(i)] = binary ? value.toByteArray() : value.toString().toUtf8();
            // The longest VARCHAR Firebird takes is 32765 bytes. The size is measured after the
            // UTF-8 encoding: 20000 letters "ã" take 40000 bytes and are refused.
            if (texts[int(i)].size() > 32765)
                throw DatabaseError(QStringLiteral("Texto longo demais para um parâmetro (%1 bytes).")
                                        .arg(texts[int(i)].size()));
            builder->setType(&status, i, SQL_VARYING);
            builder->setSubType(&status, i, 0);
            builder->setScale(&status, i, 0);
            // Octets reach the server without a character set conversion. Text is declared as the
            // UTF-8 it was encoded in, whatever the set of the column.
            builder->setCharSet(&status, i, binary ? charsetOctets : charsetUtf8);
            // The length is in bytes. An empty text still declares one byte, to avoid a VARCHAR of
            // length zero; its real length, 0, is written with the value.
            builder->setLength(&status, i, unsigned(qMax<qsizetype>(1, texts[int(i)].size())));
        }
    }
    // The built metadata is a separate object that the destructor releases, so the builder can go
    // at once.
    metadata_ = builder->getMetadata(&status);
    builder->release();

    buffer_ = QByteArray(int(metadata_->getMessageLength(&status)), '\0');
    char* base = buffer_.data();
    for (unsigned i = 0; i < count; ++i) {
        const QVariant& value = values.at(int(i));
        // Null flag and value have separate offsets in the message. Firebird takes -1 as NULL and
        // 0 as a value present, so a NULL field needs no content.
        auto* nullFlag = reinterpret_cast<short*>(base + metadata_->getNullOffset(&status, i));
        char* field = base + metadata_->getOffset(&status, i);
        *nullFlag = value.isNull() ? -1 : 0;
        if (value.isNull())
            continue;
        // The type set in the first pass decides here, not the one of the QVariant. Each value
        // that is not null had its type set there, so the default case is SQL_VARYING.
        switch (metadata_->getType(&status, i)) {
        case SQL_TYPE_DATE:
            *reinterpret_cast<ISC_DATE*>(field) = encodeDate(value.toDate());
            break;
        case SQL_TYPE_TIME:
            *reinterpret_cast<ISC_TIME*>(field) = encodeTime(value.toTime());
            break;
        case SQL_TIMESTAMP: {
            const QDateTime moment = value.toDateTime();
            auto* stamp = reinterpret_cast<ISC_TIMESTAMP*>(field);
            stamp->timestamp_date = encodeDate(moment.date());
            stamp->timestamp_time = encodeTime(moment.time());
            break;
        }
        case SQL_BOOLEAN:
            *reinterpret_cast<unsigned char*>(field) = value.toBool() ? 1 : 0;
            break;
        case SQL_INT64:
            std::memcpy(field, &integers[int(i)], sizeof(qint64));
            break;
        case SQL_DOUBLE: {
            const double number = value.toDouble();
            std::memcpy(field, &number, sizeof number);
            break;
        }
        default: {
            const QByteArray& text = texts.at(int(i));
            // A VARCHAR is a two-byte length followed by the bytes, with no terminator: "abc" is a
            // 3 and then three bytes. The limit of the first pass keeps the size within an
            // unsigned short.
            const auto length = static_cast<unsigned short>(text.size());
            std::memcpy(field, &length, sizeof length);
            std::memcpy(field + sizeof length, text.constData(), size_t(text.size()));
            break;
        }
        }
    }
}

InputMessage::~InputMessage() {
    if (metadata_)
        metadata_->release();
}

// Takes over the reference to the metadata, which the destructor releases; the attachment and the
// transaction are only borrowed. The column list is shared, so a holder of columns() can keep it
// after this object is gone.
OutputMessage::OutputMessage(IMessageMetadata* metadata, IAttachment* attachment, ITransaction* transaction)
    : metadata_(metadata), attachment_(attachment), transaction_(transaction),
      columns_(std::make_shared<QVector<ColumnInfo>>()) {
    Status status;
    buffer_ = QByteArray(int(metadata_->getMessageLength(&status)), '\0');
    const unsigned count = metadata_->getCount(&status);
    for (unsigned i = 0; i < count; ++i) {
        ColumnInfo column;
        column.name = QString::fromUtf8(metadata_->getAlias(&status, i));
        column.relation = QString::fromUtf8(metadata_->getRelation(&status, i));
        column.field = QString::fromUtf8(metadata_->getField(&status, i));
        const unsigned type = metadata_->getType(&status, i);
        // The sign is turned, so that a scale of -2 is told as 2 decimals.
        column.scale = -metadata_->getScale(&status, i);
        column.type = metaTypeOf(type, metadata_->getScale(&status, i), metadata_->getSubType(&status, i));
        // The server gives lengths in bytes and reserves four for each UTF8 character: a
        // VARCHAR(40) has 160 bytes and is told as 40.
        const unsigned bytesPerCharacter = metadata_->getCharSet(&status, i) == charsetUtf8 ? 4 : 1;
        column.length = (type == SQL_TEXT || type == SQL_VARYING)
                            ? int(metadata_->getLength(&status, i) / bytesPerCharacter)
                            : 0;
        column.nullable = metadata_->isNullable(&status, i);
        columns_->append(column);
    }
}

OutputMessage::~OutputMessage() {
    metadata_->release();
}

// The values are copies and blobs are read in full, so the next fetch may overwrite the buffer
// without changing a row already returned.
QVector<QVariant> OutputMessage::values() const {
    QVector<QVariant> row;
    row.reserve(columns_->size());
    for (unsigned i = 0; i < unsigned(columns_->size()); ++i)
        row.append(valueAt(i));
    return row;
}

QVariant OutputMessage::valueAt(unsigned index) const {
    Status status;
    const char* base = buffer_.constData();
    if (*reinterpret_cast<const short*>(base + metadata_->getNullOffset(&status, index)))
        return QVariant();
    const char* field = base + metadata_->getOffset(&status, index);
    const unsigned type = metadata_->getType(&status, index);
    const int scale = metadata_->getScale(&status, index);
    const bool octets = metadata_->getCharSet(&status, index) == charsetOctets;
    // The scale of the column picks the type, not the number: 1200 units are the double 12 with
    // scale -2 and the integer 1200 with scale 0.
    auto scaled = [scale](qint64 units) -> QVariant {
        if (scale < 0)
            return double(units) / double(powerOfTen(-scale));
        return qlonglong(units);
    };
    switch (type) {
    case SQL_TEXT: {
        const QByteArray bytes(field, int(metadata_->getLength(&status, index)));
        if (octets)
            return bytes;
        QString text = QString::fromUtf8(bytes);
        // A CHAR comes padded with spaces to its declared length, so "SP" in a CHAR(5) is read as
        // "SP". Octets returned above keep every byte, since a trailing 0x20 may be data.
        while (text.endsWith(QLatin1Char(' ')))
            text.chop(1);
        return text;
    }
    case SQL_VARYING: {
        unsigned short length = 0;
        std::memcpy(&length, field, sizeof length);
        const QByteArray bytes(field + sizeof length, length);
        return octets ? QVariant(bytes) : QVariant(QString::fromUtf8(bytes));
    }
    case SQL_SHORT:
        return scaled(fieldAs<qint16>(field));
    case SQL_LONG:
        return scaled(fieldAs<qint32>(field));
    case SQL_INT64:
        return scaled(fieldAs<qint64>(field));
    case SQL_FLOAT:
        // Widening a float directly would show digits it never had: 0.1 would become
        // 0.10000000149. Going through seven significant digits gives the double 0.1.
        return QString::number(fieldAs<float>(field), 'g', 7).toDouble();
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        return fieldAs<double>(field);
    case SQL_TYPE_DATE:
        return decodeDate(*reinterpret_cast<const ISC_DATE*>(field));
    case SQL_TYPE_TIME:
        return decodeTime(*reinterpret_cast<const ISC_TIME*>(field));
    case SQL_TIMESTAMP: {
        const auto* stamp = reinterpret_cast<const ISC_TIMESTAMP*>(field);
        // The stamp has no time zone; QDateTime takes it as local time.
        return QDateTime(decodeDate(stamp->timestamp_date), decodeTime(stamp->timestamp_time));
    }
    case SQL_BOOLEAN:
        return *reinterpret_cast<const unsigned char*>(field) != 0;
    case SQL_BLOB:
        return readBlob(reinterpret_cast<const ISC_QUAD*>(field), metadata_->getSubType(&status, index) == 1);
    case SQL_NULL:
        return QVariant();
    default:
        // Types without a case, such as INT128 or DECFLOAT, stop the read here instead of being
        // decoded wrongly.
        throw DatabaseError(QStringLiteral("Tipo de coluna não suportado (%1).").arg(type));
    }
}

QVariant OutputMessage::readBlob(const ISC_QUAD* id, bool text) const {
    Status status;
    // openBlob() wants an id it may write to, while the row buffer is const here, hence the copy.
    ISC_QUAD blobId = *id;
    IBlob* blob = attachment_->openBlob(&status, transaction_, &blobId, 0, nullptr);
    QByteArray bytes;
    char segment[16384];
    for (;;) {
        unsigned length = 0;
        const int result = blob->getSegment(&status, sizeof segment, segment, &length);
        // RESULT_SEGMENT means that the segment did not fit and its rest follows in the next call,
        // so both results carry data. A segment of 40000 bytes comes as 16384, 16384 and 7232. The
        // end of the blob leaves the loop, while errors throw through the status wrapper.
        if (result != IStatus::RESULT_OK && result != IStatus::RESULT_SEGMENT)
            break;
        bytes.append(segment, int(length));
    }
    // A successful close also releases the blob interface, so no release() follows.
    blob->close(&status);
    // Decoding waits until all the bytes are together, because a UTF-8 character may be split
    // between two reads.
    return text ? QVariant(QString::fromUtf8(bytes)) : QVariant(bytes);
}

} // namespace mirovex::db
