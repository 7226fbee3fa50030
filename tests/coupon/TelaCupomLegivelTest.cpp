// The coupon window as the operator reads it: every column of the item grid in view
// on a 1024 x 768 screen, codes shown whole, and the last sale kept on the idle screen.
#include "CupomFiscalFixture.h"

#include "coupon/ui/TfrmPagamentoCupom.h"
#include "ecf/DescricaoEstadoECF.h"
#include "shell/ScreenArea.h"
#include "shell/ui/ScreenFitting.h"

#include <QFrame>
#include <QLabel>
#include <QScrollBar>
#include <QTableView>

namespace mirovex::testing {
namespace {

// Demo store products: 1 "ARROZ AGULHINHA TIPO 1 5KG" 24,90; 14 "REFRIGERANTE COLA 2L" 9,49.
constexpr int arroz = 1;
constexpr int refrigerante = 14;

class TelaCupomLegivel : public CupomFiscalTest {
protected:
    TelaCupomLegivel() {
        configuracao.insert(QStringLiteral("UF"), QStringLiteral("SP"));
        abreTela();
    }

    // As the program opens it: below the main bar of a 1024 x 768 screen.
    void ajustaA1024x768() {
        AjustaTela(tela, 60, ScreenArea{QRect(0, 0, 1024, 768), QRect(0, 0, 1024, 768)});
        QApplication::processEvents();
    }
};

TEST_F(TelaCupomLegivel, EveryColumnOfTheItemGridInViewAt1024x768) {
    ajustaA1024x768();
    EXPECT_EQ(tela->width(), 1024);
    abreCupom();
    vendeItem(arroz);
    vendeItem(refrigerante, QStringLiteral("12,5"), QStringLiteral("1,5"));
    QApplication::processEvents();

    QTableView* grade = tela->dbgItens;
    auto* modelo = grade->model();
    ASSERT_EQ(modelo->columnCount(), 8);
    const QFontMetrics medida = grade->fontMetrics();
    for (int coluna = 0; coluna < modelo->columnCount(); ++coluna) {
        const QString titulo = modelo->headerData(coluna, Qt::Horizontal).toString();
        EXPECT_LE(grade->columnViewportPosition(coluna) + grade->columnWidth(coluna),
                  grade->viewport()->width())
            << titulo.toStdString();
        for (int linha = 0; linha < modelo->rowCount(); ++linha) {
            const QModelIndex celula = modelo->index(linha, coluna);
            EXPECT_LT(medida.horizontalAdvance(celula.data().toString()), grade->columnWidth(coluna))
                << titulo.toStdString();
        }
    }
    EXPECT_EQ(grade->horizontalScrollBar()->maximum(), 0);
    // the description has room for its 40 characters
    EXPECT_GE(grade->columnWidth(1), medida.horizontalAdvance(QString(40, u'A')) * 3 / 4);
    // money to the right
    for (int coluna : {4, 6, 7})
        EXPECT_EQ(modelo->index(0, coluna).data(Qt::TextAlignmentRole).toInt() & Qt::AlignRight,
                  Qt::AlignRight)
            << modelo->headerData(coluna, Qt::Horizontal).toString().toStdString();
}

TEST_F(TelaCupomLegivel, AThirteenDigitManufacturerCodeIsShownWhole) {
    ajustaA1024x768();
    abreCupom();
    incluiItem(arroz);
    QApplication::processEvents();
    const QString ean =
        umValor(QStringLiteral("Select CodProFabr From Produtos Where CodPro = 1")).toString();
    ASSERT_EQ(ean.size(), 13);
    for (QLineEdit* caixa : {tela->edtCodProFabr, tela->edtCodPro}) {
        const QString texto = caixa->text();
        EXPECT_EQ(texto.size(), 13) << caixa->objectName().toStdString();
        const int margens = caixa->textMargins().left() + caixa->textMargins().right() + 8;
        EXPECT_LE(caixa->fontMetrics().horizontalAdvance(texto) + margens, caixa->width())
            << caixa->objectName().toStdString();
    }
    EXPECT_EQ(tela->edtCodProFabr->text(), ean);
    // room for the 20 characters the code can hold
    EXPECT_GE(tela->edtCodProFabr->width(),
              tela->edtCodProFabr->fontMetrics().horizontalAdvance(QString(20, u'9')));
    tecla(Qt::Key_F7);
}

TEST_F(TelaCupomLegivel, TheLastSaleStaysOnTheIdleScreenUntilTheNextCoupon) {
    EXPECT_FALSE(tela->pnlUltimaVenda->isVisible());
    abreCupom();
    vendeItem(arroz);
    sistema.messages.clear();
    sistema.messages.answer(true); // "Deseja fechar o cupom?"
    ModalDriver dialogo([](QWidget* janela) {
        auto* pagamento = qobject_cast<TfrmPagamentoCupom*>(janela);
        ASSERT_NE(pagamento, nullptr);
        QLineEdit* dinheiro = pagamento->caixa(RegrasPagamento::Dinheiro);
        dinheiro->setText(QStringLiteral("30"));
        pagamento->edtDinheiroExit(RegrasPagamento::Dinheiro);
        pagamento->findChild<QPushButton*>(QStringLiteral("btnFechar"))->click();
    });
    ativaTela();
    const int avisos = estadoAlterado;
    tecla(Qt::Key_F8);
    ASSERT_TRUE(dialogo.ran());
    ativaTela();
    EXPECT_GT(estadoAlterado, avisos); // back to idle: the status bar reads the printer again

    EXPECT_TRUE(tela->edtTotal->text().isEmpty()); // idle
    EXPECT_TRUE(tela->pnlUltimaVenda->isVisible());
    EXPECT_EQ(tela->lblUltimoTotal->text(), QStringLiteral("Total: 24,90"));
    EXPECT_EQ(tela->lblUltimoPago->text(), QStringLiteral("Valor pago: 30,00"));
    EXPECT_EQ(tela->lblUltimoTroco->text(), QStringLiteral("Troco: 5,10"));
    EXPECT_GE(tela->lblUltimoTroco->font().pointSize(), 2 * tela->edtTotal->font().pointSize());

    abreCupom();
    EXPECT_FALSE(tela->pnlUltimaVenda->isVisible());
}

TEST_F(TelaCupomLegivel, ThePrinterStateInWords) {
    EXPECT_EQ(DescricaoEstadoECF(*impressora), QStringLiteral("Livre"));
    const int avisos = estadoAlterado;
    abreCupom();
    EXPECT_EQ(DescricaoEstadoECF(*impressora), QStringLiteral("Cupom aberto"));
    EXPECT_GT(estadoAlterado, avisos); // the main window's status bar reads it again
    impressora->Desativar();
    EXPECT_EQ(DescricaoEstadoECF(*impressora), QStringLiteral("Não ativada"));
}

} // namespace
} // namespace mirovex::testing
