/*
 * Runs the fiscal file generator on a test database and compares the pipe-delimited lines it emits
 * with expected text. A test prepares rows through the base fixture's helpers or plain SQL, calls
 * gera to collect the lines, then picks registers by code and compares their fields by position.
 * gera also recounts the file's own counters, so a test that goes through it checks those as well.
 * The test for rejected registrations calls the generator directly, because it needs the collected
 * lines after an exception.
 */
#include "ArquivosFiscaisFixture.h"
#include "fiscalfiles/GeradorSped.h"
#include "platform/Error.h"

#include <QMap>

namespace mirovex::testing {
namespace {

class SpedFiscalTest : public ArquivosFiscaisTest {
protected:
    // If the generator throws, the exception passes through before any counter is checked; the
    // test for missing dates relies on that. A failed assertion in verificaContadores ends only
    // that function, so the lines are still returned to the test.
    QStringList gera(const fiscalfiles::PeriodoFiscal& periodo) {
        QStringList linhas;
        fiscalfiles::GeraSpedFiscal(conexao(), periodo, [&linhas](const QString& linha) { linhas << linha; });
        verificaContadores(linhas);
        return linhas;
    }

    // Drops the outer bars before splitting, so index 0 is the register code and empty fields keep
    // their place: "|C990|2|" gives "C990" and "2".
    static QStringList campos(const QString& linha) { return linha.mid(1, linha.size() - 2).split('|'); }
    // value() gives an empty string for an index past the end, so a line that is too short fails
    // the comparison instead of reading out of bounds.
    static QString campo(const QString& linha, int indice) { return campos(linha).value(indice); }
    static QString codigo(const QString& linha) { return campo(linha, 0); }

    // The counters a validator checks: x990 per block, 9900 per register, 9990, 9999.
    static void verificaContadores(const QStringList& linhas) {
        QMap<QString, int> porRegistro;
        QMap<QChar, int> porBloco;
        for (const QString& linha : linhas) {
            // A fatal assertion can only return from a void function, which is why this helper
            // returns nothing.
            ASSERT_TRUE(linha.startsWith('|') && linha.endsWith('|')) << linha.toStdString();
            ++porRegistro[codigo(linha)];
            // The block is the first character of the code: C405 counts under C, and 9900, 9990
            // and 9999 count under 9.
            ++porBloco[codigo(linha).at(0)];
        }
        QMap<QString, int> listados;
        QStringList ordem;
        for (const QString& linha : linhas) {
            const QString reg = codigo(linha);
            // Matches C990 or 9990 but not 9900. The total includes the closing line itself, and
            // for 9990 also the 9999 line that comes after it.
            if (reg.endsWith("990")) {
                EXPECT_EQ(campo(linha, 1).toInt(), porBloco.value(reg.at(0))) << reg.toStdString();
            }
            if (reg == "9900") {
                listados.insert(campo(linha, 1), campo(linha, 2).toInt());
                ordem << campo(linha, 1);
            }
        }
        // Comparing whole maps works both ways: a register in the file without a 9900 line fails,
        // and so does a 9900 line for a register that is absent or has another count.
        EXPECT_EQ(listados, porRegistro);
        EXPECT_EQ(ordem.first(), "0000");
        // The 9900 lines must also list 9900 itself and the two closing registers, which are
        // counted although they come after the list.
        EXPECT_EQ(ordem.mid(ordem.size() - 3), QStringList({"9900", "9990", "9999"}));
        EXPECT_EQ(campo(linhas.last(), 0), "9999");
        EXPECT_EQ(campo(linhas.last(), 1).toInt(), linhas.size());
    }

    static QStringList codigos(const QStringList& linhas) {
        QStringList todos;
        for (const QString& linha : linhas)
            todos << codigo(linha);
        return todos;
    }

    // Keeps repeats, so that a caller can tell a product described twice from one described once.
    static QStringList produtos0200(const QStringList& linhas) {
        QStringList codigosProduto;
        for (const QString& linha : comCodigo(linhas, "0200"))
            codigosProduto << campo(linha, 1);
        return codigosProduto;
    }
};

TEST_F(SpedFiscalTest, MonthWithoutSalesGivesACompleteFile) {
    const QStringList linhas = gera(marco);
    const QStringList regs = codigos(linhas);
    EXPECT_EQ(regs.mid(0, 4), QStringList({"0000", "0001", "0005", "0100"}));
    EXPECT_EQ(linhas[0],
              "|0000|006|0|01032024|31032024|MERCADINHO MIROVEX LTDA|12345678000195||SP|110042490118|"
              "3550308|||A|1|");
    EXPECT_TRUE(regs.contains("0190"));
    EXPECT_TRUE(regs.contains("0200")) << "the products in stock";
    // The offsets from C001 show that nothing stands between the opening and closing lines, so
    // each of these blocks has a count of 2.
    const int c001 = int(regs.indexOf("C001"));
    EXPECT_EQ(linhas[c001], "|C001|0|");
    EXPECT_EQ(linhas[c001 + 1], "|C990|2|");
    EXPECT_EQ(linhas[c001 + 2], "|D001|1|");
    EXPECT_EQ(linhas[c001 + 3], "|D990|2|");
    // A month without debits still carries its E110, with each amount written as zero rather than
    // left blank.
    EXPECT_EQ(comCodigo(linhas, "E110")[0],
              "|E110|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|");
    EXPECT_EQ(comCodigo(linhas, "G001")[0], "|G001|1|");
    EXPECT_EQ(comCodigo(linhas, "K001"), QStringList({"|K001|1|"}));

    // the inventory's value is its items as written
    qint64 estoque = 0;
    // Removing the comma turns "1,01" into 101 cents, so the sum is done in integers and can be
    // compared exactly with the H005 total.
    for (const QString& item : comCodigo(linhas, "H010"))
        estoque += campo(item, 5).remove(',').toLongLong();
    // Without stock the comparison below would be zero against zero and prove nothing.
    EXPECT_GT(estoque, 0);
    const QString h005 = comCodigo(linhas, "H005")[0];
    // The inventory is dated on the last day of the period.
    EXPECT_EQ(campo(h005, 1), "31032024");
    EXPECT_EQ(campo(h005, 2).remove(',').toLongLong(), estoque);
    EXPECT_EQ(campo(h005, 3), "01");
    EXPECT_EQ(comCodigo(linhas, "1010")[0], "|1010|N|N|N|N|N|N|N|N|N|");
    EXPECT_EQ(regs.mid(regs.size() - 2), QStringList({"9990", "9999"}));
}

TEST_F(SpedFiscalTest, ProductsOfTheCountedCouponsAreDescribedOnceIn0200) {
    const QDate dia(2024, 3, 5);
    // 14 is in stock and sold; 25 has no stock and was typed at the coupon screen
    cupom(1, 101, dia, {{14, 1, 9.49, "FF"}, {25, 2, 3.29, "18.00", 18.0, "000"}});
    // The Z total of 16.07 is the coupon's 9.49 under FF plus 2 × 3.29 = 6.58 under 01T1800.
    reducaoZ(1, dia, 7, 102, 16.07, {{"FF", 9.49}, {"01T1800", 6.58}});

    const QStringList linhas = gera(marco);
    const QStringList produtos = produtos0200(linhas);
    // Product 14 reaches the file both through the stock and through the coupon, so a generator
    // that joined the two lists without merging them would count 2 here.
    EXPECT_EQ(produtos.count("14"), 1);
    EXPECT_EQ(produtos.count("25"), 1);
    QStringList unidades;
    for (const QString& linha : comCodigo(linhas, "0190"))
        unidades << campo(linha, 1);
    // removeDuplicates returns how many entries it took out, so 0 means that no unit is described
    // twice.
    EXPECT_EQ(unidades.removeDuplicates(), 0);
}

TEST_F(SpedFiscalTest, CancelledItemsAreNotSoldAndTheCouponIsItsCoo) {
    const QDate dia(2024, 3, 5);
    // The last item is marked as cancelled: 5 × 6.29 = 31.45 must appear in the Z's Can-T, while
    // the coupon itself is worth 9.49 + 2 × 10.00 = 29.49.
    cupom(7, 4321, dia,
          {{14, 1, 9.49, "FF"}, {1, 2, 10.00, "07.00", 7.0, "000"}, {3, 5, 6.29, "II", 0, "040", true}});
    reducaoZ(1, dia, 7, 4322, 29.49, {{"FF", 9.49}, {"01T0700", 20.00}, {"Can-T", 31.45}});

    const QStringList linhas = gera(marco);
    const QString c405 = comCodigo(linhas, "C405")[0];
    // The last amount is the gross sale with cancellations included: 9,49 + 20,00 + 31,45 = 60,94.
    EXPECT_EQ(campos(c405).mid(1), QStringList({"05032024", "1", "7", "4322", "10029,49", "60,94"}));
    QStringList totalizadores;
    for (const QString& linha : comCodigo(linhas, "C420"))
        totalizadores << campo(linha, 1) + "=" + campo(linha, 2) + "/" + campo(linha, 3);
    // The lines come out ordered by the code as written, not in the order the Z was given, and FF
    // is written as F1. Only the taxed totalizer carries a number in the third field.
    EXPECT_EQ(totalizadores, QStringList({"01T0700=20,00/01", "Can-T=31,45/", "F1=9,49/"}));

    const QStringList cupons = comCodigo(linhas, "C460");
    // Stops the test here when the count is wrong, since the next lines index the first coupon.
    ASSERT_EQ(cupons.size(), 1);
    EXPECT_EQ(campo(cupons[0], 3), "4321") << "NUM_DOC is the COO";
    EXPECT_EQ(campo(cupons[0], 5), "29,49") << "the sum of its C470";
    QStringList itens;
    for (const QString& linha : comCodigo(linhas, "C470"))
        itens << campos(linha).mid(1, 8).join('|');
    // Product 3 is missing because its item was cancelled. The trailing bar on product 14 is the
    // empty rate of an item under CST 060.
    EXPECT_EQ(itens, QStringList({"14|1,000||UN|9,49|060|5405|", "1|2,000||UN|20,00|000|5102|7,00"}))
        << "in the coupon's order";
    QStringList grupos;
    for (const QString& linha : comCodigo(linhas, "C490"))
        grupos << campos(linha).mid(1).join('|');
    // The 7% group gives 20,00 × 0,07 = 1,40. The 060 group keeps its value of 9,49 but has no
    // rate, base or tax, so it adds nothing to the E110 debits.
    EXPECT_EQ(grupos, QStringList({"000|5102|7,00|20,00|20,00|1,40|", "060|5405||9,49|0,00|0,00|"}));
    EXPECT_EQ(campo(comCodigo(linhas, "E110")[0], 1), "1,40") << "the debits are the file's ICMS";
    // The day's C405 must follow its printer's C400 directly.
    EXPECT_EQ(linhas.indexOf(comCodigo(linhas, "C400")[0]) + 1, linhas.indexOf(c405));
}

TEST_F(SpedFiscalTest, ADayWithDiscountSurchargeAndCancellationsAgreesWithItsZ) {
    diaComDescontoEAcrescimo();
    const QStringList linhas = gera(marco);

    // table 4.4.6 codes; the gross sale leaves out the surcharge
    QStringList totalizadores;
    for (const QString& linha : comCodigo(linhas, "C420"))
        totalizadores << campos(linha).mid(1).join('|');
    EXPECT_EQ(totalizadores, QStringList({"01T1800|18,78|01|", "02T0700|27,74|02|", "03T1200|5,55|03|",
                                          "AT|1,00||", "Can-T|16,29||", "DT|2,00||", "F1|9,87||"}));
    // 18,78 + 27,74 + 5,55 + 16,29 + 2,00 + 9,87 = 80,23; adding the 1,00 under AT would make it
    // 81,23.
    EXPECT_EQ(campo(comCodigo(linhas, "C405")[0], 6), "80,23");

    // each coupon at its value, the items net of its discount or surcharge; the
    // cancelled one names itself only
    QStringList cupons;
    for (const QString& linha : comCodigo(linhas, "C460"))
        cupons << campos(linha).mid(2, 4).join('|');
    // Coupon 203 has status 02 and leaves its date and value empty, hence the two bars at its end.
    EXPECT_EQ(cupons, QStringList({"00|201|07032024|30,90", "00|202|07032024|25,49", "02|203||",
                                   "00|204|07032024|5,55"}));
    EXPECT_EQ(comCodigo(linhas, "C460")[2], "|C460|2D|02|203|||||||");
    QStringList itens;
    for (const QString& linha : comCodigo(linhas, "C470"))
        itens << campo(linha, 1) + "=" + campo(linha, 5);
    // The items add up to their coupons: 18,78 + 12,12 = 30,90 for 201 and 9,87 + 15,62 = 25,49
    // for 202. Coupon 203 contributes none.
    EXPECT_EQ(itens, QStringList({"25=18,78", "1=12,12", "14=9,87", "1=15,62", "25=5,55"}));

    // each rate's C490 is its Z totalizer; the ICMS debit is theirs
    QStringList grupos;
    for (const QString& linha : comCodigo(linhas, "C490"))
        grupos << campos(linha).mid(1).join('|');
    // Product 1's 12,12 and 15,62 make the 27,74 of the 7% group, taxed at 1,94. With 0,67 on 5,55
    // at 12% and 3,38 on 18,78 at 18%, the debit is 5,99.
    EXPECT_EQ(grupos, QStringList({"000|5102|7,00|27,74|27,74|1,94|", "000|5102|12,00|5,55|5,55|0,67|",
                                   "000|5102|18,00|18,78|18,78|3,38|", "060|5405||9,87|0,00|0,00|"}));
    EXPECT_EQ(campo(comCodigo(linhas, "E110")[0], 1), "5,99");
}

TEST_F(SpedFiscalTest, StockAndNcmAreWrittenExactly) {
    // 0,5 × 2,01 is 1,005: half a cent rounds away from zero, whatever the binary value
    conexao().execute("Update Produtos Set Estoque = 0");
    // With the other stocks at zero, product 1 is the only inventory item and H005 must equal its
    // value. The fiscal code has seven digits here, so the leading zero has to be put back to give
    // 09012100.
    conexao().execute(
        "Update Produtos Set Estoque = 0.5, PreVenda = 2.01, CodFiscal = 9012100 Where CodPro = 1");
    const QStringList linhas = gera(marco);
    // Quantity takes three decimals, unit price six and value two.
    EXPECT_EQ(comCodigo(linhas, "H010"), QStringList({"|H010|1|UN|0,500|2,010000|1,01|0|||0|"}));
    EXPECT_EQ(campo(comCodigo(linhas, "H005")[0], 2), "1,01");
    EXPECT_EQ(campo(comCodigo(linhas, "0200")[0], 7), "09012100");
}

TEST_F(SpedFiscalTest, ProductsAndClientsTheAuthorityRejectsStopTheFile) {
    conexao().execute("Update Produtos Set CodUn = Null Where CodPro = 1");
    conexao().execute("Update Produtos Set CodFiscal = Null Where CodPro = 14");
    conexao().execute("Update Clientes Set CNPJCli = '12.345.678/0001-00' Where CodCli = 7");
    // The invoice makes client 7 a participant of the period, so its CNPJ matters to the file; the
    // check digits 00 do not fit the number.
    notaEletronica(4321, 7, QDate(2024, 3, 8), -1, {{1, 1, 24.90, 1, 7.0}});
    const QString nome1 = conexao()
                              .scalar("Select D.DescDescPro From Produtos P Join DescProd D On "
                                      "D.CodDescPro = P.CodDescPro Where P.CodPro = 1")
                              .toString();
    const QString nome14 = conexao()
                               .scalar("Select D.DescDescPro From Produtos P Join DescProd D On "
                                       "D.CodDescPro = P.CodDescPro Where P.CodPro = 14")
                               .toString();
    const QString cliente = conexao().scalar("Select NomeCli From Clientes Where CodCli = 7").toString();
    // One message gathers all the problems, products before clients, so the operator can correct
    // them in one go. The CNPJ is shown with its digits only.
    const QString esperada = "Arquivo não gerado: corrija os cadastros abaixo e gere de novo.\n"
                             "Produto 1 - " +
                             nome1 +
                             ": sem unidade\n"
                             "Produto 14 - " +
                             nome14 +
                             ": sem NCM\n"
                             "Cliente 7 - " +
                             cliente + ": CNPJ inválido (12345678000100)";
    QStringList linhas;
    try {
        // Called without gera so that the list outlives the exception and can be inspected
        // afterwards.
        fiscalfiles::GeraSpedFiscal(conexao(), marco, [&linhas](const QString& linha) { linhas << linha; });
        ADD_FAILURE() << "the file was written";
    } catch (const Error& erro) {
        EXPECT_EQ(erro.message(), esperada);
    }
    // The registrations must be checked before the first line is handed to the callback, otherwise
    // a partial file would remain.
    EXPECT_TRUE(linhas.isEmpty());
}

TEST_F(SpedFiscalTest, InvoiceNumbersAreWrittenWhole) {
    notaEletronica(1234567, 7, QDate(2024, 3, 8), -1, {{1, 3, 24.90, 1, 7.0}});
    // Status 2 is written as situation 02, cancelled, while the -1 of the invoice above gives 00.
    notaEletronica(1234568, 6, QDate(2024, 3, 9), 2, {{1, 1, 24.90, 1, 7.0}});

    const QStringList linhas = gera(marco);
    const QStringList notas = comCodigo(linhas, "C100");
    ASSERT_EQ(notas.size(), 2);
    EXPECT_EQ(campo(notas[0], 7), "1234567");
    EXPECT_EQ(campo(notas[0], 5), "00");
    EXPECT_EQ(campo(notas[0], 3), "7");
    const QString grupo = linhas[linhas.indexOf(notas[0]) + 1];
    // 3 × 24.90 = 74.70, and 7% of it is 5.229, written as 5,23.
    EXPECT_EQ(campos(grupo).mid(0, 7),
              QStringList({"C190", "000", "5102", "7,00", "74,70", "74,70", "5,23"}));
    // the cancelled one only names itself
    EXPECT_EQ(campos(notas[1]).mid(0, 8), QStringList({"C100", "1", "0", "", "55", "02", "1", "1234568"}));
    // Field 8 lies outside both checks; everything after it must be empty.
    EXPECT_EQ(campos(notas[1]).mid(9).join(""), "");
    // A cancelled invoice has no C190 group after it.
    EXPECT_NE(codigo(linhas[linhas.indexOf(notas[1]) + 1]), "C190");
    QStringList participantes;
    for (const QString& linha : comCodigo(linhas, "0150"))
        participantes << campo(linha, 1);
    // Client 6 appears only on the cancelled invoice and is therefore not described.
    EXPECT_EQ(participantes, QStringList({"7"}));
}

TEST_F(SpedFiscalTest, ConsumerInvoiceWithSubstitutionHasNoOwnIcms) {
    insere("NFVenda", {{"NumNF", 55},
                       {"Serie", "D"},
                       {"SubSerie", "1"},
                       {"DataEmi", QDate(2024, 3, 10)},
                       {"CodCli", 1},
                       {"TotalItens", 18.98},
                       {"TotalNota", 18.98},
                       {"Desconto", 0.0},
                       {"BaseICMS", 0.0},
                       {"VlrICMS", 0.0},
                       {"Status", -1}});
    // The item stores a tax of 3.42, which is 18% of 18.98, but CST 060 means it was already
    // collected by substitution, so C390 must show no rate and zero base and tax.
    insere("NFVendaItens", {{"NumNF", 55},
                            {"CodPro", 14},
                            {"Qtd", 2.0},
                            {"TotalItem", 18.98},
                            {"VlrICMS", 3.42},
                            {"CST", "060"},
                            {"PerICMS", 18.0},
                            {"CodCfop", 2}});

    const QStringList linhas = gera(marco);
    const QStringList grupos = comCodigo(linhas, "C390");
    ASSERT_EQ(grupos.size(), 1);
    EXPECT_EQ(campos(grupos[0]),
              QStringList({"C390", "060", "5405", "", "18,98", "0,00", "0,00", "0,00", ""}));
    EXPECT_EQ(campos(comCodigo(linhas, "C370")[0]),
              QStringList({"C370", "001", "14", "2,000", "UN", "18,98", "0,00"}));
    EXPECT_EQ(campo(comCodigo(linhas, "C350")[0], 5), "52998224725") << "the customer's CPF";
}

TEST_F(SpedFiscalTest, PeriodRulesFollowTheLayoutDates) {
    // G from 2011, K from 2016, MOT_INV from July 2012
    const QStringList de2010 = gera({QDate(2010, 12, 1), QDate(2010, 12, 31)});
    EXPECT_TRUE(comCodigo(de2010, "G001").isEmpty());
    // Three fields are the code, the date and the value; MOT_INV would be the fourth.
    EXPECT_EQ(campos(comCodigo(de2010, "H005")[0]).size(), 3);
    const QStringList de2012 = gera({QDate(2012, 6, 1), QDate(2012, 6, 30)});
    EXPECT_EQ(comCodigo(de2012, "G001"), QStringList({"|G001|1|"}));
    EXPECT_TRUE(comCodigo(de2012, "K001").isEmpty());
    EXPECT_EQ(campos(comCodigo(de2012, "H005")[0]).size(), 3);
    const QStringList de2016 = gera({QDate(2016, 2, 1), QDate(2016, 2, 29)});
    EXPECT_EQ(comCodigo(de2016, "K001"), QStringList({"|K001|1|"}));
    EXPECT_EQ(campo(comCodigo(de2016, "H005")[0], 3), "01");
}

TEST_F(SpedFiscalTest, MissingDatesStopWithTheOperatorsMessage) {
    // Returns an empty string when nothing is thrown, so a missing error shows up as a text
    // mismatch.
    const auto mensagem = [this](const fiscalfiles::PeriodoFiscal& periodo) {
        try {
            gera(periodo);
        } catch (const Error& erro) {
            return erro.message();
        }
        return QString();
    };
    // Only one date is missing in each call, which ties each message to its own field.
    EXPECT_EQ(mensagem({QDate(), QDate(2024, 3, 31)}),
              "Informe a data inicial das informações contidas no arquivo!");
    EXPECT_EQ(mensagem({QDate(2024, 3, 1), QDate()}),
              "Informe a data final das informações contidas no arquivo!");
}

} // namespace
} // namespace mirovex::testing
