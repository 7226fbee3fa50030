/*
 * Drives the real closing dialog with key and mouse events and checks boxes, colours, focus and
 * messages. The fixture owns a scripted message service, a sale header and the dialog. Tests first
 * call preparaCaixas, which resets the boxes for a total, and then type, or set the text and leave
 * the box. Leaving a box is what formats it, works out the rest and enables or disables "&Fechar";
 * setting its text alone does none of this. Some of that work runs later from the event loop, so
 * tests let pending events run before they look at the result.
 */
#include "coupon/ui/TfrmPagamentoCupom.h"
#include "support/ScriptedMessageService.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace mirovex {
namespace {

using Caixa = RegrasPagamento::Caixa;

// The closing dialog over a sale's header: client 0, total 10,00.
class PagamentoCupomTest : public ::testing::Test {
protected:
    // Client 0 is the default client, whose name and documents can be edited. The total matches
    // the 10,00 most tests pass to preparaCaixas.
    PagamentoCupomTest() {
        cabecalho.codCliente = 0;
        cabecalho.nomeCli = QStringLiteral("CONSUMIDOR FINAL");
        cabecalho.valItens = money::Amount::whole(10);
    }

    // Looks up by type and object name, so the names in the dialog are part of what these tests
    // rely on: renaming a control there means renaming it here.
    template <typename T> T* controle(const char* nome) {
        T* achado = dialogo.findChild<T*>(QLatin1String(nome));
        EXPECT_NE(achado, nullptr) << nome;
        return achado;
    }

    // Shown and active, so that the focus moves as the operator moves it.
    void mostra() {
        dialogo.preparaCaixas(cabecalho, money::Amount::whole(10));
        dialogo.show();
        dialogo.activateWindow();
        // Focus is given to widgets of the active window, so the focus checks mean something only
        // after this wait.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialogo));
    }

    // Types text that may hold accented letters, one key at a time.
    static void digita(QWidget* controle, const QString& texto) {
        // The character travels as the text of the event, which is what a text box inserts, so no
        // key code has to be found for letters such as "ã".
        for (const QChar caractere : texto)
            QTest::sendKeyEvent(QTest::Click, controle, Qt::Key_unknown, QString(caractere), Qt::NoModifier);
    }

    // Lets the exit of the box just left run.
    static void assenta() { QCoreApplication::processEvents(); }

    // Declared before the dialog, which is built with it: the service then exists first and is
    // destroyed last.
    testing::ScriptedMessageService messages;
    CabecalhoCupom cabecalho;
    TfrmPagamentoCupom dialogo{messages};
};

TEST_F(PagamentoCupomTest, JanelaEControles) {
    EXPECT_EQ(dialogo.windowTitle(), QStringLiteral("Fechamento do cupom"));
    EXPECT_EQ(dialogo.size(), QSize(630, 450));
    EXPECT_TRUE(dialogo.isModal());
    // With no close button in the frame, the operator leaves through "&Fechar"; another test
    // covers Esc and close().
    EXPECT_FALSE(dialogo.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_NE(controle<QWidget>("pnlFechamentoCupom"), nullptr);

    const struct {
        const char* rotulo;
        const char* texto;
    } rotulos[] = {{"lblNomeCliente", "Nome do cliente"},
                   {"lblCPF", "CPF"},
                   {"lblCNPJ", "CNPJ"},
                   {"lblEndereco", "Endereço"},
                   {"lblDinheiro", "Dinheiro"},
                   {"lblAPrazo", "A Prazo"},
                   {"lblCheque", "Cheque"},
                   {"lblCartao", "Cartão"},
                   {"lblResto", "Faltando"}};
    for (const auto& r : rotulos)
        EXPECT_EQ(controle<QLabel>(r.rotulo)->text(), QString::fromUtf8(r.texto));

    // In a Qt input mask the 9 demands a digit, and the part after the semicolon is the character
    // shown for an empty place.
    EXPECT_EQ(controle<QLineEdit>("edtCPF")->inputMask(), QStringLiteral("999.999.999-99;_"));
    EXPECT_EQ(controle<QLineEdit>("edtCNPJ")->inputMask(), QStringLiteral("99.999.999/9999-99;_"));
    for (const char* caixa : {"edtDinheiro", "edtAPrazo", "edtCheque", "edtCartao"})
        EXPECT_EQ(controle<QLineEdit>(caixa)->text(), QStringLiteral("0,00")) << caixa;
    EXPECT_TRUE(controle<QLineEdit>("edtResto")->isReadOnly());
    EXPECT_NE(controle<QPlainTextEdit>("memEndereco"), nullptr);

    auto* fechar = controle<QPushButton>("btnFechar");
    EXPECT_EQ(fechar->text(), QStringLiteral("&Fechar"));
    EXPECT_EQ(fechar->toolTip(), QStringLiteral("Finalizar cupom"));
    // Nothing is paid yet, so the coupon cannot be closed.
    EXPECT_FALSE(fechar->isEnabled());
}

TEST_F(PagamentoCupomTest, ConsumidorAbertoSomenteParaOClientePadrao) {
    // Client 6 stands for a registered client: the name is still shown, but name, documents, their
    // labels and the address are locked.
    for (const int cliente : {0, 6}) {
        cabecalho.codCliente = cliente;
        cabecalho.nomeCli = QStringLiteral("CLIENTE %1").arg(cliente);
        dialogo.preparaCaixas(cabecalho, money::Amount::whole(10));
        // Called after preparaCaixas in both turns, on the same dialog, so the locking is set anew
        // for the client at hand.
        dialogo.PreparaFechamento();
        for (const char* nome :
             {"edtNomeCliente", "edtCPF", "edtCNPJ", "lblNomeCliente", "lblCPF", "lblCNPJ", "memEndereco"})
            EXPECT_EQ(controle<QWidget>(nome)->isEnabled(), cliente == 0) << nome << " cliente " << cliente;
        EXPECT_EQ(dialogo.nomeCliente(), QStringLiteral("CLIENTE %1").arg(cliente));
    }
}

TEST_F(PagamentoCupomTest, PreparaCaixasMostraOQueFaltaSemSinal) {
    // Fills the dialog with leftovers of an earlier sale, a CPF, an address and a disabled cheque
    // box, so the checks below show that preparaCaixas clears them.
    dialogo.preencheCliente(QStringLiteral("529.982.247-25"), {},
                            {QStringLiteral("RUA A"), QStringLiteral("BAIRRO B")});
    dialogo.caixa(RegrasPagamento::Cheque)->setText(QStringLiteral("5,00"));
    dialogo.caixa(RegrasPagamento::Cheque)->setEnabled(false);

    // 123000 units are 12,30. The header still says 10,00, so the rest shown comes from this
    // argument.
    dialogo.preparaCaixas(cabecalho, money::Amount::fromUnits(123000));

    EXPECT_EQ(dialogo.textoCaixa(RegrasPagamento::Cheque), QStringLiteral("0,00"));
    EXPECT_TRUE(dialogo.caixa(RegrasPagamento::Cheque)->isEnabled());
    // what is missing, without a sign, in red under "Faltando"
    EXPECT_EQ(dialogo.textoResto(), QStringLiteral("12,30"));
    EXPECT_EQ(controle<QLabel>("lblResto")->text(), QStringLiteral("Faltando"));
    EXPECT_EQ(controle<QLineEdit>("edtResto")->palette().color(QPalette::Text), QColor(Qt::red));
    EXPECT_EQ(dialogo.cpf(), QString());
    EXPECT_EQ(dialogo.endereco(), QString());
}

TEST_F(PagamentoCupomTest, ClienteCadastradoPreencheDocumentosEEndereco) {
    // Given as bare digits here and with punctuation in the test before; the box shows the mask,
    // while cpf() gives back digits alone.
    dialogo.preencheCliente(QStringLiteral("52998224725"), QString(),
                            {QStringLiteral("RUA AUGUSTA 117 "), QStringLiteral("CONSOLACAO")});
    EXPECT_EQ(dialogo.cpf(), QStringLiteral("52998224725"));
    EXPECT_EQ(controle<QLineEdit>("edtCPF")->text(), QStringLiteral("529.982.247-25"));
    EXPECT_EQ(dialogo.cnpj(), QString());
    // Address lines are joined with a line break and keep their trailing blank.
    EXPECT_EQ(dialogo.endereco(), QStringLiteral("RUA AUGUSTA 117 \nCONSOLACAO"));
}

TEST_F(PagamentoCupomTest, DigitandoPagamentoComTeclado) {
    mostra();
    auto* dinheiro = dialogo.caixa(RegrasPagamento::Dinheiro);
    ASSERT_TRUE(dinheiro->hasFocus());

    // Selected first so that the typed amount replaces the "0,00" in the box.
    dinheiro->selectAll();
    // The minus is dropped and the point becomes a comma, leaving "4,5". Leaving the box then pads
    // it to "4,50", and 10,00 less 4,50 leaves 5,50 missing.
    QTest::keyClicks(dinheiro, QStringLiteral("4-.5"));
    EXPECT_EQ(dinheiro->text(), QStringLiteral("4,5"));
    QTest::keyClick(dinheiro, Qt::Key_Return);
    assenta();
    EXPECT_TRUE(dialogo.caixa(RegrasPagamento::APrazo)->hasFocus());
    EXPECT_EQ(dinheiro->text(), QStringLiteral("4,50"));
    EXPECT_EQ(dialogo.textoResto(), QStringLiteral("5,50"));
    EXPECT_EQ(controle<QLabel>("lblResto")->text(), QStringLiteral("Faltando"));
    EXPECT_EQ(controle<QLabel>("lblResto")->palette().color(QPalette::WindowText), QColor(Qt::red));
    EXPECT_FALSE(controle<QPushButton>("btnFechar")->isEnabled());

    // Down to the card box and the rest paid by card: the focus goes to "&Fechar".
    QTest::keyClick(dialogo.caixa(RegrasPagamento::APrazo), Qt::Key_Down);
    // Down walks the boxes in the order A Prazo, Cheque, Cartão, and the empty ones passed on the
    // way stop nothing.
    QTest::keyClick(dialogo.caixa(RegrasPagamento::Cheque), Qt::Key_Down);
    assenta();
    auto* cartao = dialogo.caixa(RegrasPagamento::Cartao);
    ASSERT_TRUE(cartao->hasFocus());
    cartao->selectAll();
    QTest::keyClicks(cartao, QStringLiteral("5,5"));
    QTest::keyClick(cartao, Qt::Key_Return);
    assenta();
    // 4,50 in cash and 5,50 by card make exactly 10,00. A rest of zero already counts as covered,
    // so the label changes from red "Faltando" to blue "Troco".
    EXPECT_EQ(dialogo.textoResto(), QStringLiteral("0,00"));
    EXPECT_EQ(controle<QLabel>("lblResto")->text(), QStringLiteral("Troco"));
    EXPECT_EQ(controle<QLabel>("lblResto")->palette().color(QPalette::WindowText), QColor(Qt::blue));
    EXPECT_TRUE(controle<QPushButton>("btnFechar")->hasFocus());

    // Up goes back to the box before.
    dialogo.caixa(RegrasPagamento::Cartao)->setFocus();
    QTest::keyClick(dialogo.caixa(RegrasPagamento::Cartao), Qt::Key_Up);
    EXPECT_TRUE(dialogo.caixa(RegrasPagamento::Cheque)->hasFocus());
    EXPECT_TRUE(messages.texts().isEmpty());
}

TEST_F(PagamentoCupomTest, FecharSoComPagamentoCoberto) {
    mostra();
    auto* dinheiro = dialogo.caixa(RegrasPagamento::Dinheiro);
    // 12,00 against 10,00 gives 2,00 of change and enables the button, the state the next step
    // needs.
    dinheiro->setText(QStringLiteral("12"));
    QTest::keyClick(dinheiro, Qt::Key_Tab);
    assenta();
    EXPECT_EQ(dialogo.textoResto(), QStringLiteral("2,00"));
    auto* fechar = controle<QPushButton>("btnFechar");
    ASSERT_TRUE(fechar->isEnabled());

    // The cash lowered below the total: clicking "&Fechar" checks the box first and stays.
    dinheiro->setFocus();
    dinheiro->setText(QStringLiteral("3"));
    // The click takes the focus from the cash box, so its exit runs before the click can close
    // anything. With 3,00 paid, 7,00 are missing, and the button is disabled under the mouse.
    QTest::mouseClick(fechar, Qt::LeftButton);
    EXPECT_TRUE(dialogo.isVisible());
    EXPECT_FALSE(fechar->isEnabled());
    EXPECT_EQ(dialogo.textoResto(), QStringLiteral("7,00"));

    // Esc and the window's close leave it open; "&Fechar" closes it.
    dinheiro->setText(QStringLiteral("10"));
    // Called directly because setText does not leave the box. This puts the rest at zero and
    // enables the button again for the last click.
    dialogo.edtDinheiroExit(RegrasPagamento::Dinheiro);
    QTest::keyClick(&dialogo, Qt::Key_Escape);
    dialogo.close();
    EXPECT_TRUE(dialogo.isVisible());
    QTest::mouseClick(fechar, Qt::LeftButton);
    EXPECT_FALSE(dialogo.isVisible());
    EXPECT_EQ(dialogo.result(), QDialog::Accepted);
}

// "&Fechar" clicked right after a box whose exit stops the operation: the dialog stays
// open, cannot be closed on those boxes, and the focus is where the rule put it.
TEST_F(PagamentoCupomTest, SaidaQueInterrompeNaoDeixaFechar) {
    // Each row gives the name and cash in place when "&Fechar" is clicked, the answers in the
    // order they are asked, and the object name of the control that must hold the focus. With a
    // total of 10,00, cash of 70 makes 60,00 of change and one question; 120 makes 110,00 and two,
    // the second answered No.
    const struct {
        const char* caso;
        const char* nome;
        const char* dinheiro;
        QList<bool> respostas;
        const char* foco;
    } casos[] = {
        {"troco acima de 50,00 recusado", "CONSUMIDOR FINAL", "70", {false}, "edtDinheiro"},
        {"troco acima de 100,00 recusado", "CONSUMIDOR FINAL", "120", {true, false}, "edtDinheiro"},
        {"nome sem CPF nem CNPJ", "MARIA", "10", {}, "edtCPF"},
        {"nome em branco", "", "10", {}, "edtNomeCliente"},
    };
    for (const auto& caso : casos) {
        messages.clear();
        // A new dialog for each row, so a disabled button or a moved focus is not carried over
        // from the row before.
        TfrmPagamentoCupom janela(messages);
        janela.preparaCaixas(cabecalho, money::Amount::whole(10));
        janela.show();
        janela.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&janela));
        auto* dinheiro = janela.caixa(RegrasPagamento::Dinheiro);
        // Paying the exact total first enables "&Fechar". Without this the check that it ends up
        // disabled would prove nothing.
        dinheiro->setText(QStringLiteral("10"));
        QTest::keyClick(dinheiro, Qt::Key_Tab);
        assenta();
        auto* fechar = janela.findChild<QPushButton*>(QStringLiteral("btnFechar"));
        ASSERT_TRUE(fechar->isEnabled()) << caso.caso;

        dinheiro->setFocus(); // the box the Tab went to is left as it was
        assenta();
        janela.findChild<QLineEdit*>(QStringLiteral("edtNomeCliente"))
            ->setText(QString::fromLatin1(caso.nome));
        // Name and cash are changed while the cash box has the focus, so no rule runs on them
        // until the click makes the box lose it.
        dinheiro->setText(QString::fromLatin1(caso.dinheiro));
        for (const bool resposta : caso.respostas)
            messages.answer(resposta);
        QTest::mouseClick(fechar, Qt::LeftButton);
        assenta();

        EXPECT_TRUE(janela.isVisible()) << caso.caso;
        EXPECT_FALSE(fechar->isEnabled()) << caso.caso;
        ASSERT_NE(QApplication::focusWidget(), nullptr) << caso.caso;
        EXPECT_EQ(QApplication::focusWidget()->objectName(), QLatin1String(caso.foco)) << caso.caso;
        // Zero proves that the dialog really asked as many questions as the row has answers.
        EXPECT_EQ(messages.pendingAnswers(), 0) << caso.caso;
        messages.answer(false); // leaving the box as the dialog goes asks again
        janela.hide();
        assenta();
    }
}

TEST_F(PagamentoCupomTest, DocumentoValidoLimpaOOutro) {
    auto* cpf = controle<QLineEdit>("edtCPF");
    auto* cnpj = controle<QLineEdit>("edtCNPJ");

    cpf->setText(QStringLiteral("52998224725"));
    // Both documents are filled, and the one whose exit runs wins: first the CPF clears the CNPJ,
    // then the other way round.
    cnpj->setText(QStringLiteral("11222333000181"));
    dialogo.edtCPFExit();
    EXPECT_EQ(dialogo.cpf(), QStringLiteral("52998224725"));
    EXPECT_EQ(dialogo.cnpj(), QString());

    cnpj->setText(QStringLiteral("11222333000181"));
    dialogo.edtCNPJExit();
    EXPECT_EQ(dialogo.cnpj(), QStringLiteral("11222333000181"));
    EXPECT_EQ(dialogo.cpf(), QString());
    EXPECT_TRUE(messages.texts().isEmpty());

    // A wrong number is refused and the other box is kept.
    cpf->setText(QStringLiteral("52998224726"));
    dialogo.edtCPFExit();
    EXPECT_EQ(messages.last(), QStringLiteral("CPF não confere!"));
    EXPECT_EQ(dialogo.cnpj(), QStringLiteral("11222333000181"));

    cpf->clear();
    cnpj->setText(QStringLiteral("11222333000182"));
    dialogo.edtCNPJExit();
    EXPECT_EQ(messages.last(), QStringLiteral("Cnpj não confere!"));
}

TEST_F(PagamentoCupomTest, EnderecoEmMaiusculas) {
    mostra();
    auto* endereco = controle<QPlainTextEdit>("memEndereco");
    endereco->setFocus();
    digita(endereco, QStringLiteral("rua são joão, 12"));
    // Enter starts a new line in this box instead of moving on, and it comes back as a line break
    // in endereco().
    QTest::keyClick(endereco, Qt::Key_Return);
    digita(endereco, QStringLiteral("açaí"));
    EXPECT_EQ(dialogo.endereco(), QStringLiteral("RUA SÃO JOÃO, 12\nAÇAÍ"));
}

TEST_F(PagamentoCupomTest, NomeEmMaiusculas) {
    mostra();
    auto* nome = controle<QLineEdit>("edtNomeCliente");
    nome->setFocus();
    // The box starts with the name from the header, which would otherwise stay mixed with the
    // typed text.
    nome->clear();
    digita(nome, QStringLiteral("joão"));
    EXPECT_EQ(dialogo.nomeCliente(), QStringLiteral("JOÃO"));
}

// Each payment box reached by Enter holds "0,00" selected: the amount typed replaces it,
// and a letter (Alt+F while "&Fechar" is still disabled) is refused.
TEST_F(PagamentoCupomTest, PaymentBoxesReachedByEnterTakeTheAmountTyped) {
    mostra();
    // Rows follow the order in which Enter visits the boxes; another order would fail the focus
    // check at the top of the loop.
    const struct {
        Caixa caixa;
        const char* digitado;
        const char* texto; // in the box before it is left
    } casos[] = {
        {Caixa::Dinheiro, "", "0,00"},
        {Caixa::APrazo, "2,15", "2,15"},
        {Caixa::Cheque, "f", "0,00"},
        {Caixa::Cartao, "6,75", "6,75"},
    };
    for (const auto& caso : casos) {
        QLineEdit* caixa = dialogo.caixa(caso.caixa);
        ASSERT_TRUE(caixa->hasFocus()) << caixa->objectName().toStdString();
        // The letter goes in with Alt held, as the shortcut of a disabled button would reach the
        // box. It must neither be inserted nor wipe the selected "0,00".
        QTest::keyClicks(caixa, QString::fromLatin1(caso.digitado),
                         caso.caixa == Caixa::Cheque ? Qt::AltModifier : Qt::NoModifier);
        EXPECT_EQ(caixa->text(), QString::fromLatin1(caso.texto)) << caixa->objectName().toStdString();
        QTest::keyClick(caixa, Qt::Key_Return);
        assenta();
    }
    EXPECT_EQ(dialogo.valorCaixa(Caixa::APrazo), money::Amount::parse(QStringLiteral("2,15")).value());
    EXPECT_EQ(dialogo.valorCaixa(Caixa::Cartao), money::Amount::parse(QStringLiteral("6,75")).value());
    EXPECT_EQ(dialogo.textoResto(), QStringLiteral("1,10")); // 10,00 - 2,15 - 6,75
    EXPECT_TRUE(messages.texts().isEmpty());

    // a second comma or a third decimal is not taken either
    QLineEdit* dinheiro = dialogo.caixa(Caixa::Dinheiro);
    dinheiro->setFocus();
    // Without a selectAll the old "0,00" is still replaced, so the box selects its content on
    // getting the focus. Of the six keys the first four give "1,10"; the 5 and the last comma are
    // refused.
    QTest::keyClicks(dinheiro, QStringLiteral("1,105,"));
    EXPECT_EQ(dinheiro->text(), QStringLiteral("1,10"));
}

} // namespace
} // namespace mirovex
