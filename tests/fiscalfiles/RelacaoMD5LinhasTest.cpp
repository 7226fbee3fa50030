/*
 * Pins the text records that RelacaoMD5::linhas builds from a developer, a report number and a
 * list of files, and the folder scan done by ListaDLLs. The record tests need neither a database
 * nor signing keys: they compare plain strings, so a field that shifts by one column fails. The
 * folder test builds a real temporary directory with near-miss names, a subfolder and a link.
 */
#include "fiscalfiles/RelacaoMD5.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace mirovex::fiscalfiles;

namespace {

const Desenvolvedor Mirovex{"12345678000195", "ISENTO", "98765", "MIROVEX SISTEMAS LTDA"};

// The second entry carries 32 blanks in place of a digest, and the record must keep its width with
// them.
const QList<ArquivoMD5> Executaveis{{"MIROVEXPDV.EXE", "0123456789abcdef0123456789ABCDEF"},
                                    {"DUDIVIDED.EXE", QString(32, ' ')}};

} // namespace

TEST(RelacaoMD5, RecordsHaveTheirFieldsAtFixedWidthsWithoutSeparators) {
    const QStringList linhas = RelacaoMD5::linhas(Mirovex, "LAUDO42", Executaveis);
    // Adjacent literals join before the + applies, so each group up to a comma is one record.
    const QStringList expected = {
        "N1"
        "12345678000195"
        "ISENTO        "
        "98765         "
        "MIROVEX SISTEMAS LTDA" +
            QString(29, ' '),
        "N2"
        "LAUDO42   "
        "Mirovex-PDV" +
            QString(39, ' ') + "3.0       ",
        "N3"
        "MIROVEXPDV.EXE" +
            QString(36, ' ') + "0123456789ABCDEF0123456789ABCDEF",
        "N3"
        "DUDIVIDED.EXE" +
            QString(37, ' ') + QString(32, ' '),
        "N9"
        "12345678000195"
        "ISENTO        "
        "000002",
    };
    EXPECT_EQ(linhas, expected);
    // The sums of the field widths: N1 is 2+14+14+14+50, N2 is 2+10+50+10, N3 is 2+50+32 and N9 is
    // 2+14+14+6.
    const QList<int> widths = {94, 72, 84, 84, 36};
    for (qsizetype i = 0; i < linhas.size(); ++i)
        EXPECT_EQ(linhas.at(i).size(), widths.at(i)) << linhas.at(i).toStdString();
}

TEST(RelacaoMD5, FieldsAreTrimmedCutAndFilled) {
    struct Case {
        QString nome;
        QString campoNome;
    };
    // The name is trimmed first and cut to 50 afterwards: 49 C's, three blanks and a D lose the D
    // and two blanks, so the result ends in one blank. The accented name counts as 19 characters,
    // hence 31 of filling.
    const Case cases[] = {
        {QString(60, 'A'), QString(50, 'A')},
        {QString(50, 'B'), QString(50, 'B')},
        {"  CURTA  ", "CURTA" + QString(45, ' ')},
        {"", QString(50, ' ')},
        {QString(49, 'C') + "   D", QString(49, 'C') + ' '},
        {"MIROVEX INFORMÁTICA", "MIROVEX INFORMÁTICA" + QString(31, ' ')},
    };
    for (const Case& c : cases) {
        Desenvolvedor desenvolvedor = Mirovex;
        desenvolvedor.nome = c.nome;
        desenvolvedor.inscricaoEstadual = "1234567890123456789";
        desenvolvedor.inscricaoMunicipal = " 77 ";
        const QStringList linhas = RelacaoMD5::linhas(desenvolvedor, "  LAUDO-MUITO-LONGO ", {});
        EXPECT_EQ(linhas.at(0), "N1"
                                "12345678000195"
                                "12345678901234"
                                "77            " +
                                    c.campoNome)
            << c.nome.toStdString();
        EXPECT_TRUE(linhas.at(1).startsWith("N2LAUDO-MUIT"));
        EXPECT_EQ(linhas.at(2), "N9"
                                "12345678000195"
                                "12345678901234"
                                "000000");
    }
}

TEST(RelacaoMD5, LibrariesFollowTheExecutablesInUpperCaseAndAreCounted) {
    QList<ArquivoMD5> arquivos = Executaveis;
    for (int i = 0; i < 10; ++i)
        arquivos.append({QString("libmirovex%1.so.3").arg(i), QString(32, 'a')});
    const QStringList linhas = RelacaoMD5::linhas(Mirovex, "1", arquivos);
    // N1, N2, two executables, ten libraries and N9 make 15, which puts the first library at index
    // 4.
    ASSERT_EQ(linhas.size(), 15);
    EXPECT_EQ(linhas.at(4).toStdString(), "N3"
                                          "LIBMIROVEX0.SO.3" +
                                              std::string(34, ' ') + std::string(32, 'A'));
    // N9 counts the N3 records alone: 2 + 10.
    EXPECT_EQ(linhas.last().right(6), "000012");
}

TEST(RelacaoMD5, ListsTheSharedLibrariesOfTheFolderByName) {
    QTemporaryDir folder;
    const QStringList files = {"libzeta.so", "libAlfa.so.1", "libbeta.so.1.2.3",
                               "MirovexPDV", "notas.txt",    "libfalso.sox",
                               "so",         "libsem.soap",  ".liboculta.so"};
    for (const QString& name : files) {
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(QDir(folder.path()).mkdir("plugins.so"));
    ASSERT_TRUE(QFile::link(folder.filePath("libbeta.so.1.2.3"), folder.filePath("libbeta.so.1")));

    // The name must end in .so or go on with a dot after it, so .sox and .soap are left out. The
    // folder plugins.so is skipped, while the link and the hidden file are listed.
    EXPECT_EQ(ListaDLLs(folder.path()), QStringList({".liboculta.so", "libAlfa.so.1", "libbeta.so.1",
                                                     "libbeta.so.1.2.3", "libzeta.so"}));
    EXPECT_TRUE(ListaDLLs(folder.filePath("nao-existe")).isEmpty());
}
