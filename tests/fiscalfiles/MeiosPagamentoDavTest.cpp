#include "fiscalfiles/AnexoIV.h"
#include "fiscalfiles/ArquivosFiscaisFixture.h"
#include "fiscalfiles/DavEmitidos.h"
#include "fiscalfiles/RelatorioMeiosPagamento.h"

using namespace mirovex;
using namespace mirovex::testing;

namespace {

const QString Tracos(48, '-');
const QString Brancos(48, ' ');

money::Amount valor(const char* texto) {
    return *money::Amount::parse(texto);
}

} // namespace

TEST(RelatorioMeiosPagamentoTest, DaysGetTheirBlocksAndOnlyTheFourNamedMeansTheirTotals) {
    fiscalfiles::RelatorioMeiosPagamento relatorio({QDate(2025, 1, 1), QDate(2025, 1, 31)});
    QStringList linhas = relatorio.cabecalho();
    linhas << relatorio.pagamento(QDate(2025, 1, 2), "DINHEIRO", valor("10"));
    linhas << relatorio.pagamento(QDate(2025, 1, 2), "VALE REFEICAO", valor("5,5"));
    linhas << relatorio.pagamento(QDate(2025, 1, 3), "CARTAO", valor("1234,5"));
    linhas << relatorio.fim();
    const QStringList esperado = {
        Tracos,
        "               MEIOS DE PAGAMENTOS              ",
        Tracos,
        "       PERÍODO DE 01/01/2025 A 31/01/2025       ",
        Brancos,
        "DATA        FORMA PAG.   DOCUMENTO        VALOR ",
        Tracos,
        "02/01/2025  DINHEIRO    CUPOM FISCAL      10,00",
        "02/01/2025  VALE REFEICACUPOM FISCAL       5,50",
        Tracos,
        QString("SOMA DO DIA 02/01/2025 = 15,50").leftJustified(48),
        Brancos,
        "03/01/2025  CARTAO      CUPOM FISCAL    1234,50",
        Tracos,
        QString("SOMA DO DIA 03/01/2025 = 1234,50").leftJustified(48),
        Brancos,
        Tracos,
        "                     TOTAIS                     ",
        Tracos,
        "DINHEIRO                10,00                ",
        "CARTAO                1234,50                ",
        Tracos,
        "SOMA TOTAL            1244,50                ",
        Tracos,
        Brancos,
    };
    EXPECT_EQ(linhas, esperado);
}

TEST(RelatorioMeiosPagamentoTest, ADayTotalBelowOneShowsNoDigitBeforeTheComma) {
    EXPECT_EQ(fiscalfiles::FormataSemZeroInicial(valor("0,5")), ",50");
    EXPECT_EQ(fiscalfiles::FormataSemZeroInicial(valor("12,345")), "12,35");
}

namespace {

// DAVs, coupons and payments of March 2024, a month the demo store leaves empty.
class MeiosPagamentoDavTest : public ArquivosFiscaisTest {
protected:
    MeiosPagamentoDavTest() {
        insere(
            "Clientes",
            {{"CodCli", 9001}, {"NomeCli", ""}, {"NomeFantCli", "LOJA FANTASIA"}, {"CPFCli", "12345678901"}});
    }

    void pagamento(int codCupom, int forma, double quantia) {
        insere("PDVCupomFiscalFP", {{"CodCupom", codCupom}, {"CodFormaPag", forma}, {"Valor", quantia}});
    }

    void dav(int codPed, const QDateTime& data, double total, const QVariant& codCupom) {
        insere("PDVPedVenda", {{"CodPed", codPed},
                               {"NumDav", QString("%1").arg(codPed, 10, 10, QChar('0'))},
                               {"CodCliente", 9001},
                               {"CodUsuario", 1},
                               {"Data", data},
                               {"TotalPed", total},
                               {"Status", "P"},
                               {"CodCupom", codCupom}});
    }

    void itemDav(int codPed, int item, double qtd, double preco, double desconto, const QString& totalizador,
                 const QString& cancelado) {
        insere("PDVPedVendaItens", {{"CodPed", codPed},
                                    {"Item", item},
                                    {"CodPro", 1},
                                    {"Qtd", qtd},
                                    {"PreVenda", preco},
                                    {"Desconto", desconto},
                                    {"TotalItem", qtd * preco - desconto},
                                    {"TotParcRedZ", totalizador},
                                    {"Cancelado", cancelado}});
    }

    // DAV 9001 without coupon (two items), DAV 9002 turned into coupon 77 (COO 123) of
    // printer 1 in the last second of the month.
    void doisDavs() {
        cupom(77, 123, QDate(2024, 3, 31), {{1, 1, 20, "FF"}});
        dav(9001, QDateTime(QDate(2024, 3, 10), QTime(15, 0)), 12.5, QVariant());
        dav(9002, QDateTime(QDate(2024, 3, 31), QTime(23, 59, 30)), 20, 77);
        itemDav(9001, 1, 1.5, 10, 0.5, "II", "N");
        itemDav(9001, 2, 1, 2.005, 0, "FF", "S");
    }

    QStringList davs(std::optional<int> codECF = {}) {
        QStringList linhas;
        fiscalfiles::DavsDoPeriodo(conexao(), marco, codECF).escreve([&](const QString& l) { linhas << l; });
        return linhas;
    }

    QString cnpj() { return conexao().scalar("Select CNPJ From PDVConfig").toString(); }
};

} // namespace

TEST_F(MeiosPagamentoDavTest, PaymentsAreSummedPerDayOfClosedCouponsWhateverTheirTime) {
    cupom(1, 1, QDate(2024, 3, 30), {{1, 1, 10, "FF"}});
    cupom(2, 2, QDate(2024, 3, 31), {{1, 1, 10, "FF"}});
    cupom(3, 3, QDate(2024, 3, 31), {{1, 1, 10, "FF"}});
    cupom(4, 4, QDate(2024, 3, 31), {{1, 1, 10, "FF"}}, "C");
    conexao().execute("Update PDVCupomFiscal Set Data = Data + 0.75 Where CodCupom In (3, 4)");
    pagamento(1, 1, 10);
    pagamento(2, 1, 10);
    pagamento(3, 1, 5.25);
    pagamento(4, 1, 99);
    const QStringList linhas = fiscalfiles::LinhasMeiosPagamento(conexao(), marco);
    EXPECT_EQ(linhas.filter("CUPOM FISCAL"),
              QStringList({"30/03/2024  DINHEIRO    CUPOM FISCAL      10,00",
                           "31/03/2024  DINHEIRO    CUPOM FISCAL      15,25"}));
    EXPECT_TRUE(linhas.contains("DINHEIRO                25,25                "));
    EXPECT_TRUE(
        fiscalfiles::LinhasMeiosPagamento(conexao(), {QDate(2024, 4, 1), QDate(2024, 4, 30)}).isEmpty());
}

TEST_F(MeiosPagamentoDavTest, DavRecordsCarryTheCouponTheBuyerAndTheItems) {
    doisDavs();
    const QStringList linhas = davs();
    ASSERT_EQ(comCodigo(linhas, "D2").size(), 2);
    const QString semCupom = comCodigo(linhas, "D2").at(0);
    ASSERT_EQ(semCupom.size(), 212);
    EXPECT_EQ(semCupom.mid(16, 68), QString(68, ' '));
    EXPECT_EQ(semCupom.mid(84, 6 + 13 + 8), "000000" + QString("0000009001   ") + "20240310");
    EXPECT_EQ(semCupom.mid(111, 30), QString("ORCAMENTO").leftJustified(30));
    EXPECT_EQ(semCupom.mid(141, 8 + 6 + 3), "00001250000000000");
    EXPECT_EQ(semCupom.mid(158),
              QString("LOJA FANTASIA").leftJustified(40) + QString("12345678901").leftJustified(14));
    EXPECT_EQ(comCodigo(linhas, "D2").at(1).mid(149, 9), "000123001");

    const QStringList itens = comCodigo(linhas, "D3");
    ASSERT_EQ(itens.size(), 2);
    ASSERT_EQ(itens.at(0).size(), 196);
    EXPECT_EQ(itens.at(0).mid(2, 24), "0000009001   20240310001");
    const QString unidade =
        conexao().scalar("Select CodUn From Produtos Where CodPro = 1").toString().leftJustified(3);
    EXPECT_EQ(itens.at(0).mid(140), "0000150" + unidade + "00001000" + "00000050" + "00000000" +
                                        "00000000001450" + "T1800" + "N" + "22");
    EXPECT_EQ(itens.at(1).mid(140), "0000100" + unidade + "00000201" + "00000000" + "00000000" +
                                        "00000000000201" + "F0000" + "S" + "22");
    EXPECT_EQ(linhas.last(),
              "D9" + cnpj() +
                  QString(conexao().scalar("Select IE From PDVConfig").toString()).leftJustified(14) +
                  "000002000002");
}

TEST_F(MeiosPagamentoDavTest, APrinterListsOnlyItsCouponsDavsButEveryItem) {
    doisDavs();
    const QStringList linhas = davs(CodECF);
    ASSERT_EQ(comCodigo(linhas, "D2").size(), 1);
    EXPECT_EQ(comCodigo(linhas, "D2").at(0).mid(90, 10), "0000009002");
    EXPECT_EQ(comCodigo(linhas, "D3").size(), 2);
}

TEST_F(MeiosPagamentoDavTest, APeriodWithoutDavsGivesD1AndD9WithZeroCounts) {
    const QStringList linhas = davs();
    ASSERT_EQ(linhas.size(), 2);
    EXPECT_TRUE(linhas.at(0).startsWith("D1" + cnpj()));
    EXPECT_TRUE(linhas.at(1).endsWith("000000000000"));
}

TEST_F(MeiosPagamentoDavTest, TheDavReportListsEachDavWithItsCouponsCOO) {
    doisDavs();
    const QStringList linhas = fiscalfiles::DavsDoPeriodo(conexao(), marco).relatorio();
    EXPECT_EQ(linhas.mid(0, 4),
              QStringList({"       PERÍODO DE 01/03/2024 A 31/03/2024       ", Brancos,
                           "Nº         Data       Tipo     Valor ", "                  DAV EMITIDOS"}));
    EXPECT_EQ(linhas.mid(4, 3), QStringList({"0000009001 10/03/2024 ORCAMENTO   12,50",
                                             "    COO IMPRESSAO: 000000   COO CUPOM: 000000", Brancos}));
    EXPECT_EQ(linhas.at(8), "    COO IMPRESSAO: 000000   COO CUPOM: 000123");
}

TEST_F(MeiosPagamentoDavTest, AnexoIVGathersEveryRecordInOrder) {
    doisDavs();
    pagamento(77, 1, 1234.56);
    QStringList linhas;
    fiscalfiles::AnexoIV(conexao(), marco, QDate(2024, 3, 31)).escreve([&](const QString& l) {
        linhas << l;
    });
    QStringList tipos;
    for (const QString& linha : linhas)
        if (tipos.isEmpty() || tipos.last() != linha.left(2))
            tipos << linha.left(2);
    EXPECT_EQ(tipos, QStringList({"U1", "A2", "P2", "E2", "E3", "D2", "D3"}));
    EXPECT_EQ(comCodigo(linhas, "A2"),
              QStringList({"A220240331" + QString("DINHEIRO").leftJustified(25) + "1000001234.56"}));
    EXPECT_EQ(comCodigo(linhas, "E3").at(0), "E3" + SerieECF.leftJustified(20) + "N" +
                                                 QString("ECF-IF").leftJustified(7) +
                                                 QString("MIROVEX").leftJustified(20) +
                                                 QString("MVX-ECF 1").leftJustified(20) + "20240331100000");
}

TEST_F(MeiosPagamentoDavTest, AnEmptyPeriodStillWritesTheStoreItsProductsTheirStockAndE3) {
    QStringList linhas;
    const QDate hoje(2024, 4, 15);
    fiscalfiles::AnexoIV(conexao(), {QDate(2024, 4, 1), QDate(2024, 4, 30)}, hoje)
        .escreve([&](const QString& l) { linhas << l; });
    const int produtos =
        conexao()
            .scalar("Select Count(*) From Produtos P Join DescProd D On D.CodDescPro = P.CodDescPro "
                    "Join Unidades U On U.CodUn = P.CodUn Where P.CodPro > 0")
            .toInt();
    EXPECT_TRUE(linhas.first().startsWith("U1" + cnpj()));
    EXPECT_EQ(comCodigo(linhas, "P2").size(), produtos);
    EXPECT_EQ(comCodigo(linhas, "E2").size(), produtos);
    EXPECT_EQ(linhas.last(), "E3" + QString(20, ' ') + "N" + QString(47, ' ') + "20240415000000");
    EXPECT_EQ(linhas.size(), 1 + 2 * produtos + 1);
}
