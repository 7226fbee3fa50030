// The coupon screen at the keyboard: what the cashier types into a box the screen
// filled replaces it, quantities show their three decimals, and the keyboard comes
// back to the screen after each dialog even with no window manager.
#include "CupomFiscalFixture.h"

#include "platform/ui/KeyboardReturn.h"

#include <QAbstractItemModel>
#include <QLabel>
#include <QTableView>

namespace mirovex::testing {
namespace {

constexpr int refrigerante = 14; // 9,49
constexpr int agua = 15;         // 2,29

class TecladoCupom : public CupomFiscalTest {
protected:
    TecladoCupom() {
        abreTela();
        abreCupom();
        sistema.messages.clear();
    }

    // Types where the focus is, as the cashier does: no selecting first.
    static void digitaNoFoco(const QString& texto) {
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        QTest::keyClicks(QApplication::focusWidget(), texto);
    }

    // The grid's text in the column titled so, at the row.
    QString naGrade(int linha, const QString& titulo) const {
        const QAbstractItemModel* modelo = tela->dbgItens->model();
        for (int coluna = 0; coluna < modelo->columnCount(); ++coluna) {
            if (modelo->headerData(coluna, Qt::Horizontal).toString() == titulo)
                return modelo->index(linha, coluna).data().toString();
        }
        return QStringLiteral("<sem coluna %1>").arg(titulo);
    }
};

TEST_F(TecladoCupom, WhatIsTypedIntoABoxTheScreenFilledReplacesIt) {
    // F3: the quantity box holds "1" and has the focus; "2" typed then F6 sells 2, not 12
    incluiItem(refrigerante);
    ASSERT_EQ(tela->focusWidget(), tela->edtQtd);
    digitaNoFoco(QStringLiteral("2"));
    EXPECT_EQ(tela->edtQtd->text(), QStringLiteral("2"));
    tecla(Qt::Key_F6);
    ASSERT_EQ(impressora->vendidos.size(), 1);
    EXPECT_EQ(impressora->vendidos.at(0).qtd, money::Quantity::whole(2));

    // the item's boxes entered again, by the program, after the focus was elsewhere
    for (QLineEdit* TfrmCupomFiscal::*controle :
         {&TfrmCupomFiscal::edtQtd, &TfrmCupomFiscal::edtDescontoItem}) {
        incluiItem(agua);
        QLineEdit* caixa = (*tela).*controle;
        tela->btnSalvarItem->setFocus();
        caixa->setFocus();
        EXPECT_FALSE(caixa->text().isEmpty()) << caixa->objectName().toStdString();
        EXPECT_EQ(caixa->selectedText(), caixa->text()) << caixa->objectName().toStdString();
        digitaNoFoco(QStringLiteral("1"));
        EXPECT_EQ(caixa->text(), QStringLiteral("1")) << caixa->objectName().toStdString();
        tela->btnCancelarItem->click();
    }
}

TEST_F(TecladoCupom, QuantitiesShowTheThreeDecimalsTheyHave) {
    vendeItem(refrigerante, QStringLiteral("0,755"));
    vendeItem(agua, QStringLiteral("2"));
    EXPECT_EQ(naGrade(0, QStringLiteral("Qtde.")), QStringLiteral("0,755"));
    EXPECT_EQ(naGrade(0, QStringLiteral("Total")), QStringLiteral("7,16")); // 9,49 x 0,755 = 7,164...
    EXPECT_EQ(naGrade(1, QStringLiteral("Qtde.")), QStringLiteral("2,00"));
}

// No window manager hands the keyboard over here (offscreen): the screen takes it back
// on the box the sale goes on with.
TEST_F(TecladoCupom, TheKeyboardComesBackToTheScreenAfterTheProductSearch) {
    KeyboardReturnForWindows retorno(nullptr);
    EXPECT_TRUE(escolheProduto(tela->btnIncluirItem, refrigerante));
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == tela; }, 2000));
    EXPECT_EQ(QApplication::focusWidget(), tela->edtQtd);
    digitaNoFoco(QStringLiteral("3"));
    tecla(Qt::Key_F6);
    ASSERT_EQ(impressora->vendidos.size(), 1);
    EXPECT_EQ(impressora->vendidos.at(0).qtd, money::Quantity::whole(3));
}

// What is typed into the code box and Enter: the item sold at once, as the printer got it.
TEST_F(TecladoCupom, TheCodeBoxSellsWhatItsGrammarSays) {
    const struct {
        const char* digitado;
        const char* etiqueta; // PDVConfig.EtiquetaBalanca
        int codPro;
        double qtd;
    } casos[] = {
        {"7890000000014", "P", refrigerante, 1},     // the maker's code (EAN), no quantity: one
        {"15", "P", agua, 1},                        // the internal code
        {"3*7890000000014", "P", refrigerante, 3},   // quantity x code
        {"0,5*15", "P", agua, 0.5},                  // a fraction
        {"2000014007550", "P", refrigerante, 0.755}, // a scale label with the weight in grams
        {"2000014012752", "V", refrigerante, 1.344}, // with the price: 12,75 / 9,49, total 12,75
    };
    ASSERT_EQ(tela->focusWidget(), tela->edtCodigo) << "the coupon opens on the code box";
    for (const auto& caso : casos) {
        configuracao.insert(QStringLiteral("ETIQUETABALANCA"), QString::fromLatin1(caso.etiqueta));
        const qsizetype antes = impressora->vendidos.size();
        digitaNoFoco(QString::fromLatin1(caso.digitado));
        tecla(Qt::Key_Return);
        ASSERT_EQ(impressora->vendidos.size(), antes + 1) << caso.digitado;
        EXPECT_EQ(impressora->vendidos.last().qtd, money::Quantity::fromDouble(caso.qtd)) << caso.digitado;
        const QModelIndex atual = tela->dbgItens->currentIndex();
        EXPECT_EQ(atual.row(), tela->dbgItens->model()->rowCount() - 1) << caso.digitado;
        EXPECT_EQ(celula(atual.row(), 0).toInt(), caso.codPro) << caso.digitado;
        EXPECT_TRUE(tela->edtCodigo->text().isEmpty()) << caso.digitado;
        EXPECT_EQ(QApplication::focusWidget(), tela->edtCodigo) << caso.digitado;
    }
    EXPECT_EQ(celula(tela->dbgItens->currentIndex().row(), 7), QStringLiteral("12,75"));
    EXPECT_TRUE(tela->lblItemVendido->text().endsWith(QStringLiteral("1,344 x 9,49 = 12,75")))
        << tela->lblItemVendido->text().toStdString();
    EXPECT_TRUE(sistema.messages.shown().isEmpty());

    // refused: nothing sold, the text selected to be typed over
    for (const char* errado : {"3*", "999999", "2*", "x*15"}) {
        sistema.messages.clear();
        tela->edtCodigo->setText(QString::fromLatin1(errado));
        tela->edtCodigo->setFocus();
        tecla(Qt::Key_Return);
        EXPECT_EQ(sistema.messages.shown().size(), 1) << errado;
        EXPECT_EQ(tela->edtCodigo->selectedText(), QString::fromLatin1(errado)) << errado;
    }
    EXPECT_EQ(impressora->vendidos.size(), 6);
}

} // namespace
} // namespace mirovex::testing
