// The coupon window itself: its controls, states, keys, opening and closing.
#include "CupomFiscalFixture.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>

namespace mirovex::testing {
namespace {

using Tela = CupomFiscalTest;

TEST_F(Tela, IsBuiltWithItsControlsHintsAndTheIdleState) {
    QFile cheque(QDir(sistema.environment.programFolder()).filePath(QStringLiteral("IMPRIMECHEQUE.TXT")));
    // Opening for writing creates an empty file. It is closed again before the window is built,
    // since an open handle can block its removal on Windows.
    ASSERT_TRUE(cheque.open(QIODevice::WriteOnly));
    cheque.close();
    TfrmCupomFiscal& t = abreTela();

    EXPECT_EQ(t.windowTitle(), "Cupom fiscal");
    // QFile::exists looks at the disk again, so this sees that opening the window removed the
    // file.
    EXPECT_FALSE(cheque.exists());
    // The flag starts as false in the fixture, so true means the window called the callback it was
    // given.
    EXPECT_TRUE(menuReducaoZVisivel);
    EXPECT_TRUE(t.ControlaEstoque()); // the demo store's Config.HabEstoqueF is "S"
    const struct {
        const char* nome;
        const char* dica;
    } botoes[] = {
        {"btnCupomOrc", "Emitir cupom a partir do orçamento"},
        {"btnCupomPreVenda", "Emitir cupom a partir da pré-venda"},
        {"btnIncluirItem", "Incluir item"},
        {"btnNovoCupom", "Emitir novo cupom"},
        {"btnCancelarCupom", "F5-Cancelar último cupom"},
        {"btnSalvarItem", "Salvar item"},
        {"btnCancelarItem", "Cancelar inclusão do item"},
        {"btnFecharCupom", "F8-Fechar cupom"},
        {"btnOutrasFuncoes", "Outras funções"},
        {"btnSuprimento", "Suprimento"},
        {"btnSangria", "Sangria"},
        {"btnReducaoZ", "Redução Z"},
        {"btnSair", "Fechar tela de cupom fiscal"},
        {"btnExcluirItem", "Excluir item"},
    };
    // Buttons are found by object name, so renaming one in the window breaks this table even if
    // the member keeps its name. The hints go through fromUtf8 because they contain accented
    // letters.
    for (const auto& b : botoes) {
        auto* botao = t.findChild<QPushButton*>(QString::fromLatin1(b.nome));
        ASSERT_NE(botao, nullptr) << b.nome;
        EXPECT_EQ(botao->toolTip(), QString::fromUtf8(b.dica)) << b.nome;
    }
    // each caption says what its key does
    EXPECT_EQ(t.btnCupomPreVenda->text(), "PV\nPré-venda");
    EXPECT_EQ(t.btnReducaoZ->text(), "RZ\nRedução Z");
    EXPECT_EQ(t.btnNovoCupom->text(), "F4\nAbre cupom");
    EXPECT_EQ(t.btnCancelarCupom->text(), "F5\nCancela cupom");
    // Both cancel buttons carry F5. When idle, the item one is disabled and the coupon one
    // enabled, as checked below.
    EXPECT_EQ(t.btnExcluirItem->text(), "F5\nCancela item");
    for (const char* nome :
         {"edtCodPed", "edtNumCupom", "edtCodCliente", "dbleNomeCli", "edtValItens", "edtAcrescimo",
          "edtDesconto", "edtTotal", "edtCodPro", "edtCodProFabr", "edtNomeDescricao", "edtDescMarca",
          "edtEstoque", "edtPreVenda", "edtQtd", "edtDescontoItem", "edtTotalItem"})
        EXPECT_NE(t.findChild<QLineEdit*>(QString::fromLatin1(nome)), nullptr) << nome;
    EXPECT_NE(t.findChild<QLabel*>(QStringLiteral("pnlStatus")), nullptr);
    EXPECT_NE(t.findChild<QWidget*>(QStringLiteral("dbgItens")), nullptr);
    EXPECT_EQ(t.tmrSair->interval(), 1000);
    // Showing the window must not start the timer; only its interval of one second is set.
    EXPECT_FALSE(t.tmrSair->isActive());

    // idle
    for (QPushButton* b : {t.btnCupomOrc, t.btnNovoCupom, t.btnCupomPreVenda, t.btnOutrasFuncoes,
                           t.btnSuprimento, t.btnSangria, t.btnReducaoZ, t.btnSair, t.btnCancelarCupom})
        EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
    for (QPushButton* b :
         {t.btnFecharCupom, t.btnIncluirItem, t.btnExcluirItem, t.btnSalvarItem, t.btnCancelarItem})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    EXPECT_FALSE(t.pnlBotoesItens->isVisible());
    EXPECT_FALSE(t.edtDesconto->isEnabled());
    EXPECT_FALSE(t.memMensagem->isEnabled());
    // With the printer free, opening the window is silent. A coupon left open on the printer would
    // produce a message here.
    EXPECT_TRUE(sistema.messages.shown().isEmpty());
}

TEST_F(Tela, F4OpensACouponOnThePrinterAndStoresItOpen) {
    TfrmCupomFiscal& t = abreTela();
    // The first round answers No, to show that neither the printer, the window nor the table is
    // touched before the question is accepted.
    sistema.messages.answer(false);
    tecla(Qt::Key_F4);
    // the key asked; the answer was "Não": nothing opened
    EXPECT_EQ(sistema.messages.texts(), QStringList{"Deseja abrir um novo cupom?"});
    EXPECT_EQ(impressora->Estado(), estLivre);
    EXPECT_FALSE(t.venda().emAndamento());
    EXPECT_TRUE(t.edtCodCliente->text().isEmpty());
    EXPECT_EQ(umValor(QStringLiteral("SELECT COUNT(*) FROM PDVCupomFiscal")).toInt(), 0);

    sistema.messages.clear();
    abreCupom();
    EXPECT_EQ(impressora->Estado(), estVenda);
    EXPECT_TRUE(t.CupomAbertoECF());
    // Looked up by the code in the window's own header, which ties the stored row to the sale the
    // screen is working on.
    const db::Record linha = banco.connection()
                                 .select(QStringLiteral("SELECT * FROM PDVCupomFiscal WHERE CodCupom = :p"),
                                         {{QStringLiteral("p"), codCupom()}})
                                 .first();
    EXPECT_EQ(linha.text(QStringLiteral("Status")), "O");
    EXPECT_EQ(linha.integer(QStringLiteral("COO")), impressora->NumCupom());
    EXPECT_EQ(linha.integer(QStringLiteral("NumCupom")), impressora->NumCupom());
    EXPECT_EQ(linha.integer(QStringLiteral("CCF")), impressora->NumCCF());
    EXPECT_EQ(linha.integer(QStringLiteral("CodECF")), sessao.CodECFAtual);
    EXPECT_EQ(linha.integer(QStringLiteral("CodCliente")), 0);
    EXPECT_EQ(linha.text(QStringLiteral("GerPorOrc")), "N");
    // Date and time are stored in separate columns: Data at midnight, Hora compared by its time
    // part alone. Both expectations read the printer's clock again, so they hold only while that
    // clock has not moved since the coupon was opened.
    EXPECT_EQ(linha.value(QStringLiteral("Data")).toDateTime(), impressora->DataHora().date().startOfDay());
    EXPECT_EQ(linha.value(QStringLiteral("Hora")).toDateTime().time(), impressora->DataHora().time());
    EXPECT_DOUBLE_EQ(linha.number(QStringLiteral("Total")), 0);
    // The configured NOMECLI is shown in the client box, as checked below, but is not written to
    // the row.
    EXPECT_TRUE(linha.isNull(QStringLiteral("NomeCliente")));
    EXPECT_EQ(t.venda().cabecalho().gnf, impressora->NumGNF());
    EXPECT_EQ(t.dbleNomeCli->text(), "CONSUMIDOR FINAL");
    EXPECT_EQ(t.edtNumCupom->text(), QString::number(impressora->NumCupom()));
    EXPECT_EQ(t.edtCodCliente->text(), "0");
    EXPECT_EQ(t.edtCodPed->text(), "");
    for (QLineEdit* valor : {t.edtValItens, t.edtAcrescimo, t.edtDesconto, t.edtTotal})
        EXPECT_EQ(valor->text(), "0,00") << valor->objectName().toStdString();
    // the daily stock stamp moved to today
    EXPECT_EQ(umValor(QStringLiteral("SELECT Data FROM PDVAtualizaEstoque")).toDateTime(),
              sistema.clock.now());

    // coupon in progress
    EXPECT_TRUE(t.pnlBotoesItens->isVisible());
    EXPECT_TRUE(t.btnIncluirItem->isEnabled());
    EXPECT_TRUE(t.btnCancelarCupom->isEnabled());
    // Closing the coupon and removing an item are disabled too, since no item has been sold yet.
    for (QPushButton* b :
         {t.btnCupomOrc, t.btnNovoCupom, t.btnCupomPreVenda, t.btnOutrasFuncoes, t.btnSuprimento,
          t.btnSangria, t.btnReducaoZ, t.btnSair, t.btnFecharCupom, t.btnExcluirItem})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    EXPECT_TRUE(t.edtDesconto->isEnabled());
    EXPECT_EQ(t.pnlStatus->text(), "");
    EXPECT_EQ(sistema.messages.texts(), QStringList{"Deseja abrir um novo cupom?"});
}

TEST_F(Tela, OpeningWhileThePrinterHoldsACouponReusesIt) {
    // The window has to be shown before the printer opens its coupon. In the reverse order,
    // showing it would cancel that coupon.
    abreTela();
    impressora->AbreCupom();
    const int coo = impressora->NumCupom();
    abreCupom();
    // The same number as before means that no second coupon was opened on the printer.
    EXPECT_EQ(impressora->NumCupom(), coo);
    EXPECT_TRUE(tela->CupomAbertoECF());
    EXPECT_EQ(umValor(QStringLiteral("SELECT COO FROM PDVCupomFiscal")).toInt(), coo);
    EXPECT_EQ(sistema.messages.texts(), QStringList{"Deseja abrir um novo cupom?"});
}

TEST_F(Tela, APrinterOfAnotherSerialClosesTheScreenAndLocksTheFiscalEntries) {
    const QString ecfXml = QDir(sistema.environment.programFolder()).filePath(EcfXml::fileName());
    // The existing row is loaded and saved back with one field changed, so the rest of the
    // workstation's state stays valid and the serial is the only difference.
    EcfXmlRow estado = EcfXml::load(ecfXml);
    estado.SERIE = Cifra(QStringLiteral("OUTRA"));
    EcfXml::save(ecfXml, estado);
    abreTela();
    tela->btnNovoCupom->click();
    // The question about opening a coupon is missing from the list, so the serial is checked
    // before the operator is asked anything.
    EXPECT_EQ(sistema.messages.texts(), QStringList{"Erro no número de série do ECF!"});
    // These are counters, so 1 means the callback ran exactly once.
    EXPECT_EQ(menuFiscalDesabilitado, 1);
    EXPECT_EQ(botaoCupomDesabilitado, 1);
    // Closing leaves the window to Qt's deferred deletion. No event loop runs here, so without
    // this call the QPointer would still be set.
    liberaJanelasFechadas();
    EXPECT_TRUE(tela.isNull());
    EXPECT_FALSE(menuReducaoZVisivel);
    EXPECT_EQ(TfrmCupomFiscal::instancia(), nullptr);
}

TEST_F(Tela, AFunctionOfLaterWorkSaysItIsNotAvailable) {
    TfrmCupomFiscal& t = abreTela();
    t.btnCupomPreVenda->click();
    EXPECT_EQ(sistema.messages.texts(), QStringList({"Função não disponível nesta versão!"}));
}

TEST_F(Tela, FunctionKeysActOnlyThroughEnabledButtons) {
    TfrmCupomFiscal& t = abreTela();
    // The handlers below hold this list by reference, while the fixture deletes the window after
    // the test body has ended. None of them may be called that late.
    QStringList chamados;
    t.suprimento = [&] { chamados << "F11"; };
    t.sangria = [&] { chamados << "F12"; };
    t.outrasFuncoes = [&] { chamados << "F9"; };
    t.cupomOrcamento = [&] { chamados << "F2"; };
    t.fechaCupom = [&] { chamados << "F8"; };
    // The loop variable hides the method of the same name, hence this->tecla.
    for (int tecla : {Qt::Key_F2, Qt::Key_F9, Qt::Key_F11, Qt::Key_F12, Qt::Key_F8, Qt::Key_F10, Qt::Key_F3})
        this->tecla(tecla);
    // idle: F8 and F3 are disabled, F10 is the application's
    EXPECT_EQ(chamados, QStringList({"F2", "F9", "F11", "F12"}));
    EXPECT_TRUE(sistema.messages.shown().isEmpty());

    abreCupom();
    chamados.clear();
    // F3 is left out this time: its button is enabled during a coupon and would open the product
    // search. The five keys sent all belong to buttons that an open coupon without items disables.
    for (int tecla : {Qt::Key_F2, Qt::Key_F9, Qt::Key_F11, Qt::Key_F12, Qt::Key_F8})
        this->tecla(tecla);
    EXPECT_TRUE(chamados.isEmpty());
}

TEST_F(Tela, ClosingWithACouponOpenAsksBeforeCancellingIt) {
    TfrmCupomFiscal& t = abreTela();
    abreCupom();
    sistema.messages.clear();

    sistema.messages.answer(false);
    // Escape goes through the closing question like any other way out. Answered with No, it leaves
    // both the window and the printer's coupon as they were.
    tecla(Qt::Key_Escape);
    EXPECT_EQ(sistema.messages.texts(),
              QStringList{"Existe um cupom aberto! Deseja sair e cancelar o cupom?"});
    EXPECT_TRUE(sistema.messages.askedDefaultNo("Existe um cupom aberto! Deseja sair e cancelar o cupom?"));
    EXPECT_TRUE(t.isVisible());
    EXPECT_EQ(impressora->Estado(), estVenda);

    sistema.messages.answer(true);
    // Once the deferred deletion has run, t refers to a destroyed window, so the checks that
    // follow use the QPointer, the printer and the database.
    t.close();
    liberaJanelasFechadas();
    EXPECT_TRUE(tela.isNull());
    EXPECT_EQ(impressora->Estado(), estLivre);
    EXPECT_EQ(umValor(QStringLiteral("SELECT Status FROM PDVCupomFiscal")).toString(), "C");
    EXPECT_FALSE(menuReducaoZVisivel);
}

TEST_F(Tela, ClosingWithoutACouponAsksNothing) {
    abreTela();
    tela->btnSair->click();
    liberaJanelasFechadas();
    EXPECT_TRUE(tela.isNull());
    EXPECT_TRUE(sistema.messages.shown().isEmpty());
}

TEST_F(Tela, ShowingTheScreenCancelsACouponLeftOpenOnThePrinter) {
    // Opened before the window exists, as if an earlier run had left it behind.
    impressora->AbreCupom();
    abreTela();
    // This is a notice and not a question: no answer is prepared, and the coupon is cancelled
    // anyway.
    EXPECT_EQ(sistema.messages.texts(), QStringList{"Existe um cupom aberto que será cancelado!"});
    EXPECT_EQ(impressora->Estado(), estLivre);
    // Differs from the usual idle state, in which this button is enabled.
    EXPECT_FALSE(tela->btnCancelarCupom->isEnabled());
}

// An open coupon's header holds every required value; without a coupon the client is
// the first one missing, named, and the operation is abandoned.
TEST_F(Tela, RequiredHeaderFieldsAreNamedAndAbandonTheOperation) {
    TfrmCupomFiscal& t = abreTela();
    sistema.messages.clear();
    // The warning comes first and Abort follows, so the calling operation unwinds without a second
    // message of its own.
    EXPECT_THROW(t.ConfereObrigatorios(), Abort);
    EXPECT_EQ(sistema.messages.texts(), QStringList{"O campo Cliente deve ser informado!"});
    EXPECT_EQ(sistema.messages.shown().last().kind, MessageKind::Warning);

    abreCupom();
    // The default client has code 0 and passes, so the check is for a missing value and does not
    // treat zero as empty.
    EXPECT_NO_THROW(t.ConfereObrigatorios());
}

TEST_F(Tela, ARefusedHeaderLosesTheHeadingOfTheDatabaseException) {
    recusaInsercoes(QStringLiteral("PDVCupomFiscal"), QStringLiteral("Cupom recusado pela retaguarda"));
    QString recusa;
    // The same refusal is first provoked by plain SQL, to see the text as the database reports it.
    try {
        banco.connection().execute(
            QStringLiteral("INSERT INTO PDVCupomFiscal (CodCupom, CodCliente, ValItens, "
                           "Desconto, Acrescimo, Total) VALUES (999, 0, 0, 0, 0, 0)"));
    } catch (const db::DatabaseError& erro) {
        recusa = erro.message();
    }
    // Shows that the raw text does carry the heading; otherwise the comparison at the end could
    // pass with nothing removed. If the insert had not been refused, the text would be empty and
    // the test would stop here as well.
    ASSERT_TRUE(recusa.contains(QLatin1String("exception"), Qt::CaseInsensitive)) << recusa.toStdString();

    abreTela();
    abreCupom();
    // the exception's own message alone, without its name and the trigger's position
    EXPECT_EQ(sistema.messages.texts(),
              QStringList({"Deseja abrir um novo cupom?", QStringLiteral("Cupom recusado pela retaguarda")}));
    // The refused header leaves no row behind, not even a partly filled one.
    EXPECT_EQ(umValor(QStringLiteral("SELECT COUNT(*) FROM PDVCupomFiscal")).toInt(), 0);
}

} // namespace
} // namespace mirovex::testing
