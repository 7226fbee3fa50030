/*
 * Runs the product search dialog and hands the chosen product to its caller. Text typed in the
 * boxes goes through bind() and writeParameter() into the single record of cdsParametros;
 * Pesquisa() builds a query from it and fills cdsConsulta, which the grid shows. The flow also
 * runs backwards: when the current product changes, refillParameters() overwrites the criteria
 * with that product's data, and showingParameters_ keeps this from echoing. Enter, Esc and F4 are
 * decided in previewKey(). After acceptance AbrePesquisaProduto() copies the current record of
 * cdsConsulta into the caller's table.
 */
#include "registration/ui/TfrmPesquisaProduto.h"

#include "platform/MessageService.h"
#include "registration/LikePattern.h"
#include "registration/ProductQuery.h"
#include "registration/ui/TDBZLookUpEdit.h"
#include "shell/ScreenArea.h"
#include "shell/UpperCaseValidator.h"
#include "shell/ui/ColunasDaGrade.h"
#include "shell/ui/GridRoutines.h"
#include "shell/ui/KeyNavigation.h"
#include "shell/ui/KeyPreview.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDateTime>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QTableView>
#include <QVBoxLayout>

namespace mirovex::registration {

using db::FieldDef;

namespace {

const QString productCodeFormat = QStringLiteral("00000000000000");
const QString valueFormat = QStringLiteral("#0.00");
// The characters the product's texts are given in a list: an EAN's 13 digits, a
// description and a brand as long as they usually are.
const QHash<QString, int> textColumnChars{
    {QStringLiteral("DESCDESCPRO"), 40}, {QStringLiteral("CODPROFABR"), 13}, {QStringLiteral("DESFABR"), 18}};

// The pattern accepts an empty box, which means no criterion, and at most 14 digits, which fit the
// 64-bit fields these boxes are bound to.
QLineEdit* codeEdit(const QString& name, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,14}")), edit));
    return edit;
}

QLineEdit* textEdit(const QString& name, int maxLength, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setMaxLength(maxLength);
    edit->setValidator(new UpperCaseValidator(edit));
    return edit;
}

bool isFloating(QMetaType::Type type) {
    return type == QMetaType::Double || type == QMetaType::Float;
}

bool isDateTime(QMetaType::Type type) {
    return type == QMetaType::QDate || type == QMetaType::QTime || type == QMetaType::QDateTime;
}

// The value as the target field's type takes it: numbers as a float or an integer (an
// empty value as zero), dates and times as a date-time, anything else as it is. An
// invalid QVariant when it does not convert.
QVariant valueFor(const FieldDef& target, const QVariant& value) {
    const QMetaType::Type targetType = target.type;
    bool ok = true;
    // Floats are tested before isNumeric() so that a fractional value never goes through the
    // whole-number conversion. A null gives 0, while a text such as "ABC" fails to convert and
    // gives an invalid result.
    if (isFloating(targetType)) {
        const double number = value.isNull() ? 0.0 : value.toDouble(&ok);
        return ok ? QVariant(number) : QVariant();
    }
    if (target.isNumeric()) {
        const qlonglong number = value.isNull() ? 0 : value.toLongLong(&ok);
        return ok ? QVariant(number) : QVariant();
    }
    if (isDateTime(targetType)) {
        // This variant is null but has a type, so isValid() is true and copyProduct writes it,
        // emptying the target's date. A date that cannot be converted gives an invalid variant
        // instead, and the target keeps what it had.
        if (value.isNull())
            return QVariant(QMetaType(QMetaType::QDateTime));
        const QDateTime moment = value.toDateTime();
        return moment.isValid() ? QVariant(moment) : QVariant();
    }
    // A missing value becomes a null string for the same reason: copyProduct would skip an invalid
    // one.
    return value.isValid() ? value : QVariant(QMetaType(QMetaType::QString));
}

// Copies the named fields that both tables have and skips the others. The target is put into edit
// mode if needed and is not posted here, so the caller still decides whether to keep the change.
void copyProduct(const db::RecordTable& product, db::RecordTable& target, const QStringList& fields) {
    if (!target.isEditing())
        target.edit();
    for (const QString& name : fields) {
        if (!product.hasField(name) || !target.hasField(name))
            continue;
        const QVariant value = valueFor(target.field(name), product.value(name));
        if (!value.isValid())
            continue;
        // The try block sits inside the loop so that one refused value does not stop the fields
        // after it.
        try {
            target.setValue(name, value);
        } catch (const Error&) {
            // a value the target field refuses is left out
        }
    }
}

} // namespace

// model_ is built on cdsConsulta, so that member has to be constructed first. The calls below
// depend on their order too: the grid is attached to a model whose columns are already set, and
// the lookups are configured after buildControls has created them.
TfrmPesquisaProduto::TfrmPesquisaProduto(AppContext& context, QWidget* parent)
    : QDialog(parent), cdsConsulta(*context.connection), context_(context), model_(cdsConsulta) {
    setObjectName(QStringLiteral("frmPesquisaProduto"));
    setWindowTitle(QStringLiteral("Pesquisa de produtos"));
    defineParameters();
    defineResult();
    buildControls();
    buildLookups();
    new KeyPreview(this, [this](QKeyEvent* key) { return previewKey(key); });
}

TfrmPesquisaProduto::~TfrmPesquisaProduto() = default;

// The table is created without a record. showEvent appends the one record that the boxes write to,
// and Limpa and refillParameters replace it with a new one.
void TfrmPesquisaProduto::defineParameters() {
    cdsParametros.setObjectName(QStringLiteral("cdsParametros"));
    cdsParametros.defineField(
        FieldDef::of(QStringLiteral("CODPRO"), QMetaType::LongLong).withFormat(productCodeFormat));
    // as long as the products' column: a 13-digit EAN is typed and shown whole
    cdsParametros.defineField(FieldDef::of(QStringLiteral("CODPROFABR"), QMetaType::QString, 20));
    cdsParametros.defineField(FieldDef::of(QStringLiteral("CODDESCPRO"), QMetaType::LongLong));
    cdsParametros.defineField(FieldDef::of(QStringLiteral("DESCDESCPRO"), QMetaType::QString, 70));
    cdsParametros.defineField(FieldDef::of(QStringLiteral("CODFABR"), QMetaType::LongLong));
    cdsParametros.defineField(FieldDef::of(QStringLiteral("DESFABR"), QMetaType::QString, 30));
    // The numbered names are those buildControls binds the INFCOMPL boxes to, and the length is
    // the limit given to those boxes. One more box needs one more field here.
    for (int i = 1; i <= 5; ++i)
        cdsParametros.defineField(FieldDef::of(QStringLiteral("INFCOMPL%1").arg(i), QMetaType::QString, 100));
    cdsParametros.defineField(FieldDef::of(QStringLiteral("InfCompl"), QMetaType::QString, 255));
    cdsParametros.createTable();
}

void TfrmPesquisaProduto::defineResult() {
    cdsConsulta.setObjectName(QStringLiteral("cdsConsulta"));
    // The order here is the order of the grid's columns. Labels are read as UTF-8 because they
    // hold accented letters.
    const struct {
        const char* name;
        const char* label;
        QString format;
    } shown[] = {
        {"CODPRO", "Cód.Int", productCodeFormat},
        {"CODPROFABR", "Cód.Fornecedor", {}},
        {"DESCDESCPRO", "Descrição", {}},
        {"DESFABR", "Marca", {}},
        {"ESTOQUE", "Estoque", valueFormat},
        {"PREVENDA", "Preço", valueFormat},
        {"CODUN", "Unidade", {}},
        {"IAT", "IAT", {}},
        {"PRODPROPRIA", "IPPT", {}},
        {"SITTRIBUT", "ST", {}},
        {"PERCICMS", "ICMS(%)", {}},
    };
    QStringList columns;
    for (const auto& column : shown) {
        const QString name = QString::fromLatin1(column.name);
        cdsConsulta.defineField(
            FieldDef::of(name).withLabel(QString::fromUtf8(column.label)).withFormat(column.format));
        columns.append(name);
    }
    // These fields only get a format. They are not added to the columns, so the grid leaves them
    // out, though callers can still copy them by name.
    for (const char* name : {"PRECUS", "MARGLUC", "DESCONTOMAXIMO", "PERIPI", "MVA", "BASEICMSRED"})
        cdsConsulta.defineField(FieldDef::of(QString::fromLatin1(name)).withFormat(valueFormat));
    model_.setColumns(columns);
}

void TfrmPesquisaProduto::buildControls() {
    edtCodPro = codeEdit(QStringLiteral("edtCodPro"), this);
    dbleCodProFabr = new TDBZLookUpEdit(*context_.services.messages, this);
    dbleCodProFabr->setObjectName(QStringLiteral("dbleCodProFabr"));
    edtCodDescPro = codeEdit(QStringLiteral("edtCodDescPro"), this);
    dbleDescDescPro = new TDBZLookUpEdit(*context_.services.messages, this);
    dbleDescDescPro->setObjectName(QStringLiteral("dbleDescDescPro"));
    edtCodFabr = codeEdit(QStringLiteral("edtCodFabr"), this);
    dbleDesFabr = new TDBZLookUpEdit(*context_.services.messages, this);
    dbleDesFabr->setObjectName(QStringLiteral("dbleDesFabr"));
    for (int i = 0; i < int(edtInfCompl.size()); ++i)
        edtInfCompl[size_t(i)] = textEdit(QStringLiteral("edtInfCompl%1").arg(i + 1), 100, this);
    // The lengths that follow match those of the bound fields in defineParameters; change them
    // together.
    for (TDBZLookUpEdit* lookup : {dbleCodProFabr, dbleDescDescPro, dbleDesFabr})
        lookup->setValidator(new UpperCaseValidator(lookup));
    dbleCodProFabr->setMaxLength(20);
    dbleDescDescPro->setMaxLength(70);
    dbleDesFabr->setMaxLength(30);

    memInfCompl = new QPlainTextEdit(this);
    memInfCompl->setObjectName(QStringLiteral("memInfCompl"));
    memInfCompl->setReadOnly(true);
    // Tab passes over the memo, while a click still lets the user select and copy its text.
    memInfCompl->setFocusPolicy(Qt::ClickFocus);

    dbgProdutos = new QTableView(this);
    dbgProdutos->setObjectName(QStringLiteral("dbgProdutos"));
    dbgProdutos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgProdutos->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgProdutos->setSelectionMode(QAbstractItemView::SingleSelection);
    model_.attachTo(dbgProdutos);
    dbgProdutos->verticalHeader()->hide();
    dbgProdutos->setWordWrap(false);
    // the description and the codes keep what they need; the brand takes what the window
    // leaves on a small screen (the current product's brand shows whole in its box above)
    QHash<QString, int> caracteres = textColumnChars;
    caracteres.insert(QHash<QString, int>{{QStringLiteral("CODUN"), 3},
                                          {QStringLiteral("IAT"), 1},
                                          {QStringLiteral("PRODPROPRIA"), 1},
                                          {QStringLiteral("SITTRIBUT"), 5}});
    colunas_ = new ColunasDaGrade(dbgProdutos, model_, QStringLiteral("DESFABR"), caracteres);
    // The grid stays disabled until a search finds rows, so it cannot take the focus while it has
    // nothing to pick.
    dbgProdutos->setEnabled(false);
    connect(dbgProdutos, &QTableView::doubleClicked, this, [this] { pickProduct(); });
    connect(dbgProdutos->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int column) { guarded([&] { OrdenaGrade(cdsConsulta, dbgProdutos, column); }); });

    btnPesquisar = new QPushButton(QStringLiteral("&Pesquisar - F4"), this);
    btnPesquisar->setObjectName(QStringLiteral("btnPesquisar"));
    btnLimpar = new QPushButton(QStringLiteral("&Limpar"), this);
    btnLimpar->setObjectName(QStringLiteral("btnLimpar"));
    btnCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    // Enter in a box must not click a button, since previewKey gives that key its own meaning.
    for (QPushButton* button : {btnPesquisar, btnLimpar, btnCancelar})
        button->setAutoDefault(false);
    connect(btnPesquisar, &QPushButton::clicked, this, [this] { guarded([this] { Pesquisa(); }); });
    connect(btnLimpar, &QPushButton::clicked, this, [this] { Limpa(); });
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);

    lblMenuFiscal = new QLabel(QStringLiteral("Menu fiscal - Botão direito do mouse"), this);
    lblMenuFiscal->setObjectName(QStringLiteral("lblMenuFiscal"));

    auto* parameters = new QGridLayout;
    // Column 0 holds the caption. A single box spans columns 1 to 3, as for the internal code;
    // with a pair, the code takes column 1 and the lookup columns 2 and 3. The stretch set on
    // column 2 makes the lookups grow with the window while the codes keep their width.
    auto addRow = [&](int row, const QString& caption, QWidget* first, QWidget* second) {
        parameters->addWidget(new QLabel(caption, this), row, 0);
        if (second) {
            parameters->addWidget(first, row, 1);
            parameters->addWidget(second, row, 2, 1, 2);
        } else {
            parameters->addWidget(first, row, 1, 1, 3);
        }
    };
    addRow(0, QStringLiteral("Código interno"), edtCodPro, nullptr);
    addRow(1, QStringLiteral("Código fabricante"), dbleCodProFabr, nullptr);
    addRow(2, QStringLiteral("Descrição"), edtCodDescPro, dbleDescDescPro);
    addRow(3, QStringLiteral("Fabricante"), edtCodFabr, dbleDesFabr);
    parameters->addWidget(new QLabel(QStringLiteral("Inf. Complementar"), this), 4, 0);
    auto* infCompl = new QHBoxLayout;
    for (QLineEdit* edit : edtInfCompl)
        infCompl->addWidget(edit);
    parameters->addLayout(infCompl, 4, 1, 1, 3);
    parameters->setColumnStretch(2, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(lblMenuFiscal);
    buttons->addStretch();
    buttons->addWidget(btnPesquisar);
    buttons->addWidget(btnLimpar);
    buttons->addWidget(btnCancelar);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(parameters);
    layout->addWidget(dbgProdutos, 1);
    layout->addWidget(memInfCompl);
    layout->addLayout(buttons);
    memInfCompl->setMaximumHeight(60);
    resize(790, 560);

    bind(edtCodPro, QStringLiteral("CODPRO"));
    bind(dbleCodProFabr, QStringLiteral("CODPROFABR"));
    bind(edtCodDescPro, QStringLiteral("CODDESCPRO"));
    bind(dbleDescDescPro, QStringLiteral("DESCDESCPRO"));
    bind(edtCodFabr, QStringLiteral("CODFABR"));
    bind(dbleDesFabr, QStringLiteral("DESFABR"));
    for (int i = 0; i < int(edtInfCompl.size()); ++i)
        bind(edtInfCompl[size_t(i)], QStringLiteral("INFCOMPL%1").arg(i + 1));
    // With NoContextMenu Qt leaves the right click to the parent widget, so it climbs to the
    // dialog's contextMenuEvent from wherever it was made. The loop reaches only existing widgets,
    // so it must stay after the last one is created.
    for (QWidget* child : findChildren<QWidget*>())
        child->setContextMenuPolicy(Qt::NoContextMenu);

    // The test keeps the typed criteria when a result is closed or comes back empty. Once a
    // product is shown the boxes hold its codes, so a further search uses those until Limpa
    // empties them.
    connect(&cdsConsulta, &db::RecordTable::currentChanged, this, [this] {
        if (cdsConsulta.isActive() && !cdsConsulta.isEmpty())
            refillParameters();
    });
}

// The companion names must equal the object names set in buildControls. The manufacturer's code
// lookup names itself, because the field searched is also the one returned; the other two name the
// code box beside them.
void TfrmPesquisaProduto::buildLookups() {
    setUpLookup(dbleCodProFabr, {QStringLiteral("Produtos"),
                                 QStringLiteral("CodProFabr"),
                                 QStringLiteral("CodProFabr"),
                                 QStringLiteral("dbleCodProFabr"),
                                 QStringLiteral("Produtos"),
                                 500,
                                 150,
                                 // one over each column of the statement below
                                 {QStringLiteral("Código"), QStringLiteral("Descr. Produto"),
                                  QStringLiteral("Desc. Fabricante"), QStringLiteral("Preço"),
                                  QStringLiteral("Estoque"), QStringLiteral("Cod. Produto")},
                                 {}});
    setUpLookup(dbleDescDescPro, {QStringLiteral("DescProd"),
                                  QStringLiteral("CodDescPro"),
                                  QStringLiteral("DescDescPro"),
                                  QStringLiteral("edtCodDescPro"),
                                  QStringLiteral("Descrição do produto"),
                                  500,
                                  150,
                                  {QStringLiteral("Cod. Produto"), QStringLiteral("Desc. Produto")},
                                  QStringLiteral("Descrição do produto não encontrada!")});
    setUpLookup(dbleDesFabr, {QStringLiteral("Fabricantes"),
                              QStringLiteral("CodFabr"),
                              QStringLiteral("DesFabr"),
                              QStringLiteral("edtCodFabr"),
                              QStringLiteral("Fabricantes"),
                              400,
                              105,
                              {QStringLiteral("Código "), QStringLiteral("Descrição")},
                              QStringLiteral("Fabricante não encontrado!")});

    // One format for each column of the SELECT below, in its order: the price and the stock are
    // fourth and fifth, the product code sixth. Reordering the statement means reordering these
    // and the titles.
    dbleCodProFabr->setDisplayFormats({{}, {}, {}, valueFormat, valueFormat, productCodeFormat});
    // as the result grid measures them, the brand taking what is left, so that the six
    // columns fit on a small screen
    dbleCodProFabr->setColChars(textColumnChars);
    dbleCodProFabr->setElasticCol(QStringLiteral("DESFABR"));
    // Replaces the query with a join, so the list can show description, brand, price and stock.
    // Products without a matching description or manufacturer drop out of it. An empty box adds no
    // LIKE condition and lists the rest; typed text goes in as a parameter, not as part of the
    // SQL.
    dbleCodProFabr->OnSendQuery = [](TDBZLookUpEdit* sender, const QString&, QStringList& query, QVariant&) {
        query = QStringList{
            QStringLiteral("SELECT P.CODPROFABR, D.DESCDESCPRO, F.DESFABR, P.PREVENDA, ESTOQUE, CODPRO"
                           " FROM PRODUTOS P, DESCPROD D, FABRICANTES F"),
            QStringLiteral("WHERE P.CODDESCPRO = D.CODDESCPRO AND P.CODFABR = F.CODFABR")};
        if (!sender->text().isEmpty())
            query.append(QStringLiteral("AND P.CODPROFABR LIKE :StrParam") + LikeEscape);
    };
    // the search runs with the code as typed, before the control takes the chosen one
    dbleCodProFabr->OnSelect = [this](TDBZLookUpEdit*, const QString&, QVariant&, QVariant&) {
        guarded([this] { Pesquisa(); });
    };
}

// The text field is the one searched, and the code field is both listed and returned.
void TfrmPesquisaProduto::setUpLookup(TDBZLookUpEdit* lookup, const LookupSetup& setup) {
    lookup->setTableName(setup.table);
    lookup->setListFields({setup.codeField});
    lookup->setLookUpField(setup.textField);
    lookup->setReturnField(setup.codeField);
    lookup->setEditName(setup.companion);
    lookup->setLookUpWindowCaption(setup.caption);
    lookup->setLookUpWindowWidth(setup.width);
    lookup->setLookUpWindowHeight(setup.height);
    lookup->setGridOptions(goTitles | goColLines | goRowLines | goRowSelect);
    lookup->setColTitles(setup.titles);
    lookup->setMessageNotFound(setup.notFound);
    lookup->setZConection(context_.connection);
}

// textChanged, unlike textEdited, also fires when code sets the text, so a code filled in by a
// lookup reaches the parameters as well. The list kept here is what showParameters walks through.
void TfrmPesquisaProduto::bind(QLineEdit* edit, const QString& field) {
    bindings_.append({edit, field});
    connect(edit, &QLineEdit::textChanged, this,
            [this, field](const QString& text) { writeParameter(field, text); });
}

void TfrmPesquisaProduto::writeParameter(const QString& field, const QString& text) {
    // While showParameters fills the boxes, each setText comes back here. Without this return the
    // formatted text, such as a code padded with zeros, would be written over the value it was
    // made from.
    if (showingParameters_)
        return;
    guarded([&] {
        cdsParametros.edit();
        cdsParametros.setValue(field, text);
    });
}

void TfrmPesquisaProduto::showParameters() {
    // setText emits textChanged before it returns, so the flag covers the whole loop.
    showingParameters_ = true;
    for (const Binding& binding : bindings_)
        binding.edit->setText(cdsParametros.displayText(binding.field));
    showingParameters_ = false;
}

// Starts from a new record, so the numbered INFCOMPL fields, which are not filled again, end up
// blank in their boxes. The product's complementary text goes whole to the memo instead.
void TfrmPesquisaProduto::refillParameters() {
    cdsParametros.emptyTable();
    cdsParametros.append();
    for (const char* name : {"CODPRO", "CODPROFABR", "CODDESCPRO", "DESCDESCPRO", "CODFABR", "DESFABR"}) {
        const QString field = QString::fromLatin1(name);
        cdsParametros.setValue(field, cdsConsulta.value(field));
    }
    cdsParametros.setValue(QStringLiteral("InfCompl"), cdsConsulta.value(QStringLiteral("INFCOMPL")));
    showParameters();
    memInfCompl->setPlainText(cdsConsulta.text(QStringLiteral("INFCOMPL")));
}

// Without this a new result would keep the indexes and header fonts left from sorting the previous
// one.
void TfrmPesquisaProduto::resetSorting() {
    cdsConsulta.clearIndexes();
    for (int column = 0; column < model_.columnCount(); ++column)
        model_.setHeaderData(column, Qt::Horizontal, QVariant(), Qt::FontRole);
}

// The criteria in cdsParametros are left alone, which lets Pesquisa call this before it reads
// them.
void TfrmPesquisaProduto::closeResult() {
    cdsConsulta.close();
    resetSorting();
    memInfCompl->clear();
}

// Errors leave this method as exceptions, so callers wrap it in guarded(). Of the description and
// the manufacturer only the codes are sent: a name typed without its code does not narrow the
// search.
void TfrmPesquisaProduto::Pesquisa() {
    // The old result is closed before the criteria are read, and they must be read before the new
    // one opens: its first current record makes refillParameters overwrite them.
    closeResult();
    ProductCriteria criteria;
    criteria.codPro = cdsParametros.value(QStringLiteral("CODPRO"));
    criteria.codProFabr = dbleCodProFabr->text();
    criteria.codDescPro = cdsParametros.value(QStringLiteral("CODDESCPRO"));
    criteria.codFabr = cdsParametros.value(QStringLiteral("CODFABR"));
    for (const char* part : {"INFCOMPL2", "INFCOMPL3", "INFCOMPL4"})
        criteria.infComplParts.append(cdsParametros.text(QString::fromLatin1(part)));
    const ProductQuery query = productSearchQuery(*context_.connection, criteria);
    cdsConsulta.setStatement(query.sql, query.params);
    // the first screen of rows is painted at once; a long result goes on filling the
    // grid as it is read, the keyboard waiting until it is whole
    bool first = true;
    // The callback holds a reference to the local variable first, so it must not be kept beyond
    // this call.
    cdsConsulta.openProgressively(linhasPorTela(), [this, &first] {
        dbgProdutos->setEnabled(!cdsConsulta.isEmpty());
        // Only the first batch widens the window, so it does not move again while rows arrive.
        // repaint() draws at once without the event loop. Later batches process events without
        // user input; otherwise F4 or Esc could close or reopen cdsConsulta in the middle of its
        // reading.
        if (first) {
            ajustaLargura();
            dbgProdutos->repaint();
        } else
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        first = false;
        Q_EMIT linhasMostradas(cdsConsulta.recordCount());
    });
    // Set again after the reading so that the state is right even if no batch was reported. It
    // also has to come before setFocus, which does nothing on a disabled widget.
    dbgProdutos->setEnabled(!cdsConsulta.isEmpty());
    if (cdsConsulta.isEmpty())
        context_.services.messages->warning(
            QStringLiteral("Nenhum produto encontrado com os parâmetros informados!"));
    else
        dbgProdutos->setFocus();
}

int TfrmPesquisaProduto::linhasPorTela() const {
    constexpr int AtLeast = 30;
    const int rowHeight = qMax(1, dbgProdutos->verticalHeader()->defaultSectionSize());
    // The extra row covers the one cut off at the bottom. With rows of 24 pixels, a height of 960
    // gives 41, while a height of 400 gives 17 and is raised to 30. The qMax above avoids a
    // division by zero.
    return qMax(AtLeast, dbgProdutos->viewport()->height() / rowHeight + 1);
}

// The new record is appended before the boxes are cleared, because any change in their text is
// written to the current record. showParameters then blanks the remaining boxes from it.
void TfrmPesquisaProduto::Limpa() {
    cdsParametros.emptyTable();
    cdsParametros.append();
    closeResult();
    dbgProdutos->setEnabled(false);
    dbleCodProFabr->Clear();
    dbleDescDescPro->Clear();
    dbleDesFabr->Clear();
    showParameters();
    dbleCodProFabr->setFocus();
}

// Double click and Enter both end here. With no product shown the dialog stays open, so an
// accepted dialog has a current record to copy.
void TfrmPesquisaProduto::pickProduct() {
    if (cdsConsulta.isActive() && !cdsConsulta.isEmpty())
        accept();
}

// Signal handlers and key events go through here because an exception must not travel through Qt's
// event loop. The action stops where it failed, and the message service shows the error.
void TfrmPesquisaProduto::guarded(const std::function<void()>& action) {
    try {
        action();
    } catch (const std::exception& error) {
        context_.services.messages->showError(error);
    }
}

// Wide enough for every column of the result (they exist once a search opened it), as
// far as the screen allows.
void TfrmPesquisaProduto::ajustaLargura() {
    const QMargins margens = layout()->contentsMargins();
    const int largura = colunas_->larguraNecessaria() + margens.left() + margens.right();
    // The primary screen stands in when Qt reports no screen for the dialog.
    const QRect tela = screen() ? screen()->availableGeometry() : ScreenArea::primary().available;
    if (largura <= width())
        return;
    // it grows to both sides, as far as the screen goes
    const int centro = frameGeometry().center().x();
    resize(qMin(largura, tela.width()), height());
    // On a screen from 0 to 1365, a window grown to 1000 around centre 683 starts at 183. Around
    // centre 1200 it would start at 700 and is held at 366, where its right edge meets the
    // screen's. The 1 is added because QRect::right() is the last pixel inside.
    const int esquerda = centro - frameGeometry().width() / 2;
    move(qBound(tela.left(), esquerda, tela.right() + 1 - frameGeometry().width()), y());
}

void TfrmPesquisaProduto::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Writing a parameter needs a current record. The test keeps the criteria if the dialog is
    // shown again.
    if (cdsParametros.isEmpty())
        cdsParametros.append();
}

void TfrmPesquisaProduto::contextMenuEvent(QContextMenuEvent* event) {
    // The menu is optional: with no handler set, the right click does nothing.
    if (AbreMenuFiscal)
        AbreMenuFiscal(event->globalPos());
}

// A false result leaves the key to the grid, so the arrows and paging keep moving through the
// rows.
bool TfrmPesquisaProduto::gridKey(QKeyEvent* key) {
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        return false;
    pickProduct();
    return true;
}

// A true result means the key was used up here. F4 and Esc are tested first so that they work from
// any box and from the grid.
bool TfrmPesquisaProduto::previewKey(QKeyEvent* key) {
    if (key->key() == Qt::Key_F4) {
        guarded([this] { Pesquisa(); });
        return true;
    }
    // Esc works in two steps: with products shown or criteria filled it clears the form, and on an
    // empty form it closes the dialog. After a search it therefore takes two presses to leave.
    if (key->key() == Qt::Key_Escape) {
        const bool resultShown = cdsConsulta.isActive() && !cdsConsulta.isEmpty();
        if (!resultShown && CamposVazios(cdsParametros, nullptr, {}, *context_.services.messages))
            reject();
        else
            Limpa();
        return true;
    }
    QWidget* focused = focusWidget();
    // The grid is answered before the navigation keys, so TeclaNavegacao does not take its arrows.
    if (focused == dbgProdutos)
        return gridKey(key);
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        return TeclaNavegacao(this, key);

    // A filled product code is enough to search at once. An empty one falls through to the end,
    // where Enter is treated as navigation.
    if (focused == edtCodPro && !edtCodPro->text().trimmed().isEmpty()) {
        guarded([this] { Pesquisa(); });
        return true;
    }
    // a code takes its description or manufacturer and the focus moves past the lookup;
    // an empty code moves on to the lookup
    const struct {
        QLineEdit* code;
        TDBZLookUpEdit* lookup;
        QWidget* next;
    } codes[] = {{edtCodDescPro, dbleDescDescPro, edtCodFabr}, {edtCodFabr, dbleDesFabr, edtInfCompl[0]}};
    for (const auto& code : codes) {
        if (focused != code.code || code.code->text().trimmed().isEmpty())
            continue;
        // If the code is not found the focus stays on it for correction. Enter is used up either
        // way, even when the search throws.
        guarded([&] {
            if (code.lookup->SearchByReturnField())
                code.next->setFocus();
        });
        return true;
    }
    if (auto* lookup = qobject_cast<TDBZLookUpEdit*>(focused)) {
        // The focus is read again because the lookup may have moved it. If it did, Enter has done
        // its work; if not, the key moves on as in a plain box.
        lookup->OpenLookUp();
        if (focusWidget() != lookup)
            return true;
    }
    return TeclaNavegacao(this, key);
}

bool AbrePesquisaProduto(AppContext& context, db::RecordTable* target, const QStringList& fields,
                         QWidget* parent) {
    // The form lives until this function returns, so its current record is still there to copy
    // after exec(). With no target the result is false even when a product was picked.
    TfrmPesquisaProduto form(context, parent);
    if (form.exec() != QDialog::Accepted || !target)
        return false;
    copyProduct(form.cdsConsulta, *target, fields);
    return true;
}

std::optional<int> PesquisaCodigoProduto(AppContext& context, QWidget* parent) {
    // A one-record table serves as the target, so the copy and conversion rules of copyProduct
    // apply here too. The null test catches a code that was left out because it did not convert or
    // was refused.
    db::RecordTable escolhido;
    escolhido.defineField(db::FieldDef::of(QStringLiteral("CodPro"), QMetaType::Int));
    escolhido.createTable();
    escolhido.append();
    if (!AbrePesquisaProduto(context, &escolhido, {QStringLiteral("CodPro")}, parent) ||
        escolhido.isNull(QStringLiteral("CodPro")))
        return std::nullopt;
    return int(escolhido.integer(QStringLiteral("CodPro")));
}

} // namespace mirovex::registration
