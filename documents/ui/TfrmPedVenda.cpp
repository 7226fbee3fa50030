/*
 * Runs the window where a quote (orçamento) is created, changed, searched, cancelled, closed and
 * printed. The boxes are bound to the header and item tables inherited from the base form, and
 * edicao_ works on the same two tables, so what is typed, calculated and shown shares one state.
 * Including stores a numbered header at once; items are then added through the product search, and
 * closing makes the quote printable. The current mode, the STATUS field and the window title
 * together decide which buttons, fields and exits are available, so they must change in step.
 */
#include "documents/ui/TfrmPedVenda.h"

#include "database/Connection.h"
#include "database/StoreConfiguration.h"
#include "documents/ImpressaoPedVenda.h"
#include "documents/PedVenda.h"
#include "platform/Clock.h"
#include "platform/MessageService.h"
#include "platform/reports/ui/VisualizacaoRelatorio.h"
#include "registration/ErroCadastro.h"
#include "registration/LikePattern.h"
#include "registration/ui/CampoLigado.h"
#include "registration/ui/TDBZLookUpEdit.h"
#include "shell/Session.h"
#include "shell/UpperCaseValidator.h"
#include "shell/ui/ColunasDaGrade.h"
#include "shell/ui/KeyNavigation.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <algorithm>

namespace mirovex::documents {

using registration::TDBZLookUpEdit;

namespace {

// The window instancia() hands out, or null when none exists. The constructor sets it, so if a
// second window were created the latest one would win.
TfrmPedVenda* janelaAberta = nullptr;

// Split at the commas in btnIncluirItemClick and passed to the product search. The split does not
// trim, so a space after a comma would become part of a field name.
const QString CamposDoProduto = QStringLiteral(
    "CodPro,CodProFabr,DescDescPro,DesFabr,PreVenda,Precus,CodUn,CodSitTrib,PercIcms,TotParcRedZ");

QLabel* legenda(const QString& texto, QWidget* pai) {
    return new QLabel(texto, pai);
}

} // namespace

// The order matters here: the base is built first because edicao_ receives its two tables, the
// table fields are defined before any box is linked to them, and FormCreate runs when every widget
// and lookup is in place.
TfrmPedVenda::TfrmPedVenda(AppContext& context, QWidget* parent)
    : TfrmCadastroItens(context, parent), edicao_(context, cdsCadastro(), cdsDetalhe()) {
    janelaAberta = this;
    setObjectName(QStringLiteral("frmPedVenda"));
    setWindowTitle(QStringLiteral("Tela de orçamentos"));
    PedVenda::defineCabecalho(cdsCadastro());
    PedVenda::defineItens(cdsDetalhe());
    TagCadastro = -1;
    TagDetalhe = -1;

    btnImprimir = new QPushButton(QStringLiteral("&Imprimir"), pnlBotoes);
    btnImprimir->setObjectName(QStringLiteral("btnImprimir"));
    btnImprimir->setToolTip(QStringLiteral("Imprimir orçamento corrente"));
    btnImprimir->setEnabled(false);
    btnFechar = new QPushButton(QStringLiteral("&Fechar"), pnlBotoes);
    btnFechar->setObjectName(QStringLiteral("btnFechar"));
    btnFechar->setToolTip(QStringLiteral("Fechar orçamento corrente"));
    btnFechar->setEnabled(false);
    // Each insertion takes the place btnListar holds at that moment and pushes it right, so the
    // index is looked up twice. With btnListar at 5, Imprimir goes to 5 and btnListar to 6, then
    // Fechar goes to 6, giving Imprimir, Fechar, Listar.
    barraBotoes->insertWidget(barraBotoes->indexOf(btnListar), btnImprimir);
    barraBotoes->insertWidget(barraBotoes->indexOf(btnListar), btnFechar);
    connect(btnImprimir, &QPushButton::clicked, this, [this] { executa([this] { btnImprimirClick(); }); });
    connect(btnFechar, &QPushButton::clicked, this, [this] { executa([this] { btnFecharClick(); }); });

    montaCabecalho();
    montaItens();
    montaLookups();
    // imprime() hands this function to the report, so the way a quote is previewed can be replaced
    // without touching the printing code. It captures the window and must not be called after the
    // window is gone.
    visualizaImpressao = [this](const reports::RelatorioTexto& relatorio) {
        reports::mostraVisualizacao(relatorio, *context_.services.messages, this);
    };
    FormCreate();
    resize(980, 640);
}

// The pointer is cleared just when it still refers to this window; otherwise destroying an older
// window would make instancia() lose a newer one.
TfrmPedVenda::~TfrmPedVenda() {
    if (janelaAberta == this)
        janelaAberta = nullptr;
}

TfrmPedVenda* TfrmPedVenda::instancia() {
    return janelaAberta;
}

// -- layout ----------------------------------------------------------------------------------

QLineEdit* TfrmPedVenda::caixa(const QString& nome, int tag, bool somenteLeitura) {
    auto* caixa = new QLineEdit(pnlCampos);
    caixa->setObjectName(nome);
    caixa->setReadOnly(somenteLeitura);
    setTag(caixa, tag);
    return caixa;
}

// Creates the header boxes, links them to their fields, then places them. Plain fields use
// ligaCampo, while the discount, freight and surcharge amounts use ligaValor so that typed text
// passes through edicao_. The caption, box and field name of a value are set in separate blocks,
// so a new value needs an entry in each.
void TfrmPedVenda::montaCabecalho() {
    db::RecordTable& cabecalho = cdsCadastro();
    auto* grade = new QGridLayout(pnlCampos);
    lblCodPed = legenda(QStringLiteral("N° orçamento"), pnlCampos);
    dbleCodPed = new TDBZLookUpEdit(*context_.services.messages, pnlCampos);
    dbleCodPed->setObjectName(QStringLiteral("dbleCodPed"));
    lblCOO = legenda(QStringLiteral("N° COO"), pnlCampos);
    dbleCOO = new TDBZLookUpEdit(*context_.services.messages, pnlCampos);
    dbleCOO->setObjectName(QStringLiteral("dbleCOO"));
    edtData = caixa(QStringLiteral("edtData"), 1);
    edtData->setMaxLength(10);
    edtDataAux(edtData);
    edtCodCliente = caixa(QStringLiteral("edtCodCliente"), 1);
    dbleNomeCli = new TDBZLookUpEdit(*context_.services.messages, pnlCampos);
    dbleNomeCli->setObjectName(QStringLiteral("dbleNomeCli"));
    setTag(dbleNomeCli, 1);
    edtObservacao = caixa(QStringLiteral("edtObservacao"), 1);
    edtObservacao->setMaxLength(255);
    edtObservacao->setValidator(new UpperCaseValidator(edtObservacao));
    edtCodCondPag = caixa(QStringLiteral("edtCodCondPag"), 1);
    dbleDesCondPag = new TDBZLookUpEdit(*context_.services.messages, pnlCampos);
    dbleDesCondPag->setObjectName(QStringLiteral("dbleDesCondPag"));
    setTag(dbleDesCondPag, 1);
    edtCodUsuario = caixa(QStringLiteral("edtCodUsuario"), 1, true);
    dbleUsuario = new TDBZLookUpEdit(*context_.services.messages, pnlCampos);
    dbleUsuario->setObjectName(QStringLiteral("dbleUsuario"));
    dbleUsuario->setReadOnly(true);
    setTag(dbleUsuario, 1);
    edtValItens = caixa(QStringLiteral("edtValItens"), 1, true);
    edtDescontoGeral = caixa(QStringLiteral("edtDescontoGeral"), 1, true);
    edtPercDescGeral = caixa(QStringLiteral("edtPercDescGeral"), 1);
    // The percentage box is linked and filtered like the other values but is hidden and has no
    // cell in the grid.
    edtPercDescGeral->hide();
    edtFrete = caixa(QStringLiteral("edtFrete"), 1);
    edtAcrescimo = caixa(QStringLiteral("edtAcrescimo"), 1);
    edtTotalPed = caixa(QStringLiteral("edtTotalPed"), 1, true);
    lblStatus = new QLabel(pnlCampos);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    QFont grande = lblStatus->font();
    grande.setPointSize(22);
    grande.setBold(true);
    lblStatus->setFont(grande);

    ligaCampo(edtData, cabecalho, QStringLiteral("DATA"));
    ligaCampo(edtCodCliente, cabecalho, QStringLiteral("CODCLIENTE"));
    ligaCampo(edtObservacao, cabecalho, QStringLiteral("OBSERVACAO"));
    ligaCampo(edtCodCondPag, cabecalho, QStringLiteral("CODCONDPAG"));
    ligaCampo(edtCodUsuario, cabecalho, QStringLiteral("CODUSUARIO"));
    ligaCampo(edtValItens, cabecalho, QStringLiteral("VALITENS"));
    ligaValor(edtDescontoGeral, cabecalho, QStringLiteral("DESCONTO"));
    ligaCampo(edtPercDescGeral, cabecalho, QStringLiteral("PercDescGeral"));
    ligaValor(edtFrete, cabecalho, QStringLiteral("FRETE"));
    ligaValor(edtAcrescimo, cabecalho, QStringLiteral("ACRESCIMO"));
    ligaCampo(edtTotalPed, cabecalho, QStringLiteral("TOTALPED"));
    // The event filter is what makes eventFilter store the value and recalculate when one of these
    // boxes loses the focus. A value box left out of this list would still be linked, but leaving
    // it would not update the totals.
    for (QLineEdit* valor : {edtFrete, edtAcrescimo, edtDescontoGeral, edtPercDescGeral}) {
        edtNumAux(valor);
        valor->installEventFilter(this);
    }
    // Filtered for the opposite event: on gaining the focus the current code is remembered, so
    // that choosing a payment condition can tell whether it changed.
    edtCodCondPag->installEventFilter(this);

    grade->addWidget(lblCodPed, 0, 0);
    grade->addWidget(dbleCodPed, 1, 0);
    grade->addWidget(lblCOO, 0, 1);
    grade->addWidget(dbleCOO, 1, 1);
    grade->addWidget(legenda(QStringLiteral("Data"), pnlCampos), 0, 2);
    grade->addWidget(edtData, 1, 2);
    grade->addWidget(lblStatus, 0, 4, 2, 2, Qt::AlignCenter);
    grade->addWidget(legenda(QStringLiteral("Cliente"), pnlCampos), 2, 0);
    grade->addWidget(edtCodCliente, 3, 0);
    grade->addWidget(dbleNomeCli, 3, 1, 1, 3);
    grade->addWidget(legenda(QStringLiteral("Observação"), pnlCampos), 2, 4);
    grade->addWidget(edtObservacao, 3, 4, 1, 2);
    grade->addWidget(legenda(QStringLiteral("Cond pagamento"), pnlCampos), 4, 0);
    grade->addWidget(edtCodCondPag, 5, 0);
    grade->addWidget(dbleDesCondPag, 5, 1, 1, 2);
    grade->addWidget(legenda(QStringLiteral("Vendedor"), pnlCampos), 4, 3);
    grade->addWidget(edtCodUsuario, 5, 3);
    grade->addWidget(dbleUsuario, 5, 4, 1, 2);
    const QList<std::pair<QString, QLineEdit*>> valores{
        {QStringLiteral("Valor Orcamento"), edtValItens},
        {QStringLiteral("Desconto do itens"), edtDescontoGeral},
        {QStringLiteral("Frete"), edtFrete},
        {QStringLiteral("Desp. Acessória"), edtAcrescimo},
        {QStringLiteral("Valor Líquido"), edtTotalPed}};
    // The list position is the grid column, with the caption in row 6 and the box in row 7. Frete,
    // at position 2, lands in column 2; reordering the list moves the boxes.
    for (int i = 0; i < valores.size(); ++i) {
        grade->addWidget(legenda(valores.at(i).first, pnlCampos), 6, i);
        grade->addWidget(valores.at(i).second, 7, i);
    }
    setTabOrder(edtData, edtCodCliente);
    setTabOrder(edtCodCliente, dbleNomeCli);
    setTabOrder(dbleNomeCli, edtObservacao);
    setTabOrder(edtObservacao, edtCodCondPag);
    setTabOrder(edtCodCondPag, dbleDesCondPag);
    setTabOrder(dbleDesCondPag, dbleUsuario);
}

// Makes the normal link, then replaces its write step so that the typed text goes to
// edicao_.digita instead of straight into the field. The table is captured by reference and
// therefore has to outlive the box; the callers pass the form's own tables.
void TfrmPedVenda::ligaValor(QLineEdit* caixa, db::RecordTable& tabela, const QString& campo) {
    ligaCampo(caixa, tabela, campo)->escreve = [this, &tabela, campo](const QString& texto) {
        edicao_.digita(tabela, campo, texto);
    };
}

void TfrmPedVenda::montaItens() {
    db::RecordTable& itens = cdsDetalhe();
    pnlTituloItens->setText(QStringLiteral("Itens do orçamento"));
    btnExcluirItem->setToolTip(QStringLiteral("Cancelar item"));
    btnAlterarItem->hide();
    auto* grade = new QGridLayout(pnlItens);
    // Builds one item box with its caption and link. The tag decides how it behaves: 0 gives a
    // read-only box with a plain link, as for CODPRO, and another value gives a writable box whose
    // text goes through edicao_.digita, as for QTD with tag 10.
    auto item = [&](const QString& nome, const QString& rotulo, const QString& campo, int tag, int coluna) {
        auto* caixa = new QLineEdit(pnlItens);
        caixa->setObjectName(nome);
        caixa->setReadOnly(tag == 0);
        setTag(caixa, tag);
        grade->addWidget(legenda(rotulo, pnlItens), 0, coluna);
        grade->addWidget(caixa, 1, coluna);
        if (tag == 0)
            ligaCampo(caixa, itens, campo);
        else
            ligaValor(caixa, itens, campo);
        return caixa;
    };
    edtCodPro =
        item(QStringLiteral("edtCodPro"), QStringLiteral("Cód.Interno"), QStringLiteral("CODPRO"), 0, 0);
    edtCodProFabr = item(QStringLiteral("edtCodProFabr"), QStringLiteral("Cód.Fabricante"),
                         QStringLiteral("CODPROFABR"), 0, 1);
    edtNomeDescricao = item(QStringLiteral("edtNomeDescricao"), QStringLiteral("Descrição"),
                            QStringLiteral("DESCDESCPRO"), 0, 2);
    edtDescMarca =
        item(QStringLiteral("edtDescMarca"), QStringLiteral("Fabricante"), QStringLiteral("DESFABR"), 0, 3);
    edtPreVenda =
        item(QStringLiteral("edtPreVenda"), QStringLiteral("Preço"), QStringLiteral("PREVENDA"), 0, 4);
    edtQtd = item(QStringLiteral("edtQtd"), QStringLiteral("Qtde."), QStringLiteral("QTD"), 10, 5);
    edtDescontoItem = item(QStringLiteral("edtDescontoItem"), QStringLiteral("Desconto"),
                           QStringLiteral("DESCONTO"), 10, 6);
    edtTotalItem =
        item(QStringLiteral("edtTotalItem"), QStringLiteral("Total item"), QStringLiteral("TOTALITEM"), 0, 7);
    // The price and the item total are read-only but are filtered too, so moving the focus out of
    // them also leads to edicao_.itemDeixado().
    for (QLineEdit* valor : {edtQtd, edtDescontoItem, edtPreVenda, edtTotalItem}) {
        edtNumAux(valor);
        valor->installEventFilter(this);
    }

    modeloDetalhe().setColumns({QStringLiteral("CODPROFABR"), QStringLiteral("DESFABR"),
                                QStringLiteral("DESCDESCPRO"), QStringLiteral("PREVENDA"),
                                QStringLiteral("QTD"), QStringLiteral("DESCONTO"),
                                QStringLiteral("TOTALITEM")});
    // each column as wide as what its items show (a whole EAN, a price); the description
    // takes the rest
    dbgDetalhe->setWordWrap(false);
    (new ColunasDaGrade(dbgDetalhe, modeloDetalhe(), QStringLiteral("DESCDESCPRO")))->segueConteudo();
    // Cancelled items remain in the grid and are told apart by this colour, which the legend below
    // explains. An invalid QColor means the row has no colour of its own.
    modeloDetalhe().setRowColour([](const db::RecordTable& tabela, int posicao) {
        return PedVenda::itemCancelado(tabela, posicao) ? QColor(Qt::red) : QColor();
    });
    auto* legendaCancelado =
        new QLabel(QStringLiteral("<span style='color:red'>&#9632;</span> Item cancelado"), tbsGeral);
    tbsGeral->layout()->addWidget(legendaCancelado);
}

// Sets up the quote search for both number boxes. They differ in the column searched, CODPED or
// COO, but both return CODPED, so a choice in either ends in carregaPedVenda with the same kind of
// key.
void TfrmPedVenda::configuraPesquisaPedido(TDBZLookUpEdit* lookup, const QString& colunaChave) {
    lookup->setZConection(context_.connection);
    lookup->setTableName(QStringLiteral("PDVPEDVENDA"));
    lookup->setLookUpField(colunaChave);
    lookup->setReturnField(QStringLiteral("CODPED"));
    lookup->setListFields({QStringLiteral("CODPED")});
    // Formats go by column position, counted from 0. Searching by CODPED selects CODPED, DATA,
    // NOMECLI, TOTALPED and STATUS, so the money format sits at position 3. Changing the SELECT
    // below means moving it.
    lookup->setDisplayFormats({{}, {}, {}, QStringLiteral("#0.00"), {}, {}});
    lookup->setLookUpWindowWidth(500);
    lookup->setLookUpWindowHeight(200);
    // the list with its column titles, as wide as its columns (the client's name, the value)
    lookup->setGridOptions(registration::goTitles | registration::goColLines | registration::goRowLines |
                           registration::goRowSelect);
    lookup->setLookUpWindowOptions(lookup->LookUpWindowOptions() | registration::lwoAutoSize);
    // Turned off in mode 'I', where criaPedVenda gives the quote its number and loading another
    // one would replace the quote being written.
    lookup->OnStart = [this](TDBZLookUpEdit*, const QString&, bool& executa) {
        executa = modo() != QLatin1Char('I');
    };
    // Builds the query from the text in the box. A number such as 0000000123 becomes 123 and is
    // compared with the key; text that is not a number becomes -1 instead of failing as a bad
    // conversion. The inner join leaves out quotes that have no matching customer.
    lookup->OnSendQuery = [lookup, colunaChave](TDBZLookUpEdit*, const QString&, QStringList& query,
                                                QVariant& valor) {
        const QString colunas =
            colunaChave == QLatin1String("COO") ? QStringLiteral("SELECT COO, ") : QStringLiteral("SELECT ");
        query = QStringList{colunas + QStringLiteral("lpad(PV.CODPED, 10, '0') CODPED, PV.DATA, CL.NOMECLI, "
                                                     "PV.TOTALPED, PV.STATUS FROM PDVPEDVENDA PV "
                                                     "INNER JOIN CLIENTES CL ON PV.CODCLIENTE = CL.CODCLI ")};
        const QString texto = lookup->text().trimmed();
        bool numero = false;
        const qlonglong codigo = texto.toLongLong(&numero);
        if (!texto.isEmpty()) {
            query.append(QStringLiteral("WHERE PV.%1 = :StrParam").arg(colunaChave));
            valor = numero ? codigo : -1;
        } else {
            // With nothing typed there is no key to compare, yet :StrParam must still appear in
            // the query to be bound. This condition uses it and accepts every joined row as long
            // as the bound value is not NULL.
            query.append(QStringLiteral("WHERE CAST(:StrParam AS VARCHAR(60)) IS NOT NULL"));
        }
        query.append(QStringLiteral("ORDER BY %1 DESC").arg(colunaChave));
    };
    // The list shows CODPED padded with zeros to ten characters, and toLongLong turns it back into
    // the number. When the search was by COO, the quote number box is filled as well, so both
    // boxes refer to the same quote.
    lookup->OnSelect = [this, lookup](TDBZLookUpEdit*, const QString&, QVariant&, QVariant&) {
        db::RecordTable& linha = lookup->LookUpDataSet();
        const qlonglong codPed = linha.value(QStringLiteral("CODPED")).toLongLong();
        if (lookup == dbleCOO)
            dbleCodPed->setText(linha.text(QStringLiteral("CODPED")));
        executa([this, codPed] { carregaPedVenda(codPed); });
    };
}

void TfrmPedVenda::montaLookups() {
    configuraPesquisaPedido(dbleCodPed, QStringLiteral("CODPED"));
    dbleCodPed->setLookUpWindowCaption(QStringLiteral("Orçamentos"));
    dbleCodPed->setColTitles({QStringLiteral("N° Orçamento"), QStringLiteral("Data"),
                              QStringLiteral("Cliente"), QStringLiteral("Total"), QStringLiteral("Status")});
    dbleCodPed->setMessageNotFound(QStringLiteral("Pedido não encontrado!"));
    configuraPesquisaPedido(dbleCOO, QStringLiteral("COO"));
    dbleCOO->setLookUpWindowCaption(QStringLiteral("COO"));
    // Replaces the formats set by configuraPesquisaPedido: the COO query has one more column in
    // front, which moves TOTALPED from position 3 to 4.
    dbleCOO->setDisplayFormats({{}, {}, {}, {}, QStringLiteral("#0.00"), {}});
    dbleCOO->setColTitles({QStringLiteral("COO"), QStringLiteral("N° Orçamento"), QStringLiteral("Data"),
                           QStringLiteral("Cliente"), QStringLiteral("Total"), QStringLiteral("Status")});
    dbleCOO->setMessageNotFound(QStringLiteral("COO não encontrado!"));

    configuraCadastro(dbleNomeCli, {QStringLiteral("CLIENTES"), QStringLiteral("NOMECLI"),
                                    QStringLiteral("CODCLI"), QStringLiteral("edtCodCliente"),
                                    QStringLiteral("Cadastro de clientes"), QStringLiteral("Nome")});
    dbleNomeCli->setMessageNotFound(QStringLiteral("Cliente não encontrado!"));
    // A search by code matches exactly, while a search by text looks in both the name and the
    // trade name. The parentheses around the OR matter: without them a trade name match would
    // bypass the condition that leaves out CONSUMIDOR FINAL.
    dbleNomeCli->OnSendQuery = [](TDBZLookUpEdit*, const QString& metodo, QStringList& query, QVariant&) {
        query = QStringList{QStringLiteral("SELECT C.CODCLI, C.NOMECLI, C.NOMEFANTCLI, C.CPFCLI, C.CNPJCLI "
                                           "FROM CLIENTES C WHERE C.NOMECLI <> 'CONSUMIDOR FINAL' ")};
        if (metodo == TDBZLookUpEdit::SearchByReturnFieldMethod)
            query.append(QStringLiteral("AND C.CODCLI = :StrParam"));
        else
            query.append(QStringLiteral("AND (C.NOMECLI LIKE :StrParam") + registration::LikeEscape +
                         QStringLiteral(" OR C.NOMEFANTCLI LIKE :StrParam") + registration::LikeEscape +
                         QStringLiteral(")"));
        query.append(QStringLiteral("ORDER BY C.NOMECLI"));
    };
    // Accepts a customer who has a CPF or a CNPJ; fields holding just blanks count as empty.
    // Otherwise the lookup's results and the header's code and name are all cleared together, so
    // no earlier customer remains behind the message.
    dbleNomeCli->OnSelect = [this](TDBZLookUpEdit* lookup, const QString&, QVariant& nome, QVariant& codigo) {
        db::RecordTable& linha = lookup->LookUpDataSet();
        db::RecordTable& cabecalho = cdsCadastro();
        if (!cabecalho.isEditing())
            cabecalho.edit();
        if (linha.text(QStringLiteral("CPFCLI")).trimmed().isEmpty() &&
            linha.text(QStringLiteral("CNPJCLI")).trimmed().isEmpty()) {
            context_.services.messages->information(
                QStringLiteral("Cliente deve possuir CPF ou CNPJ cadastrados!"));
            nome = QVariant();
            codigo = QVariant();
            cabecalho.setValue(QStringLiteral("CODCLIENTE"), QVariant());
            cabecalho.setValue(QStringLiteral("NOMECLI"), QVariant());
            return;
        }
        cabecalho.setValue(QStringLiteral("CODCLIENTE"), codigo);
        cabecalho.setValue(QStringLiteral("NOMECLI"), nome);
    };

    configuraCadastro(dbleDesCondPag,
                      {QStringLiteral("CONDPAG"), QStringLiteral("DESCONDPAG"), QStringLiteral("CODCONDPAG"),
                       QStringLiteral("edtCodCondPag"), QStringLiteral("Condições de pagamento"),
                       QStringLiteral("Descrição")});
    dbleDesCondPag->setSortField(QStringLiteral("DESCONDPAG"));
    dbleDesCondPag->OnSelect = [this](TDBZLookUpEdit*, const QString&, QVariant& descricao,
                                      QVariant& codigo) {
        db::RecordTable& cabecalho = cdsCadastro();
        if (!cabecalho.isEditing())
            cabecalho.edit();
        cabecalho.setValue(QStringLiteral("CODCONDPAG"), codigo);
        cabecalho.setValue(QStringLiteral("DESCONDPAG"), descricao);
        // The total is recalculated when the code differs from the one eventFilter remembered, the
        // window is not searching and the quote already has a value. The new condition is written
        // to the header first, so the calculation finds it there.
        if (codigo.toString() != codCondPagAnterior_ && !windowTitle().contains(QStringLiteral("Pesquisa")) &&
            edicao_.totais().total() > money::Amount())
            edicao_.atualizaTotal();
    };
}

// -- mode switch, loading and the status ------------------------------------------------------

void TfrmPedVenda::btnIncluirClick(QPushButton* botao) {
    // Handles both Incluir and Cancelar. An empty new quote is discarded before the base method
    // runs, because the discard depends on the current mode and header record, which the base may
    // change.
    const bool cancelar = botao == btnCancelar;
    if (cancelar)
        descartaNovoSemItens();
    if (botao == btnIncluir) {
        for (db::RecordTable* tabela : {&cdsCadastro(), &cdsDetalhe()}) {
            if (tabela->isActive() && tabela->recordCount() > 1)
                tabela->emptyTable();
        }
    }
    TfrmCadastroItens::btnIncluirClick(botao);
    // The mode is read after the base method has switched it. Cancelar is excluded explicitly, so
    // cancelling cannot create another quote even if the mode is still 'I'.
    const bool inclusao = modo() == QLatin1Char('I') && !cancelar;
    for (QWidget* pedido : std::initializer_list<QWidget*>{lblCodPed, dbleCodPed, lblCOO, dbleCOO})
        pedido->setEnabled(modo() != QLatin1Char('I'));
    limpaLookups();
    for (QPushButton* operacao : {btnAlterar, btnExcluir, btnPesquisar})
        operacao->setEnabled(!(modo() == QLatin1Char('I') && !cancelar));
    btnCancelar->setEnabled(true);
    btnImprimir->setEnabled(false);
    lblStatus->clear();
    if (inclusao)
        criaPedVenda();
    // During an inclusion the number box is disabled and cannot take the focus, so typing starts
    // at the customer.
    if (takesTabFocus(dbleCodPed, this))
        dbleCodPed->setFocus();
    else
        dbleNomeCli->setFocus();
}

// A new quote is stored at once instead of waiting for Salvar, since its items need a CODPED to
// belong to. The callback writes the number it receives into the header and posts it; the header
// is then reopened by that number and left in edit state.
void TfrmPedVenda::criaPedVenda() {
    db::RecordTable& cabecalho = cdsCadastro();
    edicao_.preencheNovo();
    for (QWidget* pedido : std::initializer_list<QWidget*>{dbleCodPed, lblCOO, dbleCOO})
        pedido->setEnabled(false);
    btnFechar->setEnabled(true);
    gravaNovo(QStringLiteral("CODPED"),
              [&cabecalho](int codigo) {
                  if (!cabecalho.isEditing())
                      cabecalho.edit();
                  cabecalho.setValue(QStringLiteral("CODPED"), codigo);
                  cabecalho.post();
              },
              {&cabecalho});
    // The number is copied before closing, because the closed table no longer offers the row.
    // Reopening brings in the stored record, from which the payment condition and user shown below
    // are taken.
    const QVariant codPed = cabecalho.value(QStringLiteral("CODPED"));
    cabecalho.close();
    cabecalho.setParam(QStringLiteral("CODPED"), codPed);
    cabecalho.open();
    cabecalho.edit();
    dbleCodPed->setText(cabecalho.displayText(QStringLiteral("CODPED")));
    dbleDesCondPag->setText(cabecalho.text(QStringLiteral("DESCONDPAG")));
    dbleUsuario->setText(cabecalho.text(QStringLiteral("USUARIO")));
    // The customer is emptied in the record being edited, after the reopening, so the user has to
    // choose one. The stored row keeps its value until the header is posted and applied.
    cabecalho.setValue(QStringLiteral("CODCLIENTE"), QVariant());
    cabecalho.setValue(QStringLiteral("NOMECLI"), QVariant());
    dbleNomeCli->Clear();
    mostraStatus(PedVenda::Aberto);
    btnIncluir->setEnabled(false);
    btnCancelar->setEnabled(true); // an "Inclusão" by mistake is undone while it has no items
    AtualizaBotoesItens();
}

// The DAV "Inclusão" created is dropped by "Cancelar" while it has no item, not even a
// cancelled one: nothing of it was ever printed or sold.
void TfrmPedVenda::descartaNovoSemItens() {
    db::RecordTable& cabecalho = cdsCadastro();
    if (modo() != QLatin1Char('I') || !cabecalho.isActive() || cabecalho.isNull(QStringLiteral("CODPED")) ||
        cabecalho.text(QStringLiteral("STATUS")) != PedVenda::Aberto)
        return;
    // An item still being typed is cancelled first; otherwise its unfinished row would count as an
    // item and the empty quote would be kept.
    if (btnCancelarItem->isEnabled())
        btnCancelarItemClick();
    if (cdsDetalhe().isActive() && !cdsDetalhe().isEmpty())
        return;
    // The statement repeats the conditions in the database itself, so a quote that is no longer
    // open there, or that has stored items the screen has not loaded, is not deleted.
    context_.connection->execute(
        QStringLiteral("DELETE FROM PDVPEDVENDA WHERE CODPED = :pCodPed AND STATUS = :pAberto AND NOT EXISTS "
                       "(SELECT 1 FROM PDVPEDVENDAITENS I WHERE I.CODPED = PDVPEDVENDA.CODPED)"),
        {{QStringLiteral("pCodPed"), cabecalho.value(QStringLiteral("CODPED"))},
         {QStringLiteral("pAberto"), PedVenda::Aberto}});
}

// Loads by searching: the number is placed in the header record as the criterion, and
// menPesquisarClick runs the search and replaces that record. When nothing is found the method
// stops before touching fields or status.
void TfrmPedVenda::carregaPedVenda(qlonglong codPed) {
    db::RecordTable& cabecalho = cdsCadastro();
    dbleCodPed->setEnabled(false);
    dbleCOO->setEnabled(false);
    if (!cabecalho.isEditing()) {
        cabecalho.emptyTable();
        cabecalho.append();
    }
    cabecalho.setValue(QStringLiteral("CODPED"), codPed);
    // Emptying the items is what makes cdsCadastroAfterScroll reload them; it keeps a list that
    // already has rows, which would belong to the previous quote.
    if (cdsDetalhe().isActive())
        cdsDetalhe().emptyTable();
    menPesquisarClick();
    if (cabecalho.isEmpty())
        return;
    dbleCOO->setText(cabecalho.text(QStringLiteral("COO")));
    const QString status = cabecalho.text(QStringLiteral("STATUS"));
    // a DAV that is no longer open stays read-only
    HabilitaCampos(modo() == QLatin1Char('A') && status == PedVenda::Aberto);
    cdsCadastroAfterScroll();
    if (status == PedVenda::Fechado && (modo() == QLatin1Char('A') || modo() == QLatin1Char('E')))
        context_.services.messages->information(
            QStringLiteral("Orçamento fechado não pode ser alterado ou excluído!"));
}

// Brings items, buttons, status and lookup texts into line with the header. Items are read just
// when the table is closed or empty, so rows already loaded are not fetched again.
void TfrmPedVenda::cdsCadastroAfterScroll() {
    db::RecordTable& cabecalho = cdsCadastro();
    db::RecordTable& itens = cdsDetalhe();
    const QString status = cabecalho.text(QStringLiteral("STATUS"));
    if (!cabecalho.isNull(QStringLiteral("CODPED")) && (!itens.isActive() || itens.isEmpty())) {
        itens.close();
        cdsDetalheBeforeOpen();
        itens.setParam(QStringLiteral("CODPED"), cabecalho.value(QStringLiteral("CODPED")));
        itens.open();
    }
    // Must come before the status rules below, which then switch off btnIncluirItem for a closed
    // or cancelled quote; in the reverse order this call could enable it again.
    AtualizaBotoesItens();
    btnImprimir->setEnabled(status == PedVenda::Fechado);
    btnFechar->setEnabled(status == PedVenda::Aberto &&
                          (modo() == QLatin1Char('I') || modo() == QLatin1Char('A')));
    mostraStatus(status);
    if (status == PedVenda::Fechado) {
        btnSalvar->setEnabled(false);
        btnIncluirItem->setEnabled(false);
    } else if (status == PedVenda::Cancelado) {
        btnIncluirItem->setEnabled(false);
    }
    dbleNomeCli->setText(cabecalho.text(QStringLiteral("NOMECLI")));
    dbleDesCondPag->setText(cabecalho.text(QStringLiteral("DESCONDPAG")));
    dbleUsuario->setText(cabecalho.text(QStringLiteral("USUARIO")));
}

void TfrmPedVenda::mostraStatus(const QString& status) {
    const PedVenda::AparenciaStatus aparencia = PedVenda::aparenciaStatus(status);
    TfrmCadastro::mostraStatus(lblStatus, aparencia.texto, aparencia.cor);
}

// -- items ----------------------------------------------------------------------------------------

bool TfrmPedVenda::itensAlteraveis() const {
    return edicao_.aberto();
}

// Throws instead of returning a flag, so an item operation stops at its first line and the caller
// cannot forget to check the result.
void TfrmPedVenda::confereAberto() const {
    if (!itensAlteraveis())
        throw Error(QStringLiteral("Orçamento fechado não pode ser alterado ou excluído!"));
}

void TfrmPedVenda::btnIncluirItemClick() {
    confereAberto();
    db::RecordTable& itens = cdsDetalhe();
    if (!itens.isActive())
        itens.open();
    // The numbering is taken before the base method adds the new row, so that row is not among the
    // items when the next number is worked out.
    const EdicaoPedVenda::Numeracao numeracao = edicao_.proximoItem();
    TfrmCadastroItens::btnIncluirItemClick();
    if (!itens.isEditing())
        return;
    edicao_.comecaItem();
    // If no product is chosen, tomaProduto is not called. A failure of either step cancels the row
    // just added, so no item without a product is left in the grid.
    if (!pesquisaProduto(itens, CamposDoProduto.split(QLatin1Char(','))) || !edicao_.tomaProduto(numeracao)) {
        btnCancelarItemClick();
        return;
    }
    edtQtd->setFocus();
}

// Writes the focused box first, since saving may start without it losing the focus, then
// recalculates and checks the item. A refused item stays in edit state, which btnFecharClick
// relies on to stop the closing. Totals follow the save so that they include the item.
void TfrmPedVenda::btnSalvarItemClick() {
    confereAberto();
    gravaControleAtivo();
    edicao_.itemDeixado();
    if (!edicao_.confereItem()) {
        edtQtd->setFocus();
        return;
    }
    TfrmCadastroItens::btnSalvarItemClick();
    edicao_.recalculaTotais();
}

void TfrmPedVenda::btnExcluirItemClick() {
    confereAberto();
    db::RecordTable& itens = cdsDetalhe();
    if (!itens.isActive() || itens.isEmpty()) {
        context_.services.messages->warning(QStringLiteral("Não existe nenhum registro a ser excluído!"));
        return;
    }
    // The item is marked as cancelled and not removed, so the grid shows it in red.
    edicao_.cancelaItem();
    AtualizaBotoesItens();
}

bool TfrmPedVenda::eventFilter(QObject* objeto, QEvent* evento) {
    if (TfrmCadastroItens::eventFilter(objeto, evento))
        return true;
    // Kept for the comparison made when a payment condition is selected.
    if (objeto == edtCodCondPag && evento->type() == QEvent::FocusIn)
        codCondPagAnterior_ = cdsCadastro().text(QStringLiteral("CODCONDPAG"));
    if (evento->type() != QEvent::FocusOut)
        return false;
    const auto uma = [objeto](std::initializer_list<QLineEdit*> caixas) {
        return std::find(caixas.begin(), caixas.end(), objeto) != caixas.end();
    };
    const bool cabecalho = uma({edtFrete, edtAcrescimo, edtDescontoGeral, edtPercDescGeral});
    if (!cabecalho && !uma({edtQtd, edtDescontoItem, edtPreVenda, edtTotalItem}))
        return false;
    auto* caixa = static_cast<QLineEdit*>(objeto);
    // The value is written to the table before edicao_ calculates, because the calculation reads
    // the table and not the box. Header values also report their field and whether the box was
    // left blank; item values share a single recalculation.
    executa([this, caixa, cabecalho] {
        registration::CampoLigado* campo = caixa->findChild<registration::CampoLigado*>();
        try {
            campo->grava();
        } catch (...) {
            campo->atualiza(); // the value kept shows again: told once, not again as the box leaves
            throw;
        }
        if (cabecalho)
            edicao_.valorCabecalhoDeixado(campo->campo(), caixa->text().trimmed().isEmpty());
        else
            edicao_.itemDeixado();
    });
    // The event is passed on even after it was handled, because the box itself still has to
    // process losing the focus.
    return false;
}

// -- confirm, close, print --------------------------------------------------------------------

void TfrmPedVenda::btnSalvarClick() {
    db::RecordTable& cabecalho = cdsCadastro();
    // In mode 'E' confirming does not delete the quote: after a question that defaults to no,
    // STATUS becomes Cancelado and the change is applied. Rows stay in the database. Other modes
    // use the base save.
    if (modo() == QLatin1Char('E')) {
        if (!context_.services.messages->askDefaultNo(
                QStringLiteral("Deseja realmente cancelar o orçamento?")))
            return;
        if (!cabecalho.isEditing())
            cabecalho.edit();
        cabecalho.setValue(QStringLiteral("STATUS"), PedVenda::Cancelado);
        cabecalho.post();
        aplicaAlteracoes({&cabecalho});
        mostraStatus(PedVenda::Cancelado);
        btnSalvar->setEnabled(false);
        return;
    }
    TfrmCadastroItens::btnSalvarClick();
    btnCancelar->setEnabled(true);
}

// Closes in a fixed order: the focused box, the item being typed, the header, and then
// edicao_.fecha. Each step can stop the next, so nothing is closed with input still pending.
void TfrmPedVenda::btnFecharClick() {
    db::RecordTable& cabecalho = cdsCadastro();
    db::RecordTable& itens = cdsDetalhe();
    gravaControleAtivo();
    if (btnSalvarItem->isEnabled())
        btnSalvarItemClick();
    // Still editing here means that btnSalvarItemClick refused the item, so the quote stays open
    // for the user to correct it.
    if (itens.isEditing())
        return;
    if (cabecalho.isEditing()) {
        ValidaObrigatorios();
        cabecalho.post();
    }
    // Disabled while closing so that it cannot be started twice; each path that leaves the quote
    // open enables it again.
    btnFechar->setEnabled(false);
    try {
        if (!edicao_.fecha(context_.services.clock->now())) {
            btnFechar->setEnabled(true);
            return;
        }
    } catch (const db::DatabaseError& erro) {
        btnFechar->setEnabled(true);
        context_.services.messages->showError(Error(registration::TraduzErroCadastro(erro, windowTitle())));
        return;
    } catch (const std::exception& erro) {
        btnFechar->setEnabled(true);
        context_.services.messages->showError(erro);
        return;
    }
    itens.clearIndexes(); // the items in their own order, as printed
    // The header is now closed, so this enables printing and turns off saving and adding items. It
    // precedes imprime(), which disables the print button while it works and enables it at the
    // end.
    cdsCadastroAfterScroll();
    HabilitaCampos(false);
    mostraConsulta();
    imprime();
    btnIncluir->setEnabled(true);
    btnCancelar->setEnabled(true);
}

// The DAV closed stays on screen to be looked at and printed again: nothing is being included.
void TfrmPedVenda::mostraConsulta() {
    lblOperacao->setText(QStringLiteral(" Consulta"));
    // The title is more than decoration: FormCloseQuery looks in it for Inclusão or Alteração to
    // decide whether work is pending. With [Consulta] the window may be closed.
    setWindowTitle(captionBase() + QStringLiteral(" [Consulta]"));
}

void TfrmPedVenda::btnImprimirClick() {
    imprime();
}

// Reads the quote again into its own tables, so the paper shows what is stored and not what is on
// screen, and the screen's cursor and edit state are untouched. A quote that is missing or not
// closed in the database raises an error before any report is built.
void TfrmPedVenda::imprime() {
    btnImprimir->setEnabled(false);
    db::RecordTable cabecalho(*context_.connection);
    db::RecordTable itens(*context_.connection);
    PedVenda::defineCabecalho(cabecalho);
    PedVenda::defineItens(itens);
    for (db::RecordTable* tabela : {&cabecalho, &itens}) {
        tabela->setParam(QStringLiteral("CODPED"), cdsCadastro().value(QStringLiteral("CODPED")));
        tabela->open();
    }
    if (cabecalho.isEmpty() || cabecalho.text(QStringLiteral("STATUS")) != PedVenda::Fechado)
        throw Error(QStringLiteral("Somente orçamento fechado pode ser impresso!"));
    reports::RelatorioTexto relatorio(*context_.services.messages, configuracaoPedVenda());
    relatorio.setVisualizacao(visualizaImpressao);
    const StoreConfiguration& config = *context_.configuration;
    ImprimePedVenda(relatorio, cabecalho, itens,
                    {config.text(QStringLiteral("Empresa")), config.text(QStringLiteral("Cnpj"))},
                    leDocumentosCliente(*context_.connection, cabecalho.value(QStringLiteral("CODCLIENTE"))));
    btnImprimir->setEnabled(true);
}

// -- keys and closing -------------------------------------------------------------------------

bool TfrmPedVenda::FormKeyDown(QKeyEvent* tecla) {
    // Enter in the customer or payment code box looks the code up and moves on just when it is
    // found; otherwise the focus stays for correction. The code is written first because the box
    // has not lost the focus yet.
    const bool enter = tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter;
    if (enter && (focusWidget() == edtCodCliente || focusWidget() == edtCodCondPag)) {
        const bool cliente = focusWidget() == edtCodCliente;
        executa([this, cliente] {
            gravaControleAtivo();
            TDBZLookUpEdit* lookup = cliente ? dbleNomeCli : dbleDesCondPag;
            if (lookup->SearchByReturnField())
                (cliente ? static_cast<QWidget*>(edtObservacao) : dbleUsuario)->setFocus();
        });
        return true;
    }
    // F12 adds an item through the button, so it obeys the same enabled state as a click. The key
    // is consumed even when the button is disabled and does not reach the base form.
    if (tecla->key() == Qt::Key_F12) {
        if (btnIncluirItem->isEnabled())
            btnIncluirItem->click();
        return true;
    }
    return TfrmCadastroItens::FormKeyDown(tecla);
}

bool TfrmPedVenda::FormCloseQuery() {
    // An inclusion counts as pending as soon as it starts, an alteration once a quote has been
    // loaded. Leaving is refused just when that quote is still open.
    const QString titulo = windowTitle();
    const bool pendente =
        titulo.contains(QStringLiteral("Inclusão")) ||
        (titulo.contains(QStringLiteral("Alteração")) && !cdsCadastro().isNull(QStringLiteral("CODPED")));
    // a DAV already closed or cancelled has nothing left to save
    if (pendente && cdsCadastro().text(QStringLiteral("STATUS")) == PedVenda::Aberto) {
        context_.services.messages->information(QStringLiteral("Salve o orçamento antes de sair!"));
        return false;
    }
    return true;
}

} // namespace mirovex::documents
