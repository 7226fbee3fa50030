/*
 * Runs the whole generation of the MD5 list against a demo database and a temporary program
 * folder, then reads the signed file back byte by byte. A run writes the records, signs them with
 * the store's keys, informs the operator and stores the digest of the finished file in the row of
 * the chosen ECF. The fixture seeds two ECF rows, so each run can be checked for touching just its
 * own. Further tests cover failing keys, direct signing of a file and the digest of a single file.
 */
#include "fiscalfiles/RelacaoMD5.h"
#include "fiscalfiles/AssinaturaEAD.h"
#include "fiscalfiles/CifraMD5.h"
#include "platform/signing/EadSigner.h"
#include "shell/Scrambling.h"
#include "support/ScriptedMessageService.h"
#include "support/TestDatabase.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace mirovex;
using namespace mirovex::fiscalfiles;
using mirovex::testing::readFile;
using mirovex::testing::ScriptedMessageService;
using mirovex::testing::TestDatabase;
using mirovex::testing::writeFile;

namespace {

// The pair is created on first use and kept for the process, so the database rows and the later
// validations refer to the same keys without generating them for each test.
const signing::KeyPair& storeKeys() {
    static const signing::KeyPair keys = signing::generateKeyPair();
    return keys;
}

class RelacaoMD5Test : public ::testing::Test {
protected:
    void SetUp() override {
        // The developer's fields are stored through Cifra, the two keys as they are. The expected
        // N1 record therefore also proves that the fields are deciphered on reading.
        db::Connection& connection = database.connection();
        connection.execute("Update PDVConfig Set CNPJEmpECF = :pCNPJ, IEEmpECF = :pIE, InscMunEmpECF = :pIM, "
                           "EmpresaECF = :pEmpresa, ChavePublica = :pPublica, ChavePrivada = :pPrivada",
                           {{"pCNPJ", Cifra("11222333000181")},
                            {"pIE", Cifra("ISENTO")},
                            {"pIM", Cifra("4455")},
                            {"pEmpresa", Cifra("MIROVEX INFORMÁTICA LTDA")},
                            {"pPublica", storeKeys().publicKey},
                            {"pPrivada", storeKeys().privateKey}});
        // Both rows start with the plain marker ANTERIOR in CodMD5. A row that still holds it
        // after a run was not registered, which is how the tests tell one ECF from the other.
        for (int codECF : {1, 2})
            connection.execute(
                "Insert Into PDVConfigECF (CodECF, NomeComp, MarcaECF, ModeloECF, TipoECF, Serie, "
                "CodNacional, "
                "VersaoSB, DataSB, HoraSB, GrandeTotal, NumLaudo, DescontoISS, ImpMatr, CodMD5) "
                "Values (:pCodECF, :pNomeComp, '', '', '', '', '', '', Current_Timestamp, Current_Timestamp, "
                "'', "
                ":pNumLaudo, 'N', 'N', :pCodMD5)",
                {{"pCodECF", codECF},
                 {"pNomeComp", Cifra(QString("CAIXA0%1").arg(codECF))},
                 {"pNumLaudo", Cifra(QString("LAUDO000%1").arg(codECF))},
                 {"pCodMD5", "ANTERIOR"}});
    }

    QString inFolder(const QString& name) const { return QDir(folder.path()).filePath(name); }
    QString codMD5(int codECF) {
        return database.connection()
            .scalar("Select CodMD5 From PDVConfigECF Where CodECF = :pCodECF", {{"pCodECF", codECF}})
            .toString();
    }

    // GoogleTest builds a new fixture object for each test, so database, recorded messages and
    // folder start fresh and nothing carries over.
    TestDatabase database{TestDatabase::Content::DemoStore};
    ScriptedMessageService messages;
    QTemporaryDir folder;
};

} // namespace

TEST_F(RelacaoMD5Test, WithoutLibrariesTheListHasTwoExecutablesAndEndsSigned) {
    writeFile(inFolder("MirovexPDV"), "binario do ponto de venda");
    const QString path = inFolder("RelacaoMD5.txt");
    // The last argument picks the ECF: its report number goes into N2 and its row receives the
    // digest.
    RelacaoMD5(database.connection(), messages, folder.path(), 1).GeraRelacaoMD5(path);

    const QByteArray bytes = readFile(path);
    const QList<QByteArray> lines = bytes.split('\n');
    // Five records ending in CR LF plus the EAD line. A line break after EAD would add an empty
    // seventh piece.
    ASSERT_EQ(lines.size(), 6);
    // The file is Latin-1, so Á is the single byte C1 and the name takes 24 bytes plus 26 blanks.
    // In UTF-8 it would take two bytes and push the field past its 50 columns. The second
    // executable has no file in the folder and gets a blank digest.
    const QByteArray expected[] = {
        "N1"
        "11222333000181"
        "ISENTO        "
        "4455          "
        "MIROVEX INFORM\xC1TICA LTDA" +
            QByteArray(26, ' '),
        "N2"
        "LAUDO0001 "
        "Mirovex-PDV" +
            QByteArray(39, ' ') + "3.0       ",
        "N3"
        "MIROVEXPDV.EXE" +
            QByteArray(36, ' ') + signing::md5FromFile(inFolder("MirovexPDV")).toLatin1(),
        "N3"
        "DUDIVIDED.EXE" +
            QByteArray(37, ' ') + QByteArray(32, ' '),
        "N9" // NOLINT(bugprone-suspicious-missing-comma): one record in pieces
        "11222333000181"
        "ISENTO        "
        "000002",
    };
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(lines.at(i), expected[i] + "\r") << i;
    EXPECT_TRUE(lines.last().startsWith("EAD"));
    // Three letters of the mark and 256 characters of signature.
    EXPECT_EQ(lines.last().size(), 259) << "the EAD line ends the file";
    EXPECT_TRUE(signing::validateFile(path, storeKeys().publicKey));

    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown().first().kind, MessageKind::Information);
    EXPECT_EQ(messages.last(), "Gerada a relação de MD5 no local: \r\n" + path);
    // The stored digest is taken over the file as signed, EAD line included, so it must be
    // computed after signing.
    EXPECT_EQ(DecifraMD5(codMD5(1)), signing::md5FromFile(path));
    EXPECT_EQ(codMD5(2), "ANTERIOR");
}

TEST_F(RelacaoMD5Test, LibrariesFollowTheExecutablesAndASecondRunReplacesTheList) {
    writeFile(inFolder("MirovexPDV"), "pdv");
    writeFile(inFolder("prevenda"), "pre-venda");
    writeFile(inFolder("libzeta.so"), "z");
    writeFile(inFolder("libalfa.so.2"), "a");
    ASSERT_TRUE(QDir(folder.path()).mkdir("imagens.so"));
    const QString path = inFolder("RelacaoMD5.txt");
    // The argument names the file on disk behind the second executable: the record still says
    // DUDIVIDED.EXE, but its digest is that of prevenda.
    RelacaoMD5 relacao(database.connection(), messages, folder.path(), 2, executaveisDaRelacao("prevenda"));
    relacao.GeraRelacaoMD5(path);
    relacao.GeraRelacaoMD5(path);

    const QList<QByteArray> lines = readFile(path).split('\n');
    // N1, N2, four N3, N9 and EAD. Records appended by the second run, or the folder imagens.so
    // taken for a library, would raise the count.
    ASSERT_EQ(lines.size(), 8);
    const QStringList names = {"MIROVEXPDV.EXE", "DUDIVIDED.EXE", "LIBALFA.SO.2", "LIBZETA.SO"};
    const QStringList files = {"MirovexPDV", "prevenda", "libalfa.so.2", "libzeta.so"};
    // The N3 records start at index 2. Libraries come sorted by name, although libzeta.so was
    // written first.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(lines.at(2 + i), "N3" + names.at(i).leftJustified(50).toLatin1() +
                                       signing::md5FromFile(inFolder(files.at(i))).toLatin1() + "\r");
    EXPECT_TRUE(lines.at(1).startsWith("N2LAUDO0002"));
    EXPECT_TRUE(lines.at(6).endsWith("000004\r"));
    EXPECT_TRUE(signing::validateFile(path, storeKeys().publicKey));
    EXPECT_EQ(DecifraMD5(codMD5(2)), signing::md5FromFile(path));
    EXPECT_EQ(codMD5(1), "ANTERIOR");
}

// The list's digest stored at each start tells whether the list changed since.
TEST_F(RelacaoMD5Test, TheMessageAsksForAClickOnceAfterEachChangeTheStatusLineTellsTheRest) {
    writeFile(inFolder("MirovexPDV"), "pdv");
    writeFile(inFolder("libalfa.so"), "a");
    const QString path = inFolder("RelacaoMD5.txt");
    QStringList notes;
    // The lambda refers to a local list, while messages belongs to the fixture and outlives it.
    // That is why the line is reset at the end of the test.
    messages.setNoteLine([&](const QString& note) { notes.append(note); });
    const QString box = "Gerada a relação de MD5 no local: \r\n" + path;
    const QString note = "Gerada a relação de MD5 no local: " + path;
    // Each row is one program start, and the order matters: a row is judged against the digest
    // that the row before it left in the database. The first start meets the marker ANTERIOR,
    // which matches no list, so it asks for a click.
    const struct {
        const char* start;
        const char* library; // the library's new contents, or none
        bool clicked;
    } starts[] = {
        {"first start", nullptr, true},       {"nothing changed", nullptr, false},
        {"again nothing", nullptr, false},    {"a library replaced", "b", true},
        {"after the change", nullptr, false},
    };
    for (const auto& start : starts) {
        if (start.library)
            writeFile(inFolder("libalfa.so"), start.library);
        // Clearing drops the recorded messages but keeps the note line installed, as the later
        // rows still receive their notes.
        messages.clear();
        notes.clear();
        // A new object for each start, so what is known of the previous list can come from the
        // database but not from the object.
        RelacaoMD5(database.connection(), messages, folder.path(), 1).GeraRelacaoMD5(path);
        EXPECT_EQ(messages.texts(), start.clicked ? QStringList{box} : QStringList{}) << start.start;
        EXPECT_EQ(notes, start.clicked ? QStringList{} : QStringList{note}) << start.start;
        // The digest must be current after silent starts too, or the next comparison would be
        // against an old list.
        EXPECT_EQ(DecifraMD5(codMD5(1)), signing::md5FromFile(path)) << start.start;
    }
    messages.setNoteLine({});
}

TEST_F(RelacaoMD5Test, MissingKeysStopBeforeTheMessageAndTheRegistrationAndLeaveThePreviousList) {
    const QString path = inFolder("RelacaoMD5.txt");
    // The good list is made for ECF 2, which leaves the row of ECF 1 with its marker for the check
    // after the failed run.
    RelacaoMD5(database.connection(), messages, folder.path(), 2).GeraRelacaoMD5(path);
    const QByteArray previous = mirovex::testing::readFile(path);
    messages.clear();

    database.connection().execute("Update PDVConfig Set ChavePrivada = ''");
    try {
        RelacaoMD5(database.connection(), messages, folder.path(), 1).GeraRelacaoMD5(path);
        // Reached when nothing was thrown. The try block is used instead of EXPECT_THROW because
        // the text of the error is checked as well.
        ADD_FAILURE() << "no error";
    } catch (const Error& error) {
        EXPECT_EQ(error.message(), "Chave privada da assinatura digital inválida.");
    }
    EXPECT_TRUE(messages.shown().isEmpty());
    EXPECT_EQ(codMD5(1), "ANTERIOR");
    // the new list was written and refused beside the old one, which stays whole and signed
    EXPECT_EQ(mirovex::testing::readFile(path), previous);
    EXPECT_TRUE(signing::validateFile(path, storeKeys().publicKey));
    // The name list also proves that the refused file was removed from the folder.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList({"RelacaoMD5.txt"}));
}

TEST_F(RelacaoMD5Test, AssinaArquivoEADSignsWithTheStoreKeys) {
    const QString path = inFolder("arquivo.txt");
    // The last line has no line break on purpose: signing must add CR LF before EAD, otherwise the
    // mark would run on from P9000001.
    writeFile(path, "P1LOJA\r\nP9000001");
    AssinaArquivoEAD(database.connection(), path);
    EXPECT_TRUE(readFile(path).startsWith("P1LOJA\r\nP9000001\r\nEAD"));
    EXPECT_TRUE(signing::validateFile(path, storeKeys().publicKey));

    // A public key that is not the private key's pair is caught before the file changes.
    const QByteArray signedBytes = readFile(path);
    // Replaces the public key alone, so the stored private key now belongs to another pair.
    database.connection().execute("Update PDVConfig Set ChavePublica = :pPublica",
                                  {{"pPublica", signing::generateKeyPair().publicKey}});
    EXPECT_THROW(AssinaArquivoEAD(database.connection(), path), Error);
    EXPECT_EQ(readFile(path), signedBytes);
}

TEST(CalculaMD5, GivesTheDigestOrThirtyTwoBlanks) {
    QTemporaryDir folder;
    const QString path = folder.filePath("f.bin");
    writeFile(path, "abc");
    // The published MD5 test value for abc, in the upper case that the records use.
    EXPECT_EQ(CalculaMD5(path), "900150983CD24FB0D6963F7D28E17F72");
    // A missing file is no error here: 32 blanks keep the digest field at its width.
    EXPECT_EQ(CalculaMD5(folder.filePath("nao-existe")), QString(32, ' '));
}

TEST(AssinaArquivoEAD, WithoutTheStoreConfigurationNothingIsSigned) {
    // This database has the tables without the demo store's data. The error differs from the one
    // for an invalid private key, so the two causes can be told apart.
    TestDatabase database(TestDatabase::Content::Schema);
    QTemporaryDir folder;
    const QString path = folder.filePath("arquivo.txt");
    writeFile(path, "linha\r\n");
    try {
        AssinaArquivoEAD(database.connection(), path);
        ADD_FAILURE() << "no error";
    } catch (const Error& error) {
        EXPECT_EQ(error.message(), "Chaves da assinatura digital não configuradas.");
    }
    EXPECT_EQ(readFile(path), "linha\r\n");
}
