// The coupon's items: including one through the product search, editing its quantity
// and discount, saving it (printer, database, stock), dropping it and cancelling a
// saved one.
#include "coupon/ui/TfrmCupomFiscal.h"

#include "database/Connection.h"
#include "ecf/RotinasECF.h"
#include "fiscalfiles/StockLedger.h"
#include "platform/MessageService.h"
#include "platform/Money.h"
#include "shell/AppContext.h"
#include "shell/NumberRoutines.h"

#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>

namespace mirovex {

namespace {

const QString semPapel = QStringLiteral("SEM PAPEL");

// The product columns the search copies into the working item.
const QStringList camposDaPesquisa{
    QStringLiteral("CodPro"),     QStringLiteral("CodProFabr"), QStringLiteral("DescDescPro"),
    QStringLiteral("DesFabr"),    QStringLiteral("PreVenda"),   QStringLiteral("Precus"),
    QStringLiteral("CodUN"),      QStringLiteral("Origem"),     QStringLiteral("Tributacao"),
    QStringLiteral("SitTribut"),  QStringLiteral("CodSitTrib"), QStringLiteral("Estoque"),
    QStringLiteral("PercIcms"),   QStringLiteral("Ncm"),
};

// The tax code sent with an item: a totalizer register ("01") gets its "T", a rate
// ("18,00"), "FF" and "S01" go as they are.
QString aliquotaDoItem(const QString& sitTribut)
{
    QString codigo = sitTribut;
    codigo.replace(QLatin1Char('.'), QLatin1Char(','));
    if (codigo != QLatin1String("FF") && codigo != QLatin1String("S01") && InteiroValido(codigo))
        codigo += QLatin1Char('T');
    return codigo;
}

} // namespace

// The CST: the origin digit followed by the two digits of the taxation; shorter when
// the product lacks either.
QString TfrmCupomFiscal::cstDoItem() const
{
    const QVariant origem = cdsItensAux_.value(QStringLiteral("Origem"));
    const QVariant tributacao = cdsItensAux_.value(QStringLiteral("Tributacao"));
    QString cst = origem.isNull() ? QString() : QString::number(origem.toInt());
    if (!tributacao.isNull())
        cst += QStringLiteral("%1").arg(tributacao.toInt(), 2, 10, QLatin1Char('0'));
    return cst;
}

// -- including (F3) -----------------------------------------------------------------

void TfrmCupomFiscal::btnIncluirItemClick()
{
    rotinas_.VerificaImpressora(true);
    ConfereObrigatorios();
    db::RecordTable& item = cdsItensAux_;
    item.append();
    try {
        if (!pesquisaProduto(item, camposDaPesquisa) || !produtoAceito()) {
            item.cancel();
            return;
        }
        ampulheta();
        rotinas_.VerificaImpressora(true);
    } catch (const std::exception&) {
        item.cancel();
        throw;
    }
    item.setValue(QStringLiteral("Item"), item.recordCount());
    item.setValue(QStringLiteral("Qtd"), 1.0);
    item.setValue(QStringLiteral("Desconto"), 0.0);
    item.setValue(QStringLiteral("TotalItem"), item.value(QStringLiteral("PreVenda")));
    item.setValue(QStringLiteral("Cancelado"), QStringLiteral("N"));

    pgcItens->setCurrentWidget(tbsItem);
    btnIncluirItem->setEnabled(false);
    btnExcluirItem->setEnabled(false);
    btnSalvarItem->setEnabled(true);
    btnCancelarItem->setEnabled(true);
    edtQtd->setFocus();
    btnFecharCupom->setEnabled(false);
    btnCancelarCupom->setEnabled(false);
    cursorNormal();
}

// The checks of a product chosen in the search; each refusal is told to the operator.
bool TfrmCupomFiscal::produtoAceito()
{
    MessageService& mensagens = *contexto_.services.messages;
    const db::RecordTable& item = cdsItensAux_;
    if (item.number(QStringLiteral("Estoque")) == 0 && configuracao(QStringLiteral("CF")).toString() == QLatin1String("S")) {
        mensagens.error(QStringLiteral("Produto sem estoque!"));
        return false;
    }
    if (item.number(QStringLiteral("PreVenda")) == 0) {
        mensagens.warning(QStringLiteral("Produto está sem preço de venda e/ou preço de custo definido!"));
        return false;
    }
    if (cstDoItem().size() <= 2) {
        mensagens.warning(QStringLiteral("Produto com erro na CST!"));
        return false;
    }
    if (item.text(QStringLiteral("SitTribut")).trimmed().isEmpty()) {
        mensagens.warning(QStringLiteral("Produto com erro no campo Totalizador Redução Z!"));
        return false;
    }
    return true;
}

// -- editing ------------------------------------------------------------------------

// Leaving the quantity or the discount box: the item's total again.
void TfrmCupomFiscal::edtQtdExit(QLineEdit* caixa)
{
    db::RecordTable& item = cdsItensAux_;
    if (!item.isEditing())
        return;
    const bool quantidade = caixa == edtQtd;
    const QString campo = quantidade ? QStringLiteral("Qtd") : QStringLiteral("Desconto");
    const QString texto = caixa->text().trimmed();
    item.setValue(campo, texto.isEmpty() ? QVariant(quantidade ? 1.0 : 0.0) : QVariant(texto));
    item.setValue(campo, qAbs(item.number(campo)));
    item.setValue(QStringLiteral("TotalItem"),
                  money::round(item.number(QStringLiteral("PreVenda"))) * item.number(QStringLiteral("Qtd")) -
                      money::round(item.number(QStringLiteral("Desconto"))));
    caixa->setStyleSheet(QString());
}

// -- saving (F6) --------------------------------------------------------------------

void TfrmCupomFiscal::btnSalvarItemClick()
{
    if (QLineEdit* caixa = caixaEmEdicao_) {
        caixaEmEdicao_ = nullptr;
        edtQtdExit(caixa);
    }
    btnSalvarItem->setFocus();
    if (!itemConfere())
        return;
    ampulheta();
    rotinas_.VerificaImpressora(true);
    gravaItem();
    voltaAoCupom();
    cursorNormal();
}

bool TfrmCupomFiscal::itemConfere()
{
    MessageService& mensagens = *contexto_.services.messages;
    const db::RecordTable& item = cdsItensAux_;
    const double qtd = item.number(QStringLiteral("Qtd"));
    const double preco = item.number(QStringLiteral("PreVenda"));
    auto recusa = [](QLineEdit* caixa) {
        caixa->setFocus();
        return false;
    };
    if (qtd <= 0) {
        mensagens.warning(QStringLiteral("Informe a quantidade!"));
        return recusa(edtQtd);
    }
    if (preco <= 0) {
        mensagens.warning(QStringLiteral("Preço do produto inválido!"));
        return recusa(edtPreVenda);
    }
    if (item.number(QStringLiteral("Estoque")) < qtd && !controlaEstoque_) {
        mensagens.warning(QStringLiteral("Produto não possui estoque suficiente!"));
        return recusa(edtQtd);
    }
    if (item.number(QStringLiteral("Desconto")) > preco * qtd) {
        mensagens.error(QStringLiteral("Desconto maior que o valor do ítem!"));
        return recusa(edtDescontoItem);
    }
    if (item.number(QStringLiteral("TotalItem")) < 0.001) {
        mensagens.warning(QStringLiteral("Valor total inválido!"));
        return recusa(edtQtd);
    }
    if (controlaEstoque_) {
        const double saldo = StockLedger(contexto_).SaldoEstoque(int(item.integer(QStringLiteral("CodPro"))));
        if (money::toUnits(saldo, 4) < money::toUnits(qtd, 4) &&
            !mensagens.ask(QStringLiteral("Não há estoque suficiente para o produto! Confirma inclusão?") +
                           item.text(QStringLiteral("CodProFabr")))) {
            btnCancelarItemClick();
            return false;
        }
    }
    return true;
}

// The item line stored and the item sold on the printer. A database refusal takes
// the item out of the lists again (rows already written stay).
void TfrmCupomFiscal::gravaItem()
{
    db::RecordTable& item = cdsItensAux_;
    db::RecordTable& linha = cdsCupomFiscalItem_;
    const int numero = int(item.integer(QStringLiteral("Item")));
    linha.append();
    linha.setValue(QStringLiteral("CODCUPOM"), cdsCupomFiscal_.value(QStringLiteral("CODCUPOM")));
    linha.setValue(QStringLiteral("ITEM"), numero);
    linha.setValue(QStringLiteral("ORDEM"), numero);
    static const QList<std::pair<QString, QString>> copiados{
        {QStringLiteral("CODPRO"), QStringLiteral("CodPro")},     {QStringLiteral("CODPROFABR"), QStringLiteral("CodProFabr")},
        {QStringLiteral("DESCDESCPRO"), QStringLiteral("DescDescPro")}, {QStringLiteral("CODUN"), QStringLiteral("CodUn")},
        {QStringLiteral("DESFABR"), QStringLiteral("DesFabr")},   {QStringLiteral("QTD"), QStringLiteral("Qtd")},
        {QStringLiteral("PRECOINF"), QStringLiteral("PreVenda")}, {QStringLiteral("PREVENDA"), QStringLiteral("PreVenda")},
        {QStringLiteral("DESCONTO"), QStringLiteral("Desconto")}, {QStringLiteral("TOTALITEM"), QStringLiteral("TotalItem")},
        {QStringLiteral("PRECUS"), QStringLiteral("Precus")},     {QStringLiteral("SITTRIBUT"), QStringLiteral("SitTribut")},
        {QStringLiteral("ESTOQUE"), QStringLiteral("Estoque")},   {QStringLiteral("PERCICMS"), QStringLiteral("PercICMS")},
        {QStringLiteral("NCM"), QStringLiteral("Ncm")},
    };
    for (const auto& [destino, origem] : copiados)
        linha.setValue(destino, item.value(origem));
    linha.setValue(QStringLiteral("CODSITTRIB"), cstDoItem());
    linha.setValue(QStringLiteral("CANCELADO"), QStringLiteral("N"));
    linha.post();
    item.post();

    try {
        // the header and the item line are stored before the printer sells the item
        cdsCupomFiscal_.post();
        gravaListas({&cdsCupomFiscal_, &linha});
        pgcItens->setCurrentWidget(tbsGrade);
        // what follows the sale (ledger, grand total, stock) is written together
        db::Transaction depois = contexto_.connection->transaction();
        RegistraItemECF(depois);
        if (controlaEstoque_)
            MovimentaEstoqueItens(depois, QStringLiteral("EMISSAO"), rotinas_.Impressora().NumCupom(), false,
                                  {{int(item.integer(QStringLiteral("CodPro"))), item.number(QStringLiteral("Qtd"))}});
        depois.commit();
    } catch (const std::exception& erro) {
        for (auto [lista, campo] : {std::pair{&item, QStringLiteral("Item")}, std::pair{&linha, QStringLiteral("ITEM")}}) {
            if (lista->locate(campo, numero)) {
                lista->deleteRecord();
                lista->mergeChangeLog();
            }
        }
        pgcItens->setCurrentWidget(tbsGrade);
        cursorNormal();
        contexto_.services.messages->showError(erro);
    }
}

// -- the printer --------------------------------------------------------------------

void TfrmCupomFiscal::RegistraItemECF(db::Transaction& transacao)
{
    if (!cupomAbertoECF_) {
        if (!rotinas_.AbreCupomFiscal(cdsCupomFiscal_.text(QStringLiteral("CPFCLI")) +
                                      cdsCupomFiscal_.text(QStringLiteral("CNPJCLI"))))
            return;
        cupomAbertoECF_ = true;
    }
    try {
        registraNaImpressora(transacao);
    } catch (const FiscalPrinterError& erro) {
        contexto_.services.messages->show(MessageKind::Plain,
                                          QStringLiteral("Erro ao registrar item! Erro: \r") + erro.message());
        if (erro.message().toUpper().contains(semPapel))
            fechaSemPapel();
    }
}

void TfrmCupomFiscal::registraNaImpressora(db::Transaction& transacao)
{
    const db::RecordTable& item = cdsItensAux_;
    FiscalPrinter& impressora = rotinas_.Impressora();
    const int codPro = int(item.integer(QStringLiteral("CodPro")));
    // quantity, price and discount as the item boxes show them, with two decimals
    impressora.VendeItem(item.displayText(QStringLiteral("CodPro")), item.text(QStringLiteral("DescDescPro")).left(29),
                         aliquotaDoItem(item.text(QStringLiteral("SitTribut"))),
                         money::round(item.number(QStringLiteral("Qtd"))),
                         money::round(item.number(QStringLiteral("PreVenda"))),
                         money::round(item.number(QStringLiteral("Desconto"))), item.text(QStringLiteral("CodUn")),
                         QStringLiteral("$"), QStringLiteral("D"), -1);
    StockLedger(contexto_).GravaMovimentoEstoque(
        transacao, 2, codPro, QStringLiteral("CUPOM FISCAL-COO ") + QString::number(impressora.NumCupom()),
        -money::round(item.number(QStringLiteral("Qtd")), 4));
    rotinas_.GravaGrandeTotal(impressora.GrandeTotal(), transacao);
    cdsCupomFiscal_.edit();
    cdsCupomFiscal_.setValue(QStringLiteral("VALITENS"), cdsCupomFiscal_.number(QStringLiteral("VALITENS")) +
                                                             item.number(QStringLiteral("TotalItem")));
    edtDescontoExit();
}

// -- dropping (F7) ------------------------------------------------------------------

void TfrmCupomFiscal::btnCancelarItemClick()
{
    caixaEmEdicao_ = nullptr;
    cdsItensAux_.cancel();
    voltaAoCupom();
}

// Back from the item edit page to the coupon in progress.
void TfrmCupomFiscal::voltaAoCupom()
{
    pgcItens->setCurrentWidget(tbsGrade);
    btnSalvarItem->setEnabled(false);
    btnCancelarItem->setEnabled(false);
    for (QPushButton* botao : {btnIncluirItem, btnExcluirItem, btnFecharCupom, btnCancelarCupom})
        botao->setEnabled(true);
    btnIncluirItem->setFocus();
}

// -- cancelling a saved item (item F5, Delete in the grid) ----------------------------

void TfrmCupomFiscal::btnExcluirItemClick()
{
    db::RecordTable& item = cdsItensAux_;
    MessageService& mensagens = *contexto_.services.messages;
    if (item.isEmpty())
        return;
    if (item.text(QStringLiteral("Cancelado")) == QLatin1String("S")) {
        mensagens.warning(QStringLiteral("Item já cancelado!"));
        return;
    }
    if (item.recordCount() == 1) {
        mensagens.warning(QStringLiteral("Cupom fiscal só possui um item! Cancele o cupom!"));
        return;
    }
    if (!mensagens.ask(QStringLiteral("Deseja excluir esse item do cupom fiscal?")))
        return;
    const int numero = int(item.integer(QStringLiteral("Item")));
    if (!rotinas_.CancelaItemCupom(numero))
        return;
    item.edit();
    item.setValue(QStringLiteral("Cancelado"), QStringLiteral("S"));
    item.post();
    cdsCupomFiscal_.edit();
    cdsCupomFiscal_.setValue(QStringLiteral("VALITENS"), somaItensAtivos());
    contexto_.connection->execute(
        QStringLiteral("Update PDVCupomFiscalItens set Cancelado = 'S' Where CodCupom = :pCodCupom and Item = :pItem"),
        {{QStringLiteral("pCodCupom"), cdsCupomFiscal_.value(QStringLiteral("CODCUPOM"))},
         {QStringLiteral("pItem"), numero}});
    marcaLinhaCancelada(numero);
    StockLedger(contexto_).GravaMovimentoEstoque(
        2, int(item.integer(QStringLiteral("CodPro"))),
        QStringLiteral("CANC.ITEM CUPOM-COO ") + QString::number(rotinas_.Impressora().NumCupom()),
        money::round(item.number(QStringLiteral("Qtd")), 4));
    edtDescontoExit();
    edtAcrescimo->setFocus();
}

// The in-memory line of the item, marked as the database row already is.
void TfrmCupomFiscal::marcaLinhaCancelada(int numero)
{
    db::RecordTable& linha = cdsCupomFiscalItem_;
    if (!linha.locate(QStringLiteral("ITEM"), numero))
        return;
    linha.edit();
    linha.setValue(QStringLiteral("CANCELADO"), QStringLiteral("S"));
    linha.post();
    linha.mergeChangeLog();
}

double TfrmCupomFiscal::somaItensAtivos() const
{
    double soma = 0;
    for (int posicao = 0; posicao < cdsItensAux_.recordCount(); ++posicao) {
        if (cdsItensAux_.valueAt(posicao, QStringLiteral("Cancelado")).toString() != QLatin1String("S"))
            soma += cdsItensAux_.valueAt(posicao, QStringLiteral("TotalItem")).toDouble();
    }
    return soma;
}

} // namespace mirovex
