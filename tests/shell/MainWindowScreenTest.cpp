// What the main window tells the operator and where its dialogs open: the status bar
// with the operator and the printer, dialogs centred over their owner and never over
// the main bar.
#include "shell/ui/TfrmMenu.h"

#include "shell/Session.h"
#include "shell/ui/BarraDeStatus.h"
#include "shell/ui/PosicionaDialogos.h"
#include "support/FakeSystem.h"

#include <QDialog>
#include <QLabel>
#include <QScreen>
#include <gtest/gtest.h>

using namespace mirovex;
using namespace mirovex::testing;

namespace {

class MainWindowScreen : public ::testing::Test {
protected:
    MainWindowScreen() : context{system.services(), nullptr, &session, nullptr}, menu(context) {}

    FakeSystem system;
    Session session;
    AppContext context;
    TfrmMenu menu;
};

} // namespace

TEST_F(MainWindowScreen, StatusBarShowsTheOperatorThePrinterNumberAndItsState) {
    BarraDeStatus& barra = menu.barraDeStatus();
    QString state = QStringLiteral("Livre");
    menu.hooks().printerState = [&] { return state; };

    menu.atualizaStatus();
    EXPECT_EQ(barra.lblOperador->text(), QStringLiteral("Operador: nenhum"));
    EXPECT_EQ(barra.lblECF->text(), QStringLiteral("ECF: não identificada"));

    // after the login and the first activation
    session.UsuarioLogado = QStringLiteral("CAIXA");
    session.NomeUsuarioLogado = QStringLiteral("MARIA DA SILVA");
    session.CodECFAtual = 2;
    state = QStringLiteral("Cupom aberto");
    menu.atualizaStatus();
    EXPECT_EQ(barra.lblOperador->text(), QStringLiteral("Operador: CAIXA - MARIA DA SILVA"));
    EXPECT_EQ(barra.lblECF->text(), QStringLiteral("ECF: 002"));
    EXPECT_EQ(barra.lblEstadoECF->text(), QStringLiteral("Impressora: Cupom aberto"));
    EXPECT_EQ(menu.statusBar(), &barra);
}

TEST(DialogPlacement, CentredOverTheOwnerAndKeptInTheFreeArea) {
    const QRect livre(0, 60, 1024, 708);
    const struct {
        QSize dialogo;
        QRect dono;
        QPoint esperado;
    } cases[] = {
        // centred over a window of the free area
        {{400, 200}, {100, 100, 800, 600}, {299, 299}},
        // over the main bar: pushed below it
        {{400, 300}, {0, 0, 1024, 60}, {311, 60}},
        // past the screen's right and bottom edges: pulled back in
        {{400, 300}, {900, 600, 200, 200}, {624, 468}},
        // taller than the free area: its top stays visible
        {{600, 900}, {0, 60, 1024, 708}, {211, 60}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PosicaoDoDialogo(c.dialogo, c.dono, livre), c.esperado) << c.dono.x() << "," << c.dono.y();
}

TEST_F(MainWindowScreen, DialogsOpenBelowTheMainBarWithoutAWindowManager) {
    menu.show();
    const QRect livre = menu.findChild<PosicionaDialogos*>()->areaLivre(&menu);
    EXPECT_EQ(livre.top(), menu.frameGeometry().bottom() + 1);

    QDialog sobreABarra(&menu);
    sobreABarra.resize(300, 200);
    sobreABarra.show();
    EXPECT_GE(sobreABarra.frameGeometry().top(), livre.top());
    EXPECT_LE(std::abs(sobreABarra.frameGeometry().center().x() - livre.center().x()), 1);

    // a dialog over another one opens centred over it
    sobreABarra.resize(500, 400);
    sobreABarra.move(livre.left() + 10, livre.top() + 10);
    QDialog interno(&sobreABarra);
    interno.resize(200, 100);
    interno.show();
    EXPECT_LE((interno.frameGeometry().center() - sobreABarra.frameGeometry().center()).manhattanLength(), 2);

    // a dialog placed by its own code keeps its place
    QDialog colocado(&menu);
    colocado.resize(100, 100);
    colocado.move(5, 5);
    colocado.show();
    EXPECT_EQ(colocado.pos(), QPoint(5, 5));
}
