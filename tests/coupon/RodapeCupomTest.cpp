/*
 * Checks the pieces of text at the foot of a coupon and how they are joined. The state message and
 * the consumer lines run through tables of inputs and exact expected strings, so separators such
 * as line feeds, carriage returns and bars are part of the check. The joining test uses literals
 * alone. The tax tests look up rates by NCM prefix in a demo store database held by their fixture.
 */
#include "coupon/RodapeCupom.h"
#include "support/MoneyLiterals.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

namespace mirovex {
namespace {

using namespace testing::literals;

// Day and month have one digit, so a lost leading zero shows: MG and PB print 07032026, RJ 070326.
// The time appears in no expected text.
const QDateTime dataConfiguracao(QDate(2026, 3, 7), QTime(14, 5, 9));
const QString cnpjLoja = QStringLiteral("12345678000195");
// RJ prints only the first 8 digits, 11004249.
const QString ieLoja = QStringLiteral("110042490118");

// Texts are UTF-8 bytes, converted in the test because the expected messages have accents. An
// empty cpf stands for a consumer who gave none.
struct CasoPrograma {
    const char* uf;
    money::Amount total;
    int coo;
    const char* cpf;
    const char* esperado;
};

class MensagemProgramaTest : public ::testing::TestWithParam<CasoPrograma> {};

TEST_P(MensagemProgramaTest, TextoDoEstado) {
    const CasoPrograma& caso = GetParam();
    EXPECT_EQ(MensagemPrograma(QString::fromUtf8(caso.uf), cnpjLoja, ieLoja, dataConfiguracao, caso.total,
                               caso.coo, QString::fromUtf8(caso.cpf)),
              QString::fromUtf8(caso.esperado));
}

// The 0,29 case guards against binary rounding: as a double, 0.29 * 100 falls just below 29 and
// would truncate to 28. RJ joins 11004249, 070326, the coo and 001; the coo is padded to six
// digits (81 gives 000081) but a longer one is not cut. PB appends the CPF, while MG ignores it.
// Any other state, or none, gives a single space, not an empty text.
INSTANTIATE_TEST_SUITE_P(
    Estados, MensagemProgramaTest,
    ::testing::Values(
        // The cents are truncated: 12,345 prints 1234 and 19,999 prints 1999.
        CasoPrograma{"MG", 12.345_rs, 81, "", "\nMINAS LEGAL:12345678000195 07032026 1234\n"},
        CasoPrograma{"MG", 0.29_rs, 81, "", "\nMINAS LEGAL:12345678000195 07032026 29\n"},
        CasoPrograma{"MG", 19.999_rs, 81, "", "\nMINAS LEGAL:12345678000195 07032026 1999\n"},
        CasoPrograma{"MG", 1234.5_rs, 81, "52998224725", "\nMINAS LEGAL:12345678000195 07032026 123450\n"},
        CasoPrograma{"RJ", 10.0_rs, 81, "",
                     "\nCUPOM MANIA, CONCORRA A PRÊMIOS\nENVIE SMS P/6789:11004249070326000081001"},
        CasoPrograma{"RJ", 10.0_rs, 1234567, "",
                     "\nCUPOM MANIA, CONCORRA A PRÊMIOS\nENVIE SMS P/6789:110042490703261234567001"},
        CasoPrograma{"PB", 4.56_rs, 81, "",
                     "\nPARAÍBA LEGAL - RECEITA CIDADÃ\nTORPEDO PREMIADO:12345678000195 07032026 456"},
        CasoPrograma{
            "PB", 4.56_rs, 81, "52998224725",
            "\nPARAÍBA LEGAL - RECEITA CIDADÃ\nTORPEDO PREMIADO:12345678000195 07032026 456 52998224725"},
        CasoPrograma{"SP", 12.345_rs, 81, "52998224725", " "}, CasoPrograma{"", 12.345_rs, 81, "", " "}));

struct CasoConsumidor {
    const char* nome;
    const char* cpf;
    const char* cnpj;
    const char* endereco;
    const char* esperado;
};

class DadosConsumidorTest : public ::testing::TestWithParam<CasoConsumidor> {};

TEST_P(DadosConsumidorTest, LinhasDoConsumidor) {
    const CasoConsumidor& caso = GetParam();
    EXPECT_EQ(DadosConsumidor(QString::fromUtf8(caso.nome), QString::fromUtf8(caso.cpf),
                              QString::fromUtf8(caso.cnpj), QString::fromUtf8(caso.endereco)),
              QString::fromUtf8(caso.esperado));
}

// The name and document fields end in a bar, the address in a line feed. An address of blanks
// alone prints nothing, but an empty line inside one is kept, and CR LF comes out as LF. The cut
// at 40 characters leaves the space after AGUIAR in place.
INSTANTIATE_TEST_SUITE_P(
    Casos, DadosConsumidorTest,
    ::testing::Values(
        CasoConsumidor{"CONSUMIDOR FINAL", "", "", "", "Cliente : CONSUMIDOR FINAL|"},
        CasoConsumidor{"JOAO", "52998224725", "", "", "Cliente : JOAO|CPF/CNPJ : 52998224725|"},
        CasoConsumidor{"PADARIA", "", "11222333000181", "", "Cliente : PADARIA|CPF/CNPJ : 11222333000181|"},
        // Only one document is printed, the CPF first.
        CasoConsumidor{"JOAO", "52998224725", "11222333000181", "", "Cliente : JOAO|CPF/CNPJ : 52998224725|"},
        CasoConsumidor{"JOAO", "", "", "   \n  ", "Cliente : JOAO|"},
        CasoConsumidor{"JOAO", "", "", "RUA AUGUSTA 117\nCONSOLACAO 01305000 SAO PAULO SP",
                       "Cliente : JOAO|Endereço : RUA AUGUSTA 117\nCONSOLACAO 01305000 SAO PAULO SP\n"},
        // Each line is cut to 40 characters; a final line feed starts no further line.
        CasoConsumidor{"JOAO", "", "", "AVENIDA DOUTOR ENEAS DE CARVALHO AGUIAR 1234567\nCENTRO\n",
                       "Cliente : JOAO|Endereço : AVENIDA DOUTOR ENEAS DE CARVALHO AGUIAR \nCENTRO\n"},
        CasoConsumidor{"JOAO", "", "", "RUA A\r\n\r\nBAIRRO B",
                       "Cliente : JOAO|Endereço : RUA A\n\nBAIRRO B\n"}));

// The function itself adds the "MD-5: " prefix and the carriage return before the consumer; the
// one before the taxes comes with that argument, so an empty tax text leaves no stray break.
TEST(TextoRodapeTest, PartesNaOrdemDaImpressora) {
    EXPECT_EQ(TextoRodape(QStringLiteral("ABC123"), QStringLiteral("|DAV: 0000000012"), QStringLiteral(" "),
                          QStringLiteral("Cliente : JOAO|"),
                          QStringLiteral("\rVlr.aprox.tributos: R$ 1,00(10,00%) Fonte: IBPT")),
              QStringLiteral("MD-5: ABC123|DAV: 0000000012 \rCliente : JOAO|\rVlr.aprox.tributos: R$ "
                             "1,00(10,00%) Fonte: IBPT"));
}

// The demo store's rates: "3402" 34,11 and "34022000" 40,00; "190590" 16,20; "22030000"
// 42,69; "330610" 38,53; nothing for 7323.
class TributosIBPTTest : public ::testing::Test {
protected:
    // A member of the fixture, so googletest constructs one for each test.
    testing::TestDatabase banco{testing::TestDatabase::Content::DemoStore};
};

TEST_F(TributosIBPTTest, PrefixoMaisCurtoEncontradoDefineAAliquota) {
    // A rate under the first 6 characters too: the 4-character one still wins.
    banco.connection().execute(
        QStringLiteral("Insert Into ImpostoPorNCM (NCM, Aliquota) Values ('340220', 20)"));

    // 34022000 has rates at 4, 6 and 8 characters (34,11, 20 and 40,00) and must take the first.
    // 19059010 matches only at 6, 22030000 only at 8, and 73239000 nowhere.
    const struct {
        const char* ncm;
        double aliquota;
    } casos[] = {
        {"34022000", 34.11}, {"19059010", 16.20}, {"22030000", 42.69}, {"33061000", 38.53}, {"73239000", 0}};
    for (const auto& caso : casos) {
        // With a total of 100 the tax value and the percentage are the same number, so one %1
        // fills both places in the expected text.
        const money::Amount total = 100_rs;
        const QString texto =
            TextoTributosIBPT(banco.connection(), {{QString::fromLatin1(caso.ncm), total}}, total);
        const QString esperado = caso.aliquota > 0
                                     ? QStringLiteral("\rVlr.aprox.tributos: R$ %1(%1%) Fonte: IBPT")
                                           .arg(QString::number(caso.aliquota, 'f', 2).replace('.', ','))
                                     : QString();
        EXPECT_EQ(texto, esperado) << caso.ncm;
    }
}

// The 3,00 item has no rate and adds no tax. It is also left out of the 15,55 passed as total,
// which is the divisor: over the 18,55 of all three items the percentage would be about 23.
TEST_F(TributosIBPTTest, SomaDosItensEPercentualSobreOsItens) {
    // 10,00 × 34,11 % + 5,55 × 16,20 % = 3,411 + 0,8991 = 4,3101; over 15,55: 27,72 %.
    const QString texto = TextoTributosIBPT(banco.connection(),
                                            {{QStringLiteral("34022000"), 10.00_rs},
                                             {QStringLiteral("19059010"), 5.55_rs},
                                             {QStringLiteral("73239000"), 3.00_rs}},
                                            15.55_rs);
    EXPECT_EQ(texto, QStringLiteral("\rVlr.aprox.tributos: R$ 4,31(27,72%) Fonte: IBPT"));
}

TEST_F(TributosIBPTTest, CupomComMuitosNCMs) {
    // 1600 NCMs unknown to the table: more prefixes than the database takes in one list.
    QList<ItemTributavel> itens;
    // Padding to seven digits after the 9 gives distinct eight-digit codes, 90000000 to 90001599.
    for (int i = 0; i < 1600; ++i)
        itens.append({QStringLiteral("9%1").arg(i, 7, 10, QLatin1Char('0')), 1_rs});
    // The only item with a rate comes last, so it must still be found after all the others. Its
    // 34,11 is divided by the 1000 passed, not by the items' sum of 1700, hence 3,41 %.
    itens.append({QStringLiteral("34022000"), 100_rs});
    EXPECT_EQ(TextoTributosIBPT(banco.connection(), itens, 1000_rs),
              QStringLiteral("\rVlr.aprox.tributos: R$ 34,11(3,41%) Fonte: IBPT"));
}

// No items, an NCM without a rate and an empty NCM all give an empty string, rather than a line
// showing 0,00.
TEST_F(TributosIBPTTest, SemTributosNaoHaTexto) {
    EXPECT_EQ(TextoTributosIBPT(banco.connection(), {}, {}), QString());
    EXPECT_EQ(TextoTributosIBPT(banco.connection(), {{QStringLiteral("73239000"), 12_rs}, {QString(), 3_rs}},
                                15_rs),
              QString());
}

} // namespace
} // namespace mirovex
