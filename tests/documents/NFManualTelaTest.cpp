/*
 * Drives the manual invoice window with clicks and keystrokes and checks its widgets, its messages
 * and the rows it stores. The fixture wires a fake system, a test database, a session and the
 * store configuration into an AppContext and opens the window on it. Helpers then follow the
 * operator's path: new number, customer, nature, items. Answers to questions are set on the fake
 * message service before the click that asks them, and stored results are read back by SQL.
 */
#include "database/StoreConfiguration.h"
#include "documents/ui/TfrmNFManual.h"
#include "registration/EscolhaDeProduto.h"
#include "registration/ui/TDBZLookUpEdit.h"
#include "shell/AppContext.h"
#include "shell/Session.h"
#include "support/FakeSystem.h"
#include "support/TestDatabase.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace mirovex::testing {
namespace {

using documents::TfrmNFManual;

// The demo store (invoice 1 closed, invoice 2 open) and the manual invoice window,
// driven as the operator does.
class NFManualTelaTest : public ::testing::Test {
protected:
    // The context is filled in completely before the window is constructed from it. It holds plain
    // pointers to the fixture's members, so these must outlive the window.
    NFManualTelaTest() {
        configuracao.open(banco.connection());
        contexto.services = sistema.services();
        contexto.connection = &banco.connection();
        contexto.session = &sessao;
        contexto.configuration = &configuracao;
        tela = new TfrmNFManual(contexto);
        tela->show();
        // Keyboard focus only works in an active window, and several tests check focusWidget or
        // rely on leaving a box.
        QApplication::setActiveWindow(tela);
        tela->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(tela));
    }
    // Runs while the members the window points to still exist. If the window is already gone,
    // QPointer is null and the delete does nothing.
    ~NFManualTelaTest() override { delete tela.data(); }

    // Selecting the old content first makes the typed text replace it instead of adding to it.
    static void digita(QLineEdit* caixa, const QString& texto) {
        caixa->setFocus();
        caixa->selectAll();
        QTest::keyClicks(caixa, texto);
    }

    // "Inclusão", the number typed, the customer chosen by code (Enter in its code box).
    void novaNota(const QString& numero, int codCliente = 1) {
        tela->btnIncluir->click();
        digita(tela->dbleNumNF, numero);
        QTest::keyClick(tela->dbleNumNF, Qt::Key_Return);
        digita(tela->edtCodCli, QString::number(codCliente));
        QTest::keyClick(tela->edtCodCli, Qt::Key_Return);
    }

    // Enter confirms the code, as it does for the number and the customer in novaNota.
    void escolheCfop(const QString& cfop) {
        digita(tela->edtCodFiscal, cfop);
        QTest::keyClick(tela->edtCodFiscal, Qt::Key_Return);
    }

    // F3 with the product picked in the product search, the quantity typed, F6.
    void vendeItem(int codPro, const QString& qtd = {}) {
        // Yields false when no product search came up, for instance because the invoice number was
        // refused.
        EXPECT_TRUE(escolheProduto(tela->btnIncluirItem, codPro));
        // The search takes the activation away, so the window gets it back before the quantity is
        // typed.
        QApplication::setActiveWindow(tela);
        // Without a quantity the box keeps what the window proposed.
        if (!qtd.isEmpty())
            digita(tela->edtQtd, qtd);
        // A refusal doesn't fail here: the caller has to look at the last message or at the item
        // table.
        tela->btnSalvarItem->click();
    }

    // Reads the stored tables, so a test can tell what was written from what the window merely
    // holds.
    QVariant umValor(const QString& sql) { return banco.connection().scalar(sql); }

    FakeSystem sistema;
    TestDatabase banco;
    Session sessao;
    StoreConfiguration configuracao;
    AppContext contexto;
    QPointer<TfrmNFManual> tela;
};

TEST_F(NFManualTelaTest, InclusionIsPrefilledAndItemsNeedTheNumberFirst) {
    EXPECT_EQ(tela->windowTitle(), "NF manual  [Pesquisa]");
    tela->btnIncluir->click();
    EXPECT_EQ(tela->windowTitle(), "NF manual [Inclusão]");
    EXPECT_EQ(tela->lblStatus->text(), "ABERTA");
    EXPECT_EQ(tela->lblStatus->palette().color(QPalette::WindowText), QColor(Qt::blue));
    EXPECT_EQ(tela->edtSerie->text(), "D");
    EXPECT_EQ(tela->dbleTipoVenda->text(), "VENDA A VISTA");
    EXPECT_EQ(tela->dbleCondPagto->text(), "A VISTA");
    EXPECT_EQ(tela->cbbFormaPag->currentText(), "Dinheiro");
    EXPECT_EQ(tela->edtHoraEmi->text(), "10:00:00");
    EXPECT_TRUE(tela->btnFechar->isEnabled());

    // No number has been typed yet, so the item is refused, the focus goes to the number box and
    // no row is left behind.
    tela->btnIncluirItem->click();
    EXPECT_EQ(sistema.messages.last(), "O número da nota deve ser informado!");
    EXPECT_EQ(tela->focusWidget(), tela->dbleNumNF);
    EXPECT_TRUE(tela->cdsDetalhe().isEmpty());

    // Invoice 1 exists in the demo store with series D, the series prefilled here.
    digita(tela->dbleNumNF, "1");
    EXPECT_FALSE(escolheProduto(tela->btnIncluirItem, 5)) << "no search for a number already used";
    EXPECT_EQ(sistema.messages.last(), "Nota fiscal nº 1 série D já cadastrada! Informe outro número.");
    // Both the number 0 and the absence of items are wrong; the message left standing is the one
    // about the items.
    digita(tela->dbleNumNF, "0");
    tela->btnSalvar->click();
    EXPECT_EQ(sistema.messages.last(), "Informe os itens da nota fiscal!");
}

TEST_F(NFManualTelaTest, ACustomerOfAnotherStateSeesOnlyInterstateNatures) {
    tela->btnIncluir->click();
    tela->dbleCFOP->DoLookUp(QString());
    EXPECT_EQ(sistema.messages.last(), "Informe o cliente!");

    // Asks for the lookup rows anew on each call, so it reflects the latest DoLookUp.
    const auto cfops = [this] {
        QStringList lista;
        db::RecordTable& linhas = tela->dbleCFOP->LookUpDataSet();
        for (int i = 0; i < linhas.recordCount(); ++i)
            lista.append(linhas.valueAt(i, "CODFISCAL").toString());
        return lista;
    };
    novaNota("50", 2); // Belo Horizonte, MG
    EXPECT_EQ(tela->dbleNomeCli->text(), "MARIA APARECIDA DOS SANTOS");
    EXPECT_EQ(tela->focusWidget(), tela->edtCodFiscal);
    tela->dbleCFOP->DoLookUp(QString());
    // In the CFOP table a first digit of 5 stands for sales within the state and 6 for sales to
    // another one.
    EXPECT_EQ(cfops(), QStringList({"6102", "6404"}));

    digita(tela->edtCodCli, "1"); // São Paulo, the store's state
    QTest::keyClick(tela->edtCodCli, Qt::Key_Return);
    tela->dbleCFOP->DoLookUp(QString());
    // The restriction works one way: a customer of the store's own state still gets the interstate
    // codes listed.
    EXPECT_EQ(cfops(), QStringList({"5101", "5102", "5405", "6102", "6404"}));

    // Cleared so that the message checked next can only come from this customer.
    sistema.messages.clear();
    digita(tela->edtCodCli, "11"); // no city, no state
    QTest::keyClick(tela->edtCodCli, Qt::Key_Return);
    EXPECT_EQ(sistema.messages.last(), "Cliente não possui UF definida! Verifique cadastro!");
    // The state of the previous customer must not survive the change.
    EXPECT_TRUE(tela->cdsCadastro().isNull("UF"));
}

TEST_F(NFManualTelaTest, ThreeItemsAreStoredOpenAndTheTotalsFollow) {
    novaNota("77");
    escolheCfop("5102");
    EXPECT_EQ(tela->dbleCFOP->text(), "VENDA DE MERCADORIA ADQUIRIDA OU RECEBIDA DE TERCEIROS");
    vendeItem(1, "2");
    vendeItem(5);
    vendeItem(9, "0,755");
    db::RecordTable& itens = tela->cdsDetalhe();
    ASSERT_EQ(itens.recordCount(), 3);
    EXPECT_EQ(itens.valueAt(0, "CST").toString(), "060");
    // The nature chosen once in the header reaches the third item too; 1 is the key of 5102.
    EXPECT_EQ(itens.valueAt(2, "CODCFOP").toInt(), 1);
    // Summed from the rows themselves, so the test doesn't depend on the prices in the demo store.
    double soma = 0;
    for (int i = 0; i < 3; ++i)
        soma += itens.valueAt(i, "TOTALITEM").toDouble();
    EXPECT_NEAR(tela->cdsCadastro().number("TOTALITENS"), soma, 0.001);
    digita(tela->edtVlrFrete, "10");
    digita(tela->edtDesconto, "2,5");
    // Leaving the discount box makes the window take in its value; only then is the total checked.
    // Freight and discount add 10 - 2.5 = 7.5, so items of 100 would show 107,50.
    tela->edtInfCompl->setFocus();
    EXPECT_EQ(tela->edtTotalNota->text(), QString::number(soma + 7.5, 'f', 2).replace('.', ','));

    tela->btnSalvar->click();
    EXPECT_EQ(umValor("Select Count(*) From PDVNFManualItens Where NumNF = 77").toInt(), 3);
    // Saving stores the invoice as open, status 0; closing is a separate step that stores -1.
    EXPECT_EQ(umValor("Select Status From PDVNFManual Where NumNF = 77").toInt(), 0);
    EXPECT_NEAR(umValor("Select TotalNota From PDVNFManual Where NumNF = 77").toDouble(), soma + 7.5, 0.001);
    EXPECT_FALSE(tela->btnFechar->isEnabled());
}

TEST_F(NFManualTelaTest, StockZeroRefusesTheItemANegativeStockIsAccepted) {
    // Changed before the item is entered, since the stock is checked on entry.
    banco.connection().execute("Update Produtos Set Estoque = -4 Where CodPro = 7");
    novaNota("60");
    escolheCfop("5102");
    vendeItem(25); // the demo product 25 has no stock
    EXPECT_EQ(sistema.messages.last(), "Produto sem estoque!");
    EXPECT_TRUE(tela->cdsDetalhe().isEmpty());
    // The refused row is cancelled, not left half edited, so the next item can start at once.
    EXPECT_FALSE(tela->cdsDetalhe().isEditing());
    vendeItem(7);
    EXPECT_EQ(tela->cdsDetalhe().recordCount(), 1);
}

TEST_F(NFManualTelaTest, ClosingAsksDecreasesTheStockAndLeavesTheInvoiceReadOnly) {
    const double antes = umValor("Select Estoque From Produtos Where CodPro = 5").toDouble();
    novaNota("61");
    escolheCfop("5102");
    // The question is confirmed, and only afterwards does the closing find that there are no
    // items.
    sistema.messages.answer(true);
    tela->btnFechar->click();
    EXPECT_EQ(sistema.messages.texts(),
              QStringList({"Deseja realmente fechar a nota?", "Informe os itens da nota fiscal!"}));
    vendeItem(5, "3");
    // A declined question must leave nothing stored, not even an open invoice.
    sistema.messages.answer(false);
    tela->btnFechar->click();
    EXPECT_EQ(umValor("Select Count(*) From PDVNFManual Where NumNF = 61").toInt(), 0);
    sistema.messages.answer(true);
    tela->btnFechar->click();
    EXPECT_EQ(tela->windowTitle(), "Nota fiscal de venda [Nota fechada]");
    EXPECT_EQ(tela->lblStatus->text(), "FECHADA");
    EXPECT_EQ(tela->lblStatus->palette().color(QPalette::WindowText), QColor(Qt::red));
    EXPECT_FALSE(tela->btnSalvar->isEnabled());
    EXPECT_FALSE(tela->btnIncluirItem->isEnabled());
    EXPECT_FALSE(tela->edtCodCli->isEnabled());
    EXPECT_EQ(umValor("Select Status From PDVNFManual Where NumNF = 61").toInt(), -1);
    // Exactly the 3 units sold leave the stock, although the button was pressed three times in
    // all.
    EXPECT_DOUBLE_EQ(umValor("Select Estoque From Produtos Where CodPro = 5").toDouble(), antes - 3);
    tela->close();
    EXPECT_FALSE(tela->isVisible()) << "a closed invoice leaves nothing to save";
}

TEST_F(NFManualTelaTest, AClosedInvoiceLoadedForAlterationStaysReadOnly) {
    tela->btnAlterar->click();
    digita(tela->dbleNumNF, "1");
    // Enter in the number box loads the stored invoice for alteration.
    QTest::keyClick(tela->dbleNumNF, Qt::Key_Return);
    EXPECT_EQ(tela->lblStatus->text(), "FECHADA");
    EXPECT_EQ(tela->dbleNomeCli->text(), "JOAO DA SILVA");
    EXPECT_EQ(tela->cdsDetalhe().recordCount(), 2);
    EXPECT_FALSE(tela->btnSalvar->isEnabled());
    EXPECT_FALSE(tela->btnIncluirItem->isEnabled());
    EXPECT_FALSE(tela->btnFechar->isEnabled());
    EXPECT_FALSE(tela->edtCodCli->isEnabled());

    // Leaves the closed invoice before loading the open one in the same window, which shows that
    // the disabled controls are enabled again.
    tela->btnCancelar->click();
    tela->btnAlterar->click();
    digita(tela->dbleNumNF, "2");
    QTest::keyClick(tela->dbleNumNF, Qt::Key_Return);
    EXPECT_EQ(tela->lblStatus->text(), "ABERTA");
    EXPECT_EQ(tela->dbleCFOP->text(), "VENDA INTERESTADUAL DE MERCADORIA DE TERCEIROS");
    EXPECT_TRUE(tela->btnSalvar->isEnabled());
    EXPECT_TRUE(tela->btnFechar->isEnabled());
    EXPECT_TRUE(tela->edtCodCli->isEnabled());
    EXPECT_TRUE(tela->btnIncluirItem->isEnabled());
}

} // namespace
} // namespace mirovex::testing
