/*
 * Takes the DAV window through the life of a DAV: created, filled with a customer and items,
 * closed and printed, loaded again to be altered or cancelled. The tests work its buttons and
 * boxes, then compare what the widgets show, what cdsCadastro and cdsDetalhe hold in memory and
 * what the tables store. Answers are put into sistema.messages before the click that asks for
 * them, and the texts shown are read back from there. A typed amount reaches cdsCadastro when its
 * box loses the focus, hence the setFocus calls before totals are read. Status is stored as O for
 * open, P for closed and C for cancelled.
 */
#include "PedVendaFixture.h"

#include "registration/ui/TDBZLookUpEdit.h"

#include <QTableView>

namespace mirovex::testing {
namespace {

TEST_F(PedVendaTest, InclusaoCreatesTheOpenDavAtOnce) {
    abreTela();
    tela->btnIncluir->click();
    // LIST joins the rows into one text, so this checks number, status and user and also that
    // there is just one row: a second DAV would add a comma and its own values.
    EXPECT_EQ(
        umValor(QStringLiteral("SELECT LIST(CodPed || Status || CodUsuario) FROM PDVPedVenda")).toString(),
        QStringLiteral("1O%1").arg(sessao.CodUsuarioLogado));
    EXPECT_EQ(umValor(QStringLiteral("SELECT COUNT(*) FROM PDVPedVendaItens")).toInt(), 0);
    EXPECT_EQ(tela->dbleCodPed->text(), QStringLiteral("0000000001"));
    EXPECT_EQ(tela->lblStatus->text(), QStringLiteral("ABERTO"));
    EXPECT_TRUE(tela->edtCodCliente->text().isEmpty()) << "the operator chooses the customer";
    EXPECT_EQ(tela->dbleUsuario->text(), QStringLiteral("VENDEDOR"));
    EXPECT_FALSE(tela->btnIncluir->isEnabled());
    EXPECT_FALSE(tela->dbleCodPed->isEnabled());
    EXPECT_TRUE(tela->btnFechar->isEnabled());
    EXPECT_TRUE(tela->windowTitle().contains(QStringLiteral("[Inclusão]")));
}

// Both windows take number 1 and the other one stores it first. The window under test has to go on
// to number 2 without telling the operator anything.
TEST_F(PedVendaTest, TwoWorkstationsCreatingAtTheSameMomentGetTwoDavs) {
    TestDatabase& mesmoBanco = banco;
    std::unique_ptr<db::Connection> outraConexao = mesmoBanco.connectAgain();
    // The copy differs only in its connection, so the two windows share the session but work in
    // separate transactions, as two workstations do.
    AppContext outroContexto = contexto;
    outroContexto.connection = outraConexao.get();
    documents::TfrmPedVenda outra(outroContexto);
    abreTela();
    // the other workstation takes the same number and writes it first
    bool primeiraVez = true;
    // This runs between taking the number and storing the row. Only the first call lets the other
    // window in; without primeiraVez, a call for the next number would click its Inclusão again
    // and fail the check for 1. The lambda refers to locals of this test, so no further DAV may be
    // started on tela after it ends.
    tela->depoisDeTomarChave = [&](int chave) {
        if (!primeiraVez)
            return;
        primeiraVez = false;
        EXPECT_EQ(chave, 1);
        outra.btnIncluir->click();
    };
    tela->btnIncluir->click();
    EXPECT_EQ(outra.dbleCodPed->text(), QStringLiteral("0000000001"));
    EXPECT_EQ(tela->dbleCodPed->text(), QStringLiteral("0000000002"));
    EXPECT_EQ(umValor(QStringLiteral("SELECT COUNT(*) FROM PDVPedVenda")).toInt(), 2);
    EXPECT_TRUE(sistema.messages.shown().isEmpty()) << sistema.messages.last().toStdString();
}

TEST_F(PedVendaTest, CustomerWithoutDocumentIsNotTaken) {
    abreTela();
    // Customer 10 has neither document. The refusal has to undo the whole choice: the record stays
    // without a customer, and both the name and the typed code are emptied.
    novoPedido(10);
    EXPECT_EQ(sistema.messages.last(), QStringLiteral("Cliente deve possuir CPF ou CNPJ cadastrados!"));
    EXPECT_TRUE(tela->cdsCadastro().isNull(QStringLiteral("CODCLIENTE")));
    EXPECT_TRUE(tela->dbleNomeCli->text().isEmpty());
    EXPECT_TRUE(tela->edtCodCliente->text().isEmpty());
}

TEST_F(PedVendaTest, ItemsComeThroughTheProductSearchAndCancelledOnesStay) {
    abreTela();
    novoPedido();
    EXPECT_EQ(tela->dbleNomeCli->text(), QStringLiteral("JOAO DA SILVA"));
    // A customer who is accepted moves the focus on to the remarks.
    EXPECT_EQ(tela->focusWidget(), tela->edtObservacao);
    vendeItem(1, QStringLiteral("2"));
    vendeItem(2);
    db::RecordTable& itens = tela->cdsDetalhe();
    ASSERT_EQ(itens.recordCount(), 2);
    EXPECT_EQ(itens.valueAt(1, QStringLiteral("ITEM")).toInt(), 2);
    EXPECT_EQ(itens.valueAt(1, QStringLiteral("ORDEM")).toInt(), 2);
    // Two units of product 1 and one of product 2, the quantity the window fills in when none is
    // typed.
    EXPECT_NEAR(tela->cdsCadastro().number(QStringLiteral("VALITENS")), 2 * preco(1) + preco(2), 0.001);

    tela->btnExcluirItem->click(); // the current item, the second
    // Cancelling keeps the row and marks it with S; only its value leaves VALITENS and TOTALPED,
    // which fall back to the two units of product 1.
    EXPECT_EQ(itens.valueAt(1, QStringLiteral("CANCELADO")).toString(), QStringLiteral("S"));
    EXPECT_NEAR(tela->cdsCadastro().number(QStringLiteral("VALITENS")), 2 * preco(1), 0.001);
    EXPECT_NEAR(tela->cdsCadastro().number(QStringLiteral("TOTALPED")), 2 * preco(1), 0.001);
    EXPECT_EQ(
        tela->modeloDetalhe().data(tela->modeloDetalhe().index(1, 0), Qt::ForegroundRole).value<QColor>(),
        QColor(Qt::red));

    tela->btnSalvar->click();
    // The ordered subselect gives LIST its sequence. Each entry is item, cancelled flag and whole
    // quantity: "1N2" is item 1, valid, 2 units, and "2S1" is item 2, cancelled, 1 unit.
    EXPECT_EQ(umValor(QStringLiteral("SELECT LIST(Item || Cancelado || CAST(Qtd AS INTEGER), ' ') FROM "
                                     "(SELECT * FROM PDVPedVendaItens ORDER BY Item)"))
                  .toString(),
              QStringLiteral("1N2 2S1"));
    EXPECT_NEAR(umValor(QStringLiteral("SELECT ValItens FROM PDVPedVenda")).toDouble(), 2 * preco(1), 0.001);
}

TEST_F(PedVendaTest, ProductWithoutPriceOrCostIsRefused) {
    abreTela();
    novoPedido();
    // One column at a time is set to zero and both are restored after each round, so each of them
    // is shown to be enough for the refusal.
    for (const char* coluna : {"PreVenda", "PreCus"}) {
        banco.connection().execute(
            QStringLiteral("UPDATE Produtos SET %1 = 0 WHERE CodPro = 3").arg(QLatin1String(coluna)));
        incluiItem(3);
        EXPECT_EQ(sistema.messages.last(),
                  QStringLiteral("Produto está sem preço de venda e/ou preço de custo definido"));
        EXPECT_TRUE(tela->cdsDetalhe().isEmpty()) << coluna;
        // The refused product must not leave a half-made item in edit, or the next round would
        // start on top of it.
        EXPECT_FALSE(tela->cdsDetalhe().isEditing());
        banco.connection().execute(
            QStringLiteral("UPDATE Produtos SET PreVenda = 5, PreCus = 3 WHERE CodPro = 3"));
    }
}

TEST_F(PedVendaTest, StockQuestionWhenStockIsControlled) {
    abreTela(); // the demo store controls stock; product 25 has none
    ASSERT_TRUE(tela->controlaEstoque());
    novoPedido();
    incluiItem(25);
    // The first answer is No and the item stays in edit, so the second click saves that same item,
    // this time with Yes, and one record is the result.
    sistema.messages.answer(false);
    tela->btnSalvarItem->click();
    EXPECT_EQ(sistema.messages.last(),
              QStringLiteral("Não há estoque suficiente para o produto 7890000000025"));
    EXPECT_TRUE(tela->cdsDetalhe().isEditing()) << "No leaves the item in edit";
    sistema.messages.answer(true);
    tela->btnSalvarItem->click();
    EXPECT_FALSE(tela->cdsDetalhe().isEditing());
    EXPECT_EQ(tela->cdsDetalhe().recordCount(), 1);

    // Cleared so that the question about product 25 does not count against product 1.
    sistema.messages.clear();
    vendeItem(1); // in stock: no question
    EXPECT_EQ(sistema.messages.pendingAnswers(), 0);
    EXPECT_TRUE(sistema.messages.shown().isEmpty());
}

TEST_F(PedVendaTest, ClosingWritesEverythingInOneTransactionAndPrints) {
    abreTela();
    novoPedido();
    vendeItem(1);
    vendeItem(2, QStringLiteral("3"));
    sistema.messages.answer(true);
    tela->btnFechar->click();
    EXPECT_EQ(umValor(QStringLiteral("SELECT Status FROM PDVPedVenda WHERE CodPed = 1")).toString(),
              QStringLiteral("P"));
    // Exact equality works because the fake clock stands still between the closing and this line.
    EXPECT_EQ(umValor(QStringLiteral("SELECT Hora FROM PDVPedVenda WHERE CodPed = 1")).toDateTime(),
              sistema.clock.now());
    // Closing stores the last item with a negative Ordem: of the two items, the first keeps 1 and
    // the second becomes -2.
    EXPECT_EQ(umValor(QStringLiteral("SELECT LIST(Item || ':' || Ordem, ' ') FROM "
                                     "(SELECT * FROM PDVPedVendaItens ORDER BY Item)"))
                  .toString(),
              QStringLiteral("1:1 2:-2"));
    EXPECT_EQ(tela->lblStatus->text(), QStringLiteral("FECHADO"));
    EXPECT_FALSE(tela->btnSalvar->isEnabled());
    EXPECT_FALSE(tela->btnIncluirItem->isEnabled());
    EXPECT_TRUE(tela->btnImprimir->isEnabled());
    EXPECT_TRUE(tela->btnIncluir->isEnabled());
    // Closing prints by itself once; the click on btnImprimir below adds the second print.
    ASSERT_EQ(impressoes.size(), 1u);
    EXPECT_TRUE(impressoes.front().front().linha(8).contains(QStringLiteral("0000000001")));

    tela->btnImprimir->click();
    EXPECT_EQ(impressoes.size(), 2u);
    EXPECT_TRUE(tela->btnImprimir->isEnabled());
    tela->close();
    EXPECT_FALSE(tela->isVisible()) << "a closed DAV leaves nothing to save";
}

TEST_F(PedVendaTest, AClosedDavShowsItsItemsInTheOrderPrintedAndSaysWhatTheWindowNowIs) {
    abreTela();
    novoPedido();
    // Sold out of code order, so a grid or print sorted by product code would differ from the
    // order of sale.
    for (int codPro : {3, 1, 2})
        vendeItem(codPro);
    sistema.messages.answer(true);
    tela->btnFechar->click();
    ASSERT_EQ(impressoes.size(), 1u);
    const reports::PaginaRelatorio& pagina = impressoes.front().front();
    const db::RecordTableModel& grade = tela->modeloDetalhe();
    const int descricao = grade.columnOf(QStringLiteral("DESCDESCPRO"));
    ASSERT_EQ(grade.rowCount(), 3);
    for (int linha = 0; linha < 3; ++linha) {
        const QString naGrade = grade.index(linha, descricao).data().toString();
        EXPECT_TRUE(pagina.linha(12 + linha).contains(naGrade.left(27)))
            << naGrade.toStdString() << " | " << pagina.linha(12 + linha).toStdString();
    }
    EXPECT_EQ(tela->lblOperacao->text(), QStringLiteral(" Consulta"));
    EXPECT_EQ(tela->windowTitle(), QStringLiteral("Tela de orçamentos [Consulta]"));
}

TEST_F(PedVendaTest, AtItsOwnWidthTheItemGridShowsTheLongestTextsWholeAndEveryColumnInView) {
    abreTela();
    // The widths checked below hold for this window width; if it changes, the test stops here
    // instead of failing on some column.
    ASSERT_EQ(tela->width(), 980);
    novoPedido();
    // Sells the product with the longest description, then the one with the longest manufacturer
    // name. Stock above 1 keeps the stock question away, for which no answer is waiting, and
    // CodPro settles equal lengths.
    for (const char* maisLongo : {"D.DescDescPro", "F.DesFabr"})
        vendeItem(umValor(QStringLiteral("SELECT FIRST 1 P.CodPro FROM Produtos P "
                                         "JOIN DescProd D ON D.CodDescPro = P.CodDescPro "
                                         "JOIN Fabricantes F ON F.CodFabr = P.CodFabr WHERE P.Estoque > 1 "
                                         "ORDER BY CHAR_LENGTH(%1) DESC, P.CodPro")
                              .arg(QLatin1String(maisLongo)))
                      .toInt());
    // Lets pending layout and resize events run, so that the widths measured are the final ones.
    QApplication::processEvents();
    const QAbstractItemView* grade = tela->dbgDetalhe;
    int larguras = 0;
    for (int coluna = 0; coluna < grade->model()->columnCount(); ++coluna) {
        // The size hint is the width the contents need, so a narrower column would cut a text. The
        // sum is then held against the viewport, beyond which the grid would have to scroll
        // sideways.
        EXPECT_GE(tela->dbgDetalhe->columnWidth(coluna), grade->sizeHintForColumn(coluna))
            << grade->model()->headerData(coluna, Qt::Horizontal).toString().toStdString();
        larguras += tela->dbgDetalhe->columnWidth(coluna);
    }
    EXPECT_LE(larguras, grade->viewport()->width());
}

TEST_F(PedVendaTest, FailedClosingLeavesTheDavOpen) {
    abreTela();
    novoPedido();
    vendeItem(1);
    // Created after the item was added in the window, the trigger makes the database refuse the
    // item rows when closing writes them. SET TERM changes the terminator, so that the semicolons
    // inside the trigger do not end its statement early.
    banco.connection().executeScript(
        QStringLiteral("CREATE EXCEPTION E_RECUSA 'Itens recusados';\n"
                       "SET TERM ^ ;\n"
                       "CREATE TRIGGER Itens_Recusa FOR PDVPedVendaItens ACTIVE BEFORE "
                       "INSERT POSITION 5 AS BEGIN EXCEPTION E_RECUSA; END^\n"
                       "SET TERM ; ^\n"));
    sistema.messages.answer(true);
    tela->btnFechar->click();
    EXPECT_TRUE(sistema.messages.last().contains(QStringLiteral("Itens recusados")))
        << sistema.messages.last().toStdString();
    // The DAV's own row must not keep the closing either: its status is still O and it has no
    // Hora.
    EXPECT_EQ(umValor(QStringLiteral("SELECT Status FROM PDVPedVenda WHERE CodPed = 1")).toString(),
              QStringLiteral("O"));
    EXPECT_TRUE(umValor(QStringLiteral("SELECT Hora FROM PDVPedVenda WHERE CodPed = 1")).isNull());
    EXPECT_EQ(tela->cdsCadastro().text(QStringLiteral("STATUS")), QStringLiteral("O"));
    // The memory has to agree with the tables again. A closed DAV stores its last item with a
    // negative Ordem, which for this only item would be -1.
    EXPECT_EQ(tela->cdsDetalhe().value(QStringLiteral("ORDEM")).toInt(), 1);
    EXPECT_TRUE(tela->btnFechar->isEnabled());
    EXPECT_TRUE(impressoes.empty());
}

// The customer is asked for before the items: with both absent the first message names the
// customer, and once one is chosen the second names the items.
TEST_F(PedVendaTest, ClosingNeedsItemsAndACustomer) {
    abreTela();
    tela->btnIncluir->click();
    tela->btnFechar->click();
    EXPECT_EQ(sistema.messages.last(), QStringLiteral("O campo Cliente deve ser informado!"));
    digita(tela->edtCodCliente, QStringLiteral("1"));
    QTest::keyClick(tela->edtCodCliente, Qt::Key_Return);
    tela->btnFechar->click();
    EXPECT_EQ(sistema.messages.last(), QStringLiteral("Não é possível fechar orçamento sem itens"));
    EXPECT_EQ(umValor(QStringLiteral("SELECT Status FROM PDVPedVenda")).toString(), QStringLiteral("O"));
}

TEST_F(PedVendaTest, ClosedDavLoadedForAlterationStaysReadOnly) {
    abreTela();
    novoPedido();
    vendeItem(1);
    sistema.messages.answer(true);
    tela->btnFechar->click();
    sistema.messages.clear();

    // Cancelar leaves the DAV on screen and Alterar then waits for a number; typing it and
    // pressing Enter loads the DAV.
    tela->btnCancelar->click();
    tela->btnAlterar->click();
    digita(tela->dbleCodPed, QStringLiteral("1"));
    QTest::keyClick(tela->dbleCodPed, Qt::Key_Return);
    EXPECT_EQ(sistema.messages.last(),
              QStringLiteral("Orçamento fechado não pode ser alterado ou excluído!"));
    // The message does not stop the loading: customer and items are shown, but of the buttons
    // checked here only printing is enabled.
    EXPECT_EQ(tela->lblStatus->text(), QStringLiteral("FECHADO"));
    EXPECT_EQ(tela->dbleNomeCli->text(), QStringLiteral("JOAO DA SILVA"));
    EXPECT_EQ(tela->cdsDetalhe().recordCount(), 1);
    EXPECT_FALSE(tela->btnSalvar->isEnabled());
    EXPECT_FALSE(tela->btnIncluirItem->isEnabled());
    EXPECT_FALSE(tela->btnFechar->isEnabled());
    EXPECT_FALSE(tela->edtCodCliente->isEnabled());
    EXPECT_TRUE(tela->btnImprimir->isEnabled());
}

TEST_F(PedVendaTest, OpenDavIsAlteredAndSavedAgain) {
    abreTela();
    novoPedido();
    vendeItem(1);
    tela->btnSalvar->click();
    tela->btnCancelar->click();
    tela->btnAlterar->click();
    digita(tela->dbleCodPed, QStringLiteral("1"));
    QTest::keyClick(tela->dbleCodPed, Qt::Key_Return);
    EXPECT_TRUE(tela->edtFrete->isEnabled());
    vendeItem(2);
    digita(tela->edtFrete, QStringLiteral("10"));
    tela->edtAcrescimo->setFocus();
    tela->btnSalvar->click();
    // The total covers the item stored before, the one added now and the freight of 10.
    EXPECT_NEAR(umValor(QStringLiteral("SELECT TotalPed FROM PDVPedVenda")).toDouble(),
                preco(1) + preco(2) + 10, 0.001);
    // Saving a second time must not store the first item twice.
    EXPECT_EQ(umValor(QStringLiteral("SELECT COUNT(*) FROM PDVPedVendaItens")).toInt(), 2);
}

TEST_F(PedVendaTest, FreightWithoutItemsLeavesTheTotal) {
    abreTela();
    novoPedido();
    digita(tela->edtFrete, QStringLiteral("5"));
    tela->edtAcrescimo->setFocus();
    EXPECT_NEAR(tela->cdsCadastro().number(QStringLiteral("FRETE")), 5, 0.001);
    // Freight alone is kept in FRETE but does not enter the total while there are no items.
    EXPECT_NEAR(tela->cdsCadastro().number(QStringLiteral("TOTALPED")), 0, 0.001);

    vendeItem(1);
    // Typed with a point instead of a comma, it still has to be read as 5.5 and not as 55. It also
    // replaces the 5 typed earlier, so the total is the item's price plus 5.5.
    digita(tela->edtFrete, QStringLiteral("5.5"));
    tela->edtAcrescimo->setFocus();
    EXPECT_NEAR(tela->cdsCadastro().number(QStringLiteral("TOTALPED")), preco(1) + 5.5, 0.001);
}

TEST_F(PedVendaTest, CancellingTheDavMarksItAndNeverDeletes) {
    abreTela();
    novoPedido();
    vendeItem(1);
    tela->btnSalvar->click();
    tela->btnCancelar->click();
    tela->btnExcluir->click();
    digita(tela->dbleCodPed, QStringLiteral("1"));
    QTest::keyClick(tela->dbleCodPed, Qt::Key_Return);
    sistema.messages.answer(true);
    // After Excluir and the number, Salvar is what asks the question and carries out the
    // cancelling.
    tela->btnSalvar->click();
    EXPECT_EQ(sistema.messages.shown().last().text, QStringLiteral("Deseja realmente cancelar o orçamento?"))
        << sistema.messages.texts().join(" | ").toStdString();
    // No is the default answer, so a stray Enter does not cancel the DAV.
    EXPECT_TRUE(sistema.messages.askedDefaultNo(QStringLiteral("Deseja realmente cancelar o orçamento?")));
    EXPECT_EQ(umValor(QStringLiteral("SELECT Status FROM PDVPedVenda")).toString(), QStringLiteral("C"));
    // The items stay stored; cancelling changes the status of the DAV only.
    EXPECT_EQ(umValor(QStringLiteral("SELECT COUNT(*) FROM PDVPedVendaItens")).toInt(), 1);
    EXPECT_EQ(tela->lblStatus->text(), QStringLiteral("CANCELADO"));
}

TEST_F(PedVendaTest, UnsavedDavKeepsTheWindowOpen) {
    abreTela();
    novoPedido();
    // The DAV has a customer but was not saved, so the close is refused with a message and the
    // window stays visible.
    tela->close();
    EXPECT_EQ(sistema.messages.last(), QStringLiteral("Salve o orçamento antes de sair!"));
    EXPECT_TRUE(tela->isVisible());
}

} // namespace
} // namespace mirovex::testing
