/*
 * Checks the main window's menus, toolbar and actions as the operator meets them: captions, hints,
 * enabled state and the effect of two commands. Widgets and actions are looked up by object name,
 * while menu contents are compared by caption through the fixture's helpers. The fiscal entries
 * appear in a menu of the bar and in a popup, so one expected list serves both. Commands that open
 * a modal dialog or show a message are triggered through their actions, with the outcome read from
 * the session or the fake message service.
 */
#include "shell/ui/TfrmMenu.h"

#include "shell/Session.h"
#include "shell/ui/TfrmApresentacao.h"
#include "support/FakeSystem.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace mirovex;
using namespace mirovex::testing;

namespace {

// The main window without the database: building it touches none.
class MainWindowMenu : public ::testing::Test {
protected:
    MainWindowMenu() : context{system.services(), nullptr, &session, nullptr}, menu(context) {}

    // Works for the menu bar and for menus alike, since both keep their entries as widget actions.
    // Order is preserved and hidden actions are included, so the comparisons cover position as
    // well as text.
    static QStringList captions(const QWidget* widget) {
        QStringList result;
        for (const QAction* action : widget->actions())
            if (!action->isSeparator())
                result.append(action->text());
        return result;
    }
    // Searches the window's whole object tree and gives null for an unknown name, so callers check
    // the result before using it.
    QMenu* submenu(const char* name) const { return menu.findChild<QMenu*>(QString::fromLatin1(name)); }
    // Caption → enabled, as the menu shows it.
    static QMap<QString, bool> enabledByCaption(const QMenu* shown) {
        // The caption is the key, so two entries with the same caption in one menu would collapse
        // into one, the later replacing the earlier. Captions have to differ within a menu for the
        // result to be complete.
        QMap<QString, bool> result;
        for (const QAction* action : shown->actions())
            result.insert(action->text(), action->isEnabled());
        return result;
    }

    // Members are initialised in this order: the context points to the system and the session, and
    // the window is built from the context. Reordering them would hand the window uninitialised
    // parts.
    FakeSystem system;
    Session session;
    AppContext context;
    TfrmMenu menu;
};

// The 15 entries in display order. Two tests compare against this list, so a new, renamed or moved
// fiscal item has to be changed here once for both menus.
const QStringList FiscalItems = {"LX",
                                 "LMFC",
                                 "LMFS",
                                 "Espelho MFD",
                                 "Arq. MFD",
                                 "Tab.Prod.",
                                 "Estoque",
                                 "Movimento por ECF",
                                 "Meios de pagto.",
                                 "Dav emitidos",
                                 "Identificação do PAF-ECF",
                                 "Parâmetros de Configuração",
                                 "Vendas no período",
                                 "Tab. índice técnico de produção",
                                 "Anexo IV"};

} // namespace

TEST_F(MainWindowMenu, ShowsEveryMenuAndItemWithItsCaption) {
    EXPECT_EQ(menu.windowTitle(), "Mirovex PDV - Aplicativo emissor de cupom fiscal");
    EXPECT_EQ(captions(menu.menuBar()), QStringList({"Movimentações", "Menu fiscal", "Utilitários"}));

    const struct {
        const char* menu;
        QStringList items;
    } cases[] = {
        {"menMovimentacoes", {"Tela de orçamentos", "Cupom fiscal", "Nota fiscal manual"}},
        {"menMenuFiscal", FiscalItems},
        {"menLMFC",
         {"Por data - Impressão", "Por data - Arquivo", "Por redução - Impressão", "Por redução - Arquivo",
          "Por data - 17/04", "Por Redução - 17/04"}},
        {"menLMFS", {"Por data", "Por data MFD", "Por redução", "Por redução MFD"}},
        {"menEstoque", {"Estoque total", "Estoque parcial"}},
        {"menVendasPeriodo", {"Convênio 57/95", "Ato Cotepe ICMS 09/08"}},
        {"menUtilitarios",
         {"Alterar usuário", "Horário de verão", "Espelho da fita detalhe", "Leitura da fita detalhe"}},
    };
    for (const auto& c : cases) {
        QMenu* shown = submenu(c.menu);
        // Stops the test here, because captions() would dereference the null pointer.
        ASSERT_NE(shown, nullptr) << c.menu;
        EXPECT_EQ(captions(shown), c.items) << c.menu;
    }
}

TEST_F(MainWindowMenu, FiscalPopupRepeatsTheMenuWithHintsAndAHiddenReducaoZ) {
    QStringList popupItems = FiscalItems;
    // Position 1 lies between LX and LMFC, so the popup is expected to hold 16 entries. The added
    // one is listed although it is hidden, because captions() does not look at visibility.
    popupItems.insert(1, "Redução Z");
    EXPECT_EQ(captions(menu.menFiscal()), popupItems);
    EXPECT_EQ(menu.menFiscal()->objectName(), "menFiscal");
    // In the bar's menu the entry is absent altogether, not merely hidden.
    EXPECT_FALSE(captions(menu.menMenuFiscal()).contains("Redução Z"));

    const struct {
        const char* caption;
        const char* hint;
    } hints[] = {
        {"LX", "Leitura X"},
        {"LMFC", "Leitura de memória fiscal completa"},
        {"LMFS", "Leitura de memória fiscal serial"},
        {"Arq. MFD", "Arquivo MFD"},
        {"Tab.Prod.", "Tabela de produtos"},
        {"Movimento por ECF", "Movimento por ECF"},
        {"Meios de pagto.", "Meios de pagamentos"},
        {"Dav emitidos", "DAV Emitidos"},
    };
    for (const auto& h : hints) {
        // The list is kept in a local because actions() returns it by value; begin and end taken
        // from two separate calls would belong to different lists.
        const auto items = menu.menFiscal()->actions();
        const auto found = std::find_if(items.begin(), items.end(), [&](const QAction* a) {
            return a->text() == QString::fromUtf8(h.caption);
        });
        // The iterator is dereferenced next, so a caption that was not found must end the test
        // here.
        ASSERT_NE(found, items.end()) << h.caption;
        EXPECT_EQ((*found)->toolTip(), QString::fromUtf8(h.hint)) << h.caption;
    }

    QAction* reducaoZ = menu.acao("menReducaoZ");
    // Hidden from the start; the setter is then tried in both directions on the same action.
    EXPECT_FALSE(reducaoZ->isVisible());
    menu.setReducaoZVisible(true);
    EXPECT_TRUE(reducaoZ->isVisible());
    menu.setReducaoZVisible(false);
    EXPECT_FALSE(reducaoZ->isVisible());
}

TEST_F(MainWindowMenu, ToolbarSharesTheSalesItemsAndShowsTheRedF10Label) {
    const struct {
        const char* button;
        const char* action;
        const char* hint;
    } buttons[] = {
        {"btnOrcamentos", "menTelaOrcamentos", "Terminal de vendas"},
        {"btnCupomFiscal", "menCupomFiscal", "Emissor de cupom fiscal"},
        {"btnSair", "menSair", "Sair"},
    };
    for (const auto& b : buttons) {
        auto* button = menu.findChild<QToolButton*>(b.button);
        ASSERT_NE(button, nullptr) << b.button;
        // Compares pointers: the button must hold the very same action as the menu, so that
        // enabling, disabling or triggering it acts on both places at once.
        EXPECT_EQ(button->defaultAction(), menu.acao(b.action)) << b.button;
        EXPECT_EQ(button->toolTip(), QString::fromUtf8(b.hint)) << b.button;
    }
    auto* label = menu.findChild<QLabel*>("lblMenuFiscal");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), "F10 - Menu fiscal");
    // The colour is read from the palette role with which a label draws its plain text.
    EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(Qt::red));
}

TEST_F(MainWindowMenu, OnlyWhatWorksIsEnabledAndEveryActionHasItsOwnName) {
    QStringList enabled;
    QSet<QString> names;
    for (const QAction* action : menu.acoes()) {
        EXPECT_FALSE(action->objectName().isEmpty()) << action->text().toStdString();
        // Lookups go by object name, so a duplicate would make one of the two actions unreachable
        // through acao(). The set collects the names met so far to detect this.
        EXPECT_FALSE(names.contains(action->objectName())) << action->objectName().toStdString();
        names.insert(action->objectName());
        if (action->isEnabled())
            enabled.append(action->objectName());
    }
    // Sorting removes the dependence on the order in which acoes() lists the actions. The expected
    // list below must therefore stay alphabetical, and an action that becomes enabled has to be
    // added in its sorted place.
    enabled.sort();
    // the submenus are containers; their items wait for the windows that perform them
    EXPECT_EQ(enabled, QStringList({"menAlterarUsuario", "menEstoque", "menIndiceTecnico", "menLMFC",
                                    "menLMFS", "menSair", "menVendasPeriodo"}));
    EXPECT_FALSE(menu.acao("menCupomFiscal")->isEnabled());
    // An unknown name gives null rather than an error, so a mistyped name shows up when the result
    // is used.
    EXPECT_EQ(menu.acao("naoExiste"), nullptr);
}

TEST_F(MainWindowMenu, DesabilitaMenuFiscalDisablesThePrinterItemsInBothMenus) {
    // Many actions start out disabled. Enabling all of them first means that whatever is disabled
    // afterwards was disabled by the call under test.
    for (QAction* action : menu.acoes())
        action->setEnabled(true);
    menu.DesabilitaMenuFiscal();

    const QStringList printerItems = {"LX",
                                      "Redução Z",
                                      "LMFC",
                                      "LMFS",
                                      "Espelho MFD",
                                      "Arq. MFD",
                                      "Meios de pagto.",
                                      "Identificação do PAF-ECF",
                                      "Parâmetros de Configuração"};
    // The check works in both directions: printer items must be off and the others must remain on.
    // Of the 15 items in the bar's menu, 8 go off and 7 stay on; of the 16 in the popup, 9 go off,
    // Redução Z being the extra one, and the same 7 stay on.
    for (const QMenu* shown : {menu.menMenuFiscal(), menu.menFiscal()}) {
        const QMap<QString, bool> items = enabledByCaption(shown);
        for (auto item = items.begin(); item != items.end(); ++item)
            EXPECT_EQ(item.value(), !printerItems.contains(item.key()))
                << shown->objectName().toStdString() << ": " << item.key().toStdString();
    }
    // the items under LMFC and LMFS stay as they were; their menu is closed
    EXPECT_TRUE(menu.acao("menLMFCDataImpressao")->isEnabled());
    EXPECT_TRUE(menu.acao("menCupomFiscal")->isEnabled());
}

TEST_F(MainWindowMenu, AlterarUsuarioShowsTheLoginWindowAndCancellingKeepsTheOperator) {
    session.UsuarioLogado = "MARIA";
    QString shown;
    // Triggering the action blocks in the login window's own event loop, so the reaction is queued
    // beforehand and runs inside that loop.
    QTimer::singleShot(0, [&] {
        // The cast gives null both when no modal window is open and when it is not a dialog; the
        // name then stays unset and the comparison below fails.
        if (auto* login = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            shown = login->objectName();
            // Rejecting the dialog ends its loop, which lets trigger() return; otherwise the test
            // would hang.
            login->reject();
        }
    });
    menu.acao("menAlterarUsuario")->trigger();
    EXPECT_EQ(shown, "frmLogin");
    // The operator was set before the dialog opened, so an unchanged name shows that cancelling
    // does not clear or replace it.
    EXPECT_EQ(session.UsuarioLogado, "MARIA");
}

TEST_F(MainWindowMenu, IndiceTecnicoTellsThatTheProgramDoesNotUseProductionIndexes) {
    menu.acao("menIndiceTecnico")->trigger();
    // Exactly one message is required, and the check also protects first() below from an empty
    // list.
    ASSERT_EQ(system.messages.shown().size(), 1);
    EXPECT_EQ(system.messages.shown().first().kind, MessageKind::Information);
    // The comparison is exact, including the line breaks and the space before the first one.
    EXPECT_EQ(system.messages.last(), "Este PAF-ECF não executa funções de baixa de estoque \n"
                                      "com base em índices técnicos de produção, não podendo\n"
                                      "ser utilizado por estabelecimento que necessite deste recurso.");
}
