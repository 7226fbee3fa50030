/*
 * Shows one product's stock movements in a read-only grid, with its current balance underneath.
 * The constructor builds the widgets and then loads the data once, so the window is a snapshot
 * from the moment it was opened. The movements come straight from ProdutosMov2, while the balance
 * is asked of StockLedger.
 */
#include "fiscalfiles/ui/TfrmEstoque.h"

#include "database/Connection.h"
#include "fiscalfiles/StockLedger.h"
#include "platform/Money.h"
#include "shell/AppContext.h"

#include <QDateTime>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

namespace mirovex {

TfrmEstoque::TfrmEstoque(AppContext& context, int codPro, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmEstoque"));
    setWindowTitle(QStringLiteral("Saldo estoque"));

    dbgMov = new QTableWidget(0, 5, this);
    dbgMov->setObjectName(QStringLiteral("dbgMov"));
    dbgMov->setHorizontalHeaderLabels({QStringLiteral("Data"), QStringLiteral("Estoque ant."),
                                       QStringLiteral("Qtd.mov."), QStringLiteral("Estoque atual"),
                                       QStringLiteral("Histórico")});
    dbgMov->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgMov->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgMov->verticalHeader()->hide();
    dbgMov->horizontalHeader()->setStretchLastSection(true);

    auto* pnlEstoqueAtual = new QFrame(this);
    pnlEstoqueAtual->setObjectName(QStringLiteral("pnlEstoqueAtual"));
    pnlEstoqueAtual->setFrameShape(QFrame::StyledPanel);
    auto* painel = new QHBoxLayout(pnlEstoqueAtual);
    painel->addWidget(new QLabel(QStringLiteral("Estoque atual"), pnlEstoqueAtual));
    lblEstoqueAtual = new QLabel(pnlEstoqueAtual);
    lblEstoqueAtual->setObjectName(QStringLiteral("lblEstoqueAtual"));
    lblEstoqueAtual->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    painel->addWidget(lblEstoqueAtual);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(dbgMov);
    layout->addWidget(pnlEstoqueAtual);
    resize(640, 400);

    // Must stay after the widgets are created, because the load writes to both the grid and the
    // balance label.
    carregaMovimento(context, codPro);
}

void TfrmEstoque::carregaMovimento(AppContext& context, int codPro) {
    // Rows follow the movement code rather than the date, so movements sharing a timestamp still
    // have a definite order.
    const db::ResultSet qrMov = context.connection->select(
        QStringLiteral(
            "Select Data, QtdAnt, QtdMov, QtdAtual, Historico From ProdutosMov2 Where CodPro = :CodPro "
            "Order By CodMov"),
        {{QStringLiteral("CodPro"), codPro}});
    // The rows must exist before setItem can place cells in them. A product without movements
    // leaves the grid empty.
    dbgMov->setRowCount(qrMov.size());
    for (int row = 0; row < qrMov.size(); ++row) {
        const db::Record& mov = qrMov.at(row);
        // The order of the cells has to match the header labels set in the constructor.
        const QStringList cells{
            mov.value(QStringLiteral("Data")).toDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")),
            mov.fixed<4>(QStringLiteral("QtdAnt")).format(), mov.fixed<4>(QStringLiteral("QtdMov")).format(),
            mov.fixed<4>(QStringLiteral("QtdAtual")).format(), mov.text(QStringLiteral("Historico"))};
        for (int column = 0; column < cells.size(); ++column) {
            auto* item = new QTableWidgetItem(cells.at(column));
            // Columns 1 to 3 hold the quantities, aligned right; the date and the history text
            // keep the default alignment.
            if (column >= 1 && column <= 3)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // The table takes ownership of the item.
            dbgMov->setItem(row, column, item);
        }
    }
    // The balance is not taken from the last row's QtdAtual, so it is filled in even when the grid
    // has no rows.
    lblEstoqueAtual->setText(StockLedger(context).SaldoEstoque(codPro).format());
}

} // namespace mirovex
