/*
 * Drives the built mirovex-prevenda program in one pass over a single demo store: one pre-sale
 * that must be accepted, then a table of command lines that must be refused. Exit codes and
 * messages are checked after each run, and the database is read once at the end, so a single query
 * shows both the new pre-sale and the absence of others.
 */
#include "database/Connection.h"
#include "support/ProgramasConstruidos.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace mirovex;
using namespace mirovex::testing;

namespace {

// The pre-sale writer on a store prepared by mirovex-demo: a pre-sale written and
// numbered after the demo's, then each refusal with its message, its exit code and
// nothing written.
TEST(MirovexPreVendaTest, WritesAPreSaleAndRefusesWhatCannotBeOne) {
    if (!QFileInfo::exists(programa("mirovex-demo")) || !QFileInfo::exists(programa("mirovex-prevenda")))
        GTEST_SKIP() << "mirovex-demo and mirovex-prevenda are not built";
    QTemporaryDir pasta;
    const Execucao demo = executa("mirovex-demo", {"--folder", pasta.path(), "--products", "20"});
    ASSERT_EQ(demo.saida, 0) << demo.erros.toStdString();

    // Items are written product:quantity with a decimal comma, so "11:0,5" is half a unit of
    // product 11.
    const Execucao gravada = executa("mirovex-prevenda", {"--pasta", pasta.path(), "--cliente", "2", "--data",
                                                          "2026-12-14 16:45", "1:2", "11:0,5"});
    ASSERT_EQ(gravada.saida, 0) << gravada.erros.toStdString();
    // The number 4 follows the three pre-sales that the demo store already holds, which the last
    // query lists as 1 to 3.
    EXPECT_EQ(gravada.texto.trimmed(),
              "Pré-venda 4 gravada: cliente 2 MARIA APARECIDA DOS SANTOS, 2 itens, total 58,25");

    // Exit 1 is for data the store or an item rejects, and exit 2 for a command line that only
    // earns the usage text, such as one with no items. In the second row a valid item comes before
    // the unknown product 777, so one bad item must refuse the whole pre-sale.
    const struct {
        QStringList argumentos;
        int saida;
        QString mensagem;
    } recusas[] = {
        {{"--cliente", "999", "1:1"}, 1, "Cliente 999 não cadastrado!"},
        {{"--cliente", "1", "1:1", "777:2"}, 1, "Produto 777 não cadastrado!"},
        {{"--cliente", "1", "1:0"}, 1, "Quantidade inválida no item \"1:0\""},
        {{"--cliente", "1", "1x2"}, 1, "Item inválido: \"1x2\""},
        {{"--cliente", "1"}, 2, "Uso: mirovex-prevenda"},
        {{"--cliente", "1", "--data", "amanha", "1:1"}, 2, "Uso: mirovex-prevenda"},
    };
    for (const auto& recusa : recusas) {
        const Execucao execucao =
            executa("mirovex-prevenda", QStringList{"--pasta", pasta.path()} + recusa.argumentos);
        EXPECT_EQ(execucao.saida, recusa.saida) << recusa.argumentos.join(' ').toStdString();
        EXPECT_TRUE(execucao.erros.startsWith(recusa.mensagem)) << execucao.erros.toStdString();
    }
    const auto loja =
        db::Connection::open(db::ConnectionSettings::fromIni(QDir(pasta.path()).filePath("MirovexPDV.ini")));
    // The inner query fixes the order in which List joins the rows. The cast drops the time, so
    // 2026-12-14 16:45 appears as 2026-12-14. A fifth entry would mean that a refused command had
    // still written a pre-sale.
    EXPECT_EQ(
        loja->scalar("Select List(CodPreVenda || ':' || CodCliente || ':' || Cast(Data As Date), ' ') From "
                     "(Select * From PDVPreVenda Order By CodPreVenda)")
            .toString(),
        "1:1:2025-01-31 2:6:2025-01-31 3:0:2025-01-31 4:2:2026-12-14");
}

} // namespace
