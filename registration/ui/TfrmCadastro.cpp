/*
 * Drives a maintenance window over one record table, cdsCadastro_. An operation button sets modo_
 * from its tooltip and prepares a blank record; menPesquisarClick turns the values typed in that
 * record into a search; btnSalvarClick validates, posts or deletes, and writes the changes in a
 * transaction. The buttons and the search shortcut act through executa, which turns exceptions
 * into messages. FormCreate reads the title and the statement, so both have to be set before it
 * runs. Bound boxes are registered in campos_ by ligaCampo, which is how validation and saving
 * find them.
 */
#include "registration/ui/TfrmCadastro.h"

#include "database/RecordTableWriter.h"
#include "platform/MessageService.h"
#include "registration/ChaveSequencial.h"
#include "registration/ErroCadastro.h"
#include "registration/PesquisaCadastro.h"
#include "registration/ui/CampoLigado.h"
#include "registration/ui/TDBZLookUpEdit.h"
#include "shell/ui/KeyNavigation.h"
#include "shell/ui/KeyPreview.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QVBoxLayout>

namespace mirovex::registration {

namespace {

const char* const PropriedadeTag = "Tag";
// Tells eventFilter which treatment of keys a control asked for.
const char* const PropriedadeAuxiliar = "auxiliarCadastro";
// Starts at 1 because a control without the property reads as 0, which eventFilter leaves alone.
enum Auxiliar { AuxNumero = 1, AuxMemo, AuxCor };

// A key counts as not yet assigned when it is null or 0; btnSalvarClick itself fills a null key
// with 0. Comparing the text works for whichever integer type the field holds.
bool vazioOuZero(const QVariant& valor) {
    return valor.isNull() || valor.toString() == QLatin1String("0");
}

} // namespace

TfrmCadastro::TfrmCadastro(AppContext& context, QWidget* parent)
    : QWidget(parent, Qt::Window), context_(context), cdsCadastro_(*context.connection) {
    setWindowTitle(QStringLiteral("Cadastro"));
    auto* layout = new QVBoxLayout(this);

    pnlBotoes = new QFrame(this);
    pnlBotoes->setObjectName(QStringLiteral("pnlBotoes"));
    // Has to exist before botaoOperacao is called, since that adds the buttons to it.
    barraBotoes = new QHBoxLayout(pnlBotoes);
    // The tooltips are more than hints: btnIncluirClick takes the mode from their first letter (I,
    // A, E, P) and shows the whole word in the label and title.
    btnIncluir = botaoOperacao(QStringLiteral("&Incluir"), QStringLiteral("Inclusão"));
    btnIncluir->setObjectName(QStringLiteral("btnIncluir"));
    btnAlterar = botaoOperacao(QStringLiteral("&Alterar"), QStringLiteral("Alteração"));
    btnAlterar->setObjectName(QStringLiteral("btnAlterar"));
    btnExcluir = botaoOperacao(QStringLiteral("&Excluir"), QStringLiteral("Exclusão"));
    btnExcluir->setObjectName(QStringLiteral("btnExcluir"));
    btnPesquisar = botaoOperacao(QStringLiteral("&Pesquisar"), QStringLiteral("Pesquisa"));
    btnPesquisar->setObjectName(QStringLiteral("btnPesquisar"));
    btnListar = new QPushButton(QStringLiteral("&Listar"), pnlBotoes);
    btnListar->setObjectName(QStringLiteral("btnListar"));
    btnListar->setToolTip(QStringLiteral("Listar"));
    btnListar->hide();
    btnSair = new QPushButton(QStringLiteral("&Sair"), pnlBotoes);
    btnSair->setObjectName(QStringLiteral("btnSair"));
    btnSair->setToolTip(QStringLiteral("Sair"));
    connect(btnSair, &QPushButton::clicked, this, &QWidget::close);
    barraBotoes->addWidget(btnListar);
    barraBotoes->addStretch();
    barraBotoes->addWidget(btnSair);
    layout->addWidget(pnlBotoes);

    pnlStatus = new QFrame(this);
    pnlStatus->setObjectName(QStringLiteral("pnlStatus"));
    auto* status = new QHBoxLayout(pnlStatus);
    lblOperacao = new QLabel(pnlStatus);
    lblOperacao->setStyleSheet(QStringLiteral("QLabel { color: blue; font-weight: bold; font-size: 16pt; }"));
    btnSalvar = new QPushButton(QStringLiteral("&Confirmar"), pnlStatus);
    btnSalvar->setObjectName(QStringLiteral("btnSalvar"));
    // Nothing can be confirmed or cancelled until an operation button has been clicked.
    btnSalvar->setEnabled(false);
    btnCancelar = new QPushButton(QStringLiteral("Ca&ncelar"), pnlStatus);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    btnCancelar->setEnabled(false);
    status->addWidget(lblOperacao, 1);
    status->addWidget(btnSalvar);
    status->addWidget(btnCancelar);
    layout->addWidget(pnlStatus);
    connect(btnSalvar, &QPushButton::clicked, this, [this] { executa([this] { btnSalvarClick(); }); });
    // Cancel shares btnIncluirClick, which recognises the button and keeps the current mode.
    connect(btnCancelar, &QPushButton::clicked, this,
            [this] { executa([this] { btnIncluirClick(btnCancelar); }); });

    pnlCampos = new QWidget(this);
    pnlCampos->setObjectName(QStringLiteral("pnlCampos"));
    // Without it the panel would not paint the white set in its palette.
    pnlCampos->setAutoFillBackground(true);
    QPalette branco = pnlCampos->palette();
    branco.setColor(QPalette::Window, Qt::white);
    pnlCampos->setPalette(branco);
    layout->addWidget(pnlCampos, 1);

    btnOK = new QPushButton(this);
    btnOK->hide();

    menPesquisar = new QAction(QStringLiteral("Pesquisar"), this);
    menPesquisar->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F2));
    menPesquisar->setShortcutContext(Qt::WindowShortcut);
    // The action sits in no menu here, so it has to be added to the window for its shortcut to
    // work.
    addAction(menPesquisar);
    connect(menPesquisar, &QAction::triggered, this, [this] { executa([this] { menPesquisarClick(); }); });

    previa_ = new KeyPreview(this, [this](QKeyEvent* tecla) { return FormKeyDown(tecla); });
}

TfrmCadastro::~TfrmCadastro() = default;

QPushButton* TfrmCadastro::botaoOperacao(const QString& texto, const QString& hint) {
    auto* botao = new QPushButton(texto, pnlBotoes);
    botao->setToolTip(hint);
    barraBotoes->addWidget(botao);
    // The button passes itself along, so one handler serves the four operations.
    connect(botao, &QPushButton::clicked, this,
            [this, botao] { executa([this, botao] { btnIncluirClick(botao); }); });
    return botao;
}

int TfrmCadastro::Tag(const QObject* objeto) {
    return objeto->property(PropriedadeTag).toInt();
}

void TfrmCadastro::setTag(QObject* objeto, int tag) {
    objeto->setProperty(PropriedadeTag, tag);
}

// Exceptions must not leave a Qt slot, so the slots wrap their work in this. The database catch
// has to come before the general one, or its translated text would not be used.
void TfrmCadastro::executa(const std::function<void()>& acao) {
    try {
        acao();
    } catch (const db::DatabaseError& erro) {
        // the database's own text is for the log, never for the operator
        context_.services.messages->showError(Error(TraduzErroCadastro(erro, windowTitle())));
    } catch (const std::exception& erro) {
        context_.services.messages->showError(erro);
    }
}

void TfrmCadastro::FormCreate() {
    // Keeps the bare title, to which btnIncluirClick adds the mode: "Clientes [Pesquisa]" becomes
    // "Clientes" and later "Clientes [Inclusão]", without the brackets piling up.
    captionBase_ = windowTitle().remove(QStringLiteral("[Pesquisa]")).trimmed();
    prefixoAlias_ = PrefixoAlias(cdsCadastro_.statement());
    try {
        cdsCadastro_.open();
        // Leaves a blank record in insertion, ready to be typed in.
        cdsCadastro_.append();
    } catch (const std::exception& erro) {
        context_.services.messages->showError(erro);
    }
}

QList<QWidget*> TfrmCadastro::controles() const {
    return findChildren<QWidget*>();
}

// -- mode switch, search and save -----------------------------------------------------

void TfrmCadastro::btnIncluirClick(QPushButton* botao) {
    // "Inclusão" gives modo_ the value I. Cancel skips this part, so label, title and mode stay,
    // and it enables the four operations again; both paths then go on to the blank record below.
    if (botao != btnCancelar) {
        const QString hint = botao->toolTip();
        modo_ = hint.isEmpty() ? QChar() : hint.at(0);
        lblOperacao->setText(QLatin1Char(' ') + hint);
        setWindowTitle(captionBase_ + QStringLiteral(" [") + hint + QLatin1Char(']'));
    } else {
        for (QPushButton* operacao : {btnIncluir, btnAlterar, btnExcluir, btnPesquisar})
            operacao->setEnabled(true);
    }
    // Search mode has nothing to save.
    btnSalvar->setEnabled(modo_ != QLatin1Char('P'));
    // The order matters: the pending edit is dropped first, the table is opened if it was closed,
    // and then the loaded rows are cleared and a blank record is started.
    if (cdsCadastro_.isEditing())
        cdsCadastro_.cancel();
    if (!cdsCadastro_.isActive())
        cdsCadastro_.open();
    cdsCadastro_.emptyTable();
    cdsCadastro_.append();
    HabilitaCampos(modo_ == QLatin1Char('I'));
    btnCancelar->setEnabled(true);
    // The lookups' own texts do not come from the record, so clearing the table would leave them
    // behind.
    limpaLookups();
}

void TfrmCadastro::HabilitaCampos(bool habilita) {
    // The tag decides what happens to a control: 1 follows the argument, 100 marks page containers
    // that go back to their first page during an insertion, and a tag without a case leaves the
    // control as it is.
    const QList<QWidget*> todos = controles();
    for (QWidget* controle : todos) {
        switch (Tag(controle)) {
        case 1:
            controle->setEnabled(habilita);
            break;
        case 3:
            controle->setEnabled(habilita && windowTitle().contains(QStringLiteral("Pesquisa")));
            break;
        case 100:
            if (cdsCadastro_.state() == db::RecordTable::State::Insert) {
                if (auto* paginas = qobject_cast<QStackedWidget*>(controle))
                    paginas->setCurrentIndex(0);
                else if (auto* abas = qobject_cast<QTabWidget*>(controle))
                    abas->setCurrentIndex(0);
            }
            break;
        default:
            break;
        }
    }
    // A second pass, because a control enabled just now can take the focus while a disabled one
    // cannot. The first suitable control with tag 1 or 2 gets it.
    for (QWidget* controle : todos) {
        const int tag = Tag(controle);
        if ((tag == 1 || tag == 2) && takesTabFocus(controle, this)) {
            controle->setFocus();
            break;
        }
    }
}

void TfrmCadastro::menPesquisarClick() {
    // The values typed in the record are the search parameters, so a record has to be in edit.
    if (!menPesquisar->isEnabled() || !cdsCadastro_.isEditing())
        return;
    // The shortcut leaves the focus where it is, so the active box has not yet written its text to
    // the field.
    gravaControleAtivo();
    // Built before the cancel, which discards the typed values it is made from.
    const std::optional<ComandoPesquisa> pesquisa =
        MontaPesquisa(cdsCadastro_, prefixoAlias_, FiltroCadastro);
    cdsCadastro_.cancel();
    if (!pesquisa) {
        context_.services.messages->warning(QStringLiteral("Informe os parâmetros para a pesquisa!"));
        return;
    }
    // The window's own statement is set aside while the search one opens, and put back on success
    // and on failure alike, so a later open does not repeat the search.
    const QString texto = cdsCadastro_.statement();
    const db::Params params = cdsCadastro_.params();
    cdsCadastro_.close();
    cdsCadastro_.setStatement(pesquisa->sql, pesquisa->params);
    try {
        cdsCadastro_.open();
    } catch (...) {
        cdsCadastro_.setStatement(texto, params);
        throw;
    }
    cdsCadastro_.setStatement(texto, params);
    if (cdsCadastro_.isEmpty()) {
        context_.services.messages->warning(QStringLiteral("Nenhum registro encontrado!"));
        // Returns to a blank record in the same mode.
        btnIncluirClick(btnCancelar);
        return;
    }
    // Tag 999 marks a button that stays disabled even with a record found.
    for (QPushButton* botao : {btnAlterar, btnExcluir})
        botao->setEnabled(Tag(botao) != 999);
    btnListar->setEnabled(false);
    HabilitaCampos(false);
}

void TfrmCadastro::ValidaObrigatorios() {
    // Stops at the first empty required field, in field order. The focus goes to its box, if one
    // is bound, and Abort keeps the caller from posting.
    for (const db::FieldDef& campo : cdsCadastro_.fields()) {
        if (!campo.required || !cdsCadastro_.isNull(campo.name))
            continue;
        if (QWidget* controle = controleDoCampo(cdsCadastro_, campo.name))
            controle->setFocus();
        context_.services.messages->warning(
            QStringLiteral("O campo %1 deve ser informado!").arg(campo.displayLabel()));
        throw Abort();
    }
}

void TfrmCadastro::GeraCodigo(const QString& tabela, const QString& campo) {
    // Leaves the record in edit with the new key; posting is up to the caller.
    const int chave = ChaveSequencial(*context_.connection, tabela, campo).proxima();
    if (!cdsCadastro_.isEditing())
        cdsCadastro_.edit();
    cdsCadastro_.setValue(campo, chave);
}

void TfrmCadastro::GeraCodigoItens(const QString& tabela, const QString& campo, db::RecordTable& itens,
                                   const QString& campoItem) {
    GeraCodigo(tabela, campo);
    // Posted before the items are numbered, so they receive the key the main record holds. The
    // loop moves the current record of itens and leaves it on the last one.
    cdsCadastro_.post();
    const QVariant chave = cdsCadastro_.value(campo);
    for (int i = 0; i < itens.recordCount(); ++i) {
        itens.moveTo(i);
        itens.edit();
        itens.setValue(campoItem, chave);
        itens.post();
    }
}

void TfrmCadastro::escreve(std::initializer_list<db::RecordTable*> tabelas) {
    // The tables are written in one transaction, in the order given, so a main table belongs
    // before its items. Tables that are not open are skipped.
    db::Transaction transacao = context_.connection->transaction();
    for (db::RecordTable* tabela : tabelas) {
        if (tabela->isActive())
            tabela->applyUpdates(transacao);
    }
    transacao.commit();
    // Merged after the commit: if a write fails, the exception leaves earlier and the change logs
    // still hold the pending changes.
    for (db::RecordTable* tabela : tabelas) {
        if (tabela->isActive())
            tabela->mergeChangeLog();
    }
}

void TfrmCadastro::aplicaAlteracoes(std::initializer_list<db::RecordTable*> tabelas) {
    try {
        escreve(tabelas);
    } catch (const db::DatabaseError& erro) {
        // Translated to a plain Error, which executa shows as it is.
        throw Error(TraduzErroCadastro(erro, windowTitle()));
    }
}

void TfrmCadastro::gravaNovo(const QString& campo, const std::function<void(int)>& numera,
                             std::initializer_list<db::RecordTable*> tabelas) {
    ChaveSequencial chave(*context_.connection, cdsCadastro_.tableName(), campo);
    // Set before grava, which is the call that takes the number.
    chave.depoisDeTomar = depoisDeTomarChave;
    try {
        // The number is put in the records before the tables are written. escreve is used rather
        // than aplicaAlteracoes so that a DatabaseError passes through grava as itself and is
        // translated here.
        chave.grava([&](int codigo) {
            numera(codigo);
            escreve(tabelas);
        });
    } catch (const db::DatabaseError& erro) {
        throw Error(TraduzErroCadastro(erro, windowTitle()));
    }
}

void TfrmCadastro::btnSalvarClick() {
    gravaControleAtivo();
    // The key is taken to be the first field of the statement.
    const QString chave = cdsCadastro_.field(0).name;
    const bool novo = vazioOuZero(cdsCadastro_.value(chave));
    if (cdsCadastro_.isEditing()) {
        // A null key would stop ValidaObrigatorios if the field is required, so 0 holds its place
        // until the real number is taken.
        if (cdsCadastro_.isNull(chave))
            cdsCadastro_.setValue(chave, 0);
        ValidaObrigatorios();
        cdsCadastro_.post();
    }
    if (modo_ == QLatin1Char('E')) {
        // Answering no leaves before anything is deleted or written to the database.
        if (!context_.services.messages->askDefaultNo(QStringLiteral("Deseja excluir o registro?")))
            return;
        // Removes the record from the table in memory; aplicaAlteracoes below carries the deletion
        // to the database.
        cdsCadastro_.deleteRecord();
    }
    // A deletion never takes a new number, even when the key is 0.
    if (novo && modo_ != QLatin1Char('E')) {
        gravaNovo(chave,
                  [&](int codigo) {
                      // The record was posted above, so it has to go back to edit to receive its
                      // number.
                      cdsCadastro_.edit();
                      cdsCadastro_.setValue(chave, codigo);
                      cdsCadastro_.post();
                  },
                  {&cdsCadastro_});
    } else {
        aplicaAlteracoes({&cdsCadastro_});
    }
    // With TagCadastro 0 the window goes on to a blank record; otherwise the saved one stays and
    // its fields with tag 1 are disabled.
    if (TagCadastro == 0)
        btnIncluirClick(btnCancelar);
    HabilitaCampos(TagCadastro == 0);
}

void TfrmCadastro::configuraCadastro(TDBZLookUpEdit* lookup, const CadastroDoLookup& cadastro) {
    // On a new lookup there is no table name yet, so connecting does not query; the code's type is
    // probed at the first search by code.
    lookup->setZConection(context_.connection);
    lookup->setTableName(cadastro.tabela);
    lookup->setLookUpField(cadastro.campoTexto);
    lookup->setReturnField(cadastro.campoCodigo);
    // Replaces the entries the two setters above added, putting the code first to match the order
    // of the column titles below.
    lookup->setListFields({cadastro.campoCodigo, cadastro.campoTexto});
    lookup->setEditName(cadastro.companheira);
    // Comes after setLookUpField, which would overwrite the caption with the column name.
    lookup->setLookUpWindowCaption(cadastro.titulo);
    lookup->setColTitles({QStringLiteral("Código"), cadastro.tituloTexto});
}

void TfrmCadastro::mostraStatus(QLabel* rotulo, const QString& texto, const QColor& cor) {
    rotulo->setText(texto);
    QPalette cores = rotulo->palette();
    // An invalid colour stands for the default, black.
    cores.setColor(QPalette::WindowText, cor.isValid() ? cor : QColor(Qt::black));
    rotulo->setPalette(cores);
}

// -- bound controls ------------------------------------------------------------------------

CampoLigado* TfrmCadastro::ligaCampo(QLineEdit* caixa, db::RecordTable& tabela, const QString& campo) {
    auto* ligado = new CampoLigado(caixa, tabela, campo);
    // controleDoCampo and gravaControleAtivo look just at this list, so a box bound elsewhere is
    // neither focused by validation nor written before saving.
    campos_.push_back(ligado);
    return ligado;
}

QWidget* TfrmCadastro::controleDoCampo(const db::RecordTable& tabela, const QString& campo) const {
    for (CampoLigado* ligado : campos_) {
        // The table is compared by address, since two tables may have fields of the same name.
        if (&ligado->tabela() == &tabela && ligado->campo().compare(campo, Qt::CaseInsensitive) == 0)
            return ligado->caixa();
    }
    return nullptr;
}

void TfrmCadastro::gravaControleAtivo() {
    // The other boxes wrote their text when they lost the focus; the one that still has it may
    // hold text the record lacks.
    QWidget* focado = focusWidget();
    for (CampoLigado* ligado : campos_) {
        if (ligado->caixa() == focado)
            ligado->grava();
    }
}

void TfrmCadastro::limpaLookups() {
    for (TDBZLookUpEdit* lookup : findChildren<TDBZLookUpEdit*>())
        lookup->Clear();
}

// -- window and keys ----------------------------------------------------------------------

void TfrmCadastro::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // An existing record shown in the window goes straight to edit; the blank one from FormCreate
    // is already in insertion and is left alone.
    if (cdsCadastro_.state() == db::RecordTable::State::Browse && !cdsCadastro_.isEmpty())
        cdsCadastro_.edit();
}

void TfrmCadastro::closeEvent(QCloseEvent* event) {
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    // Once closing is allowed, an edit not yet confirmed is discarded.
    if (cdsCadastro_.isEditing())
        cdsCadastro_.cancel();
    QWidget::closeEvent(event);
}

bool TfrmCadastro::FormCloseQuery() {
    return true;
}

bool TfrmCadastro::FormKeyDown(QKeyEvent* tecla) {
    // Returning true uses the key up; false lets the focused control have it.
    QWidget* focado = focusWidget();
    // In a grid Escape closes the window, and the other keys stay with the grid for its own
    // navigation.
    if (qobject_cast<QAbstractItemView*>(focado)) {
        if (tecla->key() == Qt::Key_Escape) {
            close();
            return true;
        }
        return false;
    }
    // the lookups search, the memos break lines and the buttons click on Enter
    if (qobject_cast<TDBZLookUpEdit*>(focado) || qobject_cast<QPlainTextEdit*>(focado) ||
        qobject_cast<QPushButton*>(focado))
        return false;
    // Combinations such as Ctrl+F2 are left to the shortcuts.
    if (tecla->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return false;
    return TeclaNavegacao(this, tecla);
}

void TfrmCadastro::edtNumAux(QLineEdit* caixa) {
    caixa->setProperty(PropriedadeAuxiliar, AuxNumero);
    caixa->installEventFilter(this);
    // This installs the same filter again, which Qt treats as moving it, so the filter still runs
    // once per event.
    edtAuxEnterExit(caixa);
}

void TfrmCadastro::edtDataAux(QLineEdit* caixa) {
    // The mask takes digits and shows an underscore where none is typed, so the text of an empty
    // box is "//" and not blank.
    caixa->setInputMask(QStringLiteral("99/99/9999;_"));
    edtAuxEnterExit(caixa);
}

void TfrmCadastro::memAux(QPlainTextEdit* memo) {
    memo->setProperty(PropriedadeAuxiliar, AuxMemo);
    memo->installEventFilter(this);
}

void TfrmCadastro::edtAuxEnterExit(QWidget* caixa) {
    // The property, not the filter alone, turns the focus colour on; a memo set up by memAux keeps
    // its background.
    caixa->setProperty("corNoFoco", true);
    caixa->installEventFilter(this);
}

bool TfrmCadastro::eventFilter(QObject* objeto, QEvent* evento) {
    if (evento->type() == QEvent::FocusIn || evento->type() == QEvent::FocusOut) {
        if (objeto->property("corNoFoco").toBool())
            static_cast<QWidget*>(objeto)->setStyleSheet(
                evento->type() == QEvent::FocusIn ? QStringLiteral("background-color: silver;") : QString());
        // The control still has to handle its own focus change, so the event is passed on.
        return false;
    }
    if (evento->type() != QEvent::KeyPress)
        return false;
    auto* tecla = static_cast<QKeyEvent*>(evento);
    switch (objeto->property(PropriedadeAuxiliar).toInt()) {
    case AuxNumero:
        // The dot becomes the decimal comma: typing "12.5" leaves "12,5". Returning true keeps the
        // dot itself from being inserted as well.
        if (tecla->text() == QLatin1String(".")) {
            static_cast<QLineEdit*>(objeto)->insert(QStringLiteral(","));
            return true;
        }
        return false;
    case AuxMemo:
        // Typing "a" inserts "A" and uses up the key. Digits, capitals and keys without text, such
        // as the arrows, equal their upper case or are empty and go on to the memo.
        if (!tecla->text().isEmpty() && tecla->text() != tecla->text().toUpper()) {
            static_cast<QPlainTextEdit*>(objeto)->insertPlainText(tecla->text().toUpper());
            return true;
        }
        return false;
    default:
        return false;
    }
}

} // namespace mirovex::registration
