/*
 * Reads and writes the one-row XML data packet that holds the printer state. Loading looks for the
 * first ROW element and copies its attributes as they stand; saving builds the whole packet in
 * memory, field descriptions first and the row after them, and then replaces the file. Scrambled
 * values pass through unchanged in both directions, so encoding and decoding are the caller's
 * work.
 */
#include "ecf/EcfXml.h"

#include "platform/Error.h"
#include "platform/FileReplacement.h"

#include <QFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace mirovex {

namespace {

struct FieldDefinition {
    const char* name;
    const char* type;
    int width; // 0 for numbers
};

// These names must match the ROW attributes that save writes and load looks up; a field added here
// needs its attribute in both.
constexpr FieldDefinition fields[] = {
    {"CODECF", "i4", 0},     {"NOMECOMP", "string", 30}, {"GRANDETOTAL", "string", 20},
    {"SERIE", "string", 20}, {"MD5", "string", 32},
};

} // namespace

EcfXmlRow EcfXml::load(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("Não foi possível abrir o arquivo %1: %2").arg(path, file.errorString()));
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        // The name must match in full, so ROWDATA is passed over. Reading stops at the first ROW,
        // and an attribute it lacks comes out as 0 or an empty text.
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("ROW")) {
            const QXmlStreamAttributes attributes = xml.attributes();
            EcfXmlRow row;
            row.CODECF = attributes.value(QLatin1String("CODECF")).toInt();
            row.NOMECOMP = attributes.value(QLatin1String("NOMECOMP")).toString();
            row.GRANDETOTAL = attributes.value(QLatin1String("GRANDETOTAL")).toString();
            row.SERIE = attributes.value(QLatin1String("SERIE")).toString();
            row.MD5 = attributes.value(QLatin1String("MD5")).toString();
            return row;
        }
    }
    // A parse error is told apart from a well-formed document that merely has no ROW; an empty
    // file counts as the former.
    if (xml.hasError())
        throw Error(QStringLiteral("Arquivo %1 inválido: %2").arg(path, xml.errorString()));
    throw Error(QStringLiteral("Arquivo %1 não tem registro!").arg(path));
}

void EcfXml::save(const QString& path, const EcfXmlRow& row) {
    QByteArray contents;
    QXmlStreamWriter xml(&contents);
    xml.setAutoFormatting(true);
    xml.writeStartDocument(QStringLiteral("1.0"), true);
    xml.writeStartElement(QStringLiteral("DATAPACKET"));
    xml.writeAttribute(QStringLiteral("Version"), QStringLiteral("2.0"));
    xml.writeStartElement(QStringLiteral("METADATA"));
    xml.writeStartElement(QStringLiteral("FIELDS"));
    for (const FieldDefinition& field : fields) {
        // The attributes written next belong to this empty element until another element starts,
        // so they must follow it directly.
        xml.writeEmptyElement(QStringLiteral("FIELD"));
        xml.writeAttribute(QStringLiteral("attrname"), QLatin1String(field.name));
        xml.writeAttribute(QStringLiteral("fieldtype"), QLatin1String(field.type));
        if (field.width > 0)
            xml.writeAttribute(QStringLiteral("WIDTH"), QString::number(field.width));
    }
    xml.writeEndElement(); // FIELDS
    xml.writeEmptyElement(QStringLiteral("PARAMS"));
    xml.writeEndElement(); // METADATA
    xml.writeStartElement(QStringLiteral("ROWDATA"));
    xml.writeEmptyElement(QStringLiteral("ROW"));
    xml.writeAttribute(QStringLiteral("CODECF"), QString::number(row.CODECF));
    xml.writeAttribute(QStringLiteral("NOMECOMP"), row.NOMECOMP);
    xml.writeAttribute(QStringLiteral("GRANDETOTAL"), row.GRANDETOTAL);
    xml.writeAttribute(QStringLiteral("SERIE"), row.SERIE);
    xml.writeAttribute(QStringLiteral("MD5"), row.MD5);
    xml.writeEndElement(); // ROWDATA
    xml.writeEndElement(); // DATAPACKET
    xml.writeEndDocument();
    // The file is touched only now, when the packet is complete.
    replaceFile(path, contents);
}

} // namespace mirovex
