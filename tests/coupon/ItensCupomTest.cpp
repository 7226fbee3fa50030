// The coupon's items: including, saving, registering on the printer, dropping and
// cancelling them, with their rows and stock effects.
#include "CupomFiscalFixture.h"

#include "support/MoneyLiterals.h"

#include <QItemSelectionModel>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTableView>

namespace mirovex::testing {

using namespace mirovex::testing::literals;
namespace {

// Demo store products: 14 "REFRIGERANTE COLA 2L" (FF, 9,49, stock 43), 15 "AGUA MINERAL
// 500ML" (FF, 2,29, stock 80), 1 "ARROZ AGULHINHA TIPO 1 5KG" (7%, CST 000, 24,90).
constexpr int refrigerante = 14;
constexpr int agua = 15;
constexpr int arroz = 1;

// Fixture that starts each test with a coupon open and no messages. A test acts through the
// screen, then compares independent records of the result: the coupon's rows and the ledger, read
// by SQL, the virtual printer's list and subtotal, and the texts and grid of the screen. Product
// rows are changed directly in the database before the item is included.
class Itens : public CupomFiscalTest {
protected:
    Itens() {
        abreTela();
        abreCupom();
        // Drops whatever opening the screen and coupon reported, so that tests can compare the
        // whole list of messages.
        sistema.messages.clear();
    }

    // The assignments are pasted into the SQL as they are; values that need binding go in params,
    // under names other than pCodPro, which is taken by the product code.
    void alteraProduto(int codPro, const QString& atribuicoes, const db::Params& params = {}) {
        db::Params todos = params;
        todos.insert(QStringLiteral("pCodPro"), codPro);
        banco.connection().execute(QStringLiteral("UPDATE Produtos SET ") + atribuicoes +
                                       QStringLiteral(" WHERE CodPro = :pCodPro"),
                                   todos);
    }

    // Ordered by item number and including cancelled items, so at(0) is item 1.
    db::ResultSet linhasDoCupom() {
        return banco.connection().select(
            QStringLiteral("SELECT * FROM PDVCupomFiscalItens WHERE CodCupom = :p ORDER BY Item"),
            {{QStringLiteral("p"), codCupom()}});
    }

    // Only ledger rows of Tipo 2 are read, oldest first, so at(1) is what happened after at(0). A
    // sale is negative and a cancellation positive.
    db::ResultSet razao(int codPro) {
        return banco.connection().select(QStringLiteral("SELECT Tipo, QtdMov, Historico FROM ProdutosMov2 "
                                                        "WHERE CodPro = :p AND Tipo = 2 ORDER BY CodMov"),
                                         {{QStringLiteral("p"), codPro}});
    }

    // Opens the file again at each call to see what was printed since. A file that cannot be
    // opened gives an empty text, which makes the caller's contains() check fail.
    QString bobina() const {
        QFile arquivo(impressora->caminhoBobina());
        return arquivo.open(QIODevice::ReadOnly) ? QString::fromUtf8(arquivo.readAll()) : QString();
    }
};

TEST_F(Itens, SavedItemsAreStoredSoldOnThePrinterAndTakenFromTheLedger) {
    vendeItem(refrigerante, QStringLiteral("2"));
    // 3 x 2,29 = 6,87, less 0,87 is 6,00; with the 18,98 of the first item the coupon is worth
    // 24,98.
    vendeItem(agua, QStringLiteral("3"), QStringLiteral("0,87"));
    EXPECT_TRUE(sistema.messages.shown().isEmpty()) << sistema.messages.texts().join('|').toStdString();
    // Taken while the coupon is open, because the history texts of both stock tables carry this
    // number.
    const int coo = impressora->NumCupom();

    const db::ResultSet linhas = linhasDoCupom();
    ASSERT_EQ(linhas.size(), 2);
    EXPECT_EQ(linhas.at(0).integer(QStringLiteral("Item")), 1);
    EXPECT_EQ(linhas.at(0).integer(QStringLiteral("CodPro")), refrigerante);
    EXPECT_DOUBLE_EQ(linhas.at(0).number(QStringLiteral("Qtd")), 2);
    EXPECT_DOUBLE_EQ(linhas.at(0).number(QStringLiteral("TotalItem")), 18.98);
    EXPECT_EQ(linhas.at(0).text(QStringLiteral("Cancelado")), "N");
    EXPECT_EQ(linhas.at(0).text(QStringLiteral("CodSitTrib")), "060");
    EXPECT_EQ(linhas.at(1).integer(QStringLiteral("Item")), 2);
    EXPECT_EQ(linhas.at(1).integer(QStringLiteral("Ordem")), 2);
    EXPECT_DOUBLE_EQ(linhas.at(1).number(QStringLiteral("Desconto")), 0.87);
    EXPECT_DOUBLE_EQ(linhas.at(1).number(QStringLiteral("TotalItem")), 6.0);
    // The unit price is kept as it was before the discount, which has its own column.
    EXPECT_DOUBLE_EQ(linhas.at(1).number(QStringLiteral("PrecoInf")), 2.29);

    ASSERT_EQ(impressora->vendidos.size(), 2);
    const auto& vendido = impressora->vendidos.at(1);
    // The printer receives the code filled with zeros to thirteen digits, not the 15 of the row.
    EXPECT_EQ(vendido.codigo, "0000000000015");
    EXPECT_EQ(vendido.aliquota, "FF");
    EXPECT_EQ(vendido.qtd, 3_qtd);
    EXPECT_EQ(vendido.valorUnitario, 2.29_rs);
    EXPECT_EQ(vendido.valorDesconto, 0.87_rs);
    EXPECT_EQ(vendido.unidade, "UN");
    EXPECT_EQ(vendido.tipoDesconto, "$");
    EXPECT_EQ(vendido.descontoAcrescimo, "D");
    EXPECT_TRUE(bobina().contains(QLatin1String("AGUA MINERAL 500ML")));
    EXPECT_EQ(impressora->Subtotal(), 24.98_rs);

    // the ledger, one row per item sold
    const db::ResultSet movimentos = razao(agua);
    ASSERT_EQ(movimentos.size(), 1);
    EXPECT_DOUBLE_EQ(movimentos.at(0).number(QStringLiteral("QtdMov")), -3);
    EXPECT_EQ(movimentos.at(0).text(QStringLiteral("Historico")),
              QStringLiteral("CUPOM FISCAL-COO %1").arg(coo));
    // the store controls stock: one "EMISSAO" movement per item
    EXPECT_DOUBLE_EQ(umValor(QStringLiteral("SELECT Estoque FROM Produtos WHERE CodPro = 15")).toDouble(),
                     77);
    // Besides the ledger ProdutosMov2, a store controlling stock writes ProdutosMov and lowers
    // Produtos.Estoque, here 80 - 3 = 77.
    EXPECT_EQ(umValor(QStringLiteral("SELECT COUNT(*) FROM ProdutosMov WHERE CodPro = 15 AND Historico = :h"),
                      {{QStringLiteral("h"), QStringLiteral("EMISSAO CUPOM %1").arg(coo)}})
                  .toInt(),
              1);

    // the coupon's value, on the screen and in its row
    EXPECT_EQ(tela->edtValItens->text(), "24,98");
    EXPECT_EQ(tela->edtTotal->text(), "24,98");
    EXPECT_DOUBLE_EQ(umValor(QStringLiteral("SELECT ValItens FROM PDVCupomFiscal")).toDouble(), 24.98);
    // Once the item is saved the screen is back on the grid page: the coupon's buttons are enabled
    // and the item's save button is not.
    EXPECT_TRUE(tela->btnFecharCupom->isEnabled());
    EXPECT_TRUE(tela->btnExcluirItem->isEnabled());
    EXPECT_TRUE(tela->btnIncluirItem->isEnabled());
    EXPECT_FALSE(tela->btnSalvarItem->isEnabled());
    EXPECT_EQ(tela->pgcItens->currentWidget(), tela->tbsGrade);
    EXPECT_EQ(tela->dbgItens->model()->rowCount(), 2);
}

// A long coupon is not drawn again at every item: a sale adds its own row, selected
// (the row F5 acts on), and leaves the rows shown alone.
TEST_F(Itens, SellingAnItemAddsItsRowAloneAndSelectsIt) {
    vendeItem(refrigerante);
    // The model and its spies are taken after the first sale, so the counts below belong to the
    // second one alone.
    const QAbstractItemModel* modelo = tela->dbgItens->model();
    QSignalSpy inseridas(modelo, &QAbstractItemModel::rowsInserted);
    QSignalSpy refeito(modelo, &QAbstractItemModel::modelReset);
    QSignalSpy alteradas(modelo, &QAbstractItemModel::dataChanged);
    vendeItem(agua);
    ASSERT_EQ(inseridas.size(), 1);
    // Arguments 1 and 2 of rowsInserted are the first and last new row; both being 1 means a
    // single row was added, after row 0.
    EXPECT_EQ(inseridas.first().at(1).toInt(), 1);
    EXPECT_EQ(inseridas.first().at(2).toInt(), 1);
    EXPECT_TRUE(refeito.isEmpty());
    EXPECT_TRUE(alteradas.isEmpty());
    // Qt keeps the current index apart from the selection, so both are checked.
    EXPECT_EQ(tela->dbgItens->currentIndex().row(), 1);
    EXPECT_TRUE(tela->dbgItens->selectionModel()->isRowSelected(1));
    EXPECT_EQ(celula(1, 1), "AGUA MINERAL 500ML");
}

TEST_F(Itens, TheTaxCodeSentFollowsTheTotalizerRule) {
    // A bare two-digit code gets a "T" (01 becomes 01T), a decimal point becomes a comma (7.00
    // becomes 7,00), and the other values go out unchanged.
    const struct {
        const char* sitTribut;
        const char* enviado;
    } casos[] = {{"01", "01T"},    {"03", "03T"}, {"18,00", "18,00"},
                 {"7.00", "7,00"}, {"FF", "FF"},  {"II", "II"}};
    for (const auto& caso : casos) {
        // The product changes while the coupon stays open, so this also requires each sale to use
        // the product's current code.
        alteraProduto(refrigerante, QStringLiteral("SitTribut = :pSit"),
                      {{QStringLiteral("pSit"), QString::fromLatin1(caso.sitTribut)}});
        // Empties only the list of sales kept for the test, so that at(0) is this case's item. The
        // coupon keeps growing, hence the six rows at the end.
        impressora->vendidos.clear();
        vendeItem(refrigerante);
        ASSERT_EQ(impressora->vendidos.size(), 1) << caso.sitTribut;
        EXPECT_EQ(impressora->vendidos.at(0).aliquota, caso.enviado) << caso.sitTribut;
    }
    EXPECT_TRUE(sistema.messages.shown().isEmpty()) << sistema.messages.texts().join('|').toStdString();
    EXPECT_EQ(linhasDoCupom().size(), 6);
}

// The quantity reaches the printer with its three decimals; the row, the coupon and
// the printer hold the same total (9,49 × 1,255 = 11,90995, rounded as the IAT says).
TEST_F(Itens, ThePrinterGetsTwentyNineCharactersAndTheQuantityAsTheRowKeepsIt) {
    const QString descricao = QStringLiteral("REFRIGERANTE DE COLA GARRAFA PET 2 LITRO"); // 40 characters
    // The description is not in Produtos but in DescProd, reached through the product's
    // CodDescPro.
    banco.connection().execute(QStringLiteral("UPDATE DescProd SET DescDescPro = :d WHERE CodDescPro = "
                                              "(SELECT CodDescPro FROM Produtos WHERE CodPro = 14)"),
                               {{QStringLiteral("d"), descricao}});
    vendeItem(refrigerante, QStringLiteral("1,255"));

    ASSERT_EQ(impressora->vendidos.size(), 1);
    // The cut falls just after "GARRAFA ", so the expected text ends in a blank that must be kept
    // in the comparison.
    EXPECT_EQ(impressora->vendidos.at(0).descricao, descricao.left(29));
    EXPECT_EQ(impressora->vendidos.at(0).qtd, 1.255_qtd);
    const db::Record linha = linhasDoCupom().first();
    EXPECT_DOUBLE_EQ(linha.number(QStringLiteral("Qtd")), 1.255);
    EXPECT_DOUBLE_EQ(linha.number(QStringLiteral("TotalItem")), 11.91);
    EXPECT_EQ(tela->edtValItens->text(), "11,91");
    EXPECT_EQ(celula(0, 5), "1,255");
    EXPECT_EQ(impressora->Subtotal(), 11.91_rs);
    // The ledger keeps the third decimal too; a quantity rounded to 1,26 anywhere on the way would
    // show here.
    EXPECT_DOUBLE_EQ(razao(refrigerante).first().number(QStringLiteral("QtdMov")), -1.255);
}

// The product is marked to truncate while the printer rounds: 0,755 × 16,90 = 12,7595 is
// stored and printed 12,76, the printer's rule whatever the product's IAT says.
TEST_F(Itens, AnItemIsTotalledByThePrintersRuleNotTheProducts) {
    // The figures are chosen so that the two rules differ by a cent: 12,7595 truncates to 12,75
    // and rounds to 12,76.
    banco.connection().execute(
        QStringLiteral("UPDATE Produtos SET PreVenda = 16.90, IAT = '1' WHERE CodPro = :p"),
        {{QStringLiteral("p"), refrigerante}});
    // The test proves something only while the printer rounds, so that is checked before selling.
    ASSERT_EQ(impressora->Arredondamento(), money::Rounding::Round);
    vendeItem(refrigerante, QStringLiteral("0,755"));

    EXPECT_DOUBLE_EQ(linhasDoCupom().first().number(QStringLiteral("TotalItem")), 12.76);
    EXPECT_EQ(impressora->Subtotal(), 12.76_rs);
    // the screen shows what the printer computed, the quantity with its three decimals
    EXPECT_EQ(tela->edtValItens->text(), "12,76");
    EXPECT_EQ(tela->edtTotal->text(), "12,76");
    const QStringList linha{celula(0, 0), celula(0, 1), celula(0, 2), celula(0, 3),
                            celula(0, 4), celula(0, 5), celula(0, 6), celula(0, 7)};
    EXPECT_EQ(linha, (QStringList{"0000000000014", "REFRIGERANTE COLA 2L", "060", "UN", "16,90", "0,755",
                                  "0,00", "12,76"}));
}

TEST_F(Itens, EditingTheQuantityAndDiscountRecalculatesTheItem) {
    // Unlike vendeItem, this leaves the item open for editing, not yet saved.
    incluiItem(refrigerante);
    TfrmCupomFiscal& t = *tela;
    EXPECT_EQ(t.pgcItens->currentWidget(), t.tbsItem);
    EXPECT_EQ(t.edtNomeDescricao->text(), "REFRIGERANTE COLA 2L");
    EXPECT_EQ(t.edtTotalItem->text(), "9,49");
    EXPECT_EQ(t.focusWidget(), t.edtQtd);
    // While an item is being edited the coupon can neither take or lose another item nor be closed
    // or cancelled; saving or dropping the item comes first.
    for (QPushButton* b : {t.btnIncluirItem, t.btnExcluirItem, t.btnFecharCupom, t.btnCancelarCupom})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    EXPECT_TRUE(t.btnSalvarItem->isEnabled());
    EXPECT_TRUE(t.btnCancelarItem->isEnabled());

    // "." is the decimal comma and "-" is not typed
    digita(t.edtQtd, QStringLiteral("-2.5"));
    EXPECT_EQ(t.edtQtd->text(), "2,5");
    digita(t.edtDescontoItem, QStringLiteral("1.25"));
    // Moving on to the discount box is what formats the quantity, from 2,5 to 2,50.
    EXPECT_EQ(t.edtQtd->text(), "2,50");
    // The product is 23,725, rounded up. The discount already typed is not counted yet, because a
    // box takes effect when it is left.
    EXPECT_EQ(t.edtTotalItem->text(), "23,73"); // 9,49 x 2,5
    // Moving the focus leaves the discount box, which applies the 1,25: 23,73 - 1,25 = 22,48.
    t.btnSalvarItem->setFocus();
    EXPECT_EQ(t.edtDescontoItem->text(), "1,25");
    EXPECT_EQ(t.edtTotalItem->text(), "22,48"); // less 1,25
    // an emptied quantity is one
    t.edtQtd->setFocus();
    // On entering the box the quantity is shown for editing without its trailing zero.
    EXPECT_EQ(t.edtQtd->text(), "2,5");
    t.edtQtd->clear();
    t.btnSalvarItem->setFocus();
    EXPECT_EQ(t.edtQtd->text(), "1,00");
    // The discount survives the change of quantity: 1 x 9,49 - 1,25 = 8,24.
    EXPECT_EQ(t.edtTotalItem->text(), "8,24");
    EXPECT_TRUE(sistema.messages.shown().isEmpty());
}

TEST_F(Itens, F3RefusesProductsTheCouponCannotSell) {
    // With CF "S" a stock of exactly zero is refused but a negative one is accepted. Tributacao 0
    // is a valid value, not a missing one.
    const struct {
        const char* caso;
        const char* atribuicoes;
        const char* cf;
        const char* mensagem; // empty: accepted
    } casos[] = {
        {"no stock, sales blocked", "Estoque = 0", "S", "Produto sem estoque!"},
        {"no stock, sales free", "Estoque = 0", "N", ""},
        {"negative stock", "Estoque = -2", "S", ""},
        {"no price", "PreVenda = 0", "N", "Produto está sem preço de venda e/ou preço de custo definido!"},
        {"CST 000", "Tributacao = 0", "N", ""},
        {"no totalizer", "SitTribut = '  '", "N", "Produto com erro no campo Totalizador Redução Z!"},
    };
    for (const auto& caso : casos) {
        // Restores every column a case may have changed, so that one case cannot cause the refusal
        // expected of the next.
        banco.connection().execute(
            QStringLiteral("UPDATE Produtos SET Estoque = 43, PreVenda = 9.49, Origem = 0, "
                           "Tributacao = 60, SitTribut = 'FF' WHERE CodPro = 14"));
        alteraProduto(refrigerante, QString::fromLatin1(caso.atribuicoes));
        // Changed with the screen already open, so the inclusion has to read the current value.
        configuracao[QStringLiteral("CF")] = QString::fromLatin1(caso.cf);
        sistema.messages.clear();
        incluiItem(refrigerante);
        if (*caso.mensagem) {
            EXPECT_EQ(sistema.messages.texts(), QStringList{QString::fromUtf8(caso.mensagem)}) << caso.caso;
            EXPECT_EQ(tela->pgcItens->currentWidget(), tela->tbsGrade) << caso.caso;
            EXPECT_TRUE(tela->btnIncluirItem->isEnabled()) << caso.caso;
        } else {
            EXPECT_TRUE(sistema.messages.shown().isEmpty()) << caso.caso;
            EXPECT_EQ(tela->pgcItens->currentWidget(), tela->tbsItem) << caso.caso;
            EXPECT_EQ(tela->edtCodPro->text(), "0000000000014") << caso.caso;
            // An accepted item stays in edit; dropping it brings the grid page back for the next
            // case.
            tela->btnCancelarItem->click();
            EXPECT_EQ(tela->pgcItens->currentWidget(), tela->tbsGrade) << caso.caso;
        }
    }
}

TEST_F(Itens, F6ChecksTheItemBeforeSavingIt) {
    // The fixture's screen was opened with stock control on, and a sale already made does not pick
    // up the change. The setting is changed first, then a new screen and coupon are opened under
    // it.
    controlaEstoque(false);
    delete tela.data();
    abreTela();
    abreCupom();
    // The limits are tight: 44 against a stock of 43, and a discount of 9,50 on an item of 9,49. A
    // discount of exactly 9,49 passes that check and is refused by the next one, for the zero
    // total.
    const struct {
        const char* caso;
        const char* qtd;
        const char* desconto;
        const char* atribuicoes;
        const char* mensagem;
        MessageKind tipo;
        // A pointer to member, since the box that must have the focus can only be named through
        // the screen that is open when the case runs.
        QLineEdit* TfrmCupomFiscal::*foco;
    } casos[] = {
        {"no quantity", "0", "", "", "Informe a quantidade!", MessageKind::Warning, &TfrmCupomFiscal::edtQtd},
        {"negative price", "1", "", "PreVenda = -1", "Preço do produto inválido!", MessageKind::Warning,
         &TfrmCupomFiscal::edtPreVenda},
        {"more than the stock", "44", "", "", "Produto não possui estoque suficiente!", MessageKind::Warning,
         &TfrmCupomFiscal::edtQtd},
        {"discount above the item", "1", "9,50", "", "Desconto maior que o valor do ítem!",
         MessageKind::Error, &TfrmCupomFiscal::edtDescontoItem},
        {"discount of the whole item", "1", "9,49", "", "Valor total inválido!", MessageKind::Warning,
         &TfrmCupomFiscal::edtQtd},
    };
    for (const auto& caso : casos) {
        banco.connection().execute(QStringLiteral("UPDATE Produtos SET PreVenda = 9.49 WHERE CodPro = 14"));
        // With nothing to assign the UPDATE would have an empty SET list and be invalid SQL.
        if (*caso.atribuicoes)
            alteraProduto(refrigerante, QString::fromLatin1(caso.atribuicoes));
        sistema.messages.clear();
        vendeItem(refrigerante, QString::fromLatin1(caso.qtd), QString::fromLatin1(caso.desconto));
        ASSERT_EQ(sistema.messages.texts(), QStringList{QString::fromUtf8(caso.mensagem)}) << caso.caso;
        EXPECT_EQ(sistema.messages.shown().last().kind, caso.tipo) << caso.caso;
        EXPECT_EQ(tela->focusWidget(), tela.data()->*caso.foco) << caso.caso;
        EXPECT_TRUE(tela->btnSalvarItem->isEnabled()) << caso.caso;
        // A refused item stays in edit so the operator can correct it; it is dropped here to let
        // the next case include its own.
        tela->btnCancelarItem->click();
    }
    // exactly the stock passes
    sistema.messages.clear();
    vendeItem(refrigerante, QStringLiteral("43"));
    EXPECT_TRUE(sistema.messages.shown().isEmpty());
    // One row in all: none of the refused items above was stored.
    EXPECT_EQ(linhasDoCupom().size(), 1);
    EXPECT_TRUE(razao(refrigerante).size() == 1);
}

TEST_F(Itens, AStoreControllingStockAsksWhenTheLedgerBalanceIsShort) {
    // With control on, a short balance leads to a question the operator may accept; with it off,
    // as in the F6 test, the item is refused outright.
    ASSERT_TRUE(tela->ControlaEstoque());
    // 43 in the ledger; the product row's own stock is not looked at
    alteraProduto(refrigerante, QStringLiteral("Estoque = 1"));
    const QString pergunta =
        QStringLiteral("Não há estoque suficiente para o produto! Confirma inclusão?7890000000014");

    sistema.messages.answer(false);
    // One thousandth above the balance is enough to ask, so the comparison must keep all three
    // decimals.
    vendeItem(refrigerante, QStringLiteral("43,001"));
    EXPECT_EQ(sistema.messages.texts(), QStringList{pergunta});
    // Answering no drops the item and returns to the grid, where a failed check would have left it
    // in edit.
    EXPECT_EQ(tela->dbgItens->model()->rowCount(), 0);
    EXPECT_EQ(tela->pgcItens->currentWidget(), tela->tbsGrade);
    EXPECT_TRUE(linhasDoCupom().isEmpty());

    sistema.messages.clear();
    // The whole balance passes without a question although the product's row says 1.
    vendeItem(refrigerante, QStringLiteral("43"));
    EXPECT_TRUE(sistema.messages.shown().isEmpty());

    sistema.messages.answer(true);
    // The 43 just sold brought the ledger to zero, so any further quantity asks again; the queued
    // yes lets this one in.
    vendeItem(refrigerante, QStringLiteral("2"));
    EXPECT_EQ(sistema.messages.texts(), QStringList{pergunta});
    EXPECT_EQ(linhasDoCupom().size(), 2);
}

TEST_F(Itens, F7DropsTheItemBeingIncluded) {
    incluiItem(refrigerante);
    tecla(Qt::Key_F7);
    EXPECT_EQ(tela->dbgItens->model()->rowCount(), 0);
    EXPECT_EQ(tela->pgcItens->currentWidget(), tela->tbsGrade);
    EXPECT_FALSE(tela->btnSalvarItem->isEnabled());
    EXPECT_FALSE(tela->btnCancelarItem->isEnabled());
    for (QPushButton* b :
         {tela->btnIncluirItem, tela->btnExcluirItem, tela->btnFecharCupom, tela->btnCancelarCupom})
        EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
    // An item reaches the printer and the table only when it is saved, so dropping it before that
    // needs no cancellation in either.
    EXPECT_TRUE(impressora->vendidos.isEmpty());
    EXPECT_TRUE(linhasDoCupom().isEmpty());
}

TEST_F(Itens, CancellingAnItemMarksItRedStoredAndBackInTheLedger) {
    vendeItem(refrigerante, QStringLiteral("2"));
    vendeItem(agua, QStringLiteral("3"));
    const int coo = impressora->NumCupom();
    sistema.messages.clear();

    // Selling selects the newest row, here the second, and Delete acts on the selected one, so the
    // first must be chosen explicitly.
    selecionaItem(0);
    const QString descricao = celula(0, 1);
    ASSERT_FALSE(descricao.isEmpty());
    sistema.messages.answer(true);
    tecla(Qt::Key_Delete);
    // the question names the item it cancels
    EXPECT_EQ(sistema.messages.texts(),
              QStringList{"Deseja excluir esse item do cupom fiscal?\nItem 1 - " + descricao});
    EXPECT_TRUE(
        sistema.messages.askedDefaultNo("Deseja excluir esse item do cupom fiscal?\nItem 1 - " + descricao));
    EXPECT_EQ(linhasDoCupom().at(0).text(QStringLiteral("Cancelado")), "S");
    EXPECT_EQ(linhasDoCupom().at(1).text(QStringLiteral("Cancelado")), "N");
    // The sale numbers its items from 1, while the result sets and grid rows count from 0.
    EXPECT_TRUE(tela->venda().item(1)->cancelado);
    // the cancelled row keeps showing what was sold
    EXPECT_EQ(celula(0, 5), "2,00");
    EXPECT_EQ(celula(0, 7), "18,98");
    // 18,98 + 6,87 = 25,85 before; only the second item still counts, although both rows stay in
    // the grid.
    EXPECT_EQ(tela->edtValItens->text(), "6,87");
    EXPECT_EQ(tela->edtTotal->text(), "6,87");
    EXPECT_EQ(impressora->Subtotal(), 6.87_rs);
    const db::ResultSet movimentos = razao(refrigerante);
    ASSERT_EQ(movimentos.size(), 2);
    // The sale's row is not deleted: a second row of +2 balances the earlier -2.
    EXPECT_DOUBLE_EQ(movimentos.at(1).number(QStringLiteral("QtdMov")), 2);
    EXPECT_EQ(movimentos.at(1).text(QStringLiteral("Historico")),
              QStringLiteral("CANC.ITEM CUPOM-COO %1").arg(coo));

    // the grid paints the cancelled row red, the selected row of the focused grid white
    QAbstractItemModel* modelo = tela->dbgItens->model();
    tela->dbgItens->selectRow(1);
    // The second row stays selected while the focus is on a button, so it must be painted black;
    // it turns white only once the grid itself has the focus.
    tela->btnIncluirItem->setFocus();
    EXPECT_EQ(modelo->index(0, 0).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
    EXPECT_EQ(modelo->index(1, 0).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::black));
    tela->dbgItens->setFocus();
    EXPECT_EQ(modelo->index(1, 0).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::white));

    // a cancelled item cannot be cancelled again
    sistema.messages.clear();
    selecionaItem(0);
    // No answer is queued, because the refusal comes before any question is asked.
    tela->btnExcluirItem->click();
    EXPECT_EQ(sistema.messages.texts(), QStringList{"Item já cancelado!"});

    // the next item takes the next number: printer and rows stay aligned
    vendeItem(arroz);
    // The cancelled item keeps its number 1, so the new one is item 3, not 2.
    EXPECT_EQ(linhasDoCupom().at(2).integer(QStringLiteral("Item")), 3);
    EXPECT_EQ(linhasDoCupom().at(2).text(QStringLiteral("CodSitTrib")), "000");
}

TEST_F(Itens, ACouponOfOneItemCannotLoseItButOneOfTwoCanLoseBoth) {
    vendeItem(refrigerante);
    selecionaItem(0);
    tela->btnExcluirItem->click();
    EXPECT_EQ(sistema.messages.texts(), QStringList{"Cupom fiscal só possui um item! Cancele o cupom!"});
    EXPECT_EQ(linhasDoCupom().first().text(QStringLiteral("Cancelado")), "N");

    // The limit counts the items entered, cancelled ones included: after the first cancellation
    // below just one is left standing, yet it can still be cancelled.
    vendeItem(agua);
    for (int posicao : {0, 1}) {
        selecionaItem(posicao);
        sistema.messages.answer(true);
        tela->btnExcluirItem->click();
    }
    EXPECT_EQ(linhasDoCupom().at(0).text(QStringLiteral("Cancelado")), "S");
    EXPECT_EQ(linhasDoCupom().at(1).text(QStringLiteral("Cancelado")), "S");
    EXPECT_EQ(tela->edtValItens->text(), "0,00");
    // Both queued answers were used, so each of the two cancellations asked its question.
    EXPECT_EQ(sistema.messages.pendingAnswers(), 0);
}

TEST_F(Itens, AnItemTheOperatorDeclinesToCancelStays) {
    vendeItem(refrigerante);
    vendeItem(agua);
    selecionaItem(1);
    sistema.messages.answer(false);
    tela->btnExcluirItem->click();
    EXPECT_EQ(linhasDoCupom().at(1).text(QStringLiteral("Cancelado")), "N");
    // Both items still count: 9,49 + 2,29 = 11,78.
    EXPECT_EQ(tela->edtValItens->text(), "11,78");
}

TEST_F(Itens, RunningOutOfPaperClosesTheScreenAndTheNextOneCancelsTheCoupon) {
    vendeItem(refrigerante);
    sistema.messages.clear();
    // Set after the first sale, so that one item is already stored when the second fails.
    impressora->simulaFimDePapel(1);
    vendeItem(agua);
    ASSERT_EQ(sistema.messages.shown().size(), 1);
    EXPECT_TRUE(sistema.messages.last().startsWith(QStringLiteral("Erro ao registrar item! Erro: \r")));
    // Compared in capitals so that the case of the printer's own error text does not matter.
    EXPECT_TRUE(sistema.messages.last().toUpper().contains(QLatin1String("SEM PAPEL")));
    // the item the printer did not sell is stored nowhere
    EXPECT_EQ(linhasDoCupom().size(), 1);
    EXPECT_EQ(tela->edtValItens->text(), "9,49");
    EXPECT_TRUE(razao(agua).isEmpty());
    liberaJanelasFechadas();
    // The pointer turns null once the closed windows are released, which shows that the screen
    // closed itself after the error.
    EXPECT_TRUE(tela.isNull());

    // The paper goes back before the screen opens, because opening it cancels the coupon still
    // open on the printer.
    impressora->repoePapel();
    sistema.messages.clear();
    abreTela();
    EXPECT_EQ(sistema.messages.texts(), QStringList{"Existe um cupom aberto que será cancelado!"});
    // Both sides must agree that the coupon is over: the printer is free again and the coupon's
    // row is marked "C".
    EXPECT_EQ(impressora->Estado(), estLivre);
    EXPECT_EQ(umValor(QStringLiteral("SELECT Status FROM PDVCupomFiscal")).toString(), "C");
}

TEST_F(Itens, AProductWithoutOriginOrTaxationFailsTheCstCheck) {
    // the product as stored, empty columns included, chosen in the search
    const struct {
        // An empty QVariant stores NULL. That is refused, while a stored 0 is valid in either
        // column.
        QVariant origem, tributacao;
        // The code is the origin followed by the taxation in two digits: 2 and 41 give 241, 0 and
        // 0 give 000.
        const char* cst; // empty: refused
    } casos[] = {{QVariant(), 60, ""}, {0, QVariant(), ""}, {0, 0, "000"}, {2, 41, "241"}};
    // Stands in for the search window, so the include button receives the product at once, with no
    // dialog to drive.
    tela->pesquisaProduto = [] { return std::optional<int>(refrigerante); };
    for (const auto& caso : casos) {
        alteraProduto(refrigerante, QStringLiteral("Origem = :o, Tributacao = :t"),
                      {{QStringLiteral("o"), caso.origem}, {QStringLiteral("t"), caso.tributacao}});
        sistema.messages.clear();
        tela->btnIncluirItem->click();
        if (*caso.cst) {
            EXPECT_TRUE(sistema.messages.shown().isEmpty());
            tela->btnSalvarItem->click();
            // Accepted cases pile up in the same coupon, so the item just saved is in the last
            // row.
            EXPECT_EQ(celula(tela->dbgItens->model()->rowCount() - 1, 2), caso.cst);
        } else {
            EXPECT_EQ(sistema.messages.texts(), QStringList{"Produto com erro na CST!"});
            EXPECT_EQ(tela->pgcItens->currentWidget(), tela->tbsGrade);
        }
    }
}

TEST_F(Itens, ARefusedItemRowLeavesTheListsAsBefore) {
    vendeItem(refrigerante);
    // From here on an insert into the items table fails with this text, while the first item is
    // already stored.
    recusaInsercoes(QStringLiteral("PDVCupomFiscalItens"), QStringLiteral("Item recusado"));
    sistema.messages.clear();
    vendeItem(agua);
    ASSERT_EQ(sistema.messages.shown().size(), 1);
    EXPECT_TRUE(sistema.messages.last().contains(QLatin1String("Item recusado")));
    // The operator is shown the database's reason without the wording of an exception.
    EXPECT_FALSE(sistema.messages.last().contains(QLatin1String("exception"), Qt::CaseInsensitive));
    EXPECT_EQ(tela->dbgItens->model()->rowCount(), 1);
    EXPECT_EQ(tela->venda().itens().size(), 1U);
    // The printer got only the first item: the row is refused before the sale is sent, so nothing
    // has to be cancelled on paper.
    EXPECT_EQ(impressora->vendidos.size(), 1);
    EXPECT_EQ(linhasDoCupom().size(), 1);
    EXPECT_TRUE(tela->btnIncluirItem->isEnabled());
}

TEST_F(Itens, ARefusedStockMovementUndoesTheItemsLedgerRowAndGrandTotalRowWithIt) {
    ASSERT_TRUE(tela->ControlaEstoque());
    vendeItem(refrigerante);
    // Read after the first sale, as the value the failed second sale must leave in place.
    const QVariant totalGravado =
        banco.connection().scalar(QStringLiteral("Select GrandeTotal From PDVConfigECF"));
    // This insert comes after the printer has sold the item, so unlike a refused item row it can
    // undo only the database's part.
    recusaInsercoes(QStringLiteral("ProdutosMov"), QStringLiteral("Movimento recusado"));
    sistema.messages.clear();
    vendeItem(agua);

    ASSERT_EQ(sistema.messages.shown().size(), 1);
    EXPECT_TRUE(sistema.messages.last().contains(QLatin1String("Movimento recusado")));
    // the item's rows are undone together; the printer sold it, so the coupon keeps it
    EXPECT_EQ(impressora->vendidos.size(), 2);
    EXPECT_EQ(linhasDoCupom().size(), 1);
    EXPECT_TRUE(razao(agua).isEmpty());
    EXPECT_EQ(banco.connection().scalar(QStringLiteral("Select GrandeTotal From PDVConfigECF")),
              totalGravado);
    // Screen and printer agree on two items worth 11,78, while the table holds one row.
    EXPECT_EQ(tela->dbgItens->model()->rowCount(), 2);
    EXPECT_EQ(tela->edtValItens->text(), impressora->Subtotal().format());
}

} // namespace
} // namespace mirovex::testing
