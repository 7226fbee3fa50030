// The coupon window's record lists: the coupon header and the items shown in the grid,
// both filled from the sale.
#include "coupon/ui/TfrmCupomFiscal.h"

#include <QColor>
#include <QStyledItemDelegate>
#include <QTableView>
#include <functional>

namespace mirovex {

using db::FieldDef;

namespace {

// Two decimals and at least one digit before them, so half a unit of currency shows its leading
// zero.
const QString mascaraValor = QStringLiteral("#0.00");

// A later withFormat replaces this mask, as the Qtd column of the items does to keep its third
// decimal.
FieldDef valor(const QString& nome) {
    return FieldDef::of(nome, QMetaType::Double).withFormat(mascaraValor);
}

FieldDef inteiro(const QString& nome) {
    return FieldDef::of(nome, QMetaType::LongLong);
}

FieldDef texto(const QString& nome, int tamanho) {
    return FieldDef::of(nome, QMetaType::QString, tamanho);
}

// A cancelled item's row struck through, selected or not (the selection's colours
// hide the red of its text).
class RiscaCancelados : public QStyledItemDelegate {
public:
    // The test is passed in, so the delegate knows nothing of the list behind the grid. It runs
    // each time a cell is prepared for drawing, so it has to be quick and accept whatever row the
    // view shows.
    RiscaCancelados(QObject* pai, std::function<bool(int linha)> cancelado)
        : QStyledItemDelegate(pai), cancelado_(std::move(cancelado)) {}

protected:
    // The base class goes first because it fills the option from the model; the strike-out and
    // colour set afterwards then stay on top of what the model gave.
    void initStyleOption(QStyleOptionViewItem* opcao, const QModelIndex& indice) const override {
        QStyledItemDelegate::initStyleOption(opcao, indice);
        if (!cancelado_(indice.row()))
            return;
        opcao->font.setStrikeOut(true);
        // HighlightedText is used for selected cells only, so this pale red marks a cancelled row
        // under the selection, while unselected rows keep the colour the model gives.
        opcao->palette.setColor(QPalette::HighlightedText, QColor(255, 190, 190));
    }

private:
    std::function<bool(int)> cancelado_;
};

} // namespace

void TfrmCupomFiscal::defineListas() {
    defineCabecalho();
    defineItensAux();
}

// The header row comes from a query by coupon code, joined to the client for the name and
// documents. The join is an inner one: a coupon whose CODCLIENTE has no row in CLIENTES is not
// found at all.
void TfrmCupomFiscal::defineCabecalho() {
    db::RecordTable& cds = cdsCupomFiscal_;
    // CODCUPOM starts as null, and in SQL nothing equals null, so the query matches no coupon
    // until a real code is put in the parameter.
    cds.setStatement(
        QStringLiteral("SELECT CF.*, C.NOMECLI, C.CPFCLI, C.CNPJCLI "
                       "FROM PDVCUPOMFISCAL CF INNER JOIN CLIENTES C ON CF.CODCLIENTE = C.CODCLI "
                       "WHERE CODCUPOM = :CODCUPOM"),
        {{QStringLiteral("CODCUPOM"), QVariant()}});
    cds.defineField(inteiro(QStringLiteral("CODCUPOM")).asKey().withLabel(QStringLiteral("Cód.cupom")));
    cds.defineField(inteiro(QStringLiteral("NUMCUPOM")).withLabel(QStringLiteral("Nº cupom")));
    cds.defineField(inteiro(QStringLiteral("CODCLIENTE")).asRequired().withLabel(QStringLiteral("Cliente")));
    cds.defineField(inteiro(QStringLiteral("CODPED"))
                        .withFormat(QStringLiteral("0000000000"))
                        .withLabel(QStringLiteral("N° orçamento")));
    cds.defineField(inteiro(QStringLiteral("CODPREVENDA")).withFormat(QStringLiteral("0000000000")));
    cds.defineField(texto(QStringLiteral("NOMECLIENTE"), 50).notWritten());
    cds.defineField(valor(QStringLiteral("VALITENS")).asRequired().withLabel(QStringLiteral("Vlr.parcial")));
    cds.defineField(valor(QStringLiteral("DESCONTO")).asRequired().withLabel(QStringLiteral("Desconto")));
    cds.defineField(valor(QStringLiteral("ACRESCIMO")).asRequired().withLabel(QStringLiteral("Acréscimo")));
    cds.defineField(valor(QStringLiteral("TOTAL")).asRequired().withLabel(QStringLiteral("Total")));
    cds.defineField(FieldDef::of(QStringLiteral("Troco"), QMetaType::Double)
                        .calculated()
                        .withFormat(QStringLiteral("#####0.00")));
}

// Unlike the header, the item list is given no statement here: its structure comes from the field
// definitions alone. The hidden fields travel with each row without a grid column, such as the
// cost, the tax data and the Cancelado mark that the row's colour and strike-out depend on.
void TfrmCupomFiscal::defineItensAux() {
    db::RecordTable& cds = cdsItensAux_;
    cds.defineField(inteiro(QStringLiteral("Item")).hidden());
    cds.defineField(inteiro(QStringLiteral("CodPro"))
                        .withFormat(QStringLiteral("0000000000000"))
                        .withLabel(QStringLiteral("Cód.Prod.")));
    cds.defineField(texto(QStringLiteral("CodProFabr"), 20).hidden());
    cds.defineField(texto(QStringLiteral("DescDescPro"), 70).withLabel(QStringLiteral("Descrição")));
    cds.defineField(texto(QStringLiteral("DesFabr"), 30).hidden());
    cds.defineField(texto(QStringLiteral("CodUn"), 3).withLabel(QStringLiteral("Unidade")));
    cds.defineField(valor(QStringLiteral("Precus")).hidden());
    cds.defineField(valor(QStringLiteral("PreVenda")).withLabel(QStringLiteral("Preço venda")));
    // quantities keep their three decimals (0,755 kg)
    cds.defineField(
        valor(QStringLiteral("Qtd")).withFormat(QStringLiteral("#0.00#")).withLabel(QStringLiteral("Qtde.")));
    cds.defineField(valor(QStringLiteral("Desconto")));
    cds.defineField(valor(QStringLiteral("TotalItem")).withLabel(QStringLiteral("Total")));
    cds.defineField(FieldDef::of(QStringLiteral("Estoque"), QMetaType::Double).hidden());
    cds.defineField(texto(QStringLiteral("Cancelado"), 1).hidden());
    cds.defineField(FieldDef::of(QStringLiteral("PercICMS"), QMetaType::Double).hidden());
    cds.defineField(texto(QStringLiteral("SitTribut"), 5).hidden());
    cds.defineField(texto(QStringLiteral("CodSitTrib"), 3).withLabel(QStringLiteral("CST")));
    cds.defineField(FieldDef::of(QStringLiteral("Origem"), QMetaType::Int).hidden());
    cds.defineField(FieldDef::of(QStringLiteral("Tributacao"), QMetaType::Int).hidden());
    cds.defineField(texto(QStringLiteral("Ncm"), 10).hidden());
    // "A" rounds the item total, "T" truncates it
    cds.defineField(texto(QStringLiteral("IAT"), 1).hidden());
    // Comes after the last defineField, since the table is made from the fields defined so far.
    cds.createTable();

    // The grid's order is set here and not by the definitions above: CodSitTrib is defined near
    // the end but shown third. A new field needs an entry in this list to appear.
    modeloItens_.setColumns({QStringLiteral("CodPro"), QStringLiteral("DescDescPro"),
                             QStringLiteral("CodSitTrib"), QStringLiteral("CodUn"),
                             QStringLiteral("PreVenda"), QStringLiteral("Qtd"), QStringLiteral("Desconto"),
                             QStringLiteral("TotalItem")});
    // The colour is worked out when the model asks for it, so it follows the focus and the current
    // row without being stored.
    modeloItens_.setRowColour([this](const db::RecordTable&, int posicao) { return corDaLinha(posicao); });
    // The view does not take ownership of a delegate, so the grid is also passed as its parent and
    // deletes it. The grid must already exist at this point.
    dbgItens->setItemDelegate(new RiscaCancelados(dbgItens, [this](int linha) {
        return cdsItensAux_.valueAt(linha, QStringLiteral("Cancelado")).toString() == QLatin1String("S");
    }));
}

// The selected row of the focused grid in white, cancelled items in red, the others black.
QColor TfrmCupomFiscal::corDaLinha(int posicao) const {
    // Tested before the cancelled mark, so a cancelled item under the cursor is white and not red;
    // its strike-out still tells it apart. Once the grid loses the focus, that row goes back to
    // red or black.
    if (dbgItens && dbgItens->hasFocus() && posicao == cdsItensAux_.position())
        return Qt::white;
    // Only "S" marks a cancelled item; an empty or other value counts as a valid one.
    if (cdsItensAux_.valueAt(posicao, QStringLiteral("Cancelado")).toString() == QLatin1String("S"))
        return Qt::red;
    return Qt::black;
}

} // namespace mirovex
