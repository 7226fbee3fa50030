/*
 * Runs the main window's first activation on a test workstation and checks what the operator is
 * told, whether the coupon entry is enabled and when the login and the Z recovery are called. A
 * test prepares the printer and the database, sets the clocks, then calls executa(), or asks the
 * activation directly whether a coupon or a manual invoice may be opened. The printer and the
 * program read separate clocks, so a difference between them can be staged. Hooks replace the
 * login, the recovery and the Z reduction with counters.
 */
#include "shell/ui/PrimeiraAtivacao.h"
#include "database/StoreConfiguration.h"
#include "shell/ui/TfrmMenu.h"
#include "support/EstacaoDeTeste.h"
#include "support/MoneyLiterals.h"

#include <QAction>
#include <QDir>
#include <QStatusBar>
#include <gtest/gtest.h>

using namespace mirovex;
using namespace mirovex::testing::literals;
using namespace mirovex::testing;

namespace {

// Only the beginning of the message, as more text follows it; compare it with startsWith, not for
// equality.
const QString RelogioDiferente =
    QStringLiteral("A Data/Hora do computador difere da Data/Hora do ECF!\rECF : ");
const QString Bloqueada = QStringLiteral("Redução Z já foi realizada. ECF Bloqueada até 00:00!");
const QString JaRealizada = QStringLiteral("Redução Z já realizada no dia de hoje!");
const QString NFManualRecusada =
    QStringLiteral("Não é possível abrir nota fiscal manual! Cupom ja emitido ou ECF Bloqueada.");
const QString ZPendente = QStringLiteral("Redução Z do dia anterior não foi realizada! Deseja fazer agora?");

// The main window's first activation on the demo store's workstation. The printer
// keeps the fixed clock; the program reads its own, which the tests move.
class PrimeiraAtivacaoTest : public ::testing::Test {
protected:
    // Members are built before SetUp runs, so the window and the activation have already been
    // given the context when its clock and configuration are set here.
    void SetUp() override {
        estacao.context.services.clock = &relogioPrograma;
        estacao.context.configuration = &configuracao;
        configuracao.open(estacao.db.connection());
        // Answers as a successful login, so the activation goes on without a dialog, and counts
        // how often it was asked.
        ativacao.efetuaLogin = [this] {
            ++logins;
            return true;
        };
        ativacao.recuperaReducaoZ = [this] { ++recuperacoes; };
    }

    // Moves both clocks together, so that changing the day does not also set off the check of the
    // difference between them.
    void defineHora(const QDateTime& momento) {
        estacao.system.clock.set(momento);
        relogioPrograma.set(momento);
    }

    // A paid coupon on the printer, its grand total recorded as the coupon window records it.
    void vende() {
        // The printer is left active at the end; executa() closes it again before the activation
        // opens it.
        FiscalPrinter& p = *estacao.impressora;
        p.Ativar();
        p.AbreCupom();
        p.VendeItem("1", "ITEM", "01", 1_qtd, 10_rs);
        p.SubtotalizaCupom();
        p.EfetuaPagamento("01", 10_rs);
        p.FechaCupom();
        // Recorded after the coupon is closed, so the stored total already includes this sale of
        // 10.
        estacao.rotinas->GravaGrandeTotal(p.GrandeTotal());
    }

    // The activation as the program runs it: the printer is opened by it, not before.
    void executa() {
        // A sale or a previous activation may have left the printer open, hence the test before
        // closing it.
        if (estacao.impressora->Ativo())
            estacao.impressora->Desativar();
        ativacao.executa();
    }

    bool cupomHabilitado() const { return menu.acao("menCupomFiscal")->isEnabled(); }
    // What the operator was told, besides the MD5 list written at every start.
    QStringList mensagens() const {
        // The MD5 message is filtered out so that the tests can compare the whole list of messages
        // exactly.
        QStringList textos = estacao.system.messages.texts();
        textos.removeIf([](const QString& texto) { return texto.startsWith("Gerada a relação de MD5"); });
        return textos;
    }

    EstacaoDeTeste estacao;
    // Starts at the same moment as the printer's clock, so a test that moves neither sees no
    // difference.
    FixedClock relogioPrograma{estacao.system.clock.now()};
    StoreConfiguration configuracao;
    TfrmMenu menu{estacao.context};
    PrimeiraAtivacao ativacao{estacao.context, menu, *estacao.rotinas};
    int logins = 0;
    int recuperacoes = 0;
};

} // namespace

TEST_F(PrimeiraAtivacaoTest, TheClocksMayDifferByFifteenMinutesOnTheSameDay) {
    const struct {
        const char* caso;
        qint64 diferenca;
        bool passa;
    } casos[] = {
        {"15 minutes ahead", 15 * 60, true},
        {"15 minutes behind", -15 * 60, true},
        {"15 minutes and a second", 15 * 60 + 1, false},
        {"printer dated yesterday", 24 * 3600, false},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        // The marks of the previous case are wiped, including the menu action, so that an enabled
        // entry can only come from this activation.
        estacao.session.MarcaECFAtual.clear();
        estacao.system.messages.clear();
        menu.acao("menCupomFiscal")->setEnabled(false);
        // The printer's clock stays put and only the program's moves. 900 seconds either way pass
        // and 901 do not; 24 hours give the same time of day on another date.
        relogioPrograma.set(estacao.system.clock.now().addSecs(caso.diferenca));
        executa();
        EXPECT_EQ(cupomHabilitado(), caso.passa);
        // Both sides are booleans: the clock message must come first exactly in the cases that do
        // not pass.
        EXPECT_EQ(!mensagens().isEmpty() && mensagens().first().startsWith(RelogioDiferente), !caso.passa)
            << mensagens().join('|').toStdString();
    }
    // One login for each of the four cases, so a refused clock does not skip it.
    EXPECT_EQ(logins, 4);
}

TEST_F(PrimeiraAtivacaoTest, TheMD5ListIsAMessageToClickOnceAfterItChangedThenAStatusLineNote) {
    const auto caixas = [this] {
        return estacao.system.messages.texts().filter(
            QStringLiteral("Gerada a relação de MD5 no local: \r\n"));
    };
    executa();
    EXPECT_EQ(caixas().size(), 1);
    EXPECT_TRUE(menu.statusBar()->currentMessage().isEmpty());
    // Nothing changed the list since the first start, so the second and third starts write the
    // note in the status line and show no box.
    for (int inicio = 2; inicio <= 3; ++inicio) {
        estacao.session.MarcaECFAtual.clear();
        estacao.system.messages.clear();
        executa();
        EXPECT_TRUE(caixas().isEmpty()) << inicio;
        EXPECT_EQ(menu.statusBar()->currentMessage(),
                  "Gerada a relação de MD5 no local: " + QDir(estacao.pasta()).filePath("RelacaoMD5.txt"))
            << inicio;
    }
    EXPECT_EQ(logins, 3);
}

TEST_F(PrimeiraAtivacaoTest, WithoutAPrinterRowEveryActivationSaysSoAndStillAsksTheLogin) {
    // With no printer row the activation has nothing to open; the message must return at each run,
    // and the login is still asked.
    estacao.db.connection().execute("Delete From PDVConfigECF");
    executa();
    executa();
    EXPECT_EQ(mensagens(), QStringList({"Nenhuma impressora fiscal configurada!",
                                        "Nenhuma impressora fiscal configurada!"}));
    EXPECT_EQ(logins, 2);
    EXPECT_FALSE(cupomHabilitado());
}

TEST_F(PrimeiraAtivacaoTest, APendingZIsAnnouncedAtStartAndOfferedAtTheCouponEntry) {
    vende();
    // The sale was made before the clocks move, so its day is left without a Z reduction.
    defineHora(QDateTime(QDate(2026, 12, 16), QTime(9, 0)));
    executa();
    EXPECT_EQ(mensagens(), QStringList({"Faça a redução Z!"}));
    EXPECT_TRUE(cupomHabilitado());
    EXPECT_EQ(recuperacoes, 1);

    int reducoes = 0;
    ativacao.emiteReducaoZ = [&] { ++reducoes; };
    estacao.system.messages.clear();
    // The answers are used in order. The first refuses the reduction, so the coupon may not be
    // opened; the second accepts, which calls emiteReducaoZ once and lets the coupon open.
    estacao.system.messages.answer({false, true});
    EXPECT_FALSE(ativacao.podeAbrirCupomFiscal());
    EXPECT_TRUE(ativacao.podeAbrirCupomFiscal());
    EXPECT_EQ(mensagens(), QStringList({ZPendente, ZPendente}));
    EXPECT_EQ(reducoes, 1);
}

TEST_F(PrimeiraAtivacaoTest, AClosedDayKeepsTheCouponEntryAndBudgetsOutButAllowsTheManualInvoice) {
    vende();
    estacao.impressora->ReducaoZ();
    executa();
    EXPECT_EQ(mensagens(), QStringList({Bloqueada}));
    EXPECT_FALSE(cupomHabilitado());

    estacao.system.messages.clear();
    // Both calls show the warning and then throw Abort, so the caller's action stops instead of
    // receiving false.
    EXPECT_THROW(ativacao.VerificaBloqueioZ(), Abort);
    EXPECT_THROW(ativacao.podeAbrirCupomFiscal(), Abort);
    EXPECT_EQ(mensagens(), QStringList({JaRealizada, JaRealizada}));
    EXPECT_EQ(estacao.system.messages.shown().first().kind, MessageKind::Warning);

    estacao.system.messages.clear();
    EXPECT_TRUE(ativacao.PodeEmitirNFManual());
    EXPECT_TRUE(mensagens().isEmpty());
}

TEST_F(PrimeiraAtivacaoTest, TheManualInvoiceIsRefusedOnAFreePrinterAndAfterATodaysCoupon) {
    // Nothing was sold yet and the printer is free, so a normal coupon is possible and the manual
    // invoice is refused.
    EXPECT_FALSE(ativacao.PodeEmitirNFManual());
    EXPECT_EQ(mensagens(), QStringList({NFManualRecusada}));

    // A pending Z: allowed while no coupon is stored for today.
    vende();
    defineHora(QDateTime(QDate(2026, 12, 16), QTime(9, 0)));
    ASSERT_EQ(estacao.impressora->Estado(), estRequerZ);
    estacao.system.messages.clear();
    EXPECT_TRUE(ativacao.PodeEmitirNFManual());
    // The stored coupon is dated 08:30 of the day the clocks show. Nothing else changes between
    // the two calls, so this row alone turns the answer to a refusal.
    estacao.db.connection().execute("Insert Into PDVCupomFiscal (CodCupom, CodECF, CodCliente, Data, "
                                    "ValItens, Desconto, Acrescimo, Total, "
                                    "Status) Values (1, 1, 1, :d, 0, 0, 0, 0, 'P')",
                                    {{"d", QDateTime(QDate(2026, 12, 16), QTime(8, 30))}});
    EXPECT_FALSE(ativacao.PodeEmitirNFManual());
    EXPECT_EQ(mensagens(), QStringList({NFManualRecusada}));
}
