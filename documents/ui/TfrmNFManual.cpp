/*
 * Builds and drives a form for sales invoices typed by hand, those with no order number, from the
 * first field to the closing of the invoice. Header and items live in two record tables that the
 * base form supplies; nota_ works on the same two tables and holds the invoice rules, while the
 * methods here move data between controls and tables and switch buttons. Checks in nota_ answer
 * with a refusal text, empty when accepted, which is shown as a warning or thrown as Error. The
 * current mode is read from modo() and also from words in the window title, so a change to a title
 * can change behaviour. Values typed in a box must reach the table before a total or check runs,
 * which is why many handlers start by storing the active control or the typed number.
 */
#include "documents/ui/TfrmNFManual.h"

#include "database/StoreConfiguration.h"
#include "platform/Clock.h"
#include "platform/Error.h"
#include "platform/MessageService.h"
#include "registration/LikePattern.h"
#include "registration/ui/CampoLigado.h"
#include "registration/ui/TDBZLookUpEdit.h"
#include "shell/UpperCaseValidator.h"
#include "shell/ui/ColunasDaGrade.h"
#include "shell/ui/KeyNavigation.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace mirovex::documents {

using registration::TDBZLookUpEdit;

namespace {

// Set by the constructor and cleared by the destructor, so instancia() gives the form built last,
// or null when that one is gone. It does not own the form.
TfrmNFManual* janelaAberta = nullptr;

// Contains neither "Pesquisa" nor "Inclusão" nor "Alteração", the words tested elsewhere in the
// title. With this caption pendente() therefore answers false at once and a closed invoice raises
// no question on leaving.
const QString CaptionFechada = QStringLiteral("Nota fiscal de venda [Nota fechada]");

// Controls side by side in one cell of the header's grid.
QHBoxLayout* lado(std::initializer_list<std::pair<QWidget*, int>> controles) {
    // Created without a parent: QGridLayout::addLayout takes ownership when the caller puts it in
    // the grid. The number beside each control is its stretch factor, so {box, 1} and {lookup, 3}
    // share the cell about one to three.
    auto* linha = new QHBoxLayout;
    for (const auto& [controle, peso] : controles)
        linha->addWidget(controle, peso);
    return linha;
}

} // namespace

// nota_ receives the base form's header and item tables, so it depends on TfrmCadastroItens being
// constructed first, which the language guarantees for a base class. Fields are defined before the
// controls are built because the boxes are bound to them by name, and the number formats are
// changed once the fields exist.
TfrmNFManual::TfrmNFManual(AppContext& context, QWidget* parent)
    : TfrmCadastroItens(context, parent), nota_(*context.connection, cdsCadastro(), cdsDetalhe()) {
    janelaAberta = this;
    setObjectName(QStringLiteral("frmNFManual"));
    setWindowTitle(QStringLiteral("NF manual  [Pesquisa]"));
    NotaFiscalManual::defineCabecalho(cdsCadastro());
    NotaFiscalManual::defineItens(cdsDetalhe());
    // The alias N and the condition match the query of dbleNumNF in configuraPesquisaNota. Change
    // both together, or the lookup and the form's own search may disagree on which invoices belong
    // here.
    FiltroCadastro = QStringLiteral("N.CODPED IS NULL");

    btnFechar = new QPushButton(QStringLiteral("&Fechar"), pnlBotoes);
    btnFechar->setObjectName(QStringLiteral("btnFechar"));
    btnFechar->setToolTip(QStringLiteral("Fecha a nota fiscal de venda"));
    btnFechar->setEnabled(false);
    // Inserting at the index of btnListar places the new button just before it.
    barraBotoes->insertWidget(barraBotoes->indexOf(btnListar), btnFechar);
    // btnFecharClick reports some refusals by throwing Error, so it runs through executa instead
    // of being called straight from the slot. The other handlers in this form that write to the
    // tables or load an invoice on a Qt signal or event do much the same.
    connect(btnFechar, &QPushButton::clicked, this, [this] { executa([this] { btnFecharClick(); }); });

    montaCabecalho();
    montaItens();
    montaLookups();
    FormCreate();
    // quantities and stock keep their three decimals in the grid and the boxes
    for (const char* campo : {"QTD", "ESTOQUE"})
        cdsDetalhe().field(QLatin1String(campo)).format = QStringLiteral("#0.000");
    resize(1000, 700);
}

TfrmNFManual::~TfrmNFManual() {
    // If a second form was built meanwhile, the pointer belongs to that one and must not be
    // cleared by the older form's destruction.
    if (janelaAberta == this)
        janelaAberta = nullptr;
}

TfrmNFManual* TfrmNFManual::instancia() {
    return janelaAberta;
}

// -- layout ----------------------------------------------------------------------------------

QLineEdit* TfrmNFManual::caixa(const QString& nome, int tag, const QString& campo, bool somenteLeitura) {
    // The box belongs to pnlCampos, which deletes it. An empty campo leaves it unbound; otherwise
    // it is tied to that header field, and totalExit later finds the binding as a child object of
    // the box.
    auto* caixa = new QLineEdit(pnlCampos);
    caixa->setObjectName(nome);
    caixa->setReadOnly(somenteLeitura);
    setTag(caixa, tag);
    if (!campo.isEmpty())
        ligaCampo(caixa, cdsCadastro(), campo);
    return caixa;
}

void TfrmNFManual::montaCabecalho() {
    auto lookup = [this](const QString& nome, int tag) {
        auto* controle = new TDBZLookUpEdit(*context_.services.messages, pnlCampos);
        controle->setObjectName(nome);
        setTag(controle, tag);
        return controle;
    };
    auto legenda = [this](const QString& texto) { return new QLabel(texto, pnlCampos); };

    lblNumNF = legenda(QStringLiteral("Nº/Série/Subsérie"));
    dbleNumNF = lookup(QStringLiteral("dbleNumNF"), 0);
    // The number lookup is not bound to NUMNF. The filter catches its loss of focus and
    // tomaNumeroDigitado copies the typed number to the header.
    dbleNumNF->installEventFilter(this);
    edtSerie = caixa(QStringLiteral("edtSerie"), 1, QStringLiteral("SERIE"));
    edtSerie->setMaxLength(2);
    edtSubSerie = caixa(QStringLiteral("edtSubSerie"), 1, QStringLiteral("SUBSERIE"));
    edtSubSerie->setMaxLength(3);
    // Series and subseries are forced to capitals as they are typed, each box owning its own
    // validator.
    for (QLineEdit* texto : {edtSerie, edtSubSerie})
        texto->setValidator(new UpperCaseValidator(texto));
    edtCodTipoVenda = caixa(QStringLiteral("edtCodTipoVenda"), 1, QStringLiteral("CODTIPOVENDA"));
    dbleTipoVenda = lookup(QStringLiteral("dbleTipoVenda"), 1);
    edtDataEmi = caixa(QStringLiteral("edtDataEmi"), 1, QStringLiteral("DATAEMI"));
    edtHoraEmi = caixa(QStringLiteral("edtHoraEmi"), 1, QStringLiteral("HORAEMI"));
    edtDataSaida = caixa(QStringLiteral("edtDataSaida"), 1, QStringLiteral("DATASAIDA"));
    edtHoraSaida = caixa(QStringLiteral("edtHoraSaida"), 1, QStringLiteral("HORASAIDA"));
    for (QLineEdit* data : {edtDataEmi, edtDataSaida})
        data->setInputMask(QStringLiteral("99/99/9999"));
    for (QLineEdit* hora : {edtHoraEmi, edtHoraSaida})
        hora->setInputMask(QStringLiteral("99:99:99"));
    // a date and a time are read whole at any window size
    for (QLineEdit* momento : {edtDataEmi, edtDataSaida, edtHoraEmi, edtHoraSaida})
        momento->setMinimumWidth(momento->fontMetrics().horizontalAdvance(QStringLiteral("00/00/0000")) + 12);
    edtCodCli = caixa(QStringLiteral("edtCodCli"), 1, QStringLiteral("CODCLIENTE"));
    dbleNomeCli = lookup(QStringLiteral("dbleNomeCli"), 1);
    edtCodFiscal = caixa(QStringLiteral("edtCodFiscal"), 1, QStringLiteral("CODFISCAL"));
    dbleCFOP = lookup(QStringLiteral("dbleCFOP"), 1);
    cbbFormaPag = new QComboBox(pnlCampos);
    cbbFormaPag->setObjectName(QStringLiteral("cbbFormaPag"));
    cbbFormaPag->addItems(NotaFiscalManual::FormasPagamento);
    // No payment form is shown until the user includes or loads an invoice.
    cbbFormaPag->setCurrentIndex(-1);
    setTag(cbbFormaPag, 1);
    // activated is emitted for a choice made by the user and not for setCurrentIndex. The calls
    // that merely show a loaded value therefore do not write back to the header; connecting
    // currentIndexChanged instead would make them do so.
    connect(cbbFormaPag, &QComboBox::activated, this,
            [this](int posicao) { executa([this, posicao] { nota_.defineFormaPagamento(posicao); }); });
    edtCodCondPag = caixa(QStringLiteral("edtCodCondPag"), 1, QStringLiteral("CODCONDPAG"));
    dbleCondPagto = lookup(QStringLiteral("dbleCondPagto"), 1);

    // Read-only because the items determine it: recalculaTotais runs after an item is saved or
    // deleted. The invoice total further down is read-only too and is written by totalExit.
    edtTotalItens = caixa(QStringLiteral("edtTotalItens"), 1, QStringLiteral("TOTALITENS"), true);
    edtBaseIcms = caixa(QStringLiteral("edtBaseIcms"), 1, QStringLiteral("BASEICMS"));
    edtVlrIcms = caixa(QStringLiteral("edtVlrIcms"), 1, QStringLiteral("VLRICMS"));
    edtBaseIcmsSub = caixa(QStringLiteral("edtBaseIcmsSub"), 1, QStringLiteral("BASEICMSSUB"));
    edtVlrIcmsSub = caixa(QStringLiteral("edtVlrIcmsSub"), 1, QStringLiteral("VLRICMSSUB"));
    edtVlrFrete = caixa(QStringLiteral("edtVlrFrete"), 1, QStringLiteral("VLRFRETE"));
    edtVlrSeguro = caixa(QStringLiteral("edtVlrSeguro"), 1, QStringLiteral("VLRSEGURO"));
    edtOutrasDesp = caixa(QStringLiteral("edtOutrasDesp"), 1, QStringLiteral("OUTRASDESP"));
    edtVlrIpi = caixa(QStringLiteral("edtVlrIpi"), 1, QStringLiteral("VLRIPI"));
    edtDesconto = caixa(QStringLiteral("edtDesconto"), 1, QStringLiteral("DESCONTO"));
    edtTotalNota = caixa(QStringLiteral("edtTotalNota"), 1, QStringLiteral("TOTALNOTA"), true);
    // All eleven boxes get the filter, but eventFilter below recalculates on leaving eight of
    // them. The two tax bases and the invoice total are left out there, as they do not start a new
    // sum.
    for (QLineEdit* valor :
         {edtTotalItens, edtBaseIcms, edtVlrIcms, edtBaseIcmsSub, edtVlrIcmsSub, edtVlrFrete, edtVlrSeguro,
          edtOutrasDesp, edtVlrIpi, edtDesconto, edtTotalNota}) {
        edtNumAux(valor);
        valor->setAlignment(Qt::AlignRight);
        valor->installEventFilter(this);
    }

    edtCodTrans = caixa(QStringLiteral("edtCodTrans"), 1, QStringLiteral("CODTRANSP"));
    dbleNomeTrans = lookup(QStringLiteral("dbleNomeTrans"), 1);
    edtPlacaVeic = caixa(QStringLiteral("edtPlacaVeic"), 1, QStringLiteral("PLACAVEIC"));
    edtPlacaVeic->setMaxLength(8);
    edtUfVeic = caixa(QStringLiteral("edtUfVeic"), 1, QStringLiteral("UFVEIC"));
    edtUfVeic->setMaxLength(2);
    edtInfCompl = caixa(QStringLiteral("edtInfCompl"), 1, QStringLiteral("OBSFISCAL"));
    edtInfCompl->setMaxLength(255);
    for (QLineEdit* texto : {edtPlacaVeic, edtUfVeic, edtInfCompl})
        texto->setValidator(new UpperCaseValidator(texto));
    for (QLineEdit* codigo : {edtCodTipoVenda, edtCodCli, edtCodFiscal, edtCodCondPag, edtCodTrans})
        codigo->setMaximumWidth(70);

    lblStatus = new QLabel(pnlCampos);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    // The label is enlarged here, while its text and colour come from mostraStatus, which has to
    // run again whenever STATUS changes.
    QFont grande = lblStatus->font();
    grande.setPointSize(20);
    grande.setBold(true);
    lblStatus->setFont(grande);

    auto* grade = new QGridLayout(pnlCampos);
    grade->setVerticalSpacing(2);
    grade->addWidget(legenda(QStringLiteral("Tipo de venda")), 0, 0, 1, 2);
    grade->addLayout(lado({{edtCodTipoVenda, 1}, {dbleTipoVenda, 3}}), 1, 0, 1, 2);
    grade->addWidget(lblNumNF, 0, 2, 1, 2);
    grade->addLayout(lado({{dbleNumNF, 3}, {edtSerie, 1}, {edtSubSerie, 1}}), 1, 2, 1, 2);
    grade->addWidget(legenda(QStringLiteral("Emissão")), 0, 4);
    grade->addLayout(lado({{edtDataEmi, 3}, {edtHoraEmi, 2}}), 1, 4);
    grade->addWidget(legenda(QStringLiteral("Saida")), 0, 5);
    grade->addLayout(lado({{edtDataSaida, 3}, {edtHoraSaida, 2}}), 1, 5);
    grade->addWidget(lblStatus, 0, 6, 2, 1, Qt::AlignCenter);

    grade->addWidget(legenda(QStringLiteral("Cliente")), 2, 0, 1, 3);
    grade->addLayout(lado({{edtCodCli, 1}, {dbleNomeCli, 5}}), 3, 0, 1, 3);
    grade->addWidget(legenda(QStringLiteral("CFOP")), 2, 3, 1, 4);
    grade->addLayout(lado({{edtCodFiscal, 1}, {dbleCFOP, 7}}), 3, 3, 1, 4);

    // The order of this list is the order on screen, filled from left to right. It is separate
    // from the tab order further down, so a box added here has to be added there as well.
    const QList<std::pair<QString, QLineEdit*>> valores{{QStringLiteral("Valor Itens"), edtTotalItens},
                                                        {QStringLiteral("Base ICMS"), edtBaseIcms},
                                                        {QStringLiteral("Valor ICMS"), edtVlrIcms},
                                                        {QStringLiteral("Base sub.tribut."), edtBaseIcmsSub},
                                                        {QStringLiteral("Vlr.sub.trib."), edtVlrIcmsSub},
                                                        {QStringLiteral("Valor frete"), edtVlrFrete},
                                                        {QStringLiteral("Vlr. seguro"), edtVlrSeguro},
                                                        {QStringLiteral("Outras desp."), edtOutrasDesp},
                                                        {QStringLiteral("Valor IPI"), edtVlrIpi},
                                                        {QStringLiteral("Desconto"), edtDesconto},
                                                        {QStringLiteral("Total nota"), edtTotalNota}};
    for (int i = 0; i < valores.size(); ++i) {
        // Six values fit in a band, and a band takes two grid rows, captions above boxes. For i =
        // 7, "Outras desp.", i / 6 is 1, so the caption goes to row 6 and the box to row 7, both
        // in column 1. Eleven values fill rows 4 to 7; a thirteenth would run into the payment
        // controls at row 8.
        const int linha = 4 + 2 * (i / 6);
        grade->addWidget(legenda(valores.at(i).first), linha, i % 6);
        grade->addWidget(valores.at(i).second, linha + 1, i % 6);
    }
    QFont negrito = edtTotalNota->font();
    negrito.setBold(true);
    edtTotalNota->setFont(negrito);

    grade->addWidget(legenda(QStringLiteral("Forma Pag.")), 8, 0);
    grade->addWidget(cbbFormaPag, 9, 0);
    grade->addWidget(legenda(QStringLiteral("Cond. pagto.")), 8, 1, 1, 2);
    grade->addLayout(lado({{edtCodCondPag, 1}, {dbleCondPagto, 4}}), 9, 1, 1, 2);
    grade->addWidget(legenda(QStringLiteral("Transportadora")), 8, 3, 1, 3);
    grade->addLayout(lado({{edtCodTrans, 1}, {dbleNomeTrans, 5}}), 9, 3, 1, 3);
    grade->addWidget(legenda(QStringLiteral("Placa veículo/UF ")), 8, 6);
    grade->addLayout(lado({{edtPlacaVeic, 3}, {edtUfVeic, 1}}), 9, 6);
    grade->addWidget(legenda(QStringLiteral("Inf.complementar")), 10, 0, 1, 7);
    grade->addWidget(edtInfCompl, 11, 0, 1, 7);
    for (int coluna = 0; coluna < 7; ++coluna)
        grade->setColumnStretch(coluna, 1);

    // Tab follows this list and not the order of creation. Enter on a code box takes its own
    // route, set in FormKeyDown, and skips the lookup beside the code when the code is found.
    const QList<QWidget*> ordem{edtCodTipoVenda, dbleTipoVenda, dbleNumNF,    edtSerie,      edtSubSerie,
                                edtDataEmi,      edtHoraEmi,    edtDataSaida, edtHoraSaida,  edtCodCli,
                                dbleNomeCli,     edtCodFiscal,  dbleCFOP,     cbbFormaPag,   edtCodCondPag,
                                dbleCondPagto,   edtTotalItens, edtBaseIcms,  edtVlrIcms,    edtBaseIcmsSub,
                                edtVlrIcmsSub,   edtVlrFrete,   edtVlrSeguro, edtOutrasDesp, edtVlrIpi,
                                edtDesconto,     edtTotalNota,  edtCodTrans,  dbleNomeTrans, edtPlacaVeic,
                                edtUfVeic,       edtInfCompl};
    for (int i = 1; i < ordem.size(); ++i)
        setTabOrder(ordem.at(i - 1), ordem.at(i));
}

void TfrmNFManual::montaItens() {
    db::RecordTable& itens = cdsDetalhe();
    pnlTituloItens->setText(QStringLiteral("Itens da nota fiscal"));
    // The button stays hidden but still exists, so atualizaBotoesNota can go on switching it with
    // the other item buttons.
    btnAlterarItem->hide();
    auto* grade = new QGridLayout(pnlItens);
    int coluna = 0;
    int linha = 0;
    // Places a caption at (linha, coluna) and its box one row below, then moves coluna on by the
    // width. Both counters are captured by reference, so the caller starts a new band by setting
    // linha and putting coluna back to 0. In the first band the widths 1 + 1 + 3 + 2 fill columns
    // 0 to 6. A tag of 0 also makes the box read-only.
    auto item = [&](const QString& nome, const QString& rotulo, const QString& campo, int tag,
                    int largura = 1) {
        auto* caixa = new QLineEdit(pnlItens);
        caixa->setObjectName(nome);
        caixa->setReadOnly(tag == 0);
        setTag(caixa, tag);
        grade->addWidget(new QLabel(rotulo, pnlItens), linha, coluna, 1, largura);
        grade->addWidget(caixa, linha + 1, coluna, 1, largura);
        coluna += largura;
        if (!campo.isEmpty())
            ligaCampo(caixa, itens, campo);
        return caixa;
    };
    edtCodPro = item(QStringLiteral("edtCodPro"), QStringLiteral("Cód.Interno"), QStringLiteral("CODPRO"), 0);
    edtCodProFabr = item(QStringLiteral("edtCodProFabr"), QStringLiteral("Cód.Fabricante"),
                         QStringLiteral("CODPROFABR"), 0);
    edtNomeDescricao = item(QStringLiteral("edtNomeDescricao"), QStringLiteral("Descrição"),
                            QStringLiteral("DESCDESCPRO"), 0, 3);
    edtDescMarca =
        item(QStringLiteral("edtDescMarca"), QStringLiteral("Fabricante"), QStringLiteral("DESFABR"), 0, 2);
    linha = 2;
    coluna = 0;
    edtPreVenda = item(QStringLiteral("edtPreVenda"), QStringLiteral("Preço"), QStringLiteral("PREVENDA"), 0);
    edtQtd = item(QStringLiteral("edtQtd"), QStringLiteral("Qtde."), QStringLiteral("QTD"), 10);
    edtTotalItem =
        item(QStringLiteral("edtTotalItem"), QStringLiteral("Total item"), QStringLiteral("TOTALITEM"), 0);
    edtEstoque = item(QStringLiteral("edtEstoque"), QStringLiteral("Estoque"), QStringLiteral("ESTOQUE"), 0);
    edtCST = item(QStringLiteral("edtCST"), QStringLiteral("CST"), QStringLiteral("CST"), 10);
    edtCST->setMaxLength(3);
    edtPercICMS =
        item(QStringLiteral("edtPercICMS"), QStringLiteral("%ICMS"), QStringLiteral("PERCICMS"), 10);
    edtVlrICMSItem =
        item(QStringLiteral("edtVlrICMSItem"), QStringLiteral("Vlr.ICMS"), QStringLiteral("VLRICMS"), 10);
    linha = 4;
    coluna = 0;
    edtVlrRedBC =
        item(QStringLiteral("edtVlrRedBC"), QStringLiteral("Vlr.Red. Base"), QStringLiteral("VLRREDBC"), 10);
    edtCodFiscalItem =
        item(QStringLiteral("edtCodFiscalItem"), QStringLiteral("CFOP"), QStringLiteral("CODFISCAL"), 0);
    // Shows the description of the item's CFOP and is read-only. It is not bound to a field, so
    // its text is set by hand when the current item changes, when an invoice is loaded and when a
    // product is added. The two boxes before it take columns 0 and 1, leaving 2 to 6 for this one.
    dbleCfopItem = new TDBZLookUpEdit(*context_.services.messages, pnlItens);
    dbleCfopItem->setObjectName(QStringLiteral("dbleCfopItem"));
    dbleCfopItem->setReadOnly(true);
    dbleCfopItem->setLookUpWindowCaption(QStringLiteral("Natureza da operação"));
    dbleCfopItem->setEditName(QStringLiteral("edtCodFiscalItem"));
    grade->addWidget(dbleCfopItem, 5, 2, 1, 5);
    // Of these four, eventFilter acts here on edtQtd alone: leaving the quantity recalculates the
    // item. The tax boxes are recalculated when the item is saved.
    for (QLineEdit* valor : {edtQtd, edtPercICMS, edtVlrICMSItem, edtVlrRedBC}) {
        edtNumAux(valor);
        valor->installEventFilter(this);
    }
    for (QLineEdit* valor :
         {edtPreVenda, edtQtd, edtTotalItem, edtEstoque, edtPercICMS, edtVlrICMSItem, edtVlrRedBC})
        valor->setAlignment(Qt::AlignRight);
    connect(&itens, &db::RecordTable::currentChanged, this,
            [this] { dbleCfopItem->setText(cdsDetalhe().text(QStringLiteral("DESNAT"))); });

    modeloDetalhe().setColumns({QStringLiteral("CODPROFABR"), QStringLiteral("DESCDESCPRO"),
                                QStringLiteral("DESFABR"), QStringLiteral("PERCICMS"),
                                QStringLiteral("PREVENDA"), QStringLiteral("QTD"),
                                QStringLiteral("TOTALITEM")});
    // every column in view at the window's size; the description takes what is left
    new ColunasDaGrade(dbgDetalhe, modeloDetalhe(), QStringLiteral("DESCDESCPRO"),
                       {{QStringLiteral("DESCDESCPRO"), 40}, {QStringLiteral("DESFABR"), 24}});
}

// -- lookups ---------------------------------------------------------------------------------

void TfrmNFManual::montaLookups() {
    configuraPesquisaNota();
    configuraCliente();
    configuraCfop();

    configuraCadastro(dbleCondPagto, {QStringLiteral("CONDPAG"), QStringLiteral("DESCONDPAG"),
                                      QStringLiteral("CODCONDPAG"), QStringLiteral("edtCodCondPag"),
                                      QStringLiteral("Condição de pagamento"), QStringLiteral("Descrição")});
    dbleCondPagto->setMessageNotFound(QStringLiteral("Condição de pagamento não encontrada!"));
    configuraCadastro(dbleTipoVenda, {QStringLiteral("TIPOVENDA"), QStringLiteral("DESCTIPOVENDA"),
                                      QStringLiteral("CODTIPOVENDA"), QStringLiteral("edtCodTipoVenda"),
                                      QStringLiteral("Tipo de venda"), QStringLiteral("Descrição")});
    configuraCadastro(dbleNomeTrans,
                      {QStringLiteral("TRANSPORTADORAS"), QStringLiteral("NOMETRANS"),
                       QStringLiteral("CODTRANS"), QStringLiteral("edtCodTrans"),
                       QStringLiteral("Cadastro de transportadora"), QStringLiteral("Descrição")});
    // Pairs each lookup with the header fields that receive its code and its description. The
    // names need not equal those of the lookup's own table: the carrier's CODTRANS is stored in
    // CODTRANSP.
    const std::pair<TDBZLookUpEdit*, std::pair<const char*, const char*>> cadastros[] = {
        {dbleCondPagto, {"CODCONDPAG", "DESCONDPAG"}},
        {dbleTipoVenda, {"CODTIPOVENDA", "DESCTIPOVENDA"}},
        {dbleNomeTrans, {"CODTRANSP", "NOMETRANS"}}};
    for (const auto& [lookup, campos] : cadastros) {
        const QString codigo = QLatin1String(campos.first);
        const QString texto = QLatin1String(campos.second);
        // The field names are captured by value because the handler outlives the loop. Code and
        // description are stored together, so the header never pairs a new code with the old text.
        lookup->OnSelect = [this, codigo, texto](TDBZLookUpEdit*, const QString&, QVariant& descricao,
                                                 QVariant& valor) {
            db::RecordTable& cabecalho = cdsCadastro();
            // The header has to be in edit state before a value is set. The test keeps an edit
            // already under way from being started again, and the same guard stands before the
            // other writes to the header in this form.
            if (!cabecalho.isEditing())
                cabecalho.edit();
            cabecalho.setValues({{codigo, valor}, {texto, descricao}});
        };
    }
}

void TfrmNFManual::configuraPesquisaNota() {
    dbleNumNF->setZConection(context_.connection);
    dbleNumNF->setTableName(QStringLiteral("PDVNFMANUAL"));
    dbleNumNF->setLookUpField(QStringLiteral("NUMNF"));
    dbleNumNF->setReturnField(QStringLiteral("NUMNF"));
    dbleNumNF->setLookUpWindowCaption(QStringLiteral("Nota fiscal manual"));
    dbleNumNF->setColTitles({QStringLiteral("Nº nota"), QStringLiteral("Série"), QStringLiteral("Data"),
                             QStringLiteral("Cliente"), QStringLiteral("Total nota")});
    dbleNumNF->setDisplayFormats({{}, {}, QStringLiteral("dd/MM/yyyy"), {}, NotaFiscalManual::FormatoValor});
    dbleNumNF->setMessageNotFound(QStringLiteral("NF não encontrada!"));
    dbleNumNF->setLookUpWindowHeight(200);
    // In inclusion mode the text is the number of the invoice being written, not something to look
    // for, so the search does not start.
    dbleNumNF->OnStart = [this](TDBZLookUpEdit*, const QString&, bool& executa) {
        executa = modo() != QLatin1Char('I');
    };
    // Builds the list for the number typed, newest number first. The inner join with Clientes
    // means that an invoice without a matching customer is not listed.
    dbleNumNF->OnSendQuery = [this](TDBZLookUpEdit*, const QString&, QStringList& query, QVariant& valor) {
        query =
            QStringList{QStringLiteral("Select N.NumNF, N.Serie, N.DataEmi, C.NomeCli, N.TotalNota "
                                       "From PdvNfManual N Inner Join Clientes C On N.CodCliente = C.CodCli "
                                       "Where N.CodPed Is Null")};
        const QString texto = dbleNumNF->text().trimmed();
        bool numero = false;
        const qlonglong numNF = texto.toLongLong(&numero);
        if (!texto.isEmpty()) {
            query.append(QStringLiteral("And N.NumNF = :StrParam"));
            // Text that is not a whole number becomes -1 rather than an error. "1523" searches for
            // 1523, while "15A" searches for -1 and is meant to find nothing, giving the usual
            // not-found message.
            valor = numero ? numNF : -1;
        } else {
            // With an empty box no number is compared, but the parameter must still appear in the
            // statement because the lookup supplies a value for :StrParam. The cast gives it a
            // type and the condition holds for any value that is not null.
            query.append(QStringLiteral("And Cast(:StrParam As VarChar(60)) Is Not Null"));
        }
        query.append(QStringLiteral("Order By N.NumNF Desc"));
    };
    dbleNumNF->OnSelect = [this](TDBZLookUpEdit* lookup, const QString&, QVariant&, QVariant&) {
        // The number comes from the chosen row and not from the box, which may hold only what was
        // typed for the search.
        const qlonglong numNF = lookup->LookUpDataSet().value(QStringLiteral("NUMNF")).toLongLong();
        executa([this, numNF] { carregaNota(numNF); });
    };
}

void TfrmNFManual::configuraCliente() {
    configuraCadastro(dbleNomeCli,
                      {QStringLiteral("CLIENTES"), QStringLiteral("NOMECLI"), QStringLiteral("CODCLI"),
                       QStringLiteral("edtCodCli"), QStringLiteral("Clientes"), QStringLiteral("Nome")});
    dbleNomeCli->setColTitles({QStringLiteral("Código"), QStringLiteral("Nome"),
                               QStringLiteral("Nome fantasia"), QStringLiteral("UF")});
    dbleNomeCli->setMessageNotFound(QStringLiteral("Cliente não encontrado!"));
    // The same lookup serves two searches: by exact code when called from the code box, and by a
    // name pattern otherwise. The left join keeps customers without a city in the list; their UF
    // is then null. The UF column has to stay in the query because OnSelect hands it to
    // defineCliente.
    dbleNomeCli->OnSendQuery = [](TDBZLookUpEdit*, const QString& metodo, QStringList& query, QVariant&) {
        query = QStringList{QStringLiteral("Select C.CodCli, C.NomeCli, NomeFantCli, CI.UF From Clientes C "
                                           "Left Join Cidades CI on C.CodCidade = CI.CodCidade")};
        if (metodo == TDBZLookUpEdit::SearchByReturnFieldMethod)
            query.append(QStringLiteral("Where C.CodCli = :StrParam"));
        else
            query.append(QStringLiteral("Where C.NomeCli Like :StrParam") + registration::LikeEscape);
        query.append(QStringLiteral("Order By C.NomeCli"));
    };
    dbleNomeCli->OnSelect = [this](TDBZLookUpEdit* lookup, const QString&, QVariant& nome, QVariant& codigo) {
        // The header is filled by nota_ and not here. An empty answer means the customer was
        // accepted; otherwise the reason is shown and the buttons are brought back in line with
        // the invoice.
        const QString recusa =
            nota_.defineCliente(codigo, nome.toString(), lookup->LookUpDataSet().text(QStringLiteral("UF")));
        if (!recusa.isEmpty()) {
            context_.services.messages->warning(recusa);
            atualizaBotoesNota();
        }
    };
}

void TfrmNFManual::configuraCfop() {
    dbleCFOP->setZConection(context_.connection);
    dbleCFOP->setTableName(QStringLiteral("NATOPER"));
    dbleCFOP->setLookUpField(QStringLiteral("DESNAT"));
    dbleCFOP->setReturnField(QStringLiteral("CODFISCAL"));
    dbleCFOP->setEditName(QStringLiteral("edtCodFiscal"));
    dbleCFOP->setLookUpWindowCaption(QStringLiteral("Natureza da operação"));
    dbleCFOP->setColTitles({QStringLiteral("CFOP"), QStringLiteral("Descrição"), QStringLiteral("Código")});
    dbleCFOP->setMessageNotFound(QStringLiteral("CFOP não encontrado!"));
    dbleCFOP->OnStart = [this](TDBZLookUpEdit*, const QString&, bool& executa) {
        // Outside search mode the customer must come first, since the query below compares the
        // customer's UF with the store's to decide which codes to offer.
        executa = windowTitle().contains(QStringLiteral("Pesquisa")) ||
                  !cdsCadastro().isNull(QStringLiteral("CODCLIENTE"));
        if (!executa)
            context_.services.messages->warning(QStringLiteral("Informe o cliente!"));
    };
    dbleCFOP->OnSendQuery = [this](TDBZLookUpEdit*, const QString& metodo, QStringList& query, QVariant&) {
        query = QStringList{
            QStringLiteral("SELECT N.CODFISCAL, N.DESNAT, N.CODNAT FROM NATOPER N WHERE N.TIPO = 1")};
        if (metodo == TDBZLookUpEdit::SearchByReturnFieldMethod)
            query.append(QStringLiteral("AND N.CODFISCAL = :StrParam"));
        else
            query.append(QStringLiteral("AND N.DESNAT LIKE :StrParam") + registration::LikeEscape);
        // When nota_'s rule asks for codes of operations outside the state, the list keeps those
        // starting with 6 or 7: 6102 passes and 5102 does not. The condition applies to the search
        // by code as well, so typing 5102 then finds nothing. In search mode the limit is left
        // off.
        if (!windowTitle().contains(QStringLiteral("Pesquisa")) &&
            NotaFiscalManual::somenteCfopInterestadual(cdsCadastro().text(QStringLiteral("UF")),
                                                       context_.configuration->text(QStringLiteral("UF"))))
            query.append(QStringLiteral("AND (N.CODFISCAL LIKE '6%' OR N.CODFISCAL LIKE '7%')"));
        query.append(QStringLiteral("ORDER BY N.CODFISCAL"));
    };
    dbleCFOP->OnSelect = [this](TDBZLookUpEdit* lookup, const QString&, QVariant&, QVariant&) {
        db::RecordTable& linha = lookup->LookUpDataSet();
        db::RecordTable& cabecalho = cdsCadastro();
        if (!cabecalho.isEditing())
            cabecalho.edit();
        // CODCFOP takes the row's CODNAT, while CODFISCAL keeps the code the user sees and types.
        // The three values come from the same row and must be changed together.
        cabecalho.setValues({{QStringLiteral("CODCFOP"), linha.value(QStringLiteral("CODNAT"))},
                             {QStringLiteral("CODFISCAL"), linha.value(QStringLiteral("CODFISCAL"))},
                             {QStringLiteral("DESNAT"), linha.value(QStringLiteral("DESNAT"))}});
    };
}

// -- mode switch, loading and the status ------------------------------------------------------

void TfrmNFManual::btnIncluirClick(QPushButton* botao) {
    // One handler serves more than one button, so the sender tells a cancel from an inclusion.
    // Mode alone is not enough, as the two tests of 'I' below also require that the button was not
    // Cancelar.
    const bool cancelar = botao == btnCancelar;
    TfrmCadastroItens::btnIncluirClick(botao);
    lblNumNF->setEnabled(true);
    dbleNumNF->setEnabled(true);
    btnFechar->setEnabled(modo() == QLatin1Char('I') && !cancelar);
    lblStatus->clear();
    cbbFormaPag->setCurrentIndex(-1);
    if (modo() == QLatin1Char('I') && !cancelar) {
        // Runs after the base method, which prepares the form for the new mode; the starting
        // values are put into the header after that.
        nota_.preencheInclusao(*context_.configuration, context_.services.clock->now());
        // The lookups are not bound to the header, so their texts are copied from it by hand once
        // the starting values are in. Selecting index 0 of the combo only shows the choice, as it
        // does not emit activated.
        dbleTipoVenda->setText(cdsCadastro().text(QStringLiteral("DESCTIPOVENDA")));
        dbleCondPagto->setText(cdsCadastro().text(QStringLiteral("DESCONDPAG")));
        cbbFormaPag->setCurrentIndex(0);
        mostraStatus();
        atualizaBotoesNota();
    }
    dbleNumNF->setFocus();
}

void TfrmNFManual::tomaNumeroDigitado() {
    db::RecordTable& cabecalho = cdsCadastro();
    // Acts only on a new invoice with a current header row. In the other modes the box is a search
    // key and must not overwrite NUMNF.
    if (modo() != QLatin1Char('I') || !cabecalho.isActive() || cabecalho.position() < 0)
        return;
    bool numero = false;
    const qlonglong numNF = dbleNumNF->text().trimmed().toLongLong(&numero);
    // Empty or non-numeric text leaves the header as it was. An equal number is skipped too, so
    // repeated calls from Enter, loss of focus and the buttons do not put the header in edit state
    // for nothing.
    if (!numero || cabecalho.value(QStringLiteral("NUMNF")) == QVariant(numNF))
        return;
    if (!cabecalho.isEditing())
        cabecalho.edit();
    cabecalho.setValue(QStringLiteral("NUMNF"), numNF);
}

// Uses the header as the search form: the number goes into NUMNF and menPesquisarClick runs the
// search from there. When the header is not being edited it is emptied and given a blank row
// first, so values of the invoice shown before do not take part.
void TfrmNFManual::carregaNota(qlonglong numNF) {
    db::RecordTable& cabecalho = cdsCadastro();
    if (!cabecalho.isEditing()) {
        cabecalho.emptyTable();
        cabecalho.append();
    }
    cabecalho.setValue(QStringLiteral("NUMNF"), numNF);
    // The items of the previous invoice go before the search, so they do not stay on screen under
    // another header if nothing is found.
    if (cdsDetalhe().isActive())
        cdsDetalhe().emptyTable();
    menPesquisarClick();
    if (cabecalho.isEmpty())
        return;
    const bool aberto = aberta();
    // Fields open for typing only in mode 'A' on an open invoice, while the save button is also
    // available in mode 'E'. In either mode an invoice that is not open gives neither.
    HabilitaCampos(modo() == QLatin1Char('A') && aberto);
    btnSalvar->setEnabled((modo() == QLatin1Char('A') || modo() == QLatin1Char('E')) && aberto);
    dbleNumNF->setEnabled(false);
    // Called after the general switches so that the status has the last word on Alterar and
    // Excluir. The item buttons come after it, because it reopens the item table.
    cdsCadastroAfterScroll();
    atualizaBotoesNota();
}

bool TfrmNFManual::aberta() {
    const QVariant status = cdsCadastro().value(QStringLiteral("STATUS"));
    // A null status counts as not open. It is tested first because toInt would turn null into 0,
    // which could be taken for a real status.
    return !status.isNull() && status.toInt() == NotaFiscalManual::Aberta;
}

void TfrmNFManual::cdsCadastroAfterScroll() {
    db::RecordTable& cabecalho = cdsCadastro();
    db::RecordTable& itens = cdsDetalhe();
    // Without a number there is no invoice to show and no key to open the items with.
    if (cabecalho.isNull(QStringLiteral("NUMNF")))
        return;
    mostraStatus();
    const QVariant status = cabecalho.value(QStringLiteral("STATUS"));
    if (!status.isNull()) {
        // An open invoice may be closed. A closed or cancelled one can be neither altered nor
        // deleted, while a printed one can still be deleted. A null or unknown status leaves the
        // buttons as they were.
        switch (status.toInt()) {
        case NotaFiscalManual::Aberta:
            btnFechar->setEnabled(true);
            break;
        case NotaFiscalManual::Fechada:
            btnAlterar->setEnabled(false);
            btnExcluir->setEnabled(false);
            break;
        case NotaFiscalManual::Impressa:
            btnAlterar->setEnabled(false);
            btnExcluir->setEnabled(true);
            break;
        case NotaFiscalManual::Cancelada:
            btnAlterar->setEnabled(false);
            btnExcluir->setEnabled(false);
            dbleNumNF->setEnabled(false);
            break;
        default:
            break;
        }
    }
    dbleNumNF->setText(cabecalho.text(QStringLiteral("NUMNF")));
    dbleTipoVenda->setText(cabecalho.text(QStringLiteral("DESCTIPOVENDA")));
    dbleNomeCli->setText(cabecalho.text(QStringLiteral("NOMECLI")));
    dbleCondPagto->setText(cabecalho.text(QStringLiteral("DESCONDPAG")));
    dbleCFOP->setText(cabecalho.text(QStringLiteral("DESNAT")));
    dbleNomeTrans->setText(cabecalho.text(QStringLiteral("NOMETRANS")));
    // Stored codes start at 1 and combo positions at 0, so code 1 selects index 0 and code 3
    // selects index 2. A null code shows no choice.
    cbbFormaPag->setCurrentIndex(cabecalho.isNull(QStringLiteral("CODFORMAPAG"))
                                     ? -1
                                     : int(cabecalho.integer(QStringLiteral("CODFORMAPAG"))) - 1);
    // The items are closed before the new number is set, then opened again so that the query runs
    // for this header. Setting the parameter on an open table would leave the old rows on view.
    itens.close();
    cdsDetalheBeforeOpen();
    itens.setParam(QStringLiteral("NUMNF"), cabecalho.value(QStringLiteral("NUMNF")));
    itens.open();
    dbleCfopItem->setText(itens.text(QStringLiteral("DESNAT")));
}

void TfrmNFManual::mostraStatus() {
    const NotaFiscalManual::AparenciaStatus aparencia =
        NotaFiscalManual::aparenciaStatus(cdsCadastro().value(QStringLiteral("STATUS")));
    // The base class name is needed because this method hides the one with three arguments.
    TfrmCadastro::mostraStatus(lblStatus, aparencia.texto, aparencia.cor);
}

void TfrmNFManual::atualizaBotoesNota() {
    AtualizaBotoesItens();
    // The base rule goes first and this step can only take buttons away; in the other order the
    // base could enable them again for an invoice that is not open. Without a current header row
    // the base result stands.
    if (cdsCadastro().isActive() && cdsCadastro().position() >= 0 && !aberta()) {
        for (QPushButton* botao : {btnIncluirItem, btnAlterarItem, btnExcluirItem})
            botao->setEnabled(false);
    }
}

// -- totals ----------------------------------------------------------------------------------

void TfrmNFManual::totalExit(QLineEdit* caixa) {
    db::RecordTable& cabecalho = cdsCadastro();
    // In search mode an empty box has to stay empty, so no zero is filled in and no total is
    // computed.
    if (windowTitle().contains(QStringLiteral("Pesquisa")) || !cabecalho.isActive() ||
        cabecalho.position() < 0)
        return;
    if (auto* campo = caixa->findChild<registration::CampoLigado*>()) {
        // Stores the typed text before testing for null, otherwise the test would see the previous
        // value. Clearing the discount box thus leaves DESCONTO null for a moment, then 0, and the
        // total is worked out with that 0.
        campo->grava();
        if (cabecalho.isNull(campo->campo())) {
            if (!cabecalho.isEditing())
                cabecalho.edit();
            cabecalho.setValue(campo->campo(), 0);
        }
    }
    if (!cabecalho.isEditing())
        cabecalho.edit();
    cabecalho.setValue(QStringLiteral("TOTALNOTA"), nota_.totalNota().toDouble());
}

// -- items ----------------------------------------------------------------------------------------

void TfrmNFManual::btnIncluirItemClick() {
    // The check below reads NUMNF in the header, not the box, so the typed number is brought over
    // first.
    tomaNumeroDigitado();
    if (cdsCadastro().isNull(QStringLiteral("NUMNF"))) {
        context_.services.messages->warning(QStringLiteral("O número da nota deve ser informado!"));
        dbleNumNF->setFocus();
        return;
    }
    // A new invoice has its number checked before the first item goes in, so a refused number is
    // found before the user types the items.
    if (nota_.nova()) {
        const QString recusa = nota_.confereNumero();
        if (!recusa.isEmpty()) {
            context_.services.messages->warning(recusa);
            dbleNumNF->setFocus();
            dbleNumNF->selectAll();
            return;
        }
    }
    db::RecordTable& itens = cdsDetalhe();
    TfrmCadastroItens::btnIncluirItemClick();
    // The base method may decline to start an item. Going on would fill a row that is not being
    // edited.
    if (!itens.isEditing())
        return;
    // If no product is chosen, the row just started is cancelled so that no blank item stays in
    // the table. A refusal from completaItem below is undone the same way.
    if (!pesquisaProduto(itens, NotaFiscalManual::CamposDoProduto)) {
        btnCancelarItemClick();
        return;
    }
    const QString recusa = nota_.completaItem();
    if (!recusa.isEmpty()) {
        context_.services.messages->warning(recusa);
        btnCancelarItemClick();
        return;
    }
    dbleCfopItem->setText(itens.text(QStringLiteral("DESNAT")));
    edtQtd->setFocus();
    edtQtd->selectAll();
}

void TfrmNFManual::itemExit() {
    nota_.recalculaItem();
    // After the quantity the usual next step is to save, so focus jumps to the save button. It
    // stays put if the user moved to one of the four tax boxes, which would otherwise be
    // impossible to reach directly from the quantity.
    if (btnSalvarItem->isEnabled() && focusWidget() != edtCST && focusWidget() != edtPercICMS &&
        focusWidget() != edtVlrICMSItem && focusWidget() != edtVlrRedBC)
        btnSalvarItem->setFocus();
}

void TfrmNFManual::btnSalvarItemClick() {
    // A button reached by its shortcut or a call from btnFecharClick may find a value still
    // sitting in the active box. It is stored first, then the item is recalculated, so the check
    // sees the final figures.
    gravaControleAtivo();
    nota_.recalculaItem();
    const QString recusa = nota_.confereItem();
    if (!recusa.isEmpty()) {
        context_.services.messages->warning(recusa);
        // A refused item is cancelled as a whole, so the values typed for it are dropped and the
        // user starts it again.
        btnCancelarItemClick();
        return;
    }
    TfrmCadastroItens::btnSalvarItemClick();
    // Totals follow the base method because they must count the row as saved.
    nota_.recalculaTotais();
    atualizaBotoesNota();
}

void TfrmNFManual::btnExcluirItemClick() {
    TfrmCadastroItens::btnExcluirItemClick();
    // Totals are worked out again from the rows that remain, so running this is harmless even when
    // the base method deleted nothing.
    nota_.recalculaTotais();
    atualizaBotoesNota();
}

// -- confirm and close ------------------------------------------------------------------------

void TfrmNFManual::btnSalvarClick() {
    gravaControleAtivo();
    tomaNumeroDigitado();
    // Mode 'E' is exempt from needing items. The refusals here are thrown rather than shown, which
    // keeps the base method from running and storing the invoice.
    if (modo() != QLatin1Char('E') && (!cdsDetalhe().isActive() || cdsDetalhe().isEmpty()))
        throw Error(QStringLiteral("Informe os itens da nota fiscal!"));
    if (modo() == QLatin1Char('I')) {
        // The number is checked again at saving, as it may have been edited after the first item
        // was accepted.
        const QString recusa = nota_.confereNumero();
        if (!recusa.isEmpty())
            throw Error(recusa);
    }
    TfrmCadastroItens::btnSalvarClick();
    // These three controls are created by this form and not by the base, so it resets them itself
    // once the save has succeeded. An exception from the base method skips this and leaves the
    // invoice on view.
    btnFechar->setEnabled(false);
    cbbFormaPag->setCurrentIndex(-1);
    lblStatus->clear();
}

void TfrmNFManual::btnFecharClick() {
    gravaControleAtivo();
    tomaNumeroDigitado();
    // An enabled save button means an item is still being worked on, so it is saved before
    // closing. If the item table is still in edit state afterwards, the save did not go through
    // and closing stops without a question.
    if (btnSalvarItem->isEnabled())
        btnSalvarItemClick();
    if (cdsDetalhe().isEditing())
        return;
    // Required fields are checked before the question, so the user is not asked to confirm an
    // invoice that would then be refused for a blank field.
    ValidaObrigatorios();
    if (!context_.services.messages->ask(QStringLiteral("Deseja realmente fechar a nota?")))
        return;
    if (!cdsDetalhe().isActive() || cdsDetalhe().isEmpty())
        throw Error(QStringLiteral("Informe os itens da nota fiscal!"));
    // Disabled first so that a second click cannot close the same invoice twice. If fecha()
    // throws, the button comes back for another try and the error travels on to executa.
    btnFechar->setEnabled(false);
    try {
        nota_.fecha();
    } catch (...) {
        btnFechar->setEnabled(true);
        throw;
    }
    // STATUS is read from the header, so the label has to wait for fecha(). The buttons set one by
    // one come after the general switches, which could otherwise undo them: saving and altering
    // end, while a new invoice or a search can begin.
    mostraStatus();
    HabilitaCampos(false);
    atualizaBotoesNota();
    btnSalvar->setEnabled(false);
    btnCancelar->setEnabled(true);
    for (QPushButton* operacao : {btnIncluir, btnPesquisar})
        operacao->setEnabled(true);
    for (QPushButton* operacao : {btnAlterar, btnExcluir})
        operacao->setEnabled(false);
    setWindowTitle(CaptionFechada);
}

// -- keys and closing -------------------------------------------------------------------------

bool TfrmNFManual::FormKeyDown(QKeyEvent* tecla) {
    const bool enter = tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter;
    // Enter on the number of a new invoice takes the number and goes on to the series, without
    // reaching the base handling of the key.
    if (enter && focusWidget() == dbleNumNF && modo() == QLatin1Char('I')) {
        executa([this] { tomaNumeroDigitado(); });
        edtSerie->setFocus();
        return true;
    }
    // Each code box is listed with its lookup and the control that follows when the code is found.
    // Enter on edtCodCli with a known code goes straight to edtCodFiscal, passing over the name.
    const std::pair<QLineEdit*, std::pair<TDBZLookUpEdit*, QWidget*>> codigos[] = {
        {edtCodTipoVenda, {dbleTipoVenda, dbleNumNF}},
        {edtCodCli, {dbleNomeCli, edtCodFiscal}},
        {edtCodFiscal, {dbleCFOP, cbbFormaPag}},
        {edtCodCondPag, {dbleCondPagto, edtTotalItens}},
        {edtCodTrans, {dbleNomeTrans, edtInfCompl}}};
    for (const auto& [codigo, destino] : codigos) {
        if (!enter || focusWidget() != codigo)
            continue;
        // Copied to plain variables because a structured binding cannot be captured by a lambda
        // before C++20.
        const auto lookup = destino.first;
        const auto proximo = destino.second;
        executa([this, lookup, proximo] {
            // The code is stored before the lookup searches for it. If nothing is found, focus
            // stays on the code so the user can correct it.
            gravaControleAtivo();
            if (lookup->SearchByReturnField())
                proximo->setFocus();
        });
        // Returned even when the search fails: the key is used up, so the base does not also move
        // the focus.
        return true;
    }
    return TfrmCadastroItens::FormKeyDown(tecla);
}

bool TfrmNFManual::eventFilter(QObject* objeto, QEvent* evento) {
    // The base filter goes first and may consume the event, in which case nothing below runs.
    if (TfrmCadastroItens::eventFilter(objeto, evento))
        return true;
    if (evento->type() != QEvent::FocusOut)
        return false;
    if (objeto == dbleNumNF) {
        executa([this] { tomaNumeroDigitado(); });
        // False lets the control handle its own loss of focus as well; stopping the event here
        // would leave it drawn as if still active.
        return false;
    }
    for (QLineEdit* valor : {edtTotalItens, edtVlrIcmsSub, edtVlrIcms, edtVlrFrete, edtVlrSeguro,
                             edtOutrasDesp, edtVlrIpi, edtDesconto}) {
        if (objeto == valor)
            executa([this, valor] { totalExit(valor); });
    }
    if (objeto == edtQtd) {
        // The quantity is written to the item before itemExit, because recalculaItem works from
        // the table and would otherwise use the previous quantity.
        executa([this] {
            if (auto* campo = edtQtd->findChild<registration::CampoLigado*>())
                campo->grava();
            itemExit();
        });
    }
    return false;
}

// An invoice being written and not yet stored is not dropped without asking.
bool TfrmNFManual::pendente() {
    const QString titulo = windowTitle();
    // The title tells whether an invoice is being included or altered. An edit made in search mode
    // is just a search key and does not count as work to lose.
    if (!titulo.contains(QStringLiteral("Inclusão")) && !titulo.contains(QStringLiteral("Alteração")))
        return false;
    if (!aberta())
        return false;
    // Any unsaved change counts, in header or items. A header that is merely in edit state counts
    // only when there are items, so a form opened for inclusion is not held back by that state
    // alone.
    return cdsDetalhe().isEditing() || cdsDetalhe().hasChanges() || cdsCadastro().hasChanges() ||
           (cdsCadastro().isEditing() && !cdsDetalhe().isEmpty());
}

bool TfrmNFManual::FormCloseQuery() {
    if (!pendente())
        return true;
    // True lets the form close, so the answer to the question is returned as it is.
    return context_.services.messages->askDefaultNo(
        QStringLiteral("A nota fiscal não foi gravada! Deseja sair sem gravá-la?"));
}

} // namespace mirovex::documents
