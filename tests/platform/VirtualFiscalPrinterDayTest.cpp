/*
 * Follows the virtual printer through fiscal days by moving a settable clock: sales open a
 * movement, a reduction Z closes it, and the date decides what state comes next. A Z issued on the
 * day it closes blocks the printer until midnight; one issued for an earlier day leaves the
 * current day open. The tests read the counters (COO, CRZ, CRO, CCF), the day's totals and the
 * paper roll after each command, and catch refusals as message text through recusa. The order of
 * sale, clock change and Z is what each case is about.
 */
#include "VirtualPrinterFixture.h"
#include "support/MoneyLiterals.h"

using namespace mirovex;
using namespace mirovex::testing::literals;
using namespace mirovex::testing;

namespace {

// The last Z as the program checks it: for each line naming VENDABRUTA, CRZ or
// CRO, the text after the first "=" (the last such line wins).
struct UltimaReducao {
    QString vendaBruta;
    // -1 means that no line named the counter, which keeps a missing CRZ apart from the real value
    // 0 of a printer without a Z.
    int crz = -1;
    int cro = -1;
};

UltimaReducao leUltimaReducao(const QString& dados) {
    UltimaReducao lida;
    for (const QString& linha : dados.split(u'\n')) {
        const QString chave = linha.toUpper();
        // Without a "=" indexOf gives -1, the start becomes 0 and the whole line is taken as the
        // value. "CRZ = 1" gives "1" once trimmed.
        const QString valor = linha.mid(linha.indexOf(u'=') + 1).trimmed();
        if (chave.contains("VENDABRUTA"))
            lida.vendaBruta = valor;
        if (chave.contains("CRZ"))
            lida.crz = valor.toInt();
        if (chave.contains("CRO"))
            lida.cro = valor.toInt();
    }
    return lida;
}

} // namespace

TEST_F(VirtualPrinterTest, ReductionZClosesTheDayAndBlocksThePrinterUntilMidnight) {
    vendaSimples(25.50_rs);
    vendaSimples(10.00_rs);
    relogio.set(momento(15, 22));
    // Read before the Z, these are the running values of the open day: the last COO is 2, no Z has
    // been counted and 25,50 + 10,00 gives 35,50.
    const DadosReducaoZClass dados = impressora->DadosReducaoZ();
    EXPECT_EQ(dados.COO, 2);
    EXPECT_EQ(dados.CRZ, 0);
    EXPECT_EQ(dados.CRO, 1);
    EXPECT_EQ(dados.DataMovimento, QDate(2026, 12, 15));
    EXPECT_EQ(dados.DataHoraEmissao, momento(15, 22));
    EXPECT_EQ(dados.VendaBruta, 35.50_rs);
    const money::Amount grandeTotal = impressora->GrandeTotal();

    impressora->ReducaoZ();

    EXPECT_EQ(impressora->NumCupom(), 3) << "the Z takes COO + 1";
    EXPECT_EQ(impressora->NumCRZ(), 1) << "and CRZ + 1";
    EXPECT_EQ(impressora->GrandeTotal(), grandeTotal);
    // The movement date is cleared together with the day's totals and stays invalid until a
    // document opens the next day. The grand total is carried on.
    EXPECT_FALSE(impressora->DataMovimento().isValid());
    EXPECT_EQ(impressora->DadosReducaoZ().VendaBruta, 0_rs);
    const QString ultima = impressora->DadosUltimaReducaoZ();
    const UltimaReducao lida = leUltimaReducao(ultima);
    EXPECT_EQ(lida.vendaBruta, "35,50");
    EXPECT_EQ(lida.crz, 1);
    EXPECT_EQ(lida.cro, 1);
    EXPECT_TRUE(ultima.contains("\nCOO = 3\n"));
    EXPECT_TRUE(ultima.contains("DataMovimento = 15/12/2026"));
    EXPECT_TRUE(ultima.contains("01T1800 = 35,50"));
    EXPECT_TRUE(bobina().contains("REDUÇÃO Z"));
    EXPECT_TRUE(bobina().contains(QRegularExpression("VENDA BRUTA DIÁRIA: +35,50")));

    EXPECT_EQ(impressora->Estado(), estBloqueada);
    EXPECT_TRUE(recusa([&] { impressora->AbreCupom(); }).contains("bloqueado até 00:00"));
    EXPECT_TRUE(recusa([&] { impressora->LeituraX(); }).contains("bloqueado"));
    EXPECT_TRUE(recusa([&] { impressora->ReducaoZ(); }).contains("já emitida"));
    // The last second of the 15th is still blocked; the case below, one second past midnight, is
    // free without any command in between.
    relogio.set(momento(15, 23, 59, 59));
    EXPECT_EQ(impressora->Estado(), estBloqueada);

    relogio.set(momento(16, 0, 0, 1));
    EXPECT_EQ(impressora->Estado(), estLivre);
    vendaSimples(5.00_rs);
    // Two coupons before the Z and this one make 3: the Z takes a COO but no CCF.
    EXPECT_EQ(impressora->NumCCF(), 3);
    EXPECT_EQ(impressora->DataMovimento(), QDate(2026, 12, 16));
}

TEST_F(VirtualPrinterTest, ADayWithMovementLeftOpenRequiresTheZTheNextDay) {
    vendaSimples(10.00_rs);
    relogio.set(momento(16, 8));
    EXPECT_EQ(impressora->Estado(), estRequerZ);
    EXPECT_EQ(impressora->DataMovimento(), QDate(2026, 12, 15));
    EXPECT_TRUE(recusa([&] { impressora->AbreCupom(); }).contains("Redução Z pendente"));
    EXPECT_TRUE(recusa([&] { impressora->Suprimento(10_rs); }).contains("Redução Z pendente"));

    // The Z is issued on the 16th but carries the date of the movement it closes, the 15th.
    impressora->ReducaoZ();
    EXPECT_TRUE(impressora->DadosUltimaReducaoZ().contains("DataMovimento = 15/12/2026"));
    EXPECT_EQ(impressora->Estado(), estLivre) << "closing an earlier day leaves today open";
    vendaSimples(7.00_rs);
    EXPECT_EQ(impressora->DataMovimento(), QDate(2026, 12, 16));
}

TEST_F(VirtualPrinterTest, OnlyADayWithMovementAsksForTheZ) {
    // The reading takes a COO, so the test can tell a printed document from a movement: the next
    // morning no Z is asked for.
    impressora->LeituraMemoriaFiscal(QDate(2026, 12, 1), QDate(2026, 12, 15));
    EXPECT_EQ(impressora->NumCupom(), 1);
    relogio.set(momento(16, 8));
    EXPECT_EQ(impressora->Estado(), estLivre) << "a fiscal memory reading is no movement";

    // A coupon open at midnight is finished; then the Z of its day is due.
    relogio.set(momento(16, 23, 59));
    impressora->AbreCupom();
    impressora->VendeItem("1", "ITEM", "FF", 1_qtd, 3_rs);
    relogio.set(momento(17, 0, 1));
    // An open coupon outranks the change of date. The Z becomes due when FechaCupom ends the
    // coupon, so a sale begun at 23:59 can still be paid.
    EXPECT_EQ(impressora->Estado(), estVenda);
    impressora->SubtotalizaCupom();
    impressora->EfetuaPagamento("01", 3_rs);
    impressora->FechaCupom();
    EXPECT_EQ(impressora->Estado(), estRequerZ);
}

TEST_F(VirtualPrinterTest, ReductionZMovesTheClockAtMostFiveMinutes) {
    struct Caso {
        int segundos;
        bool aceito;
    };
    // The limit of 300 seconds is itself accepted in both directions and 301 is refused. The
    // negative cases also put the clock behind the sale just made, and the Z still goes through.
    const Caso casos[] = {{300, true},  {-300, true},  {-240, true},
                          {301, false}, {-301, false}, {3600, false}};
    int n = 0;
    for (const Caso& caso : casos) {
        // A fresh printer with its own memory for each case, since an accepted Z would block the
        // next sale of the same day.
        auto ecf = novaImpressora(QString("caso%1").arg(++n));
        vendaSimples(1.00_rs, *ecf);
        const QString mensagem = recusa([&] { ecf->ReducaoZ(relogio.now().addSecs(caso.segundos)); });
        if (caso.aceito) {
            EXPECT_EQ(mensagem, "") << caso.segundos;
            EXPECT_EQ(ecf->NumCRZ(), 1) << caso.segundos;
            // The difference stays with the printer after the Z: its clock now runs beside the
            // computer's by that many seconds. A refused Z leaves the two equal.
            EXPECT_EQ(ecf->DataHora(), relogio.now().addSecs(caso.segundos));
        } else {
            EXPECT_TRUE(mensagem.contains("5 minutos")) << caso.segundos;
            EXPECT_EQ(ecf->NumCRZ(), 0) << caso.segundos;
            EXPECT_EQ(ecf->DataHora(), relogio.now());
        }
    }
}

TEST_F(VirtualPrinterTest, DaylightSavingTimeMovesTheClockAnHourAndLeavesOnlyWithoutMovement) {
    impressora->MudaHorarioVerao();
    EXPECT_TRUE(impressora->HorarioVerao());
    EXPECT_EQ(impressora->DataHora(), momento(15, 11));
    // The sale opens a movement, which entering summer time did not need to avoid but leaving it
    // does.
    vendaSimples(5.00_rs);
    EXPECT_TRUE(recusa([&] { impressora->MudaHorarioVerao(); }).contains("sem movimento"));

    impressora->ReducaoZ();
    // Accepted now because the Z ended the movement, even though that same Z blocks sales for the
    // rest of the day.
    impressora->MudaHorarioVerao();
    EXPECT_FALSE(impressora->HorarioVerao());
    EXPECT_EQ(impressora->DataHora(), momento(15, 10));
}

TEST_F(VirtualPrinterTest, DocumentsCannotBeDatedBeforeTheLastOne) {
    vendaSimples(5.00_rs);
    // The sale was made at 10:00, so 9:59 lies one minute before it. The refused coupon uses no
    // number: the one opened at 10:01 gets COO 2.
    relogio.set(momento(15, 9, 59));
    EXPECT_TRUE(recusa([&] { impressora->AbreCupom(); }).contains("anteriores às do último documento"));
    relogio.set(momento(15, 10, 1));
    impressora->AbreCupom();
    EXPECT_EQ(impressora->NumCupom(), 2);
}

TEST_F(VirtualPrinterTest, XReadingPrintsTheDayWithoutClosingIt) {
    vendaSimples(12.00_rs);
    impressora->LeituraX();
    EXPECT_EQ(impressora->NumCupom(), 2);
    EXPECT_EQ(impressora->NumCRZ(), 0);
    EXPECT_EQ(impressora->DadosReducaoZ().VendaBruta, 12.00_rs);
    EXPECT_TRUE(bobina().contains("LEITURA X"));
    EXPECT_EQ(impressora->Estado(), estLivre);
}

TEST_F(VirtualPrinterTest, APrinterAskingForTheXReadingRefusesEverythingElseFirst) {
    virtualprinter::Identidade identidade = virtualprinter::Identidade::padrao(ecfBematech);
    identidade.exigeLeituraX = true;
    VirtualFiscalPrinter ecf(relogio, pasta.filePath("x.mem"));
    // The identity has to be in place before Ativar, which is when the new memory starts asking
    // for the X reading.
    ecf.defineIdentidadeInicial(identidade);
    ecf.Ativar();
    EXPECT_EQ(ecf.Estado(), estRequerX);
    EXPECT_TRUE(recusa([&] { ecf.AbreCupom(); }).contains("Leitura X"));
    // Correcting the state issues the reading that was asked for, hence COO 1 afterwards. The
    // false withholds the Z, not the X reading.
    ecf.CorrigeEstadoErro(false);
    EXPECT_EQ(ecf.Estado(), estLivre);
    EXPECT_EQ(ecf.NumCupom(), 1);
}

TEST_F(VirtualPrinterTest, CorrectingTheStateLeavesOpenDocumentsAndRunsThePendingZWhenAsked) {
    impressora->AbreCupom();
    impressora->VendeItem("1", "ITEM", "FF", 1_qtd, 3_rs);
    // Moving to the next day with the coupon open leaves two things to correct: the coupon and the
    // Z of the 15th.
    relogio.set(momento(16, 9));
    impressora->CorrigeEstadoErro(false);
    EXPECT_EQ(impressora->Estado(), estRequerZ) << "the coupon is cancelled, the Z left";
    EXPECT_EQ(impressora->DadosReducaoZ().CancelamentoICMS, 3.00_rs);
    // Without an argument the pending Z is run too. It closes an earlier day, so the printer ends
    // up free and not blocked.
    impressora->CorrigeEstadoErro();
    EXPECT_EQ(impressora->Estado(), estLivre);
    EXPECT_EQ(impressora->NumCRZ(), 1);
}
