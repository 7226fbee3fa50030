#pragma once

#include "database/RecordTable.h"
#include "shell/AppContext.h"

#include <QWidget>
#include <functional>
#include <vector>

class QAction;
class QColor;
class QFrame;
class QHBoxLayout;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace mirovex {

class KeyPreview;

namespace registration {

class CampoLigado;
class TDBZLookUpEdit;

// The base of the record windows: a header record (cdsCadastro) read from and written
// back to the database, the operation buttons (include, alter, delete, search, leave)
// whose hint's first letter becomes the operation mode ("I", "A", "E", "P"), and the
// confirm/cancel pair. Never shown by itself: a derived window gives the header
// statement, its data controls (bound with ligaCampo) and calls FormCreate.
//
// Conventions kept through tags (Tag / setTag): a header control with Tag 1 is
// enabled only while the record is editable; Tag 3 only when enabling in a search;
// Tag 100 (a page control) turns to its first page while a record is inserted; a
// button with Tag 999 stays disabled after a search and a save. The window's own Tag
// (TagCadastro) tells what a save does: 0 starts a fresh record, any other value
// keeps the saved record on screen.
class TfrmCadastro : public QWidget {
    Q_OBJECT

public:
    explicit TfrmCadastro(AppContext& context, QWidget* parent = nullptr);
    ~TfrmCadastro() override;

    static int Tag(const QObject* objeto);
    static void setTag(QObject* objeto, int tag);

    db::RecordTable& cdsCadastro() { return cdsCadastro_; }
    const db::RecordTable& cdsCadastro() const { return cdsCadastro_; }
    int TagCadastro = 0;
    // An extra condition of every search (the dataset's filter); empty: none.
    QString FiltroCadastro;

    // The operation mode: the first letter of the hint of the last operation button.
    QChar modo() const { return modo_; }
    const QString& captionBase() const { return captionBase_; }
    const QString& prefixoAlias() const { return prefixoAlias_; }

    // -- handlers --------------------------------------------------------------------
    // The mode switch of every operation button and of "Ca&ncelar".
    virtual void btnIncluirClick(QPushButton* botao);
    virtual void btnSalvarClick();
    // The search ("Pesquisar", Ctrl+F2) by the key fields that hold a value.
    void menPesquisarClick();
    // The key preview: returns true when it consumed the key.
    virtual bool FormKeyDown(QKeyEvent* tecla);

    // -- routines for the derived windows ----------------------------------------------
    void HabilitaCampos(bool habilita);
    // Every required header field must hold a value: otherwise its control takes the
    // focus, "O campo <label> deve ser informado!" is shown and the operation ends
    // silently.
    void ValidaObrigatorios();
    // The header key := the table's highest key + 1.
    void GeraCodigo(const QString& tabela, const QString& campo);
    // The same, and every item row gets that key too.
    void GeraCodigoItens(const QString& tabela, const QString& campo, db::RecordTable& itens,
                         const QString& campoItem);
    // Writes what the focused control holds to its field ("clears the active control").
    void gravaControleAtivo();
    // Binds a line edit to a field: it shows the field and writes back what is typed.
    CampoLigado* ligaCampo(QLineEdit* caixa, db::RecordTable& tabela, const QString& campo);
    // The control bound to that field of that table; nullptr when none is.
    QWidget* controleDoCampo(const db::RecordTable& tabela, const QString& campo) const;
    // Every lookup edit of the window is emptied.
    void limpaLookups();
    // Writes the changes of the tables in one transaction; a refusal of the database
    // is raised with the words the operator should read (TraduzErroCadastro).
    void aplicaAlteracoes(std::initializer_list<db::RecordTable*> tabelas);
    // Writes a new record whose key is taken as the table's highest plus one, taking the
    // next number when another workstation wrote that one first; `numera` puts the key
    // into the tables before each try.
    void gravaNovo(const QString& campo, const std::function<void(int chave)>& numera,
                   std::initializer_list<db::RecordTable*> tabelas);
    // Runs between taking a new key and writing it (ChaveSequencial::depoisDeTomar).
    std::function<void(int chave)> depoisDeTomarChave;

    // A lookup that finds a row of a table by its text and returns its code to a companion edit.
    struct CadastroDoLookup {
        QString tabela;
        QString campoTexto;
        QString campoCodigo;
        QString companheira;
        QString titulo;
        QString tituloTexto; // the list's title of the text column
    };
    void configuraCadastro(TDBZLookUpEdit* lookup, const CadastroDoLookup& cadastro);

    // A record's status word in its colour (black when the colour is not valid).
    static void mostraStatus(QLabel* rotulo, const QString& texto, const QColor& cor);

    // Generic edit behaviours the derived windows give their controls.
    void edtNumAux(QLineEdit* caixa);     // "." typed becomes ","
    void edtDataAux(QLineEdit* caixa);    // the date mask "__/__/____": digits fill it, slashes skip
    void memAux(QPlainTextEdit* memo);    // typed letters upper-cased
    void edtAuxEnterExit(QWidget* caixa); // silver while it has the focus

    // -- controls ----------------------------------------------------------------------
    QFrame* pnlBotoes;
    QHBoxLayout* barraBotoes;
    QPushButton* btnIncluir;
    QPushButton* btnAlterar;
    QPushButton* btnExcluir;
    QPushButton* btnPesquisar;
    QPushButton* btnListar;
    QPushButton* btnSair;
    QFrame* pnlStatus;
    QLabel* lblOperacao;
    QPushButton* btnSalvar;
    QPushButton* btnCancelar;
    QPushButton* btnOK;
    QWidget* pnlCampos;
    QAction* menPesquisar;

protected:
    // The creation steps once the derived window has its statement and controls: base
    // caption, alias prefix, the header opened with an empty record appended.
    virtual void FormCreate();
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // Whether the window may close now; a derived window refuses with its message.
    virtual bool FormCloseQuery();
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    // Runs a handler: a raised error is shown (the silent abort is not).
    void executa(const std::function<void()>& acao);
    // Every control of the window, in creation order.
    QList<QWidget*> controles() const;
    AppContext& context_;

private:
    // The tables' changes in one transaction; the database's refusal passes as it is.
    void escreve(std::initializer_list<db::RecordTable*> tabelas);
    QPushButton* botaoOperacao(const QString& texto, const QString& hint);

    db::RecordTable cdsCadastro_;
    std::vector<CampoLigado*> campos_;
    KeyPreview* previa_ = nullptr;
    QString captionBase_;
    QString prefixoAlias_;
    QChar modo_;
};

} // namespace registration
} // namespace mirovex
