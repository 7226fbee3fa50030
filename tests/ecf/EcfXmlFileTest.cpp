/*
 * Checks that one object kept over the ECF data file returns what is on disk now, whoever wrote it
 * last, and raises once the file is gone.
 */
#include "ecf/EcfXmlFile.h"
#include "platform/Error.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace mirovex;

TEST(EcfXmlFile, SeesEveryRewriteByAnotherProgramAndItsOwnWrites) {
    QTemporaryDir pasta;
    const QString caminho = pasta.filePath(EcfXml::fileName());
    EcfXmlRow linha;
    linha.CODECF = 1;
    linha.GRANDETOTAL = QStringLiteral("AAAA");
    EcfXml::save(caminho, linha);

    EcfXmlFile arquivo(caminho);
    // This first read gives the object a value it could hold on to, so the next shows whether an
    // outside rewrite is noticed.
    EXPECT_EQ(arquivo.read().GRANDETOTAL, "AAAA");
    // same size, written at once by someone else
    linha.GRANDETOTAL = QStringLiteral("BBBB");
    EcfXml::save(caminho, linha);
    EXPECT_EQ(arquivo.read().GRANDETOTAL, "BBBB");

    linha.GRANDETOTAL = QStringLiteral("CCCC");
    arquivo.write(linha);
    EXPECT_EQ(EcfXml::load(caminho).GRANDETOTAL, "CCCC");
    EXPECT_EQ(arquivo.read().GRANDETOTAL, "CCCC");

    QFile::remove(caminho);
    EXPECT_THROW(arquivo.read(), Error);
}
