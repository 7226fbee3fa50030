// A card sale at the coupon window through TEF, the simulated manager answering: the
// window is locked while the component works and shows its waits in the status panel.
#include "coupon/ui/TEFNaTela.h"
#include "coupon/ui/FuncoesCaixaCupom.h"
#include "shell/ui/TfrmBiblioteca.h"

#include "CupomFiscalFixture.h"
#include "TEFFixture.h"
#include "coupon/ui/TfrmPagamentoCupom.h"
#include <QAction>

#include <QLabel>

namespace mirovex::testing {
namespace {

// Each test starts its own GerenciadorEmThread on the folder of `troca`. Being local to the test
// body, it is stopped and joined before the fixture removes that folder.
class TEFNaTelaTest : public CupomFiscalTest {
protected:
    TEFNaTelaTest() {
        sessao.UsaTEF = true;
        abreTela();
        funcoes = new FuncoesCaixaCupom(*tela, dialogo);
        tefNaTela = new TEFNaTela(*tela, funcoes, configuracaoDeTeste(troca.path()));
        // the window's state while the component waits for the manager
        tefNaTela->tef().componente().eventos.AguardaResp = [this](const QString& arquivo, int segundos,
                                                                   bool& interromper) {
            // This handler takes the event over, so it must call TEFAguardaResp itself for the
            // wait to be shown. The panel is read after that call, to catch the text it wrote;
            // each further call overwrites both values.
            habilitadaNaEspera = tela->isEnabled();
            tefNaTela->tef().eventos().TEFAguardaResp(arquivo, segundos, interromper);
            statusNaEspera = tela->pnlStatus->text();
        };
    }

    QTemporaryDir troca;
    TfrmBiblioteca dialogo;
    FuncoesCaixaCupom* funcoes = nullptr;
    TEFNaTela* tefNaTela = nullptr;
    // Empty until the wait event fires, so a sale that never waited fails the comparison with
    // false instead of passing as locked.
    std::optional<bool> habilitadaNaEspera;
    QString statusNaEspera;
};

TEST_F(TEFNaTelaTest, VendaNoCartaoPelaJanela) {
    GerenciadorEmThread gerenciador(troca.path(), {});
    abreCupom();
    vendeItem(1); // 24,90
    // Drops earlier messages, so that texts() below holds the closing question alone.
    sistema.messages.clear();
    sistema.messages.answer(true);
    // Hides the fixture's member of the same name. An ASSERT inside the lambda leaves only the
    // lambda.
    ModalDriver dialogo([&](QWidget* janela) {
        auto* pagamento = qobject_cast<TfrmPagamentoCupom*>(janela);
        ASSERT_NE(pagamento, nullptr);
        QLineEdit* cartao = pagamento->caixa(RegrasPagamento::Cartao);
        cartao->setFocus();
        cartao->selectAll();
        QTest::keyClicks(cartao, QStringLiteral("24,90"));
        // click() does not move the focus, so the box's exit handler is called by hand.
        pagamento->edtDinheiroExit(RegrasPagamento::Cartao);
        pagamento->findChild<QPushButton*>(QStringLiteral("btnFechar"))->click();
    });
    ativaTela();
    tecla(Qt::Key_F8);
    ASSERT_TRUE(dialogo.ran());

    EXPECT_EQ(sistema.messages.texts(), QStringList{QStringLiteral("Deseja fechar o cupom?")});
    EXPECT_EQ(impressora->Estado(), estLivre);
    EXPECT_EQ(habilitadaNaEspera, std::optional<bool>(false));
    EXPECT_TRUE(statusNaEspera.startsWith(QStringLiteral("Aguardando: "))) << statusNaEspera.toStdString();
    EXPECT_TRUE(tela->isEnabled());
    EXPECT_TRUE(tela->btnNovoCupom->isEnabled()); // idle again
    const QStringList linhas = gerenciador.linhas();
    // One line for the answer to the sale, then its confirmation; an NCN in second place would
    // fail.
    ASSERT_EQ(linhas.size(), 2);
    EXPECT_TRUE(linhas.at(1).startsWith(QStringLiteral("CNF ")));
    EXPECT_EQ(banco.connection()
                  .scalar(QStringLiteral("Select Count(*) From PDVCupomFiscalFP Where CodFormaPag = 3"))
                  .toInt(),
              1);
}

TEST_F(TEFNaTelaTest, ModoAdministrativoPeloF9) {
    GerenciadorEmThread gerenciador(troca.path(), {});
    // The checks follow at once, so the whole exchange must be over when trigger() returns. No
    // coupon is opened, and the printer must still be free afterwards.
    funcoes->memModoAdmTef->trigger();
    EXPECT_EQ(sistema.messages.texts(), QStringList{QStringLiteral("OPERACAO CONCLUIDA")});
    const QStringList linhas = gerenciador.linhas();
    ASSERT_EQ(linhas.size(), 2);
    EXPECT_TRUE(linhas.at(0).startsWith(QStringLiteral("ADM APROVADA")));
    EXPECT_EQ(impressora->Estado(), estLivre);
}

} // namespace
} // namespace mirovex::testing
