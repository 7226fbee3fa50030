/*
 * Makes the virtual printer fail on purpose (no paper, no answer, a refused command, a write that
 * breaks off) and checks that the failed command left no trace. Each fault is armed by a simula or
 * recusa call on the printer, then an ordinary command runs into it and its message is caught.
 * Paper and power faults last until they are lifted; a refusal or a write failure hits one command
 * and is gone. Counters, subtotal, state and paper roll are compared with their values before the
 * fault, and the same command is then expected to work.
 */
#include "VirtualPrinterFixture.h"
#include "support/MoneyLiterals.h"

#include <functional>

using namespace mirovex;
using namespace mirovex::testing::literals;
using namespace mirovex::testing;

TEST_F(VirtualPrinterTest, PaperRunsOutAtTheNthPrintingCommandAndStaysOutUntilReplaced) {
    impressora->AbreCupom();
    // Counting starts here, so the opened coupon is not included: items 1 and 2 are the first and
    // second printing commands and item 3 is the third, which fails.
    impressora->simulaFimDePapel(3);
    impressora->VendeItem("1", "ITEM", "FF", 1_qtd, 2.00_rs);
    impressora->AbreGaveta(); // prints nothing: not counted
    impressora->VendeItem("2", "ITEM", "FF", 1_qtd, 3.00_rs);
    const QString mensagem = recusa([&] { impressora->VendeItem("3", "ITEM", "FF", 1_qtd, 4.00_rs); });
    EXPECT_TRUE(mensagem.toUpper().contains("SEM PAPEL")) << mensagem.toStdString();
    EXPECT_TRUE(recusa([&] { impressora->CancelaCupom(); }).contains("SEM PAPEL"));
    EXPECT_EQ(impressora->Estado(), estVenda) << "values are still read";
    EXPECT_EQ(impressora->Subtotal(), 5.00_rs) << "the refused item was not sold";

    impressora->repoePapel();
    // The item is printed as 003, so the refused attempt used up no number; 5,00 + 4,00 gives
    // 9,00.
    impressora->VendeItem("3", "ITEM", "FF", 1_qtd, 4.00_rs);
    EXPECT_EQ(impressora->Subtotal(), 9.00_rs);
    EXPECT_TRUE(bobina().contains("003 3 ITEM"));
}

TEST_F(VirtualPrinterTest, AnOfflinePrinterAnswersNothingAndCannotBeActivated) {
    impressora->simulaDesligada(true);
    EXPECT_FALSE(impressora->EmLinha(1));
    // The state is answered as unknown without an error, while reading a counter or giving a
    // command is refused.
    EXPECT_EQ(impressora->Estado(), estDesconhecido);
    EXPECT_TRUE(recusa([&] { impressora->NumCupom(); }).contains("não responde"));
    EXPECT_TRUE(recusa([&] { impressora->AbreCupom(); }).contains("não responde"));
    // Deactivating works without an answer from the device. Activating needs one, and its failure
    // leaves the printer inactive.
    impressora->Desativar();
    EXPECT_TRUE(recusa([&] { impressora->Ativar(); }).contains("não encontrada"));
    EXPECT_FALSE(impressora->Ativo());

    impressora->simulaDesligada(false);
    impressora->Ativar();
    EXPECT_TRUE(impressora->EmLinha(1));
    impressora->AbreCupom();
    EXPECT_EQ(impressora->NumCupom(), 1);
}

TEST_F(VirtualPrinterTest, ARefusedCommandCarriesTheGivenMessageOnce) {
    impressora->recusaProximoComando("ERRO 51: comando rejeitado");
    EXPECT_EQ(recusa([&] { impressora->AbreCupom(); }), "ERRO 51: comando rejeitado");
    EXPECT_EQ(impressora->NumCupom(), 0);
    impressora->AbreCupom();
    EXPECT_EQ(impressora->NumCupom(), 1);
}

// A write that stops half-way at any of the printer's files (a full disk) leaves the
// command undone everywhere: it is refused, and the printer read again from its files
// shows nothing of it, paper roll included; the same command then goes through once.
TEST_F(VirtualPrinterTest, ACommandWhoseWriteFailsAtAnyOfItsFilesIsNotDoneAnywhere) {
    const auto reabre = [this] {
        // The old instance must go first. Assigning directly would build the new one while the old
        // still holds the port, and it would be refused as in use.
        impressora.reset();
        impressora = novaImpressora();
    };
    const auto falhaERepete = [&](const char* arquivo, const std::function<void()>& comando) {
        const QString papel = bobina();
        const int coo = impressora->NumCupom();
        const int crz = impressora->NumCRZ();
        const Estado estado = impressora->Estado();
        const money::Amount subtotal = impressora->Subtotal();
        const int itens = impressora->NumUltimoItem();
        const money::Amount grandeTotal = impressora->GrandeTotal();
        // Armed after the values above are read, so that the command under test is the one that
        // meets the failure.
        impressora->simulaFalhaDeGravacao(QString::fromLatin1(arquivo));
        EXPECT_TRUE(recusa(comando).contains("Falha ao gravar")) << arquivo;
        // The first pass checks the live object and the second the one reloaded from disk. A
        // further reopening ends the second pass, so the repeated command starts from the files
        // alone.
        for (int vez = 0; vez < 2; ++vez) { // before and after a restart
            EXPECT_EQ(impressora->NumCupom(), coo) << arquivo;
            EXPECT_EQ(impressora->NumCRZ(), crz) << arquivo;
            EXPECT_EQ(impressora->Estado(), estado) << arquivo;
            EXPECT_EQ(impressora->Subtotal(), subtotal) << arquivo;
            EXPECT_EQ(impressora->NumUltimoItem(), itens) << arquivo;
            EXPECT_EQ(impressora->GrandeTotal(), grandeTotal) << arquivo;
            EXPECT_EQ(bobina(), papel) << arquivo;
            reabre();
        }
        comando();
        const QString depois = bobina();
        reabre();
        EXPECT_EQ(bobina(), depois) << arquivo;
        // The old roll must be the beginning of the new one: a command adds paper text and never
        // rewrites what was printed.
        EXPECT_EQ(bobina().left(papel.size()), papel) << arquivo;
    };

    impressora->AbreCupom();
    impressora->VendeItem("1", "ITEM", "FF", 1_qtd, 2.00_rs);
    // The lambdas reach the printer through the fixture's pointer when they are called, so they
    // still work after reabre has replaced the object.
    falhaERepete("ecf.mem", [&] { impressora->VendeItem("2", "ITEM", "FF", 1_qtd, 3.00_rs); });
    falhaERepete(".aberto", [&] { impressora->VendeItem("3", "ITEM", "FF", 1_qtd, 4.00_rs); });
    falhaERepete("bobina.txt", [&] { impressora->CancelaItemVendido(2); });
    // 2,00 + 3,00 + 4,00 less the cancelled 3,00 is 6,00. A command done twice by the retry would
    // show here. The cancelled item keeps its number, so the last one is still 3.
    EXPECT_EQ(impressora->Subtotal(), 6.00_rs);
    EXPECT_EQ(impressora->NumUltimoItem(), 3);
    impressora->SubtotalizaCupom();
    impressora->EfetuaPagamento("01", 10.00_rs);
    falhaERepete(".mfd", [&] { impressora->FechaCupom(); });
    EXPECT_EQ(impressora->Estado(), estLivre);
    // 9,00 and not 6,00: the cancelled item stays in the grand total.
    EXPECT_EQ(impressora->GrandeTotal(), 9.00_rs);
    falhaERepete(".mf", [&] { impressora->ReducaoZ(); });
    EXPECT_EQ(impressora->NumCRZ(), 1);
}
