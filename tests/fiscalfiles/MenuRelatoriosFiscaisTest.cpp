/*
 * Drives the fiscal menu items through their real dialogs on a demo workstation and checks what
 * comes out. A test triggers an item, lets a driver press a button, and then looks at the files in
 * the workstation's folder, the texts shown to the operator, the printer tape and the RG rows in
 * PDVRegistroR06. The workstation supplies the database, the clock and the prepared message
 * answers, so an answer has to be set before the item that asks is triggered. Messages and RG rows
 * add up within a test, while a new test starts with a new workstation.
 */
#include "fiscalfiles/ui/MenuRelatoriosFiscais.h"

#include "database/Connection.h"
#include "fiscalfiles/RelatorioMeiosPagamento.h"
#include "fiscalfiles/ui/PainelSelecaoEstoque.h"
#include "registration/ModalDriver.h"
#include "shell/ComputerName.h"
#include "shell/ui/TfrmMenu.h"
#include "support/EstacaoDeTeste.h"
#include "support/TestFiles.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

using namespace mirovex;
using namespace mirovex::testing;

namespace {

// The Menu Fiscal's goods and documents items on the demo store's workstation.
class MenuRelatoriosFiscaisTest : public ::testing::Test {
protected:
    // Opens the dialog of the item, lets `antes` act on it and presses the button.
    void abre(const char* item, const char* botao, const std::function<void(QWidget*)>& antes = {}) {
        // The driver must exist before trigger(), because the dialog opens and closes inside that
        // call; the lambda is the operator.
        ModalDriver driver([&](QWidget* janela) {
            if (antes)
                antes(janela);
            janela->findChild<QPushButton*>(botao)->click();
        });
        menu.acao(item)->trigger();
        // A fatal assertion in a helper leaves just the helper, so after a failure here the
        // calling test still runs on.
        ASSERT_TRUE(driver.ran());
    }

    QString naPasta(const QString& nome) const { return QDir(estacao.pasta()).filePath(nome); }
    // Compared as a whole text, so the path keeps Qt's forward slashes here, unlike the dialog's
    // edit field.
    QString oferta(const QString& caminho) const {
        return "Deseja abrir o arquivo?\rCaminho do arquivo: " + caminho;
    }
    // Counts the whole table, so the result is a running total for the test and not the number
    // added by the last item.
    int relatoriosRG() {
        return estacao.db.connection()
            .scalar("Select Count(*) From PDVRegistroR06 Where Tipo = 'RG'")
            .toInt();
    }
    // A closed coupon of today paid in cash.
    void vendaDeHoje(double valor) {
        db::Connection& c = estacao.db.connection();
        // The coupon code is fixed at 900, so this is meant for one call per test. The date comes
        // from the workstation's clock, which puts the sale inside the period the dialog proposes.
        c.execute("Insert Into PDVCupomFiscal (CodCupom, CodECF, CodCliente, Data, Hora, ValItens, Desconto, "
                  "Acrescimo, Total, COO, CCF, Status) Values (900, :e, 1, :d, :d, :v, 0, 0, :v, 1, 1, 'P')",
                  {{"e", estacao.session.CodECFAtual}, {"d", estacao.system.clock.now()}, {"v", valor}});
        // Payment form 1 is the one that the saved report shows as DINHEIRO.
        c.execute("Insert Into PDVCupomFiscalFP (CodCupom, CodFormaPag, Valor) Values (900, 1, :v)",
                  {{"v", valor}});
    }

    // Declaration order is construction order: the menu takes the workstation's context, and the
    // items take both. Moving these lines would pass on objects not yet built.
    EstacaoDeTeste estacao;
    TfrmMenu menu{estacao.context};
    fiscalfiles::ui::MenuRelatoriosFiscais itens{estacao.context, menu, *estacao.rotinas};
};

} // namespace

TEST_F(MenuRelatoriosFiscaisTest, EveryItemIsEnabled) {
    for (const char* item :
         {"menTabProd", "menEstoqueTotal", "menEstoqueParcial", "menMeiosPagto", "menDavEmitidos",
          "menIdentificacaoPAF", "menParametrosConfiguracao", "menAnexoIV"})
        EXPECT_TRUE(menu.acao(item)->isEnabled()) << item;
}

TEST_F(MenuRelatoriosFiscaisTest, TheProductTableIsWrittenSignedAndOffered) {
    const QString caminho = naPasta("TABPRODUTOS.TXT");
    QString mostrado;
    estacao.system.messages.answer(false);
    // The edit's text is copied while the dialog is open, before the button is pressed.
    abre("menTabProd", "btnConfirmar",
         [&](QWidget* janela) { mostrado = janela->findChild<QLineEdit*>("edtArquivo")->text(); });
    EXPECT_EQ(mostrado, QDir::toNativeSeparators(caminho));
    // The line break in front pins the mark to the start of a record, so the same letters inside a
    // product description would not satisfy the check.
    EXPECT_TRUE(readFile(caminho).contains("\r\nP9"));
    EXPECT_TRUE(readFile(caminho).contains("\r\nEAD"));
    EXPECT_EQ(estacao.system.messages.texts(), QStringList{oferta(caminho)});

    QFile::remove(caminho);
    abre("menEstoqueTotal", "btnCancelar");
    // Nothing in this test has written ESTOQUE.TXT before, so its absence shows that cancelling
    // wrote nothing.
    EXPECT_FALSE(QFileInfo::exists(naPasta("ESTOQUE.TXT")));
}

TEST_F(MenuRelatoriosFiscaisTest, ThePartialStockFileListsThePickedProducts) {
    // One entry per click on the insert button. The empty one is a search closed without a choice
    // and must add no product; a fourth click would find the list empty.
    QList<std::optional<int>> escolhas{1, std::nullopt, 3};
    itens.pesquisaProduto = [&] { return escolhas.takeFirst(); };
    estacao.system.messages.answer(false);
    abre("menEstoqueParcial", "btnConfirmar", [](QWidget* janela) {
        auto* inserir = janela->findChild<QPushButton*>("btnInserir");
        for (int vez = 0; vez < 3; ++vez)
            inserir->click();
    });
    QStringList e2;
    // The product code is the 14 characters from offset 16 of an E2 line, padded with zeros, so
    // product 1 reads 00000000000001.
    for (const QString& linha : QString::fromLatin1(readFile(naPasta("ESTOQUE.TXT"))).split("\r\n"))
        if (linha.startsWith("E2"))
            e2 << linha.mid(16, 14);
    EXPECT_EQ(e2, QStringList({"00000000000001", "00000000000003"}));

    // Without this removal the file of the first run would still be there and hide whether the
    // empty selection wrote one.
    QFile::remove(naPasta("ESTOQUE.TXT"));
    abre("menEstoqueParcial", "btnConfirmar");
    EXPECT_TRUE(estacao.system.messages.contains("Nenhum produto selecionado!"));
    EXPECT_FALSE(QFileInfo::exists(naPasta("ESTOQUE.TXT")));
}

TEST_F(MenuRelatoriosFiscaisTest, PaymentMeansArePrintedRecordedAndSaved) {
    abre("menMeiosPagto", "btnConfirmar");
    EXPECT_EQ(estacao.system.messages.texts(), QStringList{"Nenhuma movimentação no período informado!"});
    EXPECT_EQ(relatoriosRG(), 0);

    vendaDeHoje(15.5);
    estacao.system.messages.answer(false);
    abre("menMeiosPagto", "btnConfirmar");
    // The name is asked of the same function the program uses, since it depends on the database
    // and the computer name.
    const QString caminho = fiscalfiles::NomeArquivoMeiosPagamento(
        estacao.db.connection(), NomeComputador(estacao.system.environment), estacao.pasta());
    EXPECT_TRUE(estacao.bobina().contains("MEIOS DE PAGAMENTOS"));
    EXPECT_EQ(relatoriosRG(), 1);
    const QByteArray arquivo = readFile(caminho);
    EXPECT_TRUE(arquivo.contains("DINHEIRO    CUPOM FISCAL      15,50\r\n"));
    // This report is saved without a signature line, unlike the product table and the DAV file.
    EXPECT_FALSE(arquivo.contains("EAD"));
    // The refusal from the first run is still in the list, hence last().
    EXPECT_EQ(estacao.system.messages.texts().last(), oferta(caminho));
}

TEST_F(MenuRelatoriosFiscaisTest, DavsGoToASignedFileOrToThePrinter) {
    const QString caminho = naPasta("DavEmitidos.txt");
    estacao.system.messages.answer(false);
    abre("menDavEmitidos", "btnConfirmar");
    EXPECT_TRUE(readFile(caminho).startsWith("D1"));
    EXPECT_TRUE(readFile(caminho).contains("\r\nEAD"));
    // This question repeats the path and has its own wording, so oferta() does not fit.
    EXPECT_EQ(estacao.system.messages.texts(),
              QStringList{"Arquivo gravado em " + caminho +
                          "! Deseja abrir arquivo?\rCaminho do arquivo: " + caminho});

    abre("menDavEmitidos", "btnConfirmar",
         [](QWidget* janela) { janela->findChild<QRadioButton*>("rbNoECF")->setChecked(true); });
    EXPECT_TRUE(estacao.bobina().contains("DAV EMITIDOS"));
    // The total is one after both runs: the file and the printout together leave a single RG row.
    EXPECT_EQ(relatoriosRG(), 1);
}

TEST_F(MenuRelatoriosFiscaisTest, ThePafReportsArePrintedAndRecorded) {
    // Triggered directly and not through abre(), as these items print without a dialog to confirm.
    menu.acao("menIdentificacaoPAF")->trigger();
    menu.acao("menParametrosConfiguracao")->trigger();
    const QString bobina = estacao.bobina();
    EXPECT_TRUE(bobina.contains("N. serie ECF instalados:"));
    EXPECT_TRUE(bobina.contains("Nota Legal: Item 2B"));
    EXPECT_EQ(relatoriosRG(), 2);
    EXPECT_TRUE(estacao.system.messages.texts().isEmpty())
        << estacao.system.messages.texts().join('|').toStdString();
}

TEST_F(MenuRelatoriosFiscaisTest, AnexoIVIsSavedWhereTheOperatorChooses) {
    // A name with a space and no extension shows that the choice is used as it stands, with no
    // .txt added.
    const QString escolhido = naPasta("meu anexo");
    QString sugerido;
    itens.escolheArquivoAnexo = [&](const QString& sugestao) {
        sugerido = sugestao;
        return escolhido;
    };
    abre("menAnexoIV", "btnConfirmar");
    EXPECT_EQ(sugerido, naPasta("AnexoIV.txt"));
    EXPECT_TRUE(readFile(escolhido).startsWith("U1"));
    EXPECT_EQ(estacao.system.messages.texts(), QStringList{"Arquivo criado com sucesso!"});

    // An empty name is how the chooser reports that the operator gave up; the old file is removed
    // so that a new one would be noticed.
    itens.escolheArquivoAnexo = [](const QString&) { return QString(); };
    QFile::remove(escolhido);
    abre("menAnexoIV", "btnConfirmar");
    EXPECT_FALSE(QFileInfo::exists(escolhido));
}
