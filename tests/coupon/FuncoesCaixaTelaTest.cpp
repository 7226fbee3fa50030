// F11, F12 and F9 at the idle coupon window: the "Valor" panel in the shared dialog and
// the popup "Outras funções".
#include "CupomFiscalFixture.h"
#include "coupon/ui/FuncoesCaixaCupom.h"
#include "shell/ui/TfrmBiblioteca.h"

#include <QAction>
#include <QCheckBox>
#include <QMenu>
#include <QRegularExpression>

namespace mirovex::testing {
namespace {

// Tests of the cash functions at an idle coupon window. The constructor opens the screen and ties
// a FuncoesCaixaCupom to it and to one shared dialog; movimenta then plays the operator, and what
// the dialog showed is kept in legenda, inicial and typed, so a test can check it after the dialog
// has closed.
class FuncoesCaixaTela : public CupomFiscalTest {
protected:
    FuncoesCaixaTela() {
        QDir().mkpath(QStringLiteral("/tmp/shots"));
        abreTela();
        // Made after abreTela because it takes the open screen by reference. The dialog is a
        // member, so it already exists when the constructor body runs.
        funcoes = new FuncoesCaixaCupom(*tela, dialogo);
    }

    // F11 or F12 with the text typed into "Valor", then "&Confirmar".
    void movimenta(int tecla, const QString& digitado) {
        // The driver must be in place before the key is sent: the dialog is modal, so the key's
        // handler does not return until the lambda has clicked "&Confirmar".
        ModalDriver driver([&](QWidget* janela) {
            ASSERT_EQ(janela, &dialogo);
            legenda = dialogo.windowTitle();
            auto* valor = dialogo.findChild<QLineEdit*>(QStringLiteral("edtAux"));
            ASSERT_NE(valor, nullptr);
            // Read before typing, to keep the value the panel opens with.
            inicial = valor->text();
            QTest::keyClicks(valor, digitado);
            typed = valor->text();
            dialogo.grab().save(QStringLiteral("/tmp/shots/%1.png").arg(legenda));
            dialogo.btnConfirmar()->click();
        });
        // The parameter hides the fixture's method of the same name, hence "this->".
        this->tecla(tecla);
        ASSERT_TRUE(driver.ran());
    }

    // Counts the 'CN' rows straight in the table: one after an accepted supply, none after a
    // refused withdrawal.
    int registrosCN() {
        return banco.connection()
            .scalar(QStringLiteral("Select Count(*) From PDVRegistroR06 Where Tipo = 'CN'"))
            .toInt();
    }

    TfrmBiblioteca dialogo;
    FuncoesCaixaCupom* funcoes = nullptr;
    QString legenda, inicial, typed;
};

TEST_F(FuncoesCaixaTela, SuprimentoDigitadoComPontoEMenos) {
    movimenta(Qt::Key_F11, QStringLiteral("-12.5"));
    EXPECT_EQ(legenda, QStringLiteral("Suprimento"));
    EXPECT_EQ(inicial, QStringLiteral("0,00"));
    EXPECT_EQ(typed, QStringLiteral("12,5")); // the selected "0,00" replaced, "-" ignored, "." a comma
    EXPECT_TRUE(sistema.messages.texts().isEmpty()) << sistema.messages.last().toStdString();
    EXPECT_EQ(registrosCN(), 1);
    QFile bobina(impressora->caminhoBobina());
    ASSERT_TRUE(bobina.open(QIODevice::ReadOnly));
    // The pattern accepts any run of blanks between label and value. The typed 12,5 is printed
    // with two decimals, 12,50.
    EXPECT_TRUE(QString::fromUtf8(bobina.readAll())
                    .contains(QRegularExpression(QStringLiteral("SUPRIMENTO\\s+12,50"))));
    // the panel is back in the coupon window
    EXPECT_EQ(funcoes->pnlSupRec->parentWidget(), tela.data());
    EXPECT_FALSE(funcoes->pnlSupRec->isVisible());
}

TEST_F(FuncoesCaixaTela, SangriaDeZeroRecusada) {
    // A zero is refused only after "&Confirmar": the dialog opens normally, then the message
    // appears and no row is written.
    movimenta(Qt::Key_F12, QStringLiteral("0"));
    EXPECT_EQ(legenda, QStringLiteral("Sangria"));
    EXPECT_EQ(sistema.messages.texts(), QStringList{QStringLiteral("Valor inválido!")});
    EXPECT_EQ(registrosCN(), 0);
}

TEST_F(FuncoesCaixaTela, SoComOCaixaOcioso) {
    abreCupom();
    for (QPushButton* botao :
         {tela->btnSuprimento, tela->btnSangria, tela->btnOutrasFuncoes, tela->btnReducaoZ})
        EXPECT_FALSE(botao->isEnabled()) << botao->objectName().toStdString();
}

TEST_F(FuncoesCaixaTela, OutrasFuncoes) {
    tecla(Qt::Key_F9);
    ASSERT_TRUE(funcoes->menOutrasFuncoes->isVisible());
    QStringList legendas;
    for (QAction* acao : funcoes->menOutrasFuncoes->actions())
        legendas << acao->text();
    EXPECT_EQ(
        legendas,
        (QStringList{QStringLiteral("Modo administrativo TEF"), QStringLiteral("Programar forma de pagto."),
                     QStringLiteral("Programar horário de verão"), QStringLiteral("Programar alíquota")}));
    tela->grab().save(QStringLiteral("/tmp/shots/cupom.png"));
    funcoes->menOutrasFuncoes->grab().save(QStringLiteral("/tmp/shots/outrasfuncoes.png"));
    // F9 left the popup open. It is hidden here and the actions below are triggered directly.
    funcoes->menOutrasFuncoes->hide();

    // the rate's input box cancelled gives "0,00"
    funcoes->pedeAliquota = [] { return QStringLiteral("0,00"); };
    funcoes->memProgramarAliquota->trigger();
    EXPECT_EQ(sistema.messages.texts(), QStringList{QStringLiteral("Valor inválido!")});

    sistema.messages.clear();
    funcoes->memModoAdmTef->trigger();
    EXPECT_EQ(sistema.messages.texts(),
              QStringList{QStringLiteral("TEF não está habilitado nesta estação!")});
}

TEST_F(FuncoesCaixaTela, FormaDePagamentoNoDialogo) {
    // The yes is queued first because the question is asked inside trigger(), after the dialog is
    // confirmed.
    sistema.messages.answer(true);
    ModalDriver driver([&](QWidget*) {
        legenda = dialogo.windowTitle();
        auto* descricao = dialogo.findChild<QLineEdit*>(QStringLiteral("edtFormapagto"));
        auto* tef = dialogo.findChild<QCheckBox*>(QStringLiteral("chkPermiteTEF"));
        ASSERT_NE(descricao, nullptr);
        ASSERT_NE(tef, nullptr);
        EXPECT_EQ(descricao->maxLength(), 30);
        EXPECT_EQ(tef->text(), QStringLiteral("&Permite TEF"));
        // Typed in lower case, while the printer is searched for "PIX" below.
        QTest::keyClicks(descricao, QStringLiteral("pix"));
        tef->setChecked(true);
        dialogo.grab().save(QStringLiteral("/tmp/shots/formapagto.png"));
        dialogo.btnConfirmar()->click();
    });
    funcoes->memProgFormaPag->trigger();
    ASSERT_TRUE(driver.ran());
    EXPECT_EQ(legenda, QStringLiteral("Programar forma pagamento"));
    EXPECT_EQ(sistema.messages.texts(),
              (QStringList{QStringLiteral("Deseja realmente incluir a forma de pagamento no ECF?"),
                           QStringLiteral("Forma de pagamento cadastrada com sucesso!")}));
    const std::optional<FormaPagamentoECF> forma = impressora->AchaFPGDescricao(QStringLiteral("PIX"));
    // Stops the test before an empty optional is dereferenced on the next line.
    ASSERT_TRUE(forma);
    EXPECT_TRUE(forma->PermiteVinculado);
    // the shared dialog is left without the form's boxes
    EXPECT_EQ(dialogo.findChild<QLineEdit*>(QStringLiteral("edtFormapagto")), nullptr);
    EXPECT_EQ(dialogo.findChild<QCheckBox*>(QStringLiteral("chkPermiteTEF")), nullptr);
}

} // namespace
} // namespace mirovex::testing
