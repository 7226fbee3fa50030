#pragma once

#include <QList>
#include <QString>

class QAction;
class QMainWindow;
class QMenu;

namespace mirovex {

// The menus of the main window: the main menu ("Movimentações", "Menu fiscal",
// "Utilitários"), the toolbar and the fiscal popup menu `menFiscal`. The fiscal
// items are one set of actions shown in both "Menu fiscal" and `menFiscal`, so an
// item is enabled, disabled or connected once for both. Every action carries an
// object name (`menLX`, `menCupomFiscal`, ...) by which the windows that perform it
// find it; until then it stays disabled.
class MainWindowMenus {
public:
    explicit MainWindowMenus(QMainWindow& window);

    // The action of that object name; nullptr when there is none.
    QAction* action(const QString& objectName) const;
    QList<QAction*> actions() const { return actions_; }
    QMenu* menFiscal() const { return menFiscal_; }
    QMenu* menMenuFiscal() const { return menMenuFiscal_; }

    // Disables the printer-dependent fiscal items (in both menus): LX, Redução Z,
    // LMFC, LMFS, Espelho MFD, Arq. MFD, Meios de pagto., Identificação do PAF-ECF
    // and Parâmetros de Configuração.
    void desabilitaMenuFiscal();
    // "Redução Z" is shown in the popup only while the coupon window exists.
    void setReducaoZVisible(bool visible);

private:
    QAction* addAction(QMenu* menu, const char* objectName, const QString& caption, const QString& hint = {});
    QMenu* addSubmenu(QMenu* menu, const char* objectName, const QString& caption, const QString& hint = {});
    void buildMovimentacoes();
    void buildMenuFiscal();
    void buildUtilitarios();
    void buildToolbar();

    QMainWindow& window_;
    QList<QAction*> actions_;
    QMenu* menMenuFiscal_ = nullptr;
    QMenu* menFiscal_ = nullptr;
};

} // namespace mirovex
