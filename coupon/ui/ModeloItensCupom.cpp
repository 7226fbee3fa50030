/*
 * Presents the sale's items as table rows without copying them: cell values are read from the sale
 * on demand, while the model keeps just the coupon code and one cancelled flag per row shown.
 * Those flags also define the row count, so views see a change only once atualiza has compared
 * them with the sale and sent the matching signals. Between a change in the sale and that call the
 * two can differ in length, which is why row lookups check both.
 */
#include "coupon/ui/ModeloItensCupom.h"

#include "coupon/VendaCupom.h"

#include <algorithm>

namespace mirovex {

namespace {

using db::FieldDef;

// These values index the list in colunas and select the cell in texto, so the order must be the
// same in all three places.
enum Coluna { CodPro, Descricao, CST, Unidade, Preco, Qtde, Desconto, Total };

FieldDef valor(const QString& nome, const QString& titulo) {
    return FieldDef::of(nome, QMetaType::Double).withFormat(QStringLiteral("#0.00")).withLabel(titulo);
}

FieldDef campoTexto(const QString& nome, int tamanho, const QString& titulo) {
    return FieldDef::of(nome, QMetaType::QString, tamanho).withLabel(titulo);
}

} // namespace

ModeloItensCupom::ModeloItensCupom(const VendaCupom& venda, QObject* parent)
    : QAbstractTableModel(parent), venda_(venda) {}

const std::vector<db::FieldDef>& ModeloItensCupom::colunas() {
    // Built on the first call and kept until the program ends, so references handed out by campo
    // stay valid.
    static const std::vector<FieldDef> lista{
        FieldDef::of(QStringLiteral("CodPro"), QMetaType::LongLong)
            .withFormat(QStringLiteral("0000000000000"))
            .withLabel(QStringLiteral("Cód.Prod.")),
        campoTexto(QStringLiteral("DescDescPro"), 70, QStringLiteral("Descrição")),
        campoTexto(QStringLiteral("CodSitTrib"), 3, QStringLiteral("CST")),
        campoTexto(QStringLiteral("CodUn"), 3, QStringLiteral("Unidade")),
        valor(QStringLiteral("PreVenda"), QStringLiteral("Preço venda")),
        // quantities keep their three decimals (0,755 kg)
        valor(QStringLiteral("Qtd"), QStringLiteral("Qtde.")).withFormat(QStringLiteral("#0.00#")),
        valor(QStringLiteral("Desconto"), QStringLiteral("Desconto")),
        valor(QStringLiteral("TotalItem"), QStringLiteral("Total")),
    };
    return lista;
}

const db::FieldDef& ModeloItensCupom::campo(const QString& nome) {
    const std::vector<FieldDef>& lista = colunas();
    // The name must be one of the listed columns, because the search result is dereferenced
    // without a check.
    return *std::find_if(lista.begin(), lista.end(), [&nome](const FieldDef& c) { return c.name == nome; });
}

QString ModeloItensCupom::textoQuantidade(money::Quantity qtd) {
    QString texto = qtd.format(3);
    // At most one zero is dropped from three decimals: 2,000 becomes 2,00 and 0,500 becomes 0,50,
    // while 0,755 stays whole.
    if (texto.endsWith(QLatin1Char('0')))
        texto.chop(1);
    return texto;
}

bool ModeloItensCupom::atualiza() {
    const std::vector<ItemCupom>& itens = venda_.itens();
    // Code 0 stands for no sale in progress, so the end of a coupon also counts as a change of
    // coupon.
    const int codCupom = venda_.emAndamento() ? venda_.cabecalho().codCupom : 0;
    // Rows are not removed one by one: fewer items than rows under the same code also starts the
    // grid over.
    if (codCupom != codCupom_ || itens.size() < cancelados_.size()) {
        beginResetModel();
        codCupom_ = codCupom;
        cancelados_.clear();
        for (const ItemCupom& item : itens)
            cancelados_.push_back(item.cancelado);
        endResetModel();
        return !itens.empty();
    }
    // Indexing the items by the old row count is valid here, since a shorter list was dealt with
    // above.
    for (std::size_t linha = 0; linha < cancelados_.size(); ++linha) {
        if (cancelados_[linha] == itens[linha].cancelado)
            continue;
        cancelados_[linha] = itens[linha].cancelado;
        Q_EMIT dataChanged(index(int(linha), 0), index(int(linha), columnCount() - 1));
    }
    if (itens.size() == cancelados_.size())
        return false;
    // Both ends are inclusive: with 3 rows shown and 5 items sold, rows 3 to 4 are announced. The
    // flags must grow between begin and end, as they are the row count.
    beginInsertRows({}, int(cancelados_.size()), int(itens.size()) - 1);
    for (std::size_t linha = cancelados_.size(); linha < itens.size(); ++linha)
        cancelados_.push_back(itens[linha].cancelado);
    endInsertRows();
    return true;
}

int ModeloItensCupom::itemDaLinha(int linha) const {
    const std::vector<ItemCupom>& itens = venda_.itens();
    return linha >= 0 && linha < rowCount() && std::size_t(linha) < itens.size() ? itens[linha].item : 0;
}

bool ModeloItensCupom::cancelado(int linha) const {
    // Answers from the flags last shown, not from the sale, so the colour changes together with
    // the repaint signal.
    return linha >= 0 && std::size_t(linha) < cancelados_.size() && cancelados_[linha];
}

int ModeloItensCupom::rowCount(const QModelIndex& parent) const {
    // A table's cells have no children, so a valid parent has no rows.
    return parent.isValid() ? 0 : int(cancelados_.size());
}

int ModeloItensCupom::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(colunas().size());
}

QString ModeloItensCupom::texto(int linha, int coluna) const {
    // The row is not checked here; data does so before calling.
    const ItemCupom& item = venda_.itens()[linha];
    switch (Coluna(coluna)) {
    case CodPro:
        // Padded with zeros to 13 digits: 789 shows as 0000000000789.
        return QStringLiteral("%1").arg(item.codPro, 13, 10, QLatin1Char('0'));
    case Descricao:
        return item.descricao;
    case CST:
        return item.codSitTrib;
    case Unidade:
        return item.codUn;
    case Preco:
        return item.preVenda.format();
    case Qtde:
        return textoQuantidade(item.qtd);
    case Desconto:
        return item.desconto.format();
    case Total:
        return item.totalItem.format();
    }
    return {};
}

QVariant ModeloItensCupom::data(const QModelIndex& index, int role) const {
    // a row the sale no longer holds (its coupon ended) until the grid is told
    if (!index.isValid() || index.row() >= rowCount() || std::size_t(index.row()) >= venda_.itens().size())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return texto(index.row(), index.column());
    case Qt::ForegroundRole:
        // Tested before the cancelled flag, so a highlighted row is white even when its item is
        // cancelled.
        if (destacada_ && destacada_(index.row()))
            return QColor(Qt::white);
        return QColor(cancelado(index.row()) ? Qt::red : Qt::black);
    case Qt::TextAlignmentRole:
        return colunas()[std::size_t(index.column())].isNumeric()
                   ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                   : QVariant();
    default:
        return {};
    }
}

QVariant ModeloItensCupom::headerData(int section, Qt::Orientation orientation, int role) const {
    // Row headers and other roles keep Qt's default behaviour.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= columnCount())
        return QAbstractTableModel::headerData(section, orientation, role);
    return colunas()[std::size_t(section)].displayLabel();
}

} // namespace mirovex
