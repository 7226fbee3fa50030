/*
 * Checks the fixed-width lines of the printer movement file, character position by character
 * position. The rows are built in memory, so no database is involved: small helpers give a
 * complete default row, and a test replaces just the columns it is about. Several defaults are
 * stored scrambled with Cifra or CifraMD5, and the lines must show them in plain form. A
 * MovimentoPorECF takes the printer, the configuration and the period, and then turns one row into
 * one line per call; it also keeps the item counters, so the order of calls on one object matters.
 * Offsets count from zero.
 */
#include "fiscalfiles/MovimentoPorECF.h"
#include "fiscalfiles/ArquivoMovimentoPorECF.h"
#include "fiscalfiles/CamposArquivoFiscal.h"
#include "fiscalfiles/CifraMD5.h"
#include "shell/Scrambling.h"

#include <QDate>
#include <QDateTime>
#include <gtest/gtest.h>

using namespace mirovex;
using namespace mirovex::fiscalfiles;

namespace {

using Valores = QList<std::pair<QString, QVariant>>;

// A row with the given columns, the overrides replacing or adding to the defaults.
db::Record linha(Valores valores, const Valores& trocas = {}) {
    // An override is matched by the exact spelling of the name, including case, and keeps the
    // column's place. A name spelled differently, such as ccf for CCF, would be added as a second
    // column, and both would end up as CCF after the upper-casing below.
    for (const auto& troca : trocas) {
        // Plain references instead of a structured binding, because the lambda below captures the
        // name, and C++17 does not let a lambda capture a structured binding.
        const auto& nome = troca.first;
        const auto& valor = troca.second;
        auto it =
            std::find_if(valores.begin(), valores.end(), [&](const auto& v) { return v.first == nome; });
        if (it != valores.end())
            it->second = valor;
        else
            valores.append({nome, valor});
    }
    // Names and values are appended in the same order, since a value belongs to the column with
    // the same index.
    auto colunas = std::make_shared<QVector<db::ColumnInfo>>();
    QVector<QVariant> dados;
    for (const auto& [nome, valor] : valores) {
        db::ColumnInfo coluna;
        coluna.name = nome.toUpper();
        colunas->append(coluna);
        dados.append(valor);
    }
    return db::Record(colunas, dados);
}

// Text that the store keeps scrambled goes through Cifra here; a plain serial in its place would
// come out garbled. HoraSB has the zero date 30/12/1899, so just its time part means something.
db::Record impressora(const Valores& trocas = {}) {
    return linha({{"CodECF", 1},
                  {"Serie", Cifra("BE091010100011223344")},
                  {"MFAdicional", ""},
                  {"TipoECF", Cifra("ECF-IF")},
                  {"MarcaECF", Cifra("BEMATECH")},
                  {"ModeloECF", Cifra("MP-4000 TH FI")},
                  {"VersaoSB", "01.00.01"},
                  {"DataSB", QDateTime(QDate(2026, 1, 2), QTime(0, 0))},
                  {"HoraSB", QDateTime(QDate(1899, 12, 30), QTime(13, 14, 15))},
                  {"DescontoISS", "N"},
                  {"CodMD5", CifraMD5("0123456789ABCDEF0123456789ABCDEF")}},
                 trocas);
}

// The store's own CNPJ and IE are plain, while the details of the software house are scrambled.
db::Record config() {
    return linha({{"CNPJ", "12345678000195"},
                  {"IE", "123456789"},
                  {"CNPJEmpEcf", Cifra("98765432000198")},
                  {"IEEmpEcf", Cifra("111222333444")},
                  {"InscMunEmpECF", Cifra("98765432")},
                  {"EmpresaECF", Cifra("MIROVEX SISTEMAS LTDA")},
                  {"NomeSistemaECF", Cifra("MIROVEX-PDV")},
                  {"VersaoECF", Cifra("3.0")}});
}

// The figures agree with each other: 30.00 less 1.50 gives the total of 28.50. The three document
// columns are empty, so a test fills the one it needs.
db::Record cupom(const Valores& trocas = {}) {
    return linha({{"Data", QDateTime(QDate(2026, 12, 15), QTime(0, 0))},
                  {"ValItens", 30.0},
                  {"Total", 28.5},
                  {"Desconto", 1.5},
                  {"Acrescimo", 0.0},
                  {"Status", "P"},
                  {"CCF", 7},
                  {"COO", 21},
                  {"CPFCNPJ", ""},
                  {"NomeCli", "CONSUMIDOR"},
                  {"CPFCli", ""},
                  {"CNPJCli", ""}},
                 trocas);
}

// Two units at 15.00 make the 30.00 of the coupon above, and CCF and COO match it too.
db::Record item(const Valores& trocas = {}) {
    return linha({{"Qtd", 2.0},
                  {"PreVenda", 15.0},
                  {"Desconto", 0.0},
                  {"TotalItem", 30.0},
                  {"Cancelado", "N"},
                  {"CCF", 7},
                  {"COO", 21},
                  {"CodPro", 1001},
                  {"DescDescPro", "ARROZ TIPO 1 5KG"},
                  {"CodUn", "UN"},
                  {"SitTribut", "17.00"},
                  {"IAT", "0"},
                  {"ProdPropria", "1"}},
                 trocas);
}

// A new object on each call, so its item counters start afresh. The period is December 2026.
MovimentoPorECF movimento(const db::Record& ecf = impressora()) {
    return MovimentoPorECF(ecf, config(), QDate(2026, 12, 1), QDate(2026, 12, 31));
}

} // namespace

// Text is padded with spaces on the right and cut at the width. Numbers drop punctuation, are
// padded with zeros on the left and, when too long, keep their first digits: 1234567 in six places
// gives 123456. Missing dates and times become spaces, not zeros. A rate turns into T and six
// digits, while a letter code such as F1 is padded with spaces.
TEST(CamposArquivoFiscalTest, EachKindGivesItsWidth) {
    using namespace campo;
    // Amounts are written in cents without a separator, with half a cent rounded away from zero:
    // 0,285 gives 29. A minus sign takes the first place of the width. An amount that is too large
    // is not cut, unlike a number: 123456789012 comes out with 14 digits although 13 were asked
    // for. Quantities have seven places, two of them decimals, so 0,755 gives 0000076.
    const struct {
        QString obtido;
        QString esperado;
    } casos[] = {
        {alfanumerico("ABC", 5), "ABC  "},
        {alfanumerico(QString(120, 'X'), 100), QString(100, 'X')},
        {numerico(12, 6), "000012"},
        {numerico(1234567, 6), "123456"},
        {numerico("12.345.678/0001-95", 14), "12345678000195"},
        {numerico("", 14), "00000000000000"},
        {valor(*money::Amount::parse("1234,5"), 14), "00000000123450"},
        {valor(*money::Amount::parse("0,285"), 8), "00000029"},
        {valor(*money::Amount::parse("-0,285"), 8), "-0000029"},
        {valor(*money::Amount::parse("123456789012"), 13), "12345678901200"},
        {quantidade(*money::Quantity::parse("1,5")), "0000150"},
        {quantidade(*money::Quantity::parse("0,755")), "0000076"},
        {data(QDate(2026, 3, 4)), "20260304"},
        {data(QDateTime(QDate(2026, 3, 4), QTime(23, 59))), "20260304"},
        {data(QVariant()), "        "},
        {hora(QTime(9, 5, 7)), "090507"},
        {hora(QVariant()), "      "},
        {totalizador("17.00"), "T001700"},
        {totalizador("F1"), "F1     "},
        {totalizador(""), "T000000"},
        {totalizador("1234567"), "T123456"},
    };
    for (const auto& caso : casos)
        EXPECT_EQ(caso.obtido, caso.esperado);
}

TEST(MovimentoPorECFTest, EveryRecordHasItsLength) {
    MovimentoPorECF m = movimento();
    // Dates come both as QDate and as QDateTime in these rows, and the lines must take either.
    const db::Record reducao = linha({{"CRZ", 12},
                                      {"COO", 345},
                                      {"CRO", 1},
                                      {"DataMovimento", QDate(2026, 12, 15)},
                                      {"Data", QDate(2026, 12, 15)},
                                      {"Hora", QDateTime(QDate(2026, 12, 15), QTime(18, 30, 1))},
                                      {"VlrTotal", 1234.5}});
    // The row has no CCF or COO, and its CPF carries punctuation; both show up in the checks at
    // the end.
    const db::Record nota = linha({{"DataEmi", QDateTime(QDate(2026, 12, 15), QTime(0, 0))},
                                   {"TotalNota", 100.0},
                                   {"Desconto", 10.0},
                                   {"OutrasDesp", 5.0},
                                   {"Status", 2},
                                   {"NomeCli", "CLIENTE"},
                                   {"CPFCli", "123.456.789-09"},
                                   {"CNPJCli", ""}});
    // Coupon and manual invoice share the record lengths, 191 for R04 and 268 for R05, although
    // they are built by different methods.
    const struct {
        QString linha;
        int tamanho;
    } casos[] = {
        {m.R01(), 310},
        {m.R02(reducao), 101},
        {m.R03(linha({{"CRZ", 12}, {"TotParcRedZ", "00T1700"}, {"Valor", 99.9}})), 72},
        {m.R04NotaManual(nota), 191},
        {m.R04Cupom(cupom()), 191},
        {m.R05ItemNotaManual(item()), 268},
        {m.R05ItemCupom(item()), 268},
        {m.R06(linha({{"COO", 1},
                      {"GNF", 2},
                      {"GRG", 0},
                      {"CDC", 0},
                      {"Tipo", "NC"},
                      {"DataFin", QDate(2026, 12, 15)},
                      {"HoraFin", QTime(18, 0)}})),
         84},
        {m.R07(linha(
             {{"COO", 21}, {"CCF", 7}, {"DescFormaPag", "DINHEIRO"}, {"Valor", 28.5}, {"Status", "P"}})),
         106},
    };
    for (const auto& caso : casos) {
        EXPECT_EQ(caso.linha.size(), caso.tamanho) << caso.linha.toStdString();
        // After the three characters of the record type comes the serial in plain form, in each of
        // these records.
        EXPECT_EQ(caso.linha.mid(3, 20), "BE091010100011223344");
    }
    const QString r02 = m.R02(reducao);
    // CRZ 12 fills six places. The total of 1234.5 becomes 123450 cents in 14 places, and the
    // closing N is the printer's DescontoISS.
    EXPECT_EQ(r02.mid(46, 6), "000012");
    EXPECT_EQ(r02.mid(86, 14), "00000000123450");
    EXPECT_EQ(r02.right(1), "N");
    const QString r04 = m.R04NotaManual(nota);
    // A manual invoice has no coupon numbers to show, so these twelve places are zeros.
    EXPECT_EQ(r04.mid(46, 12), "000000000000");
    EXPECT_EQ(r04.mid(108, 14), "00000000008500"); // total less discount and other expenses
    // Status 2 of an invoice gives the S that status C gives for a coupon.
    EXPECT_EQ(r04.at(122), u'S');
    // The CPF loses its punctuation and, having 11 digits, gets three zeros in front.
    EXPECT_EQ(r04.right(14), "00012345678909");
}

TEST(MovimentoPorECFTest, IdentificationTakesThePlainValues) {
    const QString r01 = movimento().R01();
    EXPECT_EQ(r01.left(3), "R01");
    EXPECT_EQ(r01.mid(3, 20), "BE091010100011223344");
    EXPECT_EQ(r01.mid(24, 7), "ECF-IF ");
    EXPECT_EQ(r01.mid(31, 20), "BEMATECH            ");
    // Date and time come from two separate columns: DataSB gives these eight digits and HoraSB the
    // six that follow.
    EXPECT_EQ(r01.mid(81, 8), "20260102");
    EXPECT_EQ(r01.mid(89, 6), "131415");
    EXPECT_EQ(r01.mid(95, 3), "001");
    EXPECT_EQ(r01.mid(126, 14), "98765432000198");
    EXPECT_EQ(r01.mid(258, 32), "0123456789ABCDEF0123456789ABCDEF");
    // The period closes the line, 20261201 and 20261231, followed by four more digits.
    EXPECT_EQ(r01.right(20), "20261201202612310113");

    // A missing time leaves six spaces, so the fields behind it do not shift and the length stays
    // 310.
    const QString semHora = movimento(impressora({{"HoraSB", QVariant()}})).R01();
    EXPECT_EQ(semHora.mid(89, 6), "      ");
    EXPECT_EQ(semHora.size(), 310);
}

TEST(MovimentoPorECFTest, CancelledCouponAndItemCarryTheirFlagsAndValues) {
    MovimentoPorECF m = movimento();
    EXPECT_EQ(m.R04Cupom(cupom()).at(122), u'N');
    EXPECT_EQ(m.R04Cupom(cupom({{"Status", "C"}})).at(122), u'S');

    const QString pago = m.R07(
        linha({{"COO", 21}, {"CCF", 7}, {"DescFormaPag", "DINHEIRO"}, {"Valor", 28.5}, {"Status", "P"}}));
    // A payment that stands has N and a zero amount in its last 14 characters.
    EXPECT_EQ(pago.right(14), "N0000000000000");
    const QString cancelado = m.R07(
        linha({{"COO", 21}, {"CCF", 7}, {"DescFormaPag", "DINHEIRO"}, {"Valor", 28.5}, {"Status", "C"}}));
    // For a cancelled coupon the amount of 28.50 appears twice, around the S: first as the
    // payment, then as what was reversed.
    EXPECT_EQ(cancelado.right(27), "0000000002850S0000000002850");

    const QString ativo = m.R05ItemCupom(item());
    EXPECT_EQ(ativo.mid(230, 21), "N00000000000000000000");
    const QString itemCancelado = m.R05ItemCupom(item({{"Cancelado", "S"}}));
    // After the S come the cancelled quantity in seven places, 2.00 as 0000200, and the cancelled
    // value in thirteen, 30.00 as 0000000003000.
    EXPECT_EQ(itemCancelado.mid(230, 21), "S00002000000000003000");
    EXPECT_EQ(itemCancelado.mid(223, 7), "T001700");
    // The A comes from IAT 0 and the T from ProdPropria 1.
    EXPECT_EQ(itemCancelado.right(4), "AT22");
}

TEST(MovimentoPorECFTest, ItemCountersRunAcrossDocumentsOnePerKind) {
    MovimentoPorECF m = movimento();
    QStringList contadores;
    // The number does not restart when COO goes from 21 to 22, so the four calls must go to the
    // same object.
    for (int coo : {21, 21, 22, 22})
        contadores.append(m.R05ItemCupom(item({{"COO", coo}})).mid(58, 3));
    EXPECT_EQ(contadores, QStringList({"001", "002", "003", "004"}));
    // The manual invoice's item starts at 001 after four coupon items, behind twelve zeros.
    EXPECT_EQ(m.R05ItemNotaManual(item()).mid(46, 15), "000000000000001");
    // The coupon count goes on at 005, so the manual item in between did not advance it.
    EXPECT_EQ(m.R05ItemCupom(item({{"COO", 23}})).mid(58, 3), "005");
}

TEST(MovimentoPorECFTest, CouponDocumentFallsBackToTheClientsNumbers) {
    MovimentoPorECF m = movimento();
    // The number given on the coupon wins over the one in the client's record, which is used when
    // CPFCNPJ is empty.
    EXPECT_EQ(m.R04Cupom(cupom({{"CPFCNPJ", "12345678909"}, {"CPFCli", "98765432100"}})).right(14),
              "00012345678909");
    EXPECT_EQ(m.R04Cupom(cupom({{"CPFCli", "987.654.321-00"}})).right(14), "00098765432100");
}

TEST(MovimentoPorECFTest, FileNameTakesTheSerialsLastFourteenCharacters) {
    const QDate dia(2026, 12, 15);
    // The first argument is cut to its first six characters, the serial to G through T, and the
    // date is written day first.
    EXPECT_EQ(NomeArquivoMovimentoPorECF("1234567890", "ABCDEFGHIJKLMNOPQRST", dia),
              "123456GHIJKLMNOPQRST15122026.txt");
    // A serial shorter than fourteen characters is used whole, without padding.
    EXPECT_EQ(NomeArquivoMovimentoPorECF("123456", "ABC123", dia), "123456ABC12315122026.txt");
}
