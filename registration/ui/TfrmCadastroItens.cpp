/*
 * Adds a table of items to the header record window; items are inserted, altered and deleted in
 * memory and reach the database together with the header. The item buttons and their function keys
 * end in the same handlers, which move cdsDetalhe_ between browsing, inserting and editing. After
 * such a change AtualizaBotoesItens has to run, since it derives what is enabled from the table's
 * state and the header's mode. A new header carries key 0 until btnSalvarClick takes a real number
 * and copies it to the header and its item rows.
 */
#include "registration/ui/TfrmCadastroItens.h"

#include "platform/MessageService.h"
#include "registration/ui/TfrmPesquisaProduto.h"
#include "shell/ui/GridRoutines.h"
#include "shell/ui/KeyNavigation.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace mirovex::registration {

// The model is built on cdsDetalhe_, so the table must stay declared before the model in the
// class: members are constructed in declaration order.
TfrmCadastroItens::TfrmCadastroItens(AppContext& context, QWidget* parent)
    : TfrmCadastro(context, parent), cdsDetalhe_(*context.connection), modeloDetalhe_(cdsDetalhe_) {
    setWindowTitle(QStringLiteral("CadastroItens"));
    pnlDetalhe = new QFrame(this);
    pnlDetalhe->setObjectName(QStringLiteral("pnlDetalhe"));
    auto* detalhe = new QVBoxLayout(pnlDetalhe);
    pnlTituloItens = new QLabel(pnlDetalhe);
    pnlTituloItens->setAutoFillBackground(true);
    pnlTituloItens->setStyleSheet(QStringLiteral("QLabel { background-color: silver; font-weight: bold; }"));
    detalhe->addWidget(pnlTituloItens);
    auto* corpo = new QHBoxLayout;
    detalhe->addLayout(corpo, 1);

    pgcItens = new QStackedWidget(pnlDetalhe);
    tbsGeral = new QWidget(pgcItens);
    auto* geral = new QVBoxLayout(tbsGeral);
    geral->setContentsMargins(0, 0, 0, 0);
    dbgDetalhe = new QTableView(tbsGeral);
    dbgDetalhe->setObjectName(QStringLiteral("dbgDetalhe"));
    dbgDetalhe->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgDetalhe->setEditTriggers(QAbstractItemView::NoEditTriggers);
    geral->addWidget(dbgDetalhe);
    modeloDetalhe_.attachTo(dbgDetalhe);
    connect(dbgDetalhe->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int coluna) { executa([this, coluna] { dbgDetalheTitleClick(coluna); }); });
    tbsItens = new QWidget(pgcItens);
    auto* itens = new QVBoxLayout(tbsItens);
    pnlItens = new QWidget(tbsItens);
    pnlItens->setObjectName(QStringLiteral("pnlItens"));
    itens->addWidget(pnlItens);
    itens->addStretch();
    pgcItens->addWidget(tbsGeral);
    pgcItens->addWidget(tbsItens);
    corpo->addWidget(pgcItens, 1);

    // The panel needs its layout before the first botaoItem call, because botaoItem adds the
    // button through pnlBotoesItens->layout().
    pnlBotoesItens = new QFrame(pnlDetalhe);
    auto* botoes = new QVBoxLayout(pnlBotoesItens);
    btnIncluirItem = botaoItem(QStringLiteral("F3"), QStringLiteral("Incluir item"),
                               &TfrmCadastroItens::btnIncluirItemClick);
    btnAlterarItem = botaoItem(QStringLiteral("F4"), QStringLiteral("Alterar item"),
                               &TfrmCadastroItens::btnAlterarItemClick);
    btnExcluirItem = botaoItem(QStringLiteral("F5"), QStringLiteral("Excluir item"),
                               &TfrmCadastroItens::btnExcluirItemClick);
    btnSalvarItem =
        botaoItem(QStringLiteral("F6"), QStringLiteral("Salvar"), &TfrmCadastroItens::btnSalvarItemClick);
    btnCancelarItem =
        botaoItem(QStringLiteral("F7"), QStringLiteral("Cancelar"), &TfrmCadastroItens::btnCancelarItemClick);
    btnAnterior =
        botaoItem(QStringLiteral("<"), QStringLiteral("Item anterior"), &TfrmCadastroItens::btnAnteriorClick);
    btnProximo =
        botaoItem(QStringLiteral(">"), QStringLiteral("Próximo item"), &TfrmCadastroItens::btnProximoClick);
    btnAlternarItem = botaoItem(QStringLiteral("F9"), QStringLiteral("Campos/grade"),
                                &TfrmCadastroItens::btnAlternarItemClick);
    botoes->addStretch();
    corpo->addWidget(pnlBotoesItens);
    layout()->addWidget(pnlDetalhe);
    // The cast relies on the base window having a QVBoxLayout as its top layout; another layout
    // type there would make it invalid.
    static_cast<QVBoxLayout*>(layout())->setStretchFactor(pnlDetalhe, 2);
    // Kept as a replaceable function, so the search can be exchanged without opening a window.
    pesquisaProduto = [this](db::RecordTable& destino, const QStringList& campos) {
        return AbrePesquisaProduto(context_, &destino, campos, this);
    };
}

TfrmCadastroItens::~TfrmCadastroItens() = default;

// Builds a button whose click runs the given handler inside executa, so a raised error is shown
// and an Abort just ends the action. Calling through the member pointer still dispatches
// virtually: a derived window's btnSalvarItemClick is the one that runs. The object name comes
// from the hint, as in "btnItemSalvar", so changing a hint also changes the name.
QPushButton* TfrmCadastroItens::botaoItem(const QString& texto, const QString& hint,
                                          void (TfrmCadastroItens::*acao)()) {
    auto* botao = new QPushButton(texto, pnlBotoesItens);
    botao->setToolTip(hint);
    botao->setObjectName(QStringLiteral("btnItem") + hint);
    pnlBotoesItens->layout()->addWidget(botao);
    connect(botao, &QPushButton::clicked, this, [this, acao] { executa([this, acao] { (this->*acao)(); }); });
    return botao;
}

// The base opens the header first, then the items are opened and their fields given display
// defaults. A failure to open the items is shown and creation goes on, which still leaves the
// window with its buttons set.
void TfrmCadastroItens::FormCreate() {
    TfrmCadastro::FormCreate();
    pgcItens->setCurrentWidget(tbsGeral);
    try {
        cdsDetalheBeforeOpen();
        cdsDetalhe_.open();
    } catch (const std::exception& erro) {
        context_.services.messages->showError(erro);
    }
    for (int i = 0; i < cdsDetalhe_.fieldCount(); ++i) {
        db::FieldDef& campo = cdsDetalhe_.field(i);
        // Dates get the mask unconditionally, while a floating-point field gets two decimals only
        // when it has no format yet. A format such as three decimals set by the derived window
        // therefore survives.
        if (campo.type == QMetaType::QDate || campo.type == QMetaType::QDateTime)
            campo.editMask = QStringLiteral("99/99/9999");
        else if (campo.type == QMetaType::Double && campo.format.isEmpty()) // a quantity keeps its own
            campo.format = QStringLiteral("#0.00");
    }
    AtualizaBotoesItens();
}

// Resetting the header font goes together with clearing the indexes: a title left bold would point
// to a sort order that no longer applies.
void TfrmCadastroItens::cdsDetalheBeforeOpen() {
    cdsDetalhe_.clearIndexes();
    for (int coluna = 0; coluna < modeloDetalhe_.columnCount(); ++coluna)
        modeloDetalhe_.setHeaderData(coluna, Qt::Horizontal, QFont(), Qt::FontRole);
}

void TfrmCadastroItens::dbgDetalheTitleClick(int coluna) {
    OrdenaGrade(cdsDetalhe_, dbgDetalhe, coluna);
}

// -- header --------------------------------------------------------------------------------

void TfrmCadastroItens::btnIncluirClick(QPushButton* botao) {
    // The base runs first because it switches the operation mode, which AtualizaBotoesItens reads
    // below to decide whether items may be changed.
    TfrmCadastro::btnIncluirClick(botao);
    if (cdsDetalhe_.isActive()) {
        // A row still being inserted or edited is abandoned before the table is emptied.
        if (cdsDetalhe_.isEditing())
            cdsDetalhe_.cancel();
        cdsDetalhe_.emptyTable();
    }
    AtualizaBotoesItens();
    limpaLookups();
}

void TfrmCadastroItens::btnCancelarClick() {
    if (btnCancelarItem->isEnabled())
        btnCancelarItemClick();
    if (cdsDetalhe_.isActive())
        cdsDetalhe_.emptyTable();
    AtualizaBotoesItens();
}

// Leaves a header that is not being edited untouched. Otherwise the 0 put into a null key lets the
// required-field check pass for a record that has no number yet, and btnSalvarClick later
// recognises that same 0 as a new record. A missing field raises Abort, which also stops the
// calling handler.
void TfrmCadastroItens::conferePendente() {
    db::RecordTable& cabecalho = cdsCadastro();
    if (!cabecalho.isEditing())
        return;
    const QString chave = cabecalho.field(0).name;
    if (cabecalho.isNull(chave))
        cabecalho.setValue(chave, 0);
    ValidaObrigatorios();
}

// Saves header and items as one operation. The order matters: the focused control is written to
// its field first, then the header is checked, then a pending item is posted. Either check can
// abort while nothing has been sent to the database.
void TfrmCadastroItens::btnSalvarClick() {
    db::RecordTable& cabecalho = cdsCadastro();
    gravaControleAtivo();
    conferePendente();
    if (btnSalvarItem->isEnabled())
        btnSalvarItemClick();
    const QString chave = cabecalho.field(0).name;
    const QVariant valorChave = cabecalho.value(chave);
    // A null or 0 key means the record was never numbered: key 0 takes the gravaNovo path, key 57
    // goes to aplicaAlteracoes.
    const bool novo = valorChave.isNull() || valorChave.toLongLong() == 0;
    if (cabecalho.isEditing())
        cabecalho.post();
    // The deletion is made in memory here and written by aplicaAlteracoes below, whatever the key.
    // Declining returns before that write.
    if (modo() == QLatin1Char('E')) {
        if (!context_.services.messages->askDefaultNo(QStringLiteral("Deseja excluir o registro?")))
            return;
        cabecalho.deleteRecord();
    }
    if (novo && modo() != QLatin1Char('E')) {
        const QString chaveItem = cdsDetalhe_.fieldCount() ? cdsDetalhe_.field(0).name : QString();
        // The function runs again for each number tried, so it must overwrite the key in the
        // header and in every item row. If 57 was taken by another workstation, the second run
        // replaces 57 with 58 throughout, keeping the items tied to their header.
        gravaNovo(chave,
                  [&](int codigo) {
                      cabecalho.edit();
                      cabecalho.setValue(chave, codigo);
                      cabecalho.post();
                      for (int i = 0; i < cdsDetalhe_.recordCount(); ++i) {
                          cdsDetalhe_.moveTo(i);
                          cdsDetalhe_.edit();
                          cdsDetalhe_.setValue(chaveItem, codigo);
                          cdsDetalhe_.post();
                      }
                  },
                  {&cabecalho, &cdsDetalhe_});
    } else {
        aplicaAlteracoes({&cabecalho, &cdsDetalhe_});
    }
    // With 0 the window is made ready for the next entry, with an empty record appended and,
    // further down, the fields enabled. Other values leave the saved record displayed with its
    // fields disabled.
    if (TagCadastro == 0) {
        cabecalho.emptyTable();
        limpaLookups();
        cabecalho.append();
    }
    setWindowTitle(captionBase() + QStringLiteral(" [Pesquisa]"));
    for (QPushButton* botao : {btnIncluir, btnListar})
        botao->setEnabled(Tag(botao) != 999);
    btnSalvar->setEnabled(false);
    HabilitaCampos(TagCadastro == 0);
    AtualizaBotoesItens();
    if (TagDetalhe == 0 && cdsDetalhe_.isActive())
        cdsDetalhe_.emptyTable();
}

// -- items ---------------------------------------------------------------------------------

void TfrmCadastroItens::btnIncluirItemClick() {
    // Starts a new item. A header still in edition is checked and posted first, so the item can
    // copy its key; for a new header that key is 0 until the save.
    db::RecordTable& cabecalho = cdsCadastro();
    gravaControleAtivo();
    if (cabecalho.isEditing()) {
        conferePendente();
        try {
            cabecalho.post();
        } catch (const std::exception& erro) {
            context_.services.messages->showError(erro);
        }
    }
    pgcItens->setCurrentWidget(tbsItens);
    if (!cdsDetalhe_.isActive())
        cdsDetalhe_.open();
    QVariant numero;
    // With tag 0 on the second field the item number is set here: 1 for an empty table, otherwise
    // the last row's number plus one, so 4 gives 5. It is worked out before append adds the new
    // row. With another tag, neither the key nor the number is filled in here.
    if (cdsDetalhe_.field(1).tag == 0)
        numero =
            cdsDetalhe_.isEmpty() ? 1 : cdsDetalhe_.valueAt(cdsDetalhe_.recordCount() - 1, 1).toInt() + 1;
    cdsDetalhe_.append();
    if (numero.isValid()) {
        cdsDetalhe_.setValue(0, cabecalho.value(0));
        cdsDetalhe_.setValue(1, numero);
    }
    AtualizaBotoesItens();
}

void TfrmCadastroItens::btnAlterarItemClick() {
    if (!cdsDetalhe_.isActive() || cdsDetalhe_.isEmpty()) {
        context_.services.messages->warning(QStringLiteral("Não existe nenhum registro a ser alterado!"));
        return;
    }
    pgcItens->setCurrentWidget(tbsItens);
    cdsDetalhe_.edit();
    AtualizaBotoesItens();
}

void TfrmCadastroItens::btnExcluirItemClick() {
    if (!cdsDetalhe_.isActive() || cdsDetalhe_.isEmpty()) {
        context_.services.messages->warning(QStringLiteral("Não existe nenhum registro a ser excluído!"));
        return;
    }
    if (!context_.services.messages->askDefaultNo(QStringLiteral("Deseja excluir o registro corrente?")))
        return;
    // Removes the row in memory; the database sees it when the header is saved.
    cdsDetalhe_.deleteRecord();
    AtualizaBotoesItens();
}

// Posts the current item once its required fields hold something; a value of blanks counts as
// missing. The first missing field is reported and its control focused. The Abort then also stops
// btnSalvarClick when the call came from there, so the header is not saved with an incomplete
// item.
void TfrmCadastroItens::btnSalvarItemClick() {
    gravaControleAtivo();
    for (const db::FieldDef& campo : cdsDetalhe_.fields()) {
        if (!campo.required || !cdsDetalhe_.displayText(campo.name).trimmed().isEmpty())
            continue;
        context_.services.messages->warning(
            QStringLiteral("O campo %1 deve ser informado!").arg(campo.displayLabel()));
        if (QWidget* controle = controleDoCampo(cdsDetalhe_, campo.name))
            controle->setFocus();
        throw Abort();
    }
    cdsDetalhe_.post();
    // Must follow the post: btnIncluirItem is enabled again only when the table is back to
    // browsing, and the focus test below depends on it.
    AtualizaBotoesItens();
    pgcItens->setCurrentWidget(tbsGeral);
    if (btnIncluirItem->isEnabled())
        btnIncluirItem->setFocus();
}

void TfrmCadastroItens::btnCancelarItemClick() {
    gravaControleAtivo();
    cdsDetalhe_.cancel();
    AtualizaBotoesItens();
    pgcItens->setCurrentWidget(tbsGeral);
    if (btnIncluirItem->isEnabled())
        btnIncluirItem->setFocus();
}

// Record numbers count from 1, so reaching the first row disables this button; a move back
// re-enables the other one unless the table is empty.
void TfrmCadastroItens::btnAnteriorClick() {
    cdsDetalhe_.prior();
    btnAnterior->setEnabled(cdsDetalhe_.recNo() > 1);
    btnProximo->setEnabled(!cdsDetalhe_.isEmpty());
}

void TfrmCadastroItens::btnProximoClick() {
    cdsDetalhe_.next();
    // With three rows, moving from 2 to 3 makes 3 < 3 false and disables the button.
    btnProximo->setEnabled(cdsDetalhe_.recNo() < cdsDetalhe_.recordCount() && !cdsDetalhe_.isEmpty());
    btnAnterior->setEnabled(!cdsDetalhe_.isEmpty());
}

void TfrmCadastroItens::btnAlternarItemClick() {
    pgcItens->setCurrentWidget(pgcItens->currentWidget() == tbsGeral ? tbsItens : tbsGeral);
}

// Recomputes the enabled state of the item panel and buttons from the table's state, the header's
// mode and itensAlteraveis. It keeps no state of its own, so it can be called at any point.
void TfrmCadastroItens::AtualizaBotoesItens() {
    const db::RecordTable::State estado = cdsDetalhe_.state();
    const bool inserindo = estado == db::RecordTable::State::Insert;
    const bool editando = estado == db::RecordTable::State::Edit;
    // The search is recursive and controls with other tags are disabled. A container inside
    // pnlItens needs a tag as well, because in Qt a disabled parent keeps its children disabled.
    for (QWidget* controle : pnlItens->findChildren<QWidget*>()) {
        const int tag = Tag(controle);
        controle->setEnabled((inserindo && (tag == 10 || tag == 20)) || (editando && tag == 10));
    }
    const bool direito = (modo() == QLatin1Char('I') || modo() == QLatin1Char('A')) && itensAlteraveis();
    // A closed table counts as idle, since btnIncluirItemClick opens it when needed.
    const bool parado = !cdsDetalhe_.isActive() || estado == db::RecordTable::State::Browse;
    btnIncluirItem->setEnabled(parado && direito);
    btnAlterarItem->setEnabled(parado && !cdsDetalhe_.isEmpty() && direito);
    btnExcluirItem->setEnabled(parado && !cdsDetalhe_.isEmpty() && direito);
    btnSalvarItem->setEnabled(inserindo || editando);
    btnCancelarItem->setEnabled(inserindo || editando);
    for (QPushButton* botao : {btnAlternarItem, btnAnterior, btnProximo})
        botao->setEnabled(!inserindo && !editando);
    // Comes after the enabling loop because a disabled control cannot take the focus. The first
    // control that accepts it ends the search.
    if (inserindo || editando) {
        for (QWidget* controle : pnlItens->findChildren<QWidget*>()) {
            if (takesTabFocus(controle, pnlItens)) {
                controle->setFocus();
                break;
            }
        }
    }
}

// The base has the first say on each key. An item key is consumed even when its button is
// disabled, so it does nothing rather than passing on; click() takes the same route through
// executa as the mouse.
bool TfrmCadastroItens::FormKeyDown(QKeyEvent* tecla) {
    if (TfrmCadastro::FormKeyDown(tecla))
        return true;
    QPushButton* botao = nullptr;
    switch (tecla->key()) {
    case Qt::Key_F3:
        botao = btnIncluirItem;
        break;
    case Qt::Key_F4:
        botao = btnAlterarItem;
        break;
    case Qt::Key_F5:
        botao = btnExcluirItem;
        break;
    case Qt::Key_F6:
        botao = btnSalvarItem;
        break;
    case Qt::Key_F7:
        botao = btnCancelarItem;
        break;
    case Qt::Key_F9:
        botao = btnAlternarItem;
        break;
    default:
        return false;
    }
    if (botao->isEnabled())
        botao->click();
    return true;
}

} // namespace mirovex::registration
