#include "VirtualPrinterFixture.h"

using namespace mirovex;
using namespace mirovex::testing;

TEST_F(VirtualPrinterTest, PaperRunsOutAtTheNthPrintingCommandAndStaysOutUntilReplaced) {
    impressora->AbreCupom();
    impressora->simulaFimDePapel(3);
    impressora->VendeItem("1", "ITEM", "FF", 1, 2.00);
    impressora->AbreGaveta(); // prints nothing: not counted
    impressora->VendeItem("2", "ITEM", "FF", 1, 3.00);
    const QString mensagem = recusa([&] { impressora->VendeItem("3", "ITEM", "FF", 1, 4.00); });
    EXPECT_TRUE(mensagem.toUpper().contains("SEM PAPEL")) << mensagem.toStdString();
    EXPECT_TRUE(recusa([&] { impressora->CancelaCupom(); }).contains("SEM PAPEL"));
    EXPECT_EQ(impressora->Estado(), estVenda) << "values are still read";
    EXPECT_DOUBLE_EQ(impressora->Subtotal(), 5.00) << "the refused item was not sold";

    impressora->repoePapel();
    impressora->VendeItem("3", "ITEM", "FF", 1, 4.00);
    EXPECT_DOUBLE_EQ(impressora->Subtotal(), 9.00);
    EXPECT_TRUE(bobina().contains("003 3 ITEM"));
}

TEST_F(VirtualPrinterTest, AnOfflinePrinterAnswersNothingAndCannotBeActivated) {
    impressora->simulaDesligada(true);
    EXPECT_FALSE(impressora->EmLinha(1));
    EXPECT_EQ(impressora->Estado(), estDesconhecido);
    EXPECT_TRUE(recusa([&] { impressora->NumCupom(); }).contains("não responde"));
    EXPECT_TRUE(recusa([&] { impressora->AbreCupom(); }).contains("não responde"));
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
