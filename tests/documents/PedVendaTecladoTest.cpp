// The DAV window at the keyboard: boxes it fills are replaced by what is typed, the
// date is typed as digits into its mask, quantities keep three decimals, and a closed
// DAV is read-only and printed only as stored.
#include "PedVendaFixture.h"

#include "platform/Error.h"

#include <QAbstractItemModel>
#include <QTableView>

namespace mirovex::testing {
namespace {

class PedVendaTeclado : public PedVendaTest {
protected:
    // Types where the focus is, as the operator does: no selecting first.
    static void digitaNoFoco(QLineEdit* caixa, const QString& texto) {
        // Without selectAll, the old text is replaced only if the window itself selects it when
        // the box gets the focus; otherwise the new keys are added to it.
        caixa->setFocus();
        QTest::keyClicks(caixa, texto);
    }

    // The last print as one text. It needs at least one print, since back() on an empty vector is
    // undefined; the lines of a page are counted from 1.
    QString impresso() const {
        QStringList linhas;
        for (const reports::PaginaRelatorio& pagina : impressoes.back())
            for (int linha = 1; linha <= pagina.linhas(); ++linha)
                linhas << pagina.linha(linha);
        return linhas.join(u'\n');
    }

    void fecha() {
        // The yes has to be waiting before the click, because the question is asked and answered
        // inside it.
        sistema.messages.answer(true);
        tela->btnFechar->click();
    }
};

TEST_F(PedVendaTeclado, WhatIsTypedIntoABoxTheWindowFilledReplacesIt) {
    abreTela();
    novoPedido();
    incluiItem(1);
    // The item opens with the focus in the quantity and its text selected, so the "2" typed next
    // replaces the filled quantity instead of being added to it.
    ASSERT_EQ(tela->focusWidget(), tela->edtQtd);
    EXPECT_EQ(tela->edtQtd->selectedText(), tela->edtQtd->text());
    QTest::keyClicks(tela->edtQtd, QStringLiteral("2"));
    digitaNoFoco(tela->edtDescontoItem, QStringLiteral("1"));
    EXPECT_EQ(tela->edtDescontoItem->text(), QStringLiteral("1"));
    tela->btnSalvarItem->click();
    EXPECT_DOUBLE_EQ(tela->cdsDetalhe().number(QStringLiteral("QTD")), 2);
    EXPECT_DOUBLE_EQ(tela->cdsDetalhe().number(QStringLiteral("DESCONTO")), 1);

    for (QLineEdit* caixa : {tela->edtFrete, tela->edtAcrescimo, tela->edtCodCliente}) {
        digitaNoFoco(caixa, QStringLiteral("3"));
        EXPECT_EQ(caixa->text(), QStringLiteral("3")) << caixa->objectName().toStdString();
    }
}

TEST_F(PedVendaTeclado, ATextThatIsNoValueIsToldOnceAndTheBoxShowsTheValueKept) {
    abreTela();
    novoPedido();
    vendeItem(1);
    digita(tela->edtFrete, QStringLiteral("2,5"));
    // Leaving the box is what passes the typed freight on to cdsCadastro. The messages are cleared
    // afterwards, so that only the ones about "abc" are counted.
    tela->edtAcrescimo->setFocus();
    sistema.messages.clear();
    digita(tela->edtFrete, QStringLiteral("abc"));
    tela->edtAcrescimo->setFocus();
    // The whole list is compared, so a second telling of the same error would fail here.
    EXPECT_EQ(sistema.messages.texts(),
              QStringList{QStringLiteral("'abc' não é um valor válido para o campo Frete!")});
    EXPECT_EQ(tela->edtFrete->text(), QStringLiteral("2,50"));
    EXPECT_DOUBLE_EQ(tela->cdsCadastro().number(QStringLiteral("FRETE")), 2.5);
}

TEST_F(PedVendaTeclado, TheDateIsTypedAsDigitsAndAnEmptyOneIsNamed) {
    abreTela();
    novoPedido();
    // Eight digits fill the mask without its slashes, day first: 02012025 becomes 02/01/2025, the
    // second of January.
    digitaNoFoco(tela->edtData, QStringLiteral("02012025"));
    EXPECT_EQ(tela->edtData->text(), QStringLiteral("02/01/2025"));
    tela->edtObservacao->setFocus();
    EXPECT_EQ(tela->cdsCadastro().value(QStringLiteral("DATA")).toDate(), QDate(2025, 1, 2));

    // "/" skips to the next part; the whole date selected, Backspace empties it
    digitaNoFoco(tela->edtData, QStringLiteral("3/4/2025"));
    // displayText also shows the blanks of the mask. The "/" after the 3 leaves the second digit
    // of the day blank, hence "3_".
    EXPECT_EQ(tela->edtData->displayText(), QStringLiteral("3_/4_/2025"));
    tela->edtData->selectAll();
    QTest::keyClick(tela->edtData, Qt::Key_Backspace);
    tela->edtObservacao->setFocus();
    EXPECT_TRUE(tela->cdsCadastro().isNull(QStringLiteral("DATA")));
    tela->btnSalvar->click();
    EXPECT_EQ(sistema.messages.last(), QStringLiteral("O campo Data deve ser informado!"));
    // Inclusão had already written the row, so this shows that the refused save did not store the
    // empty date over it.
    EXPECT_EQ(umValor(QStringLiteral("SELECT COUNT(*) FROM PDVPedVenda WHERE Data IS NULL")).toInt(), 0);
}

TEST_F(PedVendaTeclado, QuantitiesKeepThreeDecimalsInTheGridAndOnThePrint) {
    abreTela();
    novoPedido();
    vendeItem(1, QStringLiteral("1,255"));
    const QAbstractItemModel* modelo = tela->dbgDetalhe->model();
    QStringList linha;
    // All cells of the first row are gathered, so the check does not depend on where the quantity
    // column stands.
    for (int coluna = 0; coluna < modelo->columnCount(); ++coluna)
        linha << modelo->index(0, coluna).data().toString();
    EXPECT_TRUE(linha.contains(QStringLiteral("1,255"))) << linha.join(u'|').toStdString();
    tela->edtQtd->setFocus(); // not editable now, and shown whole
    EXPECT_EQ(tela->edtQtd->text(), QStringLiteral("1,255"));

    fecha();
    ASSERT_EQ(impressoes.size(), 1u);
    EXPECT_TRUE(impresso().contains(QStringLiteral("1,255"))) << impresso().toStdString();
}

TEST_F(PedVendaTeclado, AClosedDavIsReadOnlyAndPrintedAsStored) {
    abreTela();
    novoPedido();
    vendeItem(1);
    vendeItem(2);
    fecha();
    ASSERT_EQ(impressoes.size(), 1u);
    const QString primeiraImpressao = impresso();
    const double total = umValor(QStringLiteral("SELECT TotalPed FROM PDVPedVenda")).toDouble();
    for (QPushButton* botao : {tela->btnIncluirItem, tela->btnExcluirItem, tela->btnSalvarItem})
        EXPECT_FALSE(botao->isEnabled()) << botao->objectName().toStdString();
    EXPECT_EQ(tela->lblOperacao->text(), QStringLiteral(" Consulta"));
    // Calling the handler directly goes past the disabled button and shows that the handler
    // refuses by itself.
    EXPECT_THROW(tela->btnExcluirItemClick(), Error);
    EXPECT_EQ(tela->cdsCadastro().number(QStringLiteral("TOTALPED")), total);

    // an item cancelled in memory only (as F5 did before) never reaches the print
    tela->cdsDetalhe().moveTo(0);
    tela->cdsDetalhe().edit();
    tela->cdsDetalhe().setValue(QStringLiteral("CANCELADO"), QStringLiteral("S"));
    tela->cdsDetalhe().post();
    tela->btnImprimir->click();
    ASSERT_EQ(impressoes.size(), 2u);
    // The item marked as cancelled in cdsDetalhe would change the text if the print were made from
    // memory; equal texts show that it comes from the stored rows.
    EXPECT_EQ(impresso(), primeiraImpressao);

    // loaded again for alteration: still no item key
    tela->btnCancelar->click();
    tela->btnAlterar->click();
    // The table was emptied by the fixture, so the only DAV has number 1. It is loaded directly
    // here, without typing the number.
    tela->carregaPedVenda(1);
    EXPECT_FALSE(tela->btnExcluirItem->isEnabled());
    EXPECT_FALSE(tela->btnIncluirItem->isEnabled());
}

TEST_F(PedVendaTeclado, AnOpenOrEmptyDavIsNotPrinted) {
    abreTela();
    novoPedido();
    vendeItem(1);
    fecha();
    ASSERT_EQ(impressoes.size(), 1u);
    tela->btnCancelar->click();
    tela->btnIncluir->click(); // a new, open and empty DAV
    EXPECT_FALSE(tela->btnImprimir->isEnabled());
    // With the button enabled by hand, only the check behind the click can stop the print. The
    // count stays at the one print made by closing.
    tela->btnImprimir->setEnabled(true); // even when reached
    tela->btnImprimir->click();
    EXPECT_EQ(sistema.messages.last(), QStringLiteral("Somente orçamento fechado pode ser impresso!"));
    EXPECT_EQ(impressoes.size(), 1u);
}

TEST_F(PedVendaTeclado, CancelarDropsANewDavWithoutItems) {
    abreTela();
    tela->btnIncluir->click();
    ASSERT_TRUE(tela->btnCancelar->isEnabled());
    tela->btnCancelar->click();
    // Inclusão writes its row at once, so a DAV dropped without items has to be deleted from the
    // table again.
    EXPECT_EQ(umValor(QStringLiteral("SELECT COUNT(*) FROM PDVPedVenda")).toInt(), 0);

    novoPedido();
    vendeItem(1);
    tela->btnSalvar->click();
    tela->btnCancelar->click();
    EXPECT_EQ(umValor(QStringLiteral("SELECT COUNT(*) FROM PDVPedVenda")).toInt(), 1)
        << "one with items stays";
}

} // namespace
} // namespace mirovex::testing
