/*
 * Saves one row as a data packet, looks for the markup the file must carry, then loads the row
 * back; a second test covers a file that is absent or has no row.
 */
#include "ecf/EcfXml.h"
#include "platform/Error.h"
#include "shell/Scrambling.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace mirovex;

TEST(EcfXml, WritesADataPacketAndReadsItsFirstRowBack) {
    QTemporaryDir folder;
    const QString path = folder.filePath(EcfXml::fileName());
    EcfXmlRow row;
    row.CODECF = 3;
    row.NOMECOMP = Cifra("CAIXA01");
    row.GRANDETOTAL = Cifra("1234,50");
    // Quotes, angle brackets and the ampersand go through Cifra first, so this shows that the
    // scrambled text survives the XML and deciphers to the same characters.
    row.SERIE = Cifra("MV0001 \"<&>\"");
    row.MD5 = "ABCDEF";
    EcfXml::save(path, row);

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(text.contains("<DATAPACKET"));
    EXPECT_TRUE(text.contains("<FIELD attrname=\"NOMECOMP\" fieldtype=\"string\" WIDTH=\"30\"/>"));
    EXPECT_TRUE(text.contains("<FIELD attrname=\"CODECF\" fieldtype=\"i4\"/>"));
    EXPECT_TRUE(text.contains("<PARAMS/>"));
    EXPECT_TRUE(text.contains("<ROWDATA>"));

    const EcfXmlRow read = EcfXml::load(path);
    EXPECT_EQ(read.CODECF, 3);
    EXPECT_EQ(Decifra(read.NOMECOMP), "CAIXA01");
    EXPECT_EQ(Decifra(read.GRANDETOTAL), "1234,50");
    EXPECT_EQ(Decifra(read.SERIE), "MV0001 \"<&>\"");
    EXPECT_EQ(read.MD5, "ABCDEF");
}

TEST(EcfXml, AMissingOrEmptyFileRaises) {
    QTemporaryDir folder;
    EXPECT_THROW(EcfXml::load(folder.filePath("ECF.xml")), Error);
    QFile file(folder.filePath("ECF.xml"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The XML is well formed but ROWDATA is empty: with no first row to return, load raises just
    // as it does for the absent path.
    file.write("<DATAPACKET><ROWDATA></ROWDATA></DATAPACKET>");
    file.close();
    EXPECT_THROW(EcfXml::load(folder.filePath("ECF.xml")), Error);
}
