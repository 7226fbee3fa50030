// F2 and PV at the coupon window: the document chosen in the shared dialog's search
// panel becomes the coupon and goes straight to the closing dialog.
#include "CupomFiscalFixture.h"
#include "PreVendaFixture.h"
#include "coupon/ui/PainelBuscaDocumento.h"
#include "coupon/ui/TfrmPagamentoCupom.h"
#include "registration/ui/TDBZLookUpEdit.h"
#include "shell/ui/TfrmBiblioteca.h"

namespace mirovex::testing {
namespace {

// Both ways into the shared dialog are wired here to the same function, which differs only by the
// document type. The dialog belongs to the fixture, so a test can look at it and the coupon window
// after the flow has ended.
class CupomDeDocumentoTela : public CupomFiscalTest {
protected:
    CupomDeDocumentoTela() {
        abreTela();
        tela->cupomOrcamento = [this] {
            CupomDeDocumentoNaTela(*tela, dialogo, DocumentoVenda::Tipo::Orcamento);
        };
        tela->cupomPreVenda = [this] {
            CupomDeDocumentoNaTela(*tela, dialogo, DocumentoVenda::Tipo::PreVenda);
        };
    }

    // The document's number typed in the panel and Enter, then "&Confirmar"; the closing
    // dialog is then paid in cash under the name given.
    void escolheEFecha(const QString& caixaDocumento, const QString& numero, const QString& nome = {}) {
        // The driver has to be in place before the key or click further down, because that call
        // returns only when the modal dialogs are finished. The callback does the operator's work
        // meanwhile.
        ModalDriver busca([&](QWidget* janela) {
            ASSERT_EQ(janela, &dialogo);
            legenda = dialogo.windowTitle();
            auto* documento = dialogo.findChild<registration::TDBZLookUpEdit*>(caixaDocumento);
            ASSERT_NE(documento, nullptr);
            // Read before any number is typed, so the test can tell that the button starts
            // disabled.
            confirmarAntes = dialogo.btnConfirmar()->isEnabled();
            documento->setFocus();
            documento->setText(numero);
            pressKey(documento, Qt::Key_Return);
            // Prepared inside the first callback and before the confirm click, since that click is
            // what opens the payment dialog. It is kept in a member so that it outlives this
            // callback and can be asked afterwards whether it ran.
            fechamento = std::make_unique<ModalDriver>([&](QWidget* modal) {
                auto* pagamento = qobject_cast<TfrmPagamentoCupom*>(modal);
                ASSERT_NE(pagamento, nullptr);
                if (!nome.isEmpty())
                    pagamento->findChild<QLineEdit*>(QStringLiteral("edtNomeCliente"))->setText(nome);
                QLineEdit* dinheiro = pagamento->caixa(RegrasPagamento::Dinheiro);
                dinheiro->setText(tela->edtTotal->text());
                // Setting the text from code does not move the focus, so the exit handler is
                // called by hand to have the amount taken.
                pagamento->edtDinheiroExit(RegrasPagamento::Dinheiro);
                pagamento->findChild<QPushButton*>(QStringLiteral("btnFechar"))->click();
            });
            dialogo.btnConfirmar()->click();
        });
        if (caixaDocumento == QLatin1String("dbleCodPedOrc"))
            tecla(Qt::Key_F2);
        else
            tela->btnCupomPreVenda->click();
        // Without these two checks a dialog that never opened would go unnoticed, as the
        // assertions inside the callbacks would not have run.
        ASSERT_TRUE(busca.ran());
        ASSERT_TRUE(fechamento && fechamento->ran());
    }

    TfrmBiblioteca dialogo;
    std::unique_ptr<ModalDriver> fechamento;
    QString legenda;
    // Starts as true so that the check for a disabled button fails if the driver never reached the
    // dialog.
    bool confirmarAntes = true;
};

// DAV 3 belongs to client 2, and the coupon must take over that client. The link is stored on both
// sides: CodPed in the coupon and CodCupom in the DAV.
TEST_F(CupomDeDocumentoTela, F2TakesTheDavAndClosesItWithoutAskingWhetherToClose) {
    sistema.messages.answer({true, true}); // ledger balances below DAV 3's quantities, if any
    escolheEFecha(QStringLiteral("dbleCodPedOrc"), QStringLiteral("3"));
    EXPECT_EQ(legenda, "Informe orçamento para emissão do cupom");
    EXPECT_FALSE(confirmarAntes);
    EXPECT_FALSE(sistema.messages.contains(QStringLiteral("Deseja fechar o cupom?")));
    const db::Record cupom =
        banco.connection()
            .select(QStringLiteral("SELECT Status, CodPed, CodCliente FROM PDVCupomFiscal"))
            .first();
    EXPECT_EQ(cupom.text(QStringLiteral("Status")), "P");
    EXPECT_EQ(cupom.integer(QStringLiteral("CodPed")), 3);
    EXPECT_EQ(cupom.integer(QStringLiteral("CodCliente")), 2);
    EXPECT_EQ(umValor(QStringLiteral("SELECT CodCupom FROM PDVPedVenda WHERE CodPed = 3")).toInt(),
              umValor(QStringLiteral("SELECT CodCupom FROM PDVCupomFiscal")).toInt());
    // the panel is back in the coupon window, the window idle
    EXPECT_EQ(tela->findChild<QFrame*>(QStringLiteral("pnlBuscaOrcamento"))->parentWidget(), tela.data());
    EXPECT_TRUE(tela->btnNovoCupom->isEnabled());
}

// The default consumer's pre-sale closes under any name without a CPF or CNPJ.
TEST_F(CupomDeDocumentoTela, PreSaleOfTheDefaultConsumerClosesWithoutTheCpfQuestion) {
    // Client 0 is the default consumer; the items are one of product 1 and two of product 15.
    gravaPreVenda(banco.connection(), 31, 0, QDateTime(sistema.clock.today(), QTime(9, 0)),
                  {{1, 1}, {15, 2}});
    escolheEFecha(QStringLiteral("dbleCodPreVenda"), QStringLiteral("31"), QStringLiteral("JOAO"));
    EXPECT_EQ(legenda, "Informe pré-venda para emissão do cupom");
    EXPECT_FALSE(sistema.messages.contains(QStringLiteral("CPF ou CNPJ do cliente deve ser informado!")))
        << sistema.messages.texts().join(u'|').toStdString();
    EXPECT_EQ(umValor(QStringLiteral("SELECT Status FROM PDVCupomFiscal")).toString(), "P");
    EXPECT_EQ(umValor(QStringLiteral("SELECT CodPreVenda FROM PDVCupomFiscal")).toInt(), 31);
    // A COO in the pre-sale shows that the closing marked it, not only that a coupon was started
    // from it.
    EXPECT_FALSE(umValor(QStringLiteral("SELECT COO FROM PDVPreVenda WHERE CodPreVenda = 31")).isNull());
}

} // namespace
} // namespace mirovex::testing
