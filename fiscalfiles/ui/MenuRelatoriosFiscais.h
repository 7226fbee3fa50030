#pragma once

#include "fiscalfiles/ArquivoProdutosEstoque.h"

#include <QObject>
#include <QString>
#include <functional>
#include <optional>

namespace mirovex {
struct AppContext;
class TfrmMenu;
class RotinasECF;
} // namespace mirovex

namespace mirovex::fiscalfiles::ui {

// The Menu Fiscal items about the store's goods and documents, in the main menu and
// the F10 popup: "Tab.Prod." and "Estoque" (total or partial), files signed and
// offered; "Meios de pagto." printed as "MEIOS PAGAMENTO" and saved; "Dav emitidos"
// to a signed file or printed as "DAVS EMITIDOS"; "Identificação do PAF-ECF" and
// "Parâmetros de Configuração" printed; "Anexo IV" saved where the operator chooses.
// Each printed report is recorded as an "RG" document. Owned by the main window.
class MenuRelatoriosFiscais : public QObject {
    Q_OBJECT

public:
    MenuRelatoriosFiscais(AppContext& contexto, TfrmMenu& menu, RotinasECF& rotinas);

    // The save dialog of the Anexo IV: the chosen file, or empty. Tests replace it.
    std::function<QString(const QString& sugestao)> escolheArquivoAnexo;
    // The product search of the partial stock list; none when given up. Tests replace it.
    std::function<std::optional<int>()> pesquisaProduto;

    void menTabelaProdutosClick();
    void menEstoqueTotalClick();
    void menEstoqueParcialClick();
    void menMeiosPagamentoClick();
    void menDAVEmitidosClick();
    void menIdentPAFECFClick();
    void menParametrosConfiguracaoClick();
    void menAnexoIVClick();

private:
    struct Oferta {
        QString caminho;
        QString progresso; // the wait text while the file is written
        QString pergunta;
        QString titulo;
    };
    // Counts the rows under "Consultando banco de dados! Aguarde...", writes and
    // signs the file under the wait window with its bar, then offers it.
    void
    gravaAssinadoEOferece(const Oferta& oferta, const std::function<int()>& conta,
                          const std::function<void(const SaidaLinhas&, const AvancaProgresso&)>& escreve);
    // Borrows the shared dialog with the panel; true when confirmed.
    bool mostraPainel(QWidget* painel, const QString& caption, int altura, int largura);
    void gravaEstoque(const QString& caminho, const QList<int>& produtos);
    QString naPasta(const QString& nome) const;
    // Runs a menu action; its error is shown and the wait window closed.
    void executa(const std::function<void()>& acao);

    AppContext& contexto_;
    TfrmMenu& menu_;
    RotinasECF& rotinas_;
};

} // namespace mirovex::fiscalfiles::ui
