/*
 * Lets the operator build the product list for a partial stock file. The rows live in an in-memory
 * record table that the grid shows through a model; the two buttons change that table, and
 * produtos reads the codes back from it once the dialog is done. The database is read just for the
 * description of a product being added.
 */
#include "fiscalfiles/ui/PainelSelecaoEstoque.h"

#include "database/Connection.h"
#include "database/ui/RecordTableModel.h"
#include "registration/ui/TfrmPesquisaProduto.h"
#include "shell/AppContext.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace mirovex::fiscalfiles::ui {

PainelSelecaoEstoque::PainelSelecaoEstoque(AppContext& contexto, const QString& arquivo, QWidget* parent)
    : QFrame(parent), contexto_(contexto), dbgSelEstoque_(new QTableView(this)),
      edtArquivo_(new QLineEdit(arquivo, this)) {
    setObjectName(QStringLiteral("panSelEstoque"));
    cdsSelEstoque_.setObjectName(QStringLiteral("cdsSelEstoque"));
    db::FieldDef codigo = db::FieldDef::of(QStringLiteral("CODPRO"), QMetaType::Int);
    codigo.label = QStringLiteral("Código");
    // The mask affects display: a code such as 42 is meant to appear as 00000000000042, while the
    // field itself stays an Int and is read back as one.
    codigo.format = QStringLiteral("00000000000000");
    db::FieldDef descricao = db::FieldDef::of(QStringLiteral("NOMEDESCRICAO"), QMetaType::QString, 70);
    descricao.label = QStringLiteral("Descrição");
    cdsSelEstoque_.defineField(codigo);
    cdsSelEstoque_.defineField(descricao);
    // Both fields have to be defined before the table is created, and the model is attached to the
    // finished table further down.
    cdsSelEstoque_.createTable();

    // Default search, parented to this panel. A replacement must be a callable function, since
    // btnInserirClick calls it without testing for an empty one.
    pesquisaProduto = [this] { return registration::PesquisaCodigoProduto(contexto_, this); };

    dbgSelEstoque_->setObjectName(QStringLiteral("dbgSelEstoque"));
    dbgSelEstoque_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgSelEstoque_->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgSelEstoque_->horizontalHeader()->setStretchLastSection(true);
    dbgSelEstoque_->verticalHeader()->hide();
    (new db::RecordTableModel(cdsSelEstoque_, this))->attachTo(dbgSelEstoque_);
    // the code's fourteen digits whole
    dbgSelEstoque_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);

    edtArquivo_->setObjectName(QStringLiteral("edtArquivoEstoque"));
    edtArquivo_->setReadOnly(true);
    auto* btnInserir = new QPushButton(QStringLiteral("Inserir"), this);
    btnInserir->setObjectName(QStringLiteral("btnInserir"));
    auto* btnRemover = new QPushButton(QStringLiteral("Remover"), this);
    btnRemover->setObjectName(QStringLiteral("btnRemover"));
    connect(btnInserir, &QPushButton::clicked, this, &PainelSelecaoEstoque::btnInserirClick);
    connect(btnRemover, &QPushButton::clicked, this, &PainelSelecaoEstoque::btnRemoverClick);

    auto* grade = new QGridLayout(this);
    grade->addWidget(new QLabel(QStringLiteral("Arquivo de estoque"), this), 0, 0, 1, 2);
    grade->addWidget(edtArquivo_, 1, 0, 1, 2);
    grade->addWidget(dbgSelEstoque_, 2, 0, 1, 2);
    grade->addWidget(btnInserir, 3, 0);
    grade->addWidget(btnRemover, 3, 1);
}

void PainelSelecaoEstoque::btnInserirClick() {
    const std::optional<int> codigo = pesquisaProduto();
    // a search given up adds no row
    if (!codigo)
        return;
    // The description sits in its own table, reached through the product's CodDescPro, and is
    // copied into the row, so the list needs no further query to display it.
    const QString descricao =
        contexto_.connection
            ->scalar(QStringLiteral("Select D.DescDescPro From Produtos P Join DescProd D "
                                    "On D.CodDescPro = P.CodDescPro Where P.CodPro = :pCodPro"),
                     {{QStringLiteral("pCodPro"), *codigo}})
            .toString();
    // The new record is filled between append and post, with the code and the description going in
    // together.
    cdsSelEstoque_.append();
    cdsSelEstoque_.setValue(QStringLiteral("CODPRO"), *codigo);
    cdsSelEstoque_.setValue(QStringLiteral("NOMEDESCRICAO"), descricao);
    cdsSelEstoque_.post();
}

void PainelSelecaoEstoque::btnRemoverClick() {
    // With no rows there is no current record to delete, so the click does nothing.
    if (!cdsSelEstoque_.isEmpty())
        cdsSelEstoque_.deleteRecord();
}

// Reads by row index and leaves the current record alone, so the row that Remover would take out
// does not change. An empty list gives an empty result, and a code listed twice appears twice.
QList<int> PainelSelecaoEstoque::produtos() const {
    QList<int> codigos;
    for (int i = 0; i < cdsSelEstoque_.recordCount(); ++i)
        codigos << cdsSelEstoque_.valueAt(i, QStringLiteral("CODPRO")).toInt();
    return codigos;
}

} // namespace mirovex::fiscalfiles::ui
