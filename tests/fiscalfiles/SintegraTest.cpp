/*
 * Feeds coupons, Z reductions and invoices into a test database, generates the Sintegra file for a
 * period and checks the records by column position. GeraSintegra hands over its lines one at a
 * time through a callback, which the tests gather in a list. Coupon records depend on a Z
 * reduction for the day, invoices yield records 50 and 54, and products from both sources meet in
 * record 75. The tests also require that refused data or periods produce no line at all, and the
 * last one checks the substitution base by itself.
 */
#include "ArquivosFiscaisFixture.h"
#include "fiscalfiles/ArquivoSintegra.h"
#include "fiscalfiles/GeradorSintegra.h"
#include "platform/Error.h"

namespace mirovex::testing {
namespace {

class SintegraTest : public ArquivosFiscaisTest {
protected:
    // Each test that goes through here also checks the fixed length of 126 characters for every
    // line, so the column offsets used later can be relied on.
    QStringList gera(const fiscalfiles::PeriodoFiscal& periodo) {
        QStringList linhas;
        fiscalfiles::GeraSintegra(conexao(), periodo, [&linhas](const QString& linha) { linhas << linha; });
        for (const QString& linha : std::as_const(linhas))
            EXPECT_EQ(linha.size(), 126) << linha.toStdString();
        return linhas;
    }

    // The count of record 90 that follows the record type.
    static int conta90(const QString& registro90, const QString& tipo) {
        // Six slots of ten characters from column 30 to 89: two for the type, eight for the count.
        // A type that is not found gives -1, which differs from a listed count of zero.
        for (int campo = 30; campo + 10 <= 90; campo += 10)
            if (registro90.mid(campo, 2) == tipo)
                return registro90.mid(campo + 2, 8).toInt();
        return -1;
    }
};

TEST_F(SintegraTest, PeriodWithoutDocumentsHasTheHeadersAndTheTotalOnly) {
    const QStringList linhas = gera(marco);
    ASSERT_EQ(linhas.size(), 3);
    EXPECT_TRUE(linhas[0].startsWith("10"));
    // Start date, end date and three one-digit codes, 8+8+3 characters.
    EXPECT_EQ(linhas[0].mid(107, 19).toStdString(), "2024030120240331331");
    EXPECT_TRUE(linhas[1].startsWith("11RUA DAS PALMEIRAS"));
    const QString& total = linhas[2];
    EXPECT_TRUE(total.startsWith("90"));
    for (const char* tipo : {"50", "54", "60", "61", "75"})
        EXPECT_EQ(conta90(total, tipo), 0) << tipo;
    // Type 99 counts all lines of the file, record 90 included: 10, 11 and 90.
    EXPECT_EQ(conta90(total, "99"), 3);
    EXPECT_EQ(total.right(1), "1");
}

TEST_F(SintegraTest, OnlyDaysClosedByAZReductionGiveRecords60) {
    const QDate comZ(2024, 3, 5), semZ(2024, 3, 6);
    // Coupons 101 and 102 make up the day. The item flagged true and coupon 103, marked C, must
    // leave no trace, and the coupon of the 6th has no Z reduction behind it.
    cupom(1, 101, comZ, {{1, 2, 10.00, "07.00", 7.0, "000"}, {14, 1, 9.49, "FF"}});
    cupom(2, 102, comZ, {{3, 1, 6.29, "II", 0, "040"}, {14, 3, 9.49, "FF", 0, "060", true}});
    cupom(3, 103, comZ, {{1, 5, 10.00, "07.00", 7.0, "000"}}, "C");
    cupom(4, 201, semZ, {{1, 1, 10.00, "07.00", 7.0, "000"}});
    // The Z gives 35.78, which is 20.00 + 9.49 + 6.29: the flagged item's 3 × 9.49 is not in it.
    reducaoZ(1, comZ, 17, 104, 35.78, {{"FF", 9.49}, {"II", 6.29}, {"01T0700", 20.00}});

    const QStringList linhas = gera(marco);
    const QStringList mestres = comCodigo(linhas, "60M");
    ASSERT_EQ(mestres.size(), 1);
    const QString& m = mestres[0];
    EXPECT_EQ(m.mid(3, 8), "20240305");
    EXPECT_EQ(m.mid(11, 20).trimmed(), SerieECF);
    EXPECT_EQ(m.mid(34, 2), "2D");
    // Two numbers of six digits. The marked coupon 103 does not extend the range.
    EXPECT_EQ(m.mid(36, 12), "000101000102") << "first and last COO of the counted coupons";
    EXPECT_EQ(m.mid(48, 6), "000017") << "the day's CRZ";

    // one 60A per totalizer of the Z; 60M's gross sale is their sum
    const QStringList analiticos = comCodigo(linhas, "60A");
    QStringList situacoes;
    qlonglong soma = 0;
    for (const QString& a : analiticos) {
        situacoes << a.mid(31, 4);
        soma += a.mid(35, 12).toLongLong();
    }
    // The order is that of the file, not the one in which the totalizers were given. One-letter
    // situations are filled with blanks to four characters.
    EXPECT_EQ(situacoes, QStringList({"0700", "F   ", "I   "}));
    EXPECT_EQ(soma, 949 + 629 + 2000);
    EXPECT_EQ(m.mid(57, 16).toLongLong(), soma);
    EXPECT_EQ(linhas.indexOf(m) + 1, linhas.indexOf(analiticos[0])) << "the 60A follow their 60M";

    const QStringList itens = comCodigo(linhas, "60I");
    ASSERT_EQ(itens.size(), 3);
    // The first item of coupon 101: 2 × 10.00 gives a base of 2000 cents, and 7% of it is 140.
    const QString& arroz = itens[0];
    EXPECT_EQ(arroz.mid(33, 6), "000101");
    EXPECT_EQ(arroz.mid(42, 14).toInt(), 1);
    EXPECT_EQ(arroz.mid(56, 13).toInt(), 2000) << "quantity in thousandths";
    EXPECT_EQ(arroz.mid(69, 13).toInt(), 1000) << "the unit value";
    EXPECT_EQ(arroz.mid(82, 12).toInt(), 2000) << "base";
    EXPECT_EQ(arroz.mid(94, 4), "0700");
    EXPECT_EQ(arroz.mid(98, 12).toInt(), 140) << "ICMS in cents";

    const QString& total = linhas.last();
    // One master, three totalizers, then three records each of 60D, 60I and 60R, as three products
    // were sold: 13.
    EXPECT_EQ(conta90(total, "60"), 1 + 3 + 3 + 3 + 3) << "60M, 60A, 60D, 60I and 60R";
    EXPECT_EQ(conta90(total, "99"), linhas.size());
}

TEST_F(SintegraTest, TheDayIsTheZsTotalizers) {
    diaComDescontoEAcrescimo();
    const QStringList linhas = gera(marco);
    QStringList analiticos;
    qlonglong soma = 0;
    for (const QString& a : comCodigo(linhas, "60A")) {
        analiticos << a.mid(31, 4) + "=" + QString::number(a.mid(35, 12).toLongLong());
        soma += a.mid(35, 12).toLongLong();
    }
    // Cancellations and discounts have records of their own and belong to the gross sale: 1878 +
    // 2774 + 555 + 1629 + 200 + 987 = 8023.
    EXPECT_EQ(analiticos,
              QStringList({"1800=1878", "0700=2774", "1200=555", "CANC=1629", "DESC=200", "F   =987"}));
    const QString m = comCodigo(linhas, "60M")[0];
    EXPECT_EQ(m.mid(57, 16).toLongLong(), 8023) << "the gross sale, surcharge left out";
    EXPECT_EQ(m.mid(57, 16).toLongLong(), soma);
}

TEST_F(SintegraTest, EachInvoiceRecordCarriesItsOwnValuesAndTheNumbersLastDigits) {
    const QDate dia(2024, 3, 12);
    // Three items with different CFOP or rate, so one invoice splits into three records 50: 3 ×
    // 24.90, 10 × 9.00 and 2 × 50.00. Seven digits do not fit the number field, so 1234567 appears
    // as 234567.
    notaEletronica(1234567, 6, dia, -1, {{1, 3, 24.90, 1, 7.0}, {14, 10, 9.00, 2}, {25, 2, 50.00, 1, 18.0}});
    notaEletronica(123456, 6, dia, -1, {{1, 1, 10.00, 1, 7.0}});
    // Kept as a number, the code has seven digits. Record 75 must restore the leading zero.
    conexao().execute("Update Produtos Set CodFiscal = 9012100 Where CodPro = 1");

    const QStringList linhas = gera(marco);
    QStringList notas;
    for (const QString& r : comCodigo(linhas, "50"))
        notas << r.mid(45, 6) + "|" + r.mid(51, 4) + "|" + QString::number(r.mid(56, 13).toLongLong()) + "|" +
                     r.mid(121, 4);
    // Sorted by the number, then CFOP and rate, although 1234567 was entered first.
    EXPECT_EQ(notas, QStringList({"123456|5102|1000|0700", "234567|5102|7470|0700", "234567|5102|10000|1800",
                                  "234567|5405|9000|0000"}));
    QStringList itens;
    for (const QString& r : comCodigo(linhas, "54"))
        itens << r.mid(21, 6);
    EXPECT_EQ(itens.count("234567"), 3);
    for (const QString& r : comCodigo(linhas, "75")) {
        // The product code fills 14 columns, so it is compared as a number.
        if (r.mid(18, 14).toInt() == 1) {
            EXPECT_EQ(r.mid(32, 8), "09012100");
        }
    }
}

TEST_F(SintegraTest, ProductsAndClientsTheAuthorityRejectsStopTheFile) {
    // The last check digit is wrong, since 111.111.111 calls for 11. The message quotes the CPF
    // without its punctuation.
    conexao().execute("Update Clientes Set CPFCli = '111.111.111-12', CNPJCli = '' Where CodCli = 6");
    notaEletronica(4321, 6, QDate(2024, 3, 8), -1, {{1, 1, 24.90, 1, 7.0}});
    QStringList linhas;
    try {
        fiscalfiles::GeraSintegra(conexao(), marco, [&linhas](const QString& linha) { linhas << linha; });
        ADD_FAILURE() << "the file was written";
    } catch (const Error& erro) {
        EXPECT_TRUE(erro.message().endsWith(": CPF inválido (11111111112)")) << erro.message().toStdString();
    }
    // Not even the headers were delivered, so the check must run before the first line goes out.
    EXPECT_TRUE(linhas.isEmpty());
}

TEST_F(SintegraTest, AnInvertedPeriodIsRefusedBeforeAnyLine) {
    QStringList linhas;
    try {
        // The two dates of the period are swapped on purpose.
        fiscalfiles::GeraSintegra(conexao(), {marco.fim, marco.inicio},
                                  [&linhas](const QString& linha) { linhas << linha; });
        ADD_FAILURE() << "accepted";
    } catch (const Error& erro) {
        EXPECT_EQ(erro.message(), "A data final é anterior à data inicial.");
    }
    EXPECT_TRUE(linhas.isEmpty());
}

TEST_F(SintegraTest, ProductInCouponsAndInAnInvoiceHasOneRecord75) {
    const QDate dia(2024, 3, 12);
    // Product 14 is sold by coupon and by invoice, 25 by coupon and 1 by invoice. The Z total is
    // 9.49 + 3.29 = 12.78.
    cupom(1, 101, dia, {{14, 1, 9.49, "FF"}, {25, 1, 3.29, "18.00", 18.0, "000"}});
    reducaoZ(1, dia, 3, 102, 12.78);
    notaEletronica(1234, 6, dia, -1, {{14, 10, 9.00, 2}, {1, 3, 24.90, 1, 7.0}});

    const QStringList linhas = gera(marco);
    QStringList produtos;
    for (const QString& r : comCodigo(linhas, "75"))
        produtos << QString::number(r.mid(18, 14).toInt());
    EXPECT_EQ(produtos, QStringList({"1", "14", "25"}));
    EXPECT_EQ(conta90(linhas.last(), "75"), 3);

    // the invoice: one 50 per CFOP and rate, its items numbered in 54
    const QStringList notas = comCodigo(linhas, "50");
    ASSERT_EQ(notas.size(), 2);
    EXPECT_EQ(notas[0].mid(38, 2), "SP");
    EXPECT_EQ(notas[0].mid(45, 6), "001234");
    const QStringList itens = comCodigo(linhas, "54");
    ASSERT_EQ(itens.size(), 2);
    // Items are numbered from 001 within the invoice, even though its two products fall under
    // different records 50.
    EXPECT_EQ(itens[0].mid(34, 3), "001");
    EXPECT_EQ(itens[1].mid(34, 3), "002");
}

TEST_F(SintegraTest, SummaryRecords60RCarryThePeriodStartMonth) {
    // The period crosses a month end, with one unit sold in March and two in April.
    const fiscalfiles::PeriodoFiscal doisMeses{QDate(2024, 3, 20), QDate(2024, 4, 10)};
    cupom(1, 101, QDate(2024, 3, 28), {{14, 1, 9.49, "FF"}});
    reducaoZ(1, QDate(2024, 3, 28), 1, 102, 9.49);
    cupom(2, 103, QDate(2024, 4, 2), {{14, 2, 9.49, "FF"}});
    reducaoZ(2, QDate(2024, 4, 2), 2, 104, 18.98);

    const QStringList resumos = comCodigo(gera(doisMeses), "60R");
    ASSERT_EQ(resumos.size(), 1) << "one summary per product for the period";
    // The single summary carries the month of the period's start, and its quantity joins both
    // months: 3 units are 3000 thousandths.
    EXPECT_EQ(resumos[0].mid(3, 6), "032024");
    EXPECT_EQ(resumos[0].mid(23, 13).toInt(), 3000);
}

TEST(SintegraCampos, SubstitutionBaseUsesTheMvaAsAPercentage) {
    using money::Amount;
    // 40 means 40 percent: 100 × 1.40 = 140. Read as a factor it would give 4000.
    EXPECT_EQ(fiscalfiles::sintegra::baseSubstituicao(Amount::whole(100), money::Fixed<4>::whole(40)),
              Amount::whole(140));
    EXPECT_EQ(
        fiscalfiles::sintegra::baseSubstituicao(*Amount::parse("10,01"), *money::Fixed<4>::parse("33,3333")),
        *Amount::parse("13,3467")); // 10,01 × 1,333333 = 13,346663…
    // Without an MVA the result is zero, not the unchanged 100.
    EXPECT_TRUE(fiscalfiles::sintegra::baseSubstituicao(Amount::whole(100), {}).isZero());
}

} // namespace
} // namespace mirovex::testing
