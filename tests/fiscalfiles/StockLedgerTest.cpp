/*
 * Tests StockLedger on the fixture's small database: the movement rows it writes, the balances it
 * reads, its part in a caller's transaction and the daily stamp. The running balance is worked out
 * by the table's insert trigger, so rows inserted with plain SQL count as well. The stamp tests
 * seed the single stamp row with stampAt, set the fake clock, call AtualizaDataEstoque and read
 * the row back with stamp.
 */
#include "fiscalfiles/StockLedger.h"

#include "StockLedgerTestFixture.h"
#include "support/MoneyLiterals.h"

#include <chrono>
#include <thread>

using namespace mirovex;
using namespace mirovex::testing;
using namespace mirovex::testing::literals;

namespace {

TEST_F(StockLedgerTest, AProductWithoutLedgerRowsHasNothing) {
    // A row for another product makes sure that the zero comes from the product filter and not
    // from an empty table.
    ledger.GravaMovimentoEstoque(2, 10, QStringLiteral("ENTRADA"), 5_qtd);
    EXPECT_TRUE(ledger.SaldoEstoque(11).isZero());
}

TEST_F(StockLedgerTest, BalanceIsTheLatestRowOfTheProductKeptToFourDecimals) {
    // The steps build on each other, and decimals beyond the fourth are kept in the stored
    // balance: 9.6234 + 0.00004 = 9.62344 still reads 9,6234, and 0.00006 more makes 9.6235.
    const struct {
        const char* qtdMov; // a row written by another program may carry more decimals than a sale's
        const char* saldo;
    } steps[] = {{"2.5", "2,5000"},     {"-3", "-0,5000"},     {"10.1234", "9,6234"},
                 {"0.00004", "9,6234"}, {"0.00006", "9,6235"}, {"-9.6235", "0,0000"}};
    for (const auto& step : steps) {
        database.connection().execute(
            QStringLiteral(
                "Insert Into ProdutosMov2 (CodPro, Tipo, QtdMov, Historico) Values (10, 2, %1, 'MOV')")
                .arg(QString::fromLatin1(step.qtdMov)));
        // After this, the newest row of the table belongs to product 20, so a balance read without
        // regard to the product would be wrong. Six rounds of 1000 give the 6000 checked at the
        // end.
        ledger.GravaMovimentoEstoque(2, 20, QStringLiteral("OUTRO PRODUTO"), 1000_qtd);
        EXPECT_EQ(ledger.SaldoEstoque(10).format(4), QString::fromLatin1(step.saldo)) << step.qtdMov;
    }
    EXPECT_EQ(ledger.SaldoEstoque(20).format(4), "6000,0000");
}

TEST_F(StockLedgerTest, TheBalanceCoversAQuantityToItsLastDecimal) {
    ledger.GravaMovimentoEstoque(2, 10, QStringLiteral("ENTRADA"), 0.755_qtd);
    // A quantity equal to the balance is covered; one thousandth more is not.
    EXPECT_TRUE(ledger.EstoqueSuficiente(10, 0.755_qtd));
    EXPECT_FALSE(ledger.EstoqueSuficiente(10, 0.756_qtd));
    EXPECT_FALSE(ledger.EstoqueSuficiente(11, 0.001_qtd)) << "a product without rows has nothing";
}

TEST_F(StockLedgerTest, WritesTheRowWithItsKindHistoryAndSignedQuantity) {
    ledger.GravaMovimentoEstoque(2, 10, QStringLiteral("CUPOM FISCAL-COO 001234"), -2.5_qtd);
    // The quotes and dashes must come back unchanged, which they would not if the text were pasted
    // unescaped into the SQL.
    ledger.GravaMovimentoEstoque(2, 10, QStringLiteral("CANC.ITEM CUPOM-COO 'X'; --"), 1.5_qtd);
    const db::ResultSet rows = database.connection().select(QStringLiteral(
        "Select CodPro, Tipo, QtdAnt, QtdMov, QtdAtual, Historico From ProdutosMov2 Order By CodMov"));
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows.at(0).integer("CodPro"), 10);
    EXPECT_EQ(rows.at(0).integer("Tipo"), 2);
    EXPECT_EQ(rows.at(0).number("QtdMov"), -2.5);
    EXPECT_EQ(rows.at(0).text("Historico"), QStringLiteral("CUPOM FISCAL-COO 001234"));
    EXPECT_EQ(rows.at(1).text("Historico"), QStringLiteral("CANC.ITEM CUPOM-COO 'X'; --"));
    // The second row starts from the first one's balance: -2.5 + 1.5 = -1.0. A balance may be
    // negative, and these values are exact in binary, so they can be compared directly.
    EXPECT_EQ(rows.at(1).number("QtdAnt"), -2.5);
    EXPECT_EQ(rows.at(1).number("QtdAtual"), -1.0);
}

TEST_F(StockLedgerTest, AWriteInsideTheCallersTransactionGoesOrStaysWithIt) {
    {
        // Leaves the scope without a commit, so the row has to vanish with the transaction.
        db::Transaction transaction = database.connection().transaction();
        StockLedger::GravaMovimentoEstoque(transaction, 2, 10, QStringLiteral("DESFEITO"), 4_qtd);
    }
    EXPECT_TRUE(ledger.SaldoEstoque(10).isZero());
    db::Transaction transaction = database.connection().transaction();
    StockLedger::GravaMovimentoEstoque(transaction, 2, 10, QStringLiteral("GRAVADO"), 4_qtd);
    transaction.commit();
    EXPECT_EQ(ledger.SaldoEstoque(10), 4_rs);
}

TEST_F(StockLedgerTest, DatabaseErrorsReachTheCaller) {
    database.connection().execute(QStringLiteral("Drop Table PDVAtualizaEstoque"));
    EXPECT_THROW(ledger.AtualizaDataEstoque(), db::DatabaseError);
    // The history column holds 50 characters, so 51 make the database refuse the row.
    EXPECT_THROW(ledger.GravaMovimentoEstoque(2, 10, QString(51, QLatin1Char('H')), 1_qtd),
                 db::DatabaseError);
}

TEST_F(StockLedgerTest, StampMovesOnTheFirstCallOfEachDayOnly) {
    const QDate today(2026, 12, 15);
    stampAt(QDateTime(today.addDays(-1), QTime(23, 59, 59)));
    system.clock.set(QDateTime(today, QTime(8, 30, 0)));
    ledger.AtualizaDataEstoque();
    EXPECT_EQ(stamp().value("Data").toDateTime(), QDateTime(today, QTime(8, 30, 0)));
    EXPECT_EQ(stamp().integer("CodECF"), 7);

    // A second till on the same day changes neither the time nor the till number of the stamp.
    session.CodECFAtual = 8;
    system.clock.set(QDateTime(today, QTime(23, 59, 59)));
    ledger.AtualizaDataEstoque();
    EXPECT_EQ(stamp().value("Data").toDateTime(), QDateTime(today, QTime(8, 30, 0)));
    EXPECT_EQ(stamp().integer("CodECF"), 7);

    // The first instant of the next day is enough to move the stamp, which now takes till 8.
    system.clock.set(QDateTime(today.addDays(1), QTime(0, 0, 0)));
    ledger.AtualizaDataEstoque();
    EXPECT_EQ(stamp().value("Data").toDateTime(), QDateTime(today.addDays(1), QTime(0, 0, 0)));
    EXPECT_EQ(stamp().integer("CodECF"), 8);
}

// The first coupons of the day on two tills at the same moment: the one that waited
// finds the day stamped by the other, and no error stops its sale.
TEST_F(StockLedgerTest, TwoTillsStampingAtOnceLeaveOneStampAndNoError) {
    const QDateTime now(QDate(2026, 12, 15), QTime(10, 0, 0));
    stampAt(QDateTime(QDate(2026, 12, 14), QTime(18, 0, 0)));
    system.clock.set(now);
    auto outroCaixa = database.connectAgain();
    db::Transaction pendente = outroCaixa->transaction();
    // Until it commits, this update holds the stamp row against the ledger's connection.
    pendente.execute("UPDATE PDVATUALIZAESTOQUE SET DATA = :pData, CODECF = 9", {{"pData", now.addSecs(-1)}});
    // The commit needs its own thread because the main one may be waiting on the row inside
    // AtualizaDataEstoque.
    std::thread confirma([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        pendente.commit();
    });
    EXPECT_NO_THROW(ledger.AtualizaDataEstoque());
    // Must come before the thread object is destroyed, as destroying a joinable thread ends the
    // program.
    confirma.join();
    // The other till's stamp, one second earlier, survives; an overwrite would show the current
    // time and till 7.
    EXPECT_EQ(stamp().value("Data").toDateTime(), now.addSecs(-1));
    EXPECT_EQ(stamp().integer("CodECF"), 9);
}

TEST_F(StockLedgerTest, StampEdgesAroundMidnight) {
    const QDateTime now(QDate(2026, 12, 15), QTime(10, 0, 0));
    // The stamp moves when it is null or from an earlier day. One from today or later stays, even
    // if it is ahead of the clock.
    const struct {
        const char* why;
        QVariant stored;
        bool moves;
    } cases[] = {
        {"never stamped", QVariant(QMetaType(QMetaType::QDateTime)), true},
        {"last second of yesterday", QDateTime(QDate(2026, 12, 14), QTime(23, 59, 59)), true},
        {"a month ago", QDateTime(QDate(2026, 11, 15), QTime(10, 0, 0)), true},
        {"today at midnight", QDateTime(QDate(2026, 12, 15), QTime(0, 0, 0)), false},
        {"later today", QDateTime(QDate(2026, 12, 15), QTime(11, 0, 0)), false},
        {"ahead of the clock", QDateTime(QDate(2026, 12, 16), QTime(9, 0, 0)), false},
    };
    for (const auto& c : cases) {
        stampAt(c.stored);
        system.clock.set(now);
        ledger.AtualizaDataEstoque();
        const QDateTime expected = c.moves ? now : c.stored.toDateTime();
        EXPECT_EQ(stamp().value("Data").toDateTime(), expected) << c.why;
        // stampAt writes till 1 by default and the session is till 7, so the number tells whether
        // the row was touched.
        EXPECT_EQ(stamp().integer("CodECF"), c.moves ? 7 : 1) << c.why;
    }
}

} // namespace
