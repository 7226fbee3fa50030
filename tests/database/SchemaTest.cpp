/*
 * Runs plain SQL against a Firebird database built from the schema and checks what the database
 * does on its own: numbering rows, keeping stock balances, filling keys and serving the same rows
 * under two names. The fixture opens a schema-only database, so the expected codes start at 1 and
 * a test inserts the rows it needs first. The insert helpers write through the PDV tables, and the
 * tests read back through those tables or their second names. The last test stands outside the
 * fixture: it builds another database with the isql tool and compares the two catalogues.
 */
#include "database/Schema.h"
#include "database/Connection.h"
#include "shell/Scrambling.h"
#include "support/TestDatabase.h"

#include <QDateTime>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace mirovex;
using namespace mirovex::db;
using mirovex::testing::TestDatabase;

namespace {

// GoogleTest constructs a new fixture object for each test, so rows and generator values do not
// pass from one test to the next. Expectations such as "the first code is 1" rest on that.
class SchemaTest : public ::testing::Test {
protected:
    Connection& c() { return db.connection(); }

    // Data is stored at midnight and the time of day goes into Hora, so a query can match Data
    // against a plain day. The value and total are fixed at 10 and do not follow the items
    // inserted later.
    void insertCoupon(int code, const QDate& day, int printer = 1) {
        c().execute(
            "INSERT INTO PDVCupomFiscal (CodCupom, CodECF, CodCliente, Data, Hora, ValItens, Desconto, "
            "Acrescimo, Total, Status) VALUES (:pCodCupom, :pCodECF, 0, :pData, :pHora, 10, 0, 0, 10, 'P')",
            {{"pCodCupom", code},
             {"pCodECF", printer},
             {"pData", QDateTime(day, QTime(0, 0))},
             {"pHora", QDateTime(day, QTime(9, 30))}});
    }

    // The coupon has to exist already, because an item without its document is refused. The
    // quantity is 1, so the total also serves as both prices. The totalizer column is left out on
    // purpose: the test on both names expects it to come from the product.
    void insertCouponItem(int coupon, int item, int product, double total) {
        c().execute(
            "INSERT INTO PDVCUPOMFISCALITENS (CODCUPOM, CODPRO, ITEM, ORDEM, QTD, PRECOINF, PREVENDA, "
            "DESCONTO, "
            "TOTALITEM, PRECUS, CANCELADO, CODSITTRIB, PERCICMS) VALUES (:CODCUPOM, :CODPRO, :ITEM, :ORDEM, "
            "1, :TOTAL, :TOTAL, 0, :TOTAL, 1, 'N', '000', 18)",
            {{"CODCUPOM", coupon}, {"CODPRO", product}, {"ITEM", item}, {"ORDEM", item}, {"TOTAL", total}});
    }

    // CRZ equals the code and COO is 100 plus the code, so code 2 gives CRZ 2 and COO 102. A code
    // already in use makes the header insert throw, and the totalizer insert after it is then not
    // reached.
    void insertReduction(int code, const QDate& day, double gross) {
        c().execute(
            "Insert Into PDVReducaoZ (CodReducao, CodEcf, Data, Hora, COO, GrandeTotal, CRO, CRZ, "
            "DataMovimento, "
            "VlrTotal, Serie) Values (:pCodReducao, :pCodEcf, :pData, :pHora, :pCOO, :pGrandeTotal, :pCRO, "
            ":pCRZ, :pDataMovimento, :pVlrTotal, :pSerie)",
            {{"pCodReducao", code},
             {"pCodEcf", 1},
             {"pData", day},
             {"pHora", QDateTime(day, QTime(23, 0))},
             {"pCOO", 100 + code},
             {"pGrandeTotal", 12345.67},
             {"pCRO", 1},
             {"pCRZ", code},
             {"pDataMovimento", day},
             {"pVlrTotal", gross},
             {"pSerie", "BE0910101000"}});
        // The header goes in first because this row belongs to it. A single totalizer carries the
        // whole gross value, so the sum of a closing's totalizers equals its VlrTotal.
        c().execute("Insert Into PDVReducaoZItens (CodReducao, TotParcRedZ, Valor) Values (:CodReducao, "
                    ":TotParcRedZ, :Valor)",
                    {{"CodReducao", code}, {"TotParcRedZ", "FF"}, {"Valor", gross}});
    }

    TestDatabase db{TestDatabase::Content::Schema};
};

// The balance is the QtdAtual of the product's highest CodMov, so it is right only while movement
// numbers grow in the order of the inserts. The one parameter is used twice, and a single binding
// serves both places.
const QString saldoEstoque =
    QStringLiteral("Select QtdAtual From ProdutosMov2 Where CodPro = :pCodProduto And CodMov = "
                   "(Select Max(CodMov) From ProdutosMov2 Where CodPro = :pCodProduto)");

// CodMov, Data, QtdAnt and QtdAtual are left out; the ledger tests check that the database
// supplies them.
const QString gravaMovimento = QStringLiteral("Insert Into ProdutosMov2 (CodPro, Tipo, QtdMov, Historico) "
                                              "Values (:pCodPro, :pTipo, :pQtdMov, :pHistorico)");

} // namespace

// Two ways of numbering are compared. A generator hands out a value once, even to another
// connection and whatever becomes of the transaction. Max + 1 reserves nothing: two stations can
// read the same number before either inserts, so there the primary key has to decide.
TEST_F(SchemaTest, KeysComeFromTheGeneratorOrAsTheHighestPlusOne) {
    const QString nextCoupon = "Select Gen_ID(Gen_CupomFiscal, 1) As Maior From RDB$DATABASE";
    EXPECT_EQ(c().select(nextCoupon).first().integer("Maior"), 1);
    EXPECT_EQ(c().select(nextCoupon).first().integer("Maior"), 2);
    // another workstation takes the next one, never the same
    EXPECT_EQ(db.connectAgain()->select(nextCoupon).first().integer("Maior"), 3);

    // Max over an empty table is null, and null + 1 is still null; Coalesce turns that into 1, the
    // first code.
    const QString nextReduction = "Select Coalesce(Max(CodReducao) + 1, 1) CodReducao From PDVreducaoZ";
    EXPECT_EQ(c().select(nextReduction).first().integer("CodReducao"), 1);
    insertReduction(1, QDate(2026, 12, 14), 10);
    EXPECT_EQ(c().select(nextReduction).first().integer("CodReducao"), 2);
    // two workstations that took the same code: the key refuses the second
    EXPECT_THROW(insertReduction(1, QDate(2026, 12, 15), 10), DatabaseError);

    // Here the query returns 0 for an empty table and the caller adds 1, unlike the reduction
    // query, which adds it in SQL.
    const QString lastBudget = "Select Coalesce(Max(CodPed), 0) CodPed From PDVPedVenda";
    EXPECT_EQ(c().select(lastBudget).first().integer("CodPed") + 1, 1);

    // An aggregate without Group By returns one row even from an empty table, so first() has a row
    // to read and the absence shows as a null value.
    EXPECT_TRUE(c().select("Select Max(CodECF) as Ultimo From PDVConfigECF").first().isNull("Ultimo"));
}

// The insert gives no NumDav, yet the row reads back with the code as ten-digit text: 42 becomes
// 0000000042. CodPed itself stays a number, so Max + 1 still gives 43.
TEST_F(SchemaTest, BudgetCodesAreShownAsTenDigitsAndNumberTheDav) {
    c().execute("INSERT INTO PDVPedVenda (CodPed, CodCliente, CodUsuario, Data, Status) "
                "VALUES (:pCodPed, 0, 1, :pData, 'P')",
                {{"pCodPed", 42}, {"pData", QDateTime(QDate(2026, 12, 15), QTime(10, 0))}});
    const Record row =
        c().select("SELECT lpad(PV.CODPED, 10, '0') CODPED, PV.NUMDAV FROM PDVPEDVENDA PV").first();
    EXPECT_EQ(row.text("CODPED"), "0000000042");
    EXPECT_EQ(row.text("NUMDAV"), "0000000042"); // the number the fiscal files carry
    EXPECT_EQ(
        c().select("Select Coalesce(Max(CodPed), 0) CodPed From PDVPedVenda").first().integer("CodPed") + 1,
        43);
}

TEST_F(SchemaTest, TheLedgerFillsNumberMomentAndBalances) {
    // One insert and the balances its row must show. The quantity is signed, and after is always
    // before plus quantity.
    struct Movement {
        int product;
        double quantity;
        double before;
        double after;
    };
    // The rows alternate between products so that a balance taken from the latest row of the wrong
    // product would show. Product 7 runs 0, 2.5, 1.25, -1.75, 2, while product 8 goes to 10 and
    // stays there on a movement of zero.
    const Movement movements[] = {
        {7, 2.5, 0.0, 2.5},                            // first movement of a product starts from zero
        {8, 10.0, 0.0, 10.0},                          // another product has its own balance
        {7, -1.25, 2.5, 1.25},                         // a sale
        {7, -3.0, 1.25, -1.75},                        // the balance may go below zero
        {8, 0.0, 10.0, 10.0},   {7, 3.75, -1.75, 2.0}, // a cancelled item comes back
    };
    // The starting moment is asked of the server, so Data is compared with the same clock that
    // supplied it. It must be read before the first insert.
    const QDateTime before = c().scalar("SELECT CURRENT_TIMESTAMP FROM RDB$DATABASE").toDateTime();
    for (const Movement& movement : movements) {
        c().execute(gravaMovimento, {{"pCodPro", movement.product},
                                     {"pTipo", 2},
                                     {"pQtdMov", movement.quantity},
                                     {"pHistorico", "CUPOM FISCAL-COO 123"}});
        // The row just written is found as the one with the highest CodMov, which works because
        // nothing else writes to this database during the loop.
        const Record row = c().select("SELECT FIRST 1 * FROM ProdutosMov2 ORDER BY CodMov DESC").first();
        EXPECT_DOUBLE_EQ(row.number("QtdAnt"), movement.before) << movement.quantity;
        EXPECT_DOUBLE_EQ(row.number("QtdAtual"), movement.after) << movement.quantity;
        EXPECT_EQ(row.integer("CodPro"), movement.product);
        EXPECT_EQ(row.text("Historico"), "CUPOM FISCAL-COO 123");
        EXPECT_GE(row.value("Data").toDateTime(), before);
        // The balance query must agree with the row just inserted, even when the other product has
        // moved in between.
        EXPECT_DOUBLE_EQ(c().scalar(saldoEstoque, {{"pCodProduto", movement.product}}).toDouble(),
                         movement.after);
    }
    // numbers follow the order of the inserts
    const ResultSet numbers = c().select("SELECT CodMov FROM ProdutosMov2 ORDER BY CodMov");
    // An assertion that stops the test, since at(5) below needs six rows.
    ASSERT_EQ(numbers.size(), 6);
    EXPECT_EQ(numbers.at(0).integer("CodMov"), 1);
    EXPECT_EQ(numbers.at(5).integer("CodMov"), 6);
    // a product without movements has no balance row (the reader counts it as 0)
    EXPECT_TRUE(c().scalar(saldoEstoque, {{"pCodProduto", 9}}).isNull());
}

// The second insert claims number 1, which is taken, and balances of 100. The row must still come
// out as number 2, with 4 before and 4 + 1 = 5 after.
TEST_F(SchemaTest, TheLedgerIgnoresValuesAnInsertTriesToImpose) {
    c().execute(gravaMovimento, {{"pCodPro", 5}, {"pTipo", 1}, {"pQtdMov", 4.0}, {"pHistorico", "ENTRADA"}});
    c().execute("INSERT INTO ProdutosMov2 (CodMov, CodPro, Tipo, QtdMov, QtdAnt, QtdAtual) VALUES (1, 5, 1, "
                "1, 100, 100)");
    // Looking the row up by number 2 is part of the check: had the imposed number been kept, no
    // such row would exist.
    const Record row = c().select("SELECT * FROM ProdutosMov2 WHERE CodMov = 2").first();
    EXPECT_DOUBLE_EQ(row.number("QtdAnt"), 4.0);
    EXPECT_DOUBLE_EQ(row.number("QtdAtual"), 5.0);
}

// The key is tested both ways: the payment row binds CHAVE to an explicit null, and the other
// inserts do not name the column at all. Documents are written before the items that belong to
// them.
TEST_F(SchemaTest, IntegrityKeysAreFilledOnInsertEvenWhenLeftEmpty) {
    insertCoupon(1, QDate(2026, 12, 15));
    c().execute(
        "INSERT INTO PDVCUPOMFISCALFP (CODFORMAPAG, CODCUPOM, VALOR, CHAVE, SERIE, COO, GNF, CCF) VALUES "
        "(:CODFORMAPAG, :CODCUPOM, :VALOR, :CHAVE, :SERIE, :COO, :GNF, :CCF)",
        {{"CODFORMAPAG", 1},
         {"CODCUPOM", 1},
         {"VALOR", 10.0},
         {"CHAVE", QVariant()},
         {"SERIE", "X"},
         {"COO", 5},
         {"GNF", 0},
         {"CCF", 3}});
    c().execute(
        "INSERT INTO PDVPedVenda (CodPed, CodCliente, CodUsuario, Data) VALUES (1, 0, 1, CURRENT_TIMESTAMP)");
    c().execute("INSERT INTO PDVPedVendaItens (CodPed, Item, CodPro, Cancelado) VALUES (1, 1, 1, 'N')");
    c().execute("INSERT INTO PDVPreVenda (CodPreVenda, CodCliente, Status) VALUES (1, 0, 'F')");
    c().execute("INSERT INTO PDVPreVendaItens (CodPreVenda, Item, CodPro) VALUES (1, 1, 1)");
    insertReduction(1, QDate(2026, 12, 15), 10);

    // Each of these tables holds one row at this point, so a select without a filter reads the row
    // meant.
    const QStringList tables{"PDVCupomFiscal",   "PDVCupomFiscalFP", "PDVPedVenda",     "PDVPedVendaItens",
                             "PDVPreVendaItens", "PDVReducaoZ",      "PDVReducaoZItens"};
    // Keys from different tables go into one set, where equal values collapse. The size matches
    // the number of tables only if no key repeats, even between tables.
    QSet<qlonglong> keys;
    for (const QString& table : tables) {
        const QVariant key = c().scalar(QStringLiteral("SELECT Chave FROM %1").arg(table));
        EXPECT_FALSE(key.isNull()) << table.toStdString();
        keys.insert(key.toLongLong());
    }
    EXPECT_EQ(keys.size(), tables.size()); // each row its own code
}

// The short names must show the same rows as the PDV tables, for reading, joining and updating.
TEST_F(SchemaTest, CouponsAndDayClosingsAreServedUnderBothNames) {
    const QDate day(2026, 12, 15);
    // The products come before the coupon items, because an item's totalizer is taken from the
    // product's SitTribut when the item is written.
    c().execute("INSERT INTO Produtos (CodPro, SitTribut) VALUES (1, 'FF')");
    c().execute("INSERT INTO Produtos (CodPro, SitTribut) VALUES (2, '18.00')");
    insertCoupon(1, day);
    insertCouponItem(1, 1, 1, 7.5);
    insertCouponItem(1, 2, 2, 2.5);
    // A coupon of the day before; the date filters below must leave it out, and the update at the
    // end changes it.
    insertCoupon(2, day.addDays(-1));
    insertReduction(1, day.addDays(-1), 20);
    insertReduction(2, day, 30);

    // the manual-invoice check: a coupon issued today
    EXPECT_EQ(c().select("Select Data from CupomFiscal Where Data = :pData", {{"pData", day}}).size(), 1);
    EXPECT_TRUE(c().select("Select Data from CupomFiscal Where Data = :pData", {{"pData", day.addDays(1)}})
                    .isEmpty());
    // the last-reduction check
    const Record last = c().select("Select VlrTotal, CRO, CRZ from ReducaoZ Where CodReducao = (Select "
                                   "Max(CodReducao) from ReducaoZ)")
                            .first();
    EXPECT_DOUBLE_EQ(last.number("VlrTotal"), 30.0);
    EXPECT_EQ(last.integer("CRZ"), 2);
    // Closing 2 has a single totalizer of 30, so the sum also proves that the 20 of closing 1 is
    // kept apart by the join.
    EXPECT_DOUBLE_EQ(
        c().scalar("Select Sum(RI.Valor) From ReducaoZItens RI Inner Join ReducaoZ R On RI.CodReducao = "
                   "R.CodReducao Where RI.CodReducao = :pCodReducao",
                   {{"pCodReducao", 2}})
            .toDouble(),
        30.0);
    // items keep the product's tax code as their totalizer, so the substitution total is found
    EXPECT_DOUBLE_EQ(
        c().scalar("Select Sum(PI.TotalItem) as Valor From CupomFiscalItens PI   Inner Join CupomFiscal C "
                   "On PI.CodCupom = C.CodCupom  Where C.Data = :pData and PI.totparcredz = :pTotParCredz "
                   "and C.CodECF = :pECF ",
                   {{"pData", day}, {"pTotParCredz", "FF"}, {"pECF", 1}})
            .toDouble(),
        7.5);
    // the rate is also readable as PerICMS
    EXPECT_DOUBLE_EQ(
        c().scalar("Select PI.PerICMS From PDVCupomFiscalItens PI Where PI.CodCupom = 1 And PI.Item = 2")
            .toDouble(),
        18.0);
    // and a change made through the other name reaches the same row
    EXPECT_EQ(c().execute("Update CupomFiscal Set Status = 'C' Where CodCupom = 2"), 1);
    // The row is read back through the PDV name, so the status cannot have been kept under the
    // other name alone.
    EXPECT_EQ(c().scalar("Select Status From PDVCupomFiscal Where CodCupom = 2").toString(), "C");
}

// With the header deleted first, its totalizers must neither block the delete nor stay behind. The
// second delete then finds no rows and must still run without an error.
TEST_F(SchemaTest, DeletingADayClosingHeaderFirstTakesItsTotalizersAlong) {
    insertReduction(1, QDate(2026, 12, 15), 10);
    c().execute("Delete From PDVReducaoZ  Where CodReducao = :CodReducao", {{"CodReducao", 1}});
    c().execute("Delete From PDVReducaoZItens  Where CodReducao = :CodReducao", {{"CodReducao", 1}});
    EXPECT_EQ(c().scalar("SELECT COUNT(*) FROM PDVReducaoZItens").toInt(), 0);
    // items cannot exist without their document
    EXPECT_THROW(c().execute("INSERT INTO PDVCupomFiscalItens (CodCupom, Item) VALUES (99, 1)"),
                 DatabaseError);
}

// The computer name is stored scrambled and looked up by plain equality on the scrambled text. The
// scrambling therefore has to give the same result each time and keep upper and lower case apart.
TEST_F(SchemaTest, APrinterRowIsFoundOnlyByTheComputerNameScrambledInTheSameCase) {
    // NomeComp, MarcaECF and Serie are stored through Cifra and the other columns as plain text,
    // so a reader has to apply Decifra to the right ones.
    c().execute(
        "INSERT INTO PDVConfigECF (CodECF, NomeComp, MarcaECF, ModeloECF, TipoECF, Serie, CodNacional, "
        "VersaoSB, DataSB, HoraSB, GrandeTotal, NumLaudo, DescontoISS, ImpMatr, CodMD5) VALUES (1, "
        ":pNomeComp, "
        ":pMarca, 'M', 'T', :pSerie, 'C', '01.00.00', CURRENT_TIMESTAMP, CURRENT_TIMESTAMP, 'G', 'L', 'N', "
        "'N', "
        "'MD5')",
        {{"pNomeComp", Cifra("Caixa01")}, {"pMarca", Cifra("BEMATECH")}, {"pSerie", Cifra("BE0910101000")}});
    const QString lookup = "Select CodECF, MarcaECF, CodMD5, ImpMatr, Serie, CodNacional From PDVConfigECF "
                           "Where NomeComp = :pNomeComp";
    const ResultSet found = c().select(lookup, {{"pNomeComp", Cifra("Caixa01")}});
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(Decifra(found.first().text("MarcaECF")), "BEMATECH");
    EXPECT_EQ(Decifra(found.first().text("Serie")), "BE0910101000");
    // None of these may match: the name unscrambled, the name in upper or lower case, and a
    // neighbouring computer's name.
    for (const QString& other :
         {QStringLiteral("Caixa01"), Cifra("CAIXA01"), Cifra("caixa01"), Cifra("Caixa02")})
        EXPECT_TRUE(c().select(lookup, {{"pNomeComp", other}}).isEmpty()) << other.toStdString();
}

// The sets are compared whole, so a column that becomes required fails the test just as one that
// stops being required does. Whoever changes NOT NULL on these tables must change the list too.
TEST_F(SchemaTest, RequiredColumnsAreTheOnesTheConfigurationMustFill) {
    // The catalogue pads names with blanks, hence the TRIM, and stores unquoted names in upper
    // case, hence the capitals in the table names passed in.
    const QString sql = "SELECT TRIM(RDB$FIELD_NAME) AS NAME FROM RDB$RELATION_FIELDS "
                        "WHERE RDB$RELATION_NAME = :pTable AND RDB$NULL_FLAG = 1";
    auto required = [&](const QString& table) {
        QSet<QString> names;
        for (const Record& row : c().select(sql, {{"pTable", table}}))
            names.insert(row.text("NAME"));
        return names;
    };
    EXPECT_EQ(required("PDVCONFIG"),
              QSet<QString>({"TIPOEMPRESA", "EMPRESA", "ALIQPIS", "ALIQCOFINS", "ALIQISS", "ALIQCSLL",
                             "ALIQIR", "ALIQSIMPLES", "CF", "CHAVEPUBLICA", "CHAVEPRIVADA"}));
    EXPECT_EQ(required("PDVCONFIGECF"),
              QSet<QString>({"CODECF", "NOMECOMP", "MARCAECF", "MODELOECF", "TIPOECF", "SERIE", "CODNACIONAL",
                             "VERSAOSB", "DATASB", "HORASB", "GRANDETOTAL", "NUMLAUDO", "DESCONTOISS",
                             "IMPMATR", "CODMD5"}));
}

// The script must also run under isql-fb, as it does when a store installs the
// database by hand, and build exactly what the programs' own runner builds.
TEST(SchemaScript, IsqlBuildsTheSameObjectsAsTheProgramsOwnRunner) {
    const QString isql = QStandardPaths::findExecutable("isql-fb");
    if (isql.isEmpty())
        GTEST_SKIP() << "isql-fb is not installed";
    // The folder and both files in it are deleted when this object goes out of scope, so it must
    // outlive the isql runs and the connection to the database.
    QTemporaryDir folder;
    const QString scriptPath = folder.filePath("schema.sql");
    const QString databasePath = folder.filePath("isql.fdb");
    {
        // The inner block destroys the QFile, which flushes and closes it, before isql reads the
        // script; otherwise the end of the text could still be in the buffer.
        QFile script(scriptPath);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write(schemaScript().toUtf8());
    }
    // Closing the write channel signals the end of input, so isql finishes instead of waiting for
    // more statements. A run that takes over a minute fails the test.
    auto runIsql = [&](const QStringList& arguments, const QByteArray& input = {}) {
        QProcess process;
        process.start(isql, arguments);
        process.write(input);
        process.closeWriteChannel();
        EXPECT_TRUE(process.waitForFinished(60000));
        EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
        // The message on the line above is evaluated only when the exit code is wrong, so after a
        // good exit code stderr is still unread here. A complaint printed with exit code 0
        // therefore fails too.
        EXPECT_EQ(process.readAllStandardError(), QByteArray());
        return process.readAllStandardOutput();
    };
    // The database is created by a statement fed through standard input, because no file exists
    // yet to name on the command line.
    runIsql({"-q"}, QStringLiteral("CREATE DATABASE '%1' USER 'SYSDBA' DEFAULT CHARACTER SET UTF8;")
                        .arg(databasePath)
                        .toUtf8());
    // With -bail isql stops at the first statement that fails instead of carrying on with the rest
    // of the script.
    runIsql({"-q", "-bail", "-i", scriptPath, databasePath});

    // A letter in front of each name tells the kinds apart: R for tables and views, F for columns,
    // T for triggers, G for generators. A column also carries its null flag, so a required one
    // ends in ":1". The comparison covers names and these flags. The fixed order lets the two
    // lists be compared position by position.
    const QString objects =
        "SELECT 'R' || TRIM(RDB$RELATION_NAME) AS NAME FROM RDB$RELATIONS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) "
        "= 0 "
        "UNION ALL SELECT 'F' || TRIM(RDB$RELATION_NAME) || '.' || TRIM(RDB$FIELD_NAME) || ':' || "
        "COALESCE(RDB$NULL_FLAG, 0) FROM RDB$RELATION_FIELDS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 "
        "UNION ALL SELECT 'T' || TRIM(RDB$TRIGGER_NAME) FROM RDB$TRIGGERS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) "
        "= 0 "
        "UNION ALL SELECT 'G' || TRIM(RDB$GENERATOR_NAME) FROM RDB$GENERATORS WHERE "
        "COALESCE(RDB$SYSTEM_FLAG, 0) = 0 "
        "ORDER BY 1";
    auto namesIn = [&](Connection& connection) {
        QStringList names;
        for (const Record& row : connection.select(objects))
            names << row.text("NAME");
        return names;
    };
    ConnectionSettings settings;
    settings.database = databasePath;
    settings.user = "SYSDBA";
    const QStringList byIsql = namesIn(*Connection::open(settings));
    TestDatabase ours(TestDatabase::Content::Schema);
    EXPECT_EQ(byIsql, namesIn(ours.connection()));
    // Two empty lists would also be equal; these two names, one generator and one relation, prove
    // that the query found the objects.
    EXPECT_TRUE(byIsql.contains("GGEN_CUPOMFISCAL"));
    EXPECT_TRUE(byIsql.contains("RCUPOMFISCALITENS"));
}
