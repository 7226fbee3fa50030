/*
 * Prints management reports on a test workstation and checks their three effects: the text on the
 * printer's tape, a row of type RG for each report, and the stock stamp moved to today. A report
 * the printer lacks must stop with an Error before a row is recorded.
 */
#include "ecf/RelatorioGerencial.h"

#include "database/Connection.h"
#include "platform/Error.h"
#include "support/EstacaoDeTeste.h"

#include <gtest/gtest.h>

using namespace mirovex;
using namespace mirovex::testing;

namespace {

int relatoriosRG(EstacaoDeTeste& estacao) {
    return estacao.db.connection().scalar("Select Count(*) From PDVRegistroR06 Where Tipo = 'RG'").toInt();
}

} // namespace

TEST(RelatorioGerencialTest, PrintsOnTheDescribedReportRecordsItAndMovesTheStockStamp) {
    EstacaoDeTeste estacao;
    // The stamp starts far in the past, so finding today's date afterwards proves that printing
    // moved it.
    estacao.db.connection().execute("Update PDVAtualizaEstoque Set Data = :d",
                                    {{"d", QDateTime(QDate(2020, 1, 1), QTime())}});
    RelatorioGerencial relatorio(estacao.context, *estacao.rotinas);
    // The name is given in lower case, yet the counter checked below belongs to MEIOS PAGAMENTO,
    // so the lookup ignores case.
    relatorio.imprime("meios pagamento", {"PRIMEIRA LINHA", "SEGUNDA", "3", "4", "QUINTA LINHA"});
    relatorio.imprimeBlocos("PARAMETROS CONF", {{"BLOCO UM"}, {"BLOCO DOIS"}});

    const QString bobina = estacao.bobina();
    EXPECT_TRUE(bobina.contains("PRIMEIRA LINHA"));
    EXPECT_TRUE(bobina.contains("QUINTA LINHA"));
    EXPECT_TRUE(bobina.contains("BLOCO DOIS"));
    EXPECT_EQ(estacao.impressora->AchaRGDescricao("MEIOS PAGAMENTO")->Contador, 1);
    // One row for imprime and one for imprimeBlocos: the two blocks count as a single report.
    EXPECT_EQ(relatoriosRG(estacao), 2);
    EXPECT_EQ(estacao.db.connection().scalar("Select Data From PDVAtualizaEstoque").toDateTime().date(),
              estacao.system.clock.today());
}

TEST(RelatorioGerencialTest, AReportThePrinterLacksStopsWithItsNameAndRecordsNothing) {
    EstacaoDeTeste estacao;
    RelatorioGerencial relatorio(estacao.context, *estacao.rotinas);
    try {
        relatorio.imprime("VENDAS DO MES", {"LINHA"});
        FAIL() << "printed a report the printer does not have";
    } catch (const Error& erro) {
        EXPECT_EQ(erro.message(), "O relatório gerencial \"VENDAS DO MES\" não está programado no ECF!");
    }
    EXPECT_EQ(relatoriosRG(estacao), 0);
}
