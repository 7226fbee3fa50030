/*
 * Builds the main window's menus, the fiscal popup and the toolbar once, then serves their actions
 * by object name. The builders register each item and submenu action in one list, which the
 * toolbar builder, the enabling code and outside callers search. Menus and toolbar share the same
 * action objects, so a change of state or icon made on one appears wherever that action is placed.
 * Actions and submenus are children of the window, which frees them.
 */
#include "shell/ui/MainWindowMenus.h"

#include <QAction>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSizePolicy>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>

namespace mirovex {

namespace {

// The items that need the fiscal printer.
const char* const PrinterDependentItems[] = {
    "menLX",         "menReducaoZ",         "menLMFC",
    "menLMFS",       "menEspelhoMFD",       "menArqMFD",
    "menMeiosPagto", "menIdentificacaoPAF", "menParametrosConfiguracao",
};

} // namespace

// The toolbar comes last because it looks up actions that buildMovimentacoes has registered; built
// earlier, it would find none.
MainWindowMenus::MainWindowMenus(QMainWindow& window) : window_(window) {
    buildMovimentacoes();
    buildMenuFiscal();
    buildUtilitarios();
    buildToolbar();
}

// Creates and registers an action. A null menu gives one that is placed later by other means, as
// for "menReducaoZ" and "menSair". Without a hint the tooltip falls back to the caption, while the
// status tip stays empty.
QAction* MainWindowMenus::addAction(QMenu* menu, const char* objectName, const QString& caption,
                                    const QString& hint) {
    auto* action = new QAction(caption, &window_);
    action->setObjectName(QString::fromLatin1(objectName));
    action->setToolTip(hint.isEmpty() ? caption : hint);
    action->setStatusTip(hint);
    action->setEnabled(false);
    if (menu)
        menu->addAction(action);
    actions_.append(action);
    return action;
}

// Registers the submenu's own menu action under the submenu's object name, so action("menLMFC")
// finds it and disabling it closes off the whole submenu. Unlike a plain item, the submenu starts
// enabled; the items inside it start disabled.
QMenu* MainWindowMenus::addSubmenu(QMenu* menu, const char* objectName, const QString& caption,
                                   const QString& hint) {
    // The window is made the parent because adding a submenu to a menu does not transfer its
    // ownership.
    auto* submenu = new QMenu(caption, &window_);
    submenu->setObjectName(QString::fromLatin1(objectName));
    // Qt menus do not show the tooltips of their actions unless this is switched on.
    submenu->setToolTipsVisible(true);
    QAction* action = submenu->menuAction();
    action->setObjectName(submenu->objectName());
    action->setToolTip(hint.isEmpty() ? caption : hint);
    action->setStatusTip(hint);
    menu->addMenu(submenu);
    actions_.append(action);
    return submenu;
}

void MainWindowMenus::buildMovimentacoes() {
    QMenu* menu = window_.menuBar()->addMenu(QStringLiteral("Movimentações"));
    menu->setObjectName(QStringLiteral("menMovimentacoes"));
    menu->setToolTipsVisible(true);
    addAction(menu, "menTelaOrcamentos", QStringLiteral("Tela de orçamentos"),
              QStringLiteral("Terminal de vendas"));
    addAction(menu, "menCupomFiscal", QStringLiteral("Cupom fiscal"),
              QStringLiteral("Emissor de cupom fiscal"));
    addAction(menu, "menNFManual", QStringLiteral("Nota fiscal manual"));
}

void MainWindowMenus::buildMenuFiscal() {
    // Kept in a member because the popup is filled from this menu's actions further down, once all
    // its items are in place.
    menMenuFiscal_ = window_.menuBar()->addMenu(QStringLiteral("Menu fiscal"));
    menMenuFiscal_->setObjectName(QStringLiteral("menMenuFiscal"));
    menMenuFiscal_->setToolTipsVisible(true);
    QMenu* menu = menMenuFiscal_;

    addAction(menu, "menLX", QStringLiteral("LX"), QStringLiteral("Leitura X"));
    QMenu* lmfc = addSubmenu(menu, "menLMFC", QStringLiteral("LMFC"),
                             QStringLiteral("Leitura de memória fiscal completa"));
    addAction(lmfc, "menLMFCDataImpressao", QStringLiteral("Por data - Impressão"));
    addAction(lmfc, "menLMFCDataArquivo", QStringLiteral("Por data - Arquivo"));
    addAction(lmfc, "menLMFCReducaoImpressao", QStringLiteral("Por redução - Impressão"));
    addAction(lmfc, "menLMFCReducaoArquivo", QStringLiteral("Por redução - Arquivo"));
    addAction(lmfc, "menLMFCData1704", QStringLiteral("Por data - 17/04"));
    addAction(lmfc, "menLMFCReducao1704", QStringLiteral("Por Redução - 17/04"));
    QMenu* lmfs = addSubmenu(menu, "menLMFS", QStringLiteral("LMFS"),
                             QStringLiteral("Leitura de memória fiscal serial"));
    addAction(lmfs, "menLMFSData", QStringLiteral("Por data"));
    addAction(lmfs, "menLMFSDataMFD", QStringLiteral("Por data MFD"));
    addAction(lmfs, "menLMFSReducao", QStringLiteral("Por redução"));
    addAction(lmfs, "menLMFSReducaoMFD", QStringLiteral("Por redução MFD"));
    addAction(menu, "menEspelhoMFD", QStringLiteral("Espelho MFD"));
    addAction(menu, "menArqMFD", QStringLiteral("Arq. MFD"), QStringLiteral("Arquivo MFD"));
    addAction(menu, "menTabProd", QStringLiteral("Tab.Prod."), QStringLiteral("Tabela de produtos"));
    // This submenu and "menVendasPeriodo" are not among the printer-dependent names, so
    // desabilitaMenuFiscal leaves them open.
    QMenu* estoque = addSubmenu(menu, "menEstoque", QStringLiteral("Estoque"));
    addAction(estoque, "menEstoqueTotal", QStringLiteral("Estoque total"));
    addAction(estoque, "menEstoqueParcial", QStringLiteral("Estoque parcial"));
    addAction(menu, "menMovimentoECF", QStringLiteral("Movimento por ECF"),
              QStringLiteral("Movimento por ECF"));
    addAction(menu, "menMeiosPagto", QStringLiteral("Meios de pagto."),
              QStringLiteral("Meios de pagamentos"));
    addAction(menu, "menDavEmitidos", QStringLiteral("Dav emitidos"), QStringLiteral("DAV Emitidos"));
    addAction(menu, "menIdentificacaoPAF", QStringLiteral("Identificação do PAF-ECF"));
    addAction(menu, "menParametrosConfiguracao", QStringLiteral("Parâmetros de Configuração"));
    QMenu* vendas = addSubmenu(menu, "menVendasPeriodo", QStringLiteral("Vendas no período"));
    addAction(vendas, "menConvenio5795", QStringLiteral("Convênio 57/95"));
    addAction(vendas, "menAtoCotepe0908", QStringLiteral("Ato Cotepe ICMS 09/08"));
    addAction(menu, "menIndiceTecnico", QStringLiteral("Tab. índice técnico de produção"));
    addAction(menu, "menAnexoIV", QStringLiteral("Anexo IV"));

    // The popup repeats the same items and adds "Redução Z" after "LX".
    menFiscal_ = new QMenu(&window_);
    menFiscal_->setObjectName(QStringLiteral("menFiscal"));
    menFiscal_->setToolTipsVisible(true);
    // A copy of the list, holding the same action pointers, submenus included. Inserting into it
    // does not alter the menu in the menu bar.
    QList<QAction*> items = menMenuFiscal_->actions();
    QAction* reducaoZ = addAction(nullptr, "menReducaoZ", QStringLiteral("Redução Z"));
    // Hidden until setReducaoZVisible shows it; being hidden is separate from being disabled, so
    // it must also be enabled before it can be used.
    reducaoZ->setVisible(false);
    // Position 1 follows "menLX" at position 0: LX, LMFC, LMFS becomes LX, Redução Z, LMFC, LMFS.
    // Putting another item ahead of LX in the fiscal menu would shift this place.
    items.insert(1, reducaoZ);
    menFiscal_->addActions(items);
}

void MainWindowMenus::buildUtilitarios() {
    QMenu* menu = window_.menuBar()->addMenu(QStringLiteral("Utilitários"));
    menu->setObjectName(QStringLiteral("menUtilitarios"));
    addAction(menu, "menAlterarUsuario", QStringLiteral("Alterar usuário"));
    addAction(menu, "menHorarioVerao", QStringLiteral("Horário de verão"));
    addAction(menu, "menEspelhoFitaDetalhe", QStringLiteral("Espelho da fita detalhe"));
    addAction(menu, "menLeituraFitaDetalhe", QStringLiteral("Leitura da fita detalhe"));
}

void MainWindowMenus::buildToolbar() {
    QToolBar* toolbar = window_.addToolBar(QStringLiteral("Barra de ferramentas"));
    toolbar->setObjectName(QStringLiteral("tlbMenu"));
    toolbar->setMovable(false);
    toolbar->setFloatable(false);
    toolbar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    QStyle* style = window_.style();

    // Puts an already registered action on the toolbar. The lookup result is used without a test,
    // so the name must exist by then. The icon is set on the shared action, and the button the
    // toolbar creates for it gets an object name of its own.
    const auto addButton = [&](const char* actionName, const char* buttonName, QStyle::StandardPixmap glyph) {
        QAction* shared = action(QString::fromLatin1(actionName));
        shared->setIcon(style->standardIcon(glyph));
        toolbar->addAction(shared);
        toolbar->widgetForAction(shared)->setObjectName(QString::fromLatin1(buttonName));
    };
    addButton("menTelaOrcamentos", "btnOrcamentos", QStyle::SP_FileDialogDetailedView);
    addButton("menCupomFiscal", "btnCupomFiscal", QStyle::SP_DialogApplyButton);
    // "Sair" has no menu entry, so its action is made here, just before the button that looks it
    // up. Like the others it starts disabled.
    addAction(nullptr, "menSair", QStringLiteral("Sair"));
    addButton("menSair", "btnSair", QStyle::SP_DialogCloseButton);

    auto* spacer = new QWidget(toolbar);
    // The empty widget takes up the spare width and so pushes the label to the right end of the
    // toolbar.
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    toolbar->addWidget(spacer);
    auto* label = new QLabel(QStringLiteral("F10 - Menu fiscal"), toolbar);
    label->setObjectName(QStringLiteral("lblMenuFiscal"));
    QPalette red = label->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    label->setPalette(red);
    // the toolbar's style would paint it in its own colour otherwise
    label->setStyleSheet(QStringLiteral("color: red;"));
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    label->setContentsMargins(0, 0, 8, 0);
    toolbar->addWidget(label);
}

// Linear search with an exact, case-sensitive comparison; the first match wins, so object names
// need to be unique. The top-level menus are not in the list and cannot be found here.
QAction* MainWindowMenus::action(const QString& objectName) const {
    for (QAction* candidate : actions_)
        if (candidate->objectName() == objectName)
            return candidate;
    return nullptr;
}

// Each name in the table must belong to a registered action, as the lookup is not tested. For
// "menLMFC" and "menLMFS" it is the submenu's entry that is disabled; the items inside keep their
// own state.
void MainWindowMenus::desabilitaMenuFiscal() {
    for (const char* name : PrinterDependentItems)
        action(QString::fromLatin1(name))->setEnabled(false);
}

// Only the popup holds this action, so the menu in the menu bar does not change.
void MainWindowMenus::setReducaoZVisible(bool visible) {
    action(QStringLiteral("menReducaoZ"))->setVisible(visible);
}

} // namespace mirovex
