/*
 * Runs the Sped window from its proposed dates to the signed file, with a fake clock and a key
 * pair stored in the database. Besides the file itself, the tests check the messages and the
 * dialog result.
 */
#include "fiscalfiles/ui/TfrmSpedFiscal.h"
#include "ArquivosFiscaisFixture.h"
#include "platform/signing/EadSigner.h"
#include "shell/AppContext.h"
#include "shell/ui/FileViewer.h"
#include "support/FakeSystem.h"

#include <QDir>
#include <QLineEdit>
#include <QPushButton>

namespace mirovex::testing {
namespace {

class TfrmSpedFiscalTest : public ArquivosFiscaisTest {
protected:
    // The body runs after the members are built, so the generated keys and the clock are ready
    // here. The January date makes the proposed month fall in the previous year.
    TfrmSpedFiscalTest() {
        conexao().execute("Update PDVConfig Set ChavePublica = :pPublica, ChavePrivada = :pPrivada",
                          {{"pPublica", chaves.publicKey}, {"pPrivada", chaves.privateKey}});
        sistema.clock.set(QDateTime(QDate(2027, 1, 15), QTime(9, 30, 5)));
    }

    signing::KeyPair chaves = signing::generateKeyPair();
    FakeSystem sistema;
    // Uses sistema, which must therefore stay declared above it.
    AppContext contexto{sistema.services(), &conexao()};
    FileViewer visualizador{sistema.messages};
};

TEST_F(TfrmSpedFiscalTest, JanuaryProposesDecemberAndConfirmWritesTheSignedFile) {
    fiscalfiles::ui::TfrmSpedFiscal janela(contexto, visualizador);
    EXPECT_EQ(janela.windowTitle(), "Sped fiscal");
    EXPECT_EQ(janela.edtDataIni()->text(), "01/12/2026");
    EXPECT_EQ(janela.edtDataFin()->text(), "31/12/2026");

    janela.edtDataIni()->setText("01/03/2024");
    janela.edtDataFin()->setText("31/03/2024");
    // Given before the click, because the question appears while the button is being handled.
    sistema.messages.answer(false);
    janela.btnConfirmar()->click();

    // The name ends with the clock's date and time: 15012027 and 093005.
    const QString arquivo =
        QDir(sistema.environment.programFolder()).filePath("MVX001202615012027093005.txt");
    ASSERT_TRUE(QFile::exists(arquivo))
        << QDir(sistema.environment.programFolder()).entryList().join(' ').toStdString();
    // Validates with the public half of the pair whose private half was stored in PDVConfig.
    EXPECT_TRUE(signing::validateFile(arquivo, chaves.publicKey));
    EXPECT_TRUE(sistema.messages.last().startsWith("Sped gerado! \rDeseja abrir o arquivo?"))
        << sistema.messages.last().toStdString();
    // Declining to open the file does not undo the confirmation.
    EXPECT_EQ(janela.result(), QDialog::Accepted);
}

TEST_F(TfrmSpedFiscalTest, ATypedDateThatIsNoDateWritesNothing) {
    fiscalfiles::ui::TfrmSpedFiscal janela(contexto, visualizador);
    // February has no 31st, so the text has the right shape but is no date; the message repeats it
    // as typed.
    janela.edtDataIni()->setText("31/02/2024");
    janela.btnConfirmar()->click();
    EXPECT_EQ(sistema.messages.last(), "'31/02/2024' não é uma data válida");
    EXPECT_TRUE(QDir(sistema.environment.programFolder()).entryList({"*.txt"}).isEmpty());
    // The window must not count as confirmed after the refusal.
    EXPECT_NE(janela.result(), QDialog::Accepted);
}

} // namespace
} // namespace mirovex::testing
