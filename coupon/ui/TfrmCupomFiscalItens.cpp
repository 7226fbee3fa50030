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
#include <QTableView>
#include <QTimer>
#include <optional>

namespace mirovex {

// -- including (F3) -----------------------------------------------------------------

// The product chosen in the search, one unit of it, checked as the sale checks it.
void TfrmCupomFiscal::btnIncluirItemClick() {
    rotinas_.VerificaImpressora(true);
    ConfereObrigatorios();
    const std::optional<int> codPro = pesquisaProduto();
    std::optional<ItemCupom> item = codPro ? venda_.itemDoProduto(*codPro) : std::nullopt;
    if (!item || !venda_.confereProduto(*item))
        return;
    ampulheta();
    rotinas_.VerificaImpressora(true);
    item->totalItem = totalDoItem(*item);
    itemEmEdicao_ = std::move(item);
    mostraItemEmEdicao();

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

// -- editing ------------------------------------------------------------------------

namespace {

// A number as it is typed: no mask, a decimal comma, no zeros after the last digit.
template <int Casas> QString textoSimples(money::Fixed<Casas> valor) {
    QString texto = valor.format(Casas);
    while (texto.endsWith(QLatin1Char('0')))
        texto.chop(1);
    if (texto.endsWith(QLatin1Char(',')))
        texto.chop(1);
    return texto;
}

} // namespace

void TfrmCupomFiscal::mostraItemEmEdicao() {
    if (!itemEmEdicao_)
        return;
    const ItemCupom& item = *itemEmEdicao_;
    const auto digitado = [](QLineEdit* caixa, auto valor, const QString& mascarado) {
        return caixa->hasFocus() ? textoSimples(valor) : mascarado;
    };
    const std::pair<QLineEdit*, QString> caixas[] = {
        {edtCodPro, QStringLiteral("%1").arg(item.codPro, 13, 10, QLatin1Char('0'))},
        {edtCodProFabr, item.codProFabr},
        {edtNomeDescricao, item.descricao},
        {edtDescMarca, item.desFabr},
        {edtEstoque, textoSimples(item.estoque)},
        {edtPreVenda, item.preVenda.format()},
        {edtQtd, digitado(edtQtd, item.qtd, ModeloItensCupom::textoQuantidade(item.qtd))},
        {edtDescontoItem, digitado(edtDescontoItem, item.desconto, item.desconto.format())},
        {edtTotalItem, item.totalItem.format()},
    };
    for (const auto& [caixa, texto] : caixas) {
        if (caixa->text() != texto)
            caixa->setText(texto);
    }
}

// Leaving the quantity or the discount box: the value typed (empty: one unit, no
// discount), without its sign, and the item's total again.
void TfrmCupomFiscal::edtQtdExit(QLineEdit* caixa) {
    if (!itemEmEdicao_)
        return;
    const bool quantidade = caixa == edtQtd;
    const QString texto = caixa->text().trimmed();
    ItemCupom& item = *itemEmEdicao_;
    if (texto.isEmpty()) {
        if (quantidade)
            item.qtd = money::Quantity::whole(1);
        else
            item.desconto = money::Amount();
    } else {
        // the box's field refuses a value it does not take; the value is then read exactly
        ModeloItensCupom::campo(quantidade ? QStringLiteral("Qtd") : QStringLiteral("Desconto"))
            .convert(texto);
        if (quantidade)
            item.qtd = money::Quantity::parseRounded(texto).value().abs();
        else
            item.desconto = money::Amount::parseRounded(texto).value().abs();
    }
    item.totalItem = totalDoItem(item);
    mostraItemEmEdicao();
    caixa->setStyleSheet(QString());
}

// -- saving (F6) --------------------------------------------------------------------

void TfrmCupomFiscal::btnSalvarItemClick() {
    if (!itemEmEdicao_)
        return;
    if (QLineEdit* caixa = caixaEmEdicao_) {
        caixaEmEdicao_ = nullptr;
        edtQtdExit(caixa);
    }
    btnSalvarItem->setFocus();
    if (!itemConfere())
        return;
    ampulheta();
    rotinas_.VerificaImpressora(true);
    gravaItem(*itemEmEdicao_);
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
    switch (venda_.confereItem(*itemEmEdicao_)) {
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

// The sale sells the item on the printer and stores it; the grid shows what the sale
// holds afterwards, so an item the printer or the database refused is gone from it.
void TfrmCupomFiscal::gravaItem(ItemCupom item) {
    itemEmEdicao_.reset();
    pgcItens->setCurrentWidget(tbsGrade);
    try {
        venda_.vendeItem(std::move(item));
    } catch (const std::exception& erro) {
        mostraVenda();
        cursorNormal();
        contexto_.services.messages->showError(erro);
        return;
    }
    mostraVenda();
}

// -- dropping (F7) ------------------------------------------------------------------

void TfrmCupomFiscal::btnCancelarItemClick() {
    caixaEmEdicao_ = nullptr;
    itemEmEdicao_.reset();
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
    const int numero = modeloItens_.itemDaLinha(dbgItens->currentIndex().row());
    if (numero == 0)
        return;
    try {
        if (!venda_.cancelaItem(numero))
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
