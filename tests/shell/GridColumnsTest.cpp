/*
 * Checks the column widths that ColunasDaGrade gives a table view. The fixture chains a record
 * table, its model and the view, and fills in one row of long values and one of short ones. The
 * tests then resize the grid around the width the helper says it needs and compare column widths
 * with text widths and with the viewport. The description is the column expected to shrink and
 * grow, while the code column keeps its width.
 */
#include "shell/ui/ColunasDaGrade.h"

#include "database/RecordTable.h"
#include "database/ui/RecordTableModel.h"

#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>
#include <gtest/gtest.h>

using namespace mirovex;
using db::FieldDef;

namespace {

// A grid of items: a 13-digit code, a description of up to 40 characters and money.
class GridColumns : public ::testing::Test {
protected:
    GridColumns() {
        // With this format the code 2 is shown as 0000000000002, so short codes take as much room
        // as long ones.
        tabela.defineField(FieldDef::of(QStringLiteral("CodPro"), QMetaType::LongLong)
                               .withFormat(QStringLiteral("0000000000000"))
                               .withLabel(QStringLiteral("Cód.Prod.")));
        // The field takes 70 characters, while the grid is told 40 for it below.
        tabela.defineField(FieldDef::of(QStringLiteral("Descricao"), QMetaType::QString, 70)
                               .withLabel(QStringLiteral("Descrição")));
        tabela.defineField(FieldDef::of(QStringLiteral("CodUn"), QMetaType::QString, 3)
                               .withLabel(QStringLiteral("Unidade")));
        tabela.defineField(
            FieldDef::of(QStringLiteral("Total"), QMetaType::Double).withFormat(QStringLiteral("#0.00")));
        // The fields have to be defined before the table is created, and the table created before
        // rows are added.
        tabela.createTable();
        // The description has exactly 40 characters and ends in wide letters, so it fills the
        // length given to the grid.
        adiciona(7891234567895, QStringLiteral("ARROZ AGULHINHA TIPO 1 PACOTE 5KG MWMWMW"),
                 QStringLiteral("UN"), 99999.99);
        adiciona(2, QStringLiteral("AGUA"), QStringLiteral("CX"), 2.29);
        // The view gets its model here, before the column helper is built on both.
        modelo.attachTo(&grade);
        colunas = new ColunasDaGrade(&grade, modelo, QStringLiteral("Descricao"),
                                     {{QStringLiteral("Descricao"), 40}});
    }

    void adiciona(qlonglong codPro, const QString& descricao, const QString& unidade, double total) {
        tabela.append();
        tabela.setValue(QStringLiteral("CodPro"), codPro);
        tabela.setValue(QStringLiteral("Descricao"), descricao);
        tabela.setValue(QStringLiteral("CodUn"), unidade);
        tabela.setValue(QStringLiteral("Total"), total);
        tabela.post();
    }

    void larguraDaGrade(int largura) {
        grade.resize(largura, 200);
        grade.show();
        // Lets the pending show and resize events run, so that the widths read afterwards are the
        // settled ones.
        QApplication::processEvents();
    }

    int somaDasColunas() const {
        int soma = 0;
        for (int coluna = 0; coluna < modelo.columnCount(); ++coluna)
            soma += grade.columnWidth(coluna);
        return soma;
    }

    // Every cell's text and every title fit their column.
    void confereConteudo() const {
        const QFontMetrics medida = grade.fontMetrics();
        for (int coluna = 0; coluna < modelo.columnCount(); ++coluna) {
            const QString titulo = modelo.headerData(coluna, Qt::Horizontal).toString();
            // Strictly less: a text exactly as wide as its column would fail. The header is
            // measured with its own font, which may differ from that of the cells.
            EXPECT_LT(grade.horizontalHeader()->fontMetrics().horizontalAdvance(titulo),
                      grade.columnWidth(coluna))
                << titulo.toStdString();
            for (int linha = 0; linha < modelo.rowCount(); ++linha) {
                const QString texto = modelo.data(modelo.index(linha, coluna)).toString();
                EXPECT_LT(medida.horizontalAdvance(texto), grade.columnWidth(coluna)) << texto.toStdString();
            }
        }
    }

    // The order of these members matters: the model refers to the table, and on destruction the
    // view goes first, then the model, then the table.
    db::RecordTable tabela;
    db::RecordTableModel modelo{tabela};
    QTableView grade;
    ColunasDaGrade* colunas = nullptr;
};

} // namespace

TEST_F(GridColumns, AGridAsWideAsNeededShowsEveryValueWhole) {
    larguraDaGrade(colunas->larguraNecessaria());
    confereConteudo();
    // A maximum of 0 means that there is nothing to scroll sideways.
    EXPECT_EQ(grade.horizontalScrollBar()->maximum(), 0);
    EXPECT_LE(somaDasColunas(), grade.viewport()->width());
    // money to the right
    EXPECT_EQ(modelo.data(modelo.index(0, 3), Qt::TextAlignmentRole).toInt() & Qt::AlignRight,
              Qt::AlignRight);
}

TEST_F(GridColumns, TheDescriptionGivesWaySoThatEveryColumnStaysInView) {
    larguraDaGrade(colunas->larguraNecessaria());
    const int descricao = grade.columnWidth(1);
    const int codigo = grade.columnWidth(0);

    // With 120 pixels too few the description gives them up; the sum must equal the viewport
    // exactly, with neither a gap nor a hidden part.
    larguraDaGrade(colunas->larguraNecessaria() - 120);
    EXPECT_LT(grade.columnWidth(1), descricao);
    EXPECT_EQ(grade.columnWidth(0), codigo);
    EXPECT_EQ(somaDasColunas(), grade.viewport()->width());

    // The spare 200 pixels go to the description, again up to the edge of the viewport.
    larguraDaGrade(colunas->larguraNecessaria() + 200);
    EXPECT_GT(grade.columnWidth(1), descricao);
    EXPECT_EQ(somaDasColunas(), grade.viewport()->width());
}

TEST_F(GridColumns, WidthsOutliveTheTableBeingEmptied) {
    larguraDaGrade(colunas->larguraNecessaria());
    // A width set from outside has to survive the reset below; a recalculation from the contents
    // would lose these 30 pixels.
    grade.setColumnWidth(0, grade.columnWidth(0) + 30); // as AjustaTela widens them
    const int codigo = grade.columnWidth(0);
    tabela.emptyTable();
    adiciona(3, QStringLiteral("FEIJAO"), QStringLiteral("KG"), 8.5);
    EXPECT_EQ(grade.columnWidth(0), codigo);
    // The widened code column must not push the others out of view.
    EXPECT_LE(somaDasColunas(), grade.viewport()->width());
}
