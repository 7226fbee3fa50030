// The coupon's items: including one through the product search, editing its quantity
// and discount, saving it (printer, database, stock), dropping it and cancelling a
// saved one.
#include "coupon/ui/TfrmCupomFiscal.h"

#include "coupon/CodigoDigitado.h"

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
#include <optional>

namespace mirovex {

namespace {

// The product columns the search copies into the working item.
const QStringList camposDaPesquisa{
    QStringLiteral("CodPro"),    QStringLiteral("CodProFabr"), QStringLiteral("DescDescPro"),
    QStringLiteral("DesFabr"),   QStringLiteral("PreVenda"),   QStringLiteral("Precus"),
    QStringLiteral("CodUN"),     QStringLiteral("Origem"),     QStringLiteral("Tributacao"),
    QStringLiteral("SitTribut"), QStringLiteral("CodSitTrib"), QStringLiteral("Estoque"),
    QStringLiteral("PercIcms"),  QStringLiteral("Ncm"),        QStringLiteral("IAT"),
};

} // namespace

// The CST: the origin digit followed by the two digits of the taxation; shorter when
// the product lacks either.
QString TfrmCupomFiscal::cstDoItem() const {
    const QVariant origem = cdsItensAux_.value(QStringLiteral("Origem"));
    const QVariant tributacao = cdsItensAux_.value(QStringLiteral("Tributacao"));
    QString cst = origem.isNull() ? QString() : QString::number(origem.toInt());
    if (!tributacao.isNull())
        cst += QStringLiteral("%1").arg(tributacao.toInt(), 2, 10, QLatin1Char('0'));
    return cst;
}

// -- including (F3) -----------------------------------------------------------------

void TfrmCupomFiscal::btnIncluirItemClick() {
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
bool TfrmCupomFiscal::produtoAceito() {
    return venda_.confereProduto(itemEditado());
}

// -- editing ------------------------------------------------------------------------

// Leaving the quantity or the discount box: the item's total again.
void TfrmCupomFiscal::edtQtdExit(QLineEdit* caixa) {
    db::RecordTable& item = cdsItensAux_;
    if (!item.isEditing())
        return;
    const bool quantidade = caixa == edtQtd;
    const QString campo = quantidade ? QStringLiteral("Qtd") : QStringLiteral("Desconto");
    const QString texto = caixa->text().trimmed();
    item.setValue(campo, texto.isEmpty() ? QVariant(quantidade ? 1.0 : 0.0) : QVariant(texto));
    item.setValue(campo, qAbs(item.number(campo)));
    item.setValue(QStringLiteral("TotalItem"), totalDoItem(itemEditado()).toDouble());
    caixa->setStyleSheet(QString());
}

// -- saving (F6) --------------------------------------------------------------------

void TfrmCupomFiscal::btnSalvarItemClick() {
    if (QLineEdit* caixa = caixaEmEdicao_) {
        caixaEmEdicao_ = nullptr;
        edtQtdExit(caixa);
    }
    btnSalvarItem->setFocus();
    if (!itemConfere())
        return;
    ampulheta();
    rotinas_.VerificaImpressora(true);
    gravaItem(itemEditado());
    voltaAoCupom();
    cursorNormal();
}

// -- the code box -------------------------------------------------------------------

void TfrmCupomFiscal::vendeCodigoDigitado() {
    const QString texto = edtCodigo->text().trimmed();
    if (texto.isEmpty()) {
        if (btnIncluirItem->isEnabled())
            btnIncluirItem->click();
        return;
    }
    edtCodigo->selectAll(); // a refused code is typed over
    const EtiquetaBalanca etiqueta =
        venda_.configuracao(QStringLiteral("ETIQUETABALANCA")).toString() == QLatin1String("V")
            ? EtiquetaBalanca::Preco
            : EtiquetaBalanca::Peso;
    const std::optional<CodigoDigitado> lido = LeCodigoDigitado(texto, etiqueta);
    if (!lido) {
        contexto_.services.messages->warning(QStringLiteral("Código inválido: ") + texto);
        return;
    }
    const std::optional<int> codPro = ProdutoDoCodigo(*contexto_.connection, lido->codigo);
    std::optional<ItemCupom> item = codPro ? venda_.itemDoProduto(*codPro) : std::nullopt;
    if (!item) {
        contexto_.services.messages->warning(QStringLiteral("Produto não encontrado: ") + lido->codigo);
        return;
    }
    rotinas_.VerificaImpressora(true);
    ConfereObrigatorios();
    item->qtd = lido->quantidadePara(item->preVenda, item->iat);
    item->totalItem = totalDoItem(*item);
    if (!venda_.confereProduto(*item) || venda_.confereItem(*item) != VendaCupom::Conferencia::Aceito)
        return;
    ampulheta();
    gravaItem(*item);
    edtCodigo->clear();
    voltaAoCupom();
    cursorNormal();
}

// The sale's checks; the focus goes to the box to change.
bool TfrmCupomFiscal::itemConfere() {
    QLineEdit* caixa = nullptr;
    switch (venda_.confereItem(itemEditado())) {
    case VendaCupom::Conferencia::Aceito:
        return true;
    case VendaCupom::Conferencia::Preco:
        caixa = edtPreVenda;
        break;
    case VendaCupom::Conferencia::Desconto:
        caixa = edtDescontoItem;
        break;
    case VendaCupom::Conferencia::Quantidade:
    case VendaCupom::Conferencia::Estoque:
    case VendaCupom::Conferencia::Total:
        caixa = edtQtd;
        break;
    case VendaCupom::Conferencia::Desistencia:
        btnCancelarItemClick();
        return false;
    }
    caixa->setFocus();
    return false;
}

ItemCupom TfrmCupomFiscal::itemEditado() const {
    const db::RecordTable& aux = cdsItensAux_;
    ItemCupom item;
    item.codPro = int(aux.integer(QStringLiteral("CodPro")));
    item.codProFabr = aux.text(QStringLiteral("CodProFabr"));
    item.descricao = aux.text(QStringLiteral("DescDescPro"));
    item.desFabr = aux.text(QStringLiteral("DesFabr"));
    item.codUn = aux.text(QStringLiteral("CodUn"));
    item.sitTribut = aux.text(QStringLiteral("SitTribut"));
    item.codSitTrib = cstDoItem();
    item.ncm = aux.text(QStringLiteral("Ncm"));
    item.qtd = money::Quantity::fromDouble(aux.number(QStringLiteral("Qtd")));
    item.preVenda = money::Amount::fromDouble(aux.number(QStringLiteral("PreVenda")));
    item.desconto = money::Amount::fromDouble(aux.number(QStringLiteral("Desconto")));
    item.precus = money::Amount::fromDouble(aux.number(QStringLiteral("Precus")));
    item.iat = venda_.regraDaImpressora();
    item.estoque = money::Fixed<4>::fromDouble(aux.number(QStringLiteral("Estoque")));
    item.percIcms = money::Percent::fromDouble(aux.number(QStringLiteral("PercICMS")));
    return item;
}

// The sale sells the item on the printer and stores it; the grid shows what the sale
// holds afterwards, so an item the printer or the database refused is gone from it.
// The boxes wait until the sale is shown: they change once, not at every step.
void TfrmCupomFiscal::gravaItem(const ItemCupom& item) {
    std::optional<CamposEmEspera> espera(std::in_place, campos_);
    if (cdsItensAux_.isEditing())
        cdsItensAux_.cancel();
    pgcItens->setCurrentWidget(tbsGrade);
    try {
        venda_.vendeItem(item);
    } catch (const std::exception& erro) {
        mostraVenda();
        espera.reset();
        cursorNormal();
        contexto_.services.messages->showError(erro);
        return;
    }
    mostraVenda();
}

// -- dropping (F7) ------------------------------------------------------------------

void TfrmCupomFiscal::btnCancelarItemClick() {
    caixaEmEdicao_ = nullptr;
    cdsItensAux_.cancel();
    voltaAoCupom();
}

// Back from the item edit page to the coupon in progress.
void TfrmCupomFiscal::voltaAoCupom() {
    pgcItens->setCurrentWidget(tbsGrade);
    btnSalvarItem->setEnabled(false);
    btnCancelarItem->setEnabled(false);
    for (QPushButton* botao : {btnIncluirItem, btnExcluirItem, btnFecharCupom, btnCancelarCupom})
        botao->setEnabled(true);
    edtCodigo->setFocus();
}

// -- cancelling a saved item (item F5, Delete in the grid) ----------------------------

void TfrmCupomFiscal::btnExcluirItemClick() {
    if (cdsItensAux_.isEmpty())
        return;
    try {
        if (!venda_.cancelaItem(int(cdsItensAux_.integer(QStringLiteral("Item")))))
            return;
    } catch (const std::exception&) {
        mostraVenda();
        throw;
    }
    mostraVenda();
    edtDescontoExit();
    edtAcrescimo->setFocus();
}

} // namespace mirovex
