/*
 * Checks what the printer keeps on disk and who may use it. Destroying the instance and building
 * another on the same memory file stands for a restart, after which counters, open coupon, clock
 * offset and programming must be as they were. A lock file ties the memory to one active instance:
 * Desativar or destruction releases it, and Ativar takes it. The last test covers settings and
 * identity, which can change only while the printer is inactive or without movement.
 */
#include "VirtualPrinterFixture.h"
#include "support/MoneyLiterals.h"

#include <QDir>

using namespace mirovex;
using namespace mirovex::testing::literals;
using namespace mirovex::testing;

TEST_F(VirtualPrinterTest, ARestartInTheMiddleOfACouponKeepsItOpenWithItsItems) {
    impressora->AbreCupom("12345678909");
    impressora->VendeItem("1", "ARROZ", "18,00", 1_qtd, 10.00_rs);
    impressora->VendeItem("2", "FEIJAO", "FF", 2_qtd, 4.00_rs);
    // Destroyed with the coupon open, with no closing call, so whatever comes back was already on
    // disk.
    impressora.reset();

    impressora = novaImpressora();
    EXPECT_EQ(impressora->Estado(), estVenda);
    EXPECT_EQ(impressora->NumCupom(), 1);
    EXPECT_EQ(impressora->Subtotal(), 18.00_rs);
    // The items of the open coupon already count in the grand total: 10,00 + 2 x 4,00 = 18,00.
    EXPECT_EQ(impressora->GrandeTotal(), 18.00_rs);
    impressora->CancelaItemVendido(2);
    // The cancellation mark belongs to the item, so a second attempt is refused and the 8,00 is
    // not taken off twice.
    EXPECT_TRUE(recusa([&] { impressora->CancelaItemVendido(2); }).contains("já cancelado"));
    impressora->VendeItem("3", "OLEO", "FF", 1_qtd, 6.00_rs);
    impressora->SubtotalizaCupom();
    impressora->EfetuaPagamento("01", 20.00_rs);
    impressora->FechaCupom();

    // 10,00 + 6,00 is left after the 8,00 item is cancelled; 20,00 was paid, hence the change of
    // 4,00 on the roll.
    EXPECT_EQ(impressora->DadosReducaoZ().VendaLiquida, 16.00_rs);
    const QString texto = bobina();
    EXPECT_TRUE(texto.contains("002 2 FEIJAO"));
    EXPECT_TRUE(texto.contains("CANCELAMENTO ITEM 002"));
    EXPECT_TRUE(texto.contains("003 3 OLEO")) << "numbering goes on after the restart";
    EXPECT_TRUE(texto.contains(QRegularExpression("TROCO R\\$ +4,00")));

    // The closed coupon is in the detail memory with every line printed before and after the restart.
    const QString espelho = pasta.filePath("espelho.txt");
    impressora->EspelhoMFD_DLL(1, 1, espelho);
    const QString conteudo = linhasDoArquivo(espelho).join(u'\n');
    EXPECT_TRUE(conteudo.contains("ARROZ"));
    EXPECT_TRUE(conteudo.contains("OLEO"));
}

TEST_F(VirtualPrinterTest, TheDayAndTheProgrammingSurviveARestart) {
    vendaSimples(9.90_rs);
    // Entering summer time is accepted during the day's movement. Leaving it would not be.
    impressora->MudaHorarioVerao();
    impressora->ProgramaRelatorioGerencial("VENDAS DO DIA");
    impressora->ReducaoZ();
    impressora.reset();

    impressora = novaImpressora();
    EXPECT_EQ(impressora->NumCupom(), 2);
    EXPECT_EQ(impressora->NumCRZ(), 1);
    EXPECT_EQ(impressora->GrandeTotal(), 9.90_rs);
    EXPECT_TRUE(impressora->HorarioVerao());
    // The fixture's clock still says 10:00. The hour more comes from the offset stored in the
    // memory.
    EXPECT_EQ(impressora->DataHora(), momento(15, 11));
    EXPECT_EQ(impressora->Estado(), estBloqueada);
    // The four reports programmed before it make this one 05. Its index has to survive, because
    // reports are opened by index.
    EXPECT_EQ(impressora->AchaRGDescricao("VENDAS DO DIA")->Indice, "05");
    EXPECT_TRUE(impressora->DadosUltimaReducaoZ().contains("VendaBruta = 9,90"));
}

TEST_F(VirtualPrinterTest, ASecondInstanceIsRefusedWhileTheFirstHoldsThePort) {
    VirtualFiscalPrinter segunda(relogio, pasta.filePath("ecf.mem"));
    EXPECT_TRUE(recusa([&] { segunda.Ativar(); }).contains("em uso"));
    EXPECT_FALSE(segunda.Ativo());
    // An instance that failed to activate still answers its state and EmLinha, but refuses to read
    // a counter.
    EXPECT_EQ(segunda.Estado(), estNaoInicializada);
    EXPECT_FALSE(segunda.EmLinha());
    EXPECT_TRUE(recusa([&] { segunda.NumCupom(); }).contains("não está ativa"));

    vendaSimples(3.00_rs);
    impressora->Desativar();
    // Activation reads the memory again, so the second instance sees the sale made by the first
    // and counts COO 1.
    segunda.Ativar();
    EXPECT_EQ(segunda.NumCupom(), 1) << "the same device";
    EXPECT_TRUE(recusa([&] { impressora->Ativar(); }).contains("em uso"));
    segunda.Desativar();
    impressora->Ativar();
    EXPECT_TRUE(impressora->EmLinha());
}

TEST_F(VirtualPrinterTest, TheMemoryIsReplacedWholeAndNothingIsLeftBeside) {
    vendaSimples(1.00_rs);
    impressora->LeituraX();
    const QStringList arquivos = QDir(pasta.path()).entryList(QDir::Files, QDir::Name);
    // The exact list is the point: a temporary file left over from a replacement would show up as
    // an extra name.
    EXPECT_EQ(arquivos,
              QStringList({"ecf.bobina.txt", "ecf.mem", "ecf.mem.aberto", "ecf.mem.lock", "ecf.mem.mfd"}));
    // The lock goes with the instance, so a later start finds the port free.
    impressora.reset();
    EXPECT_FALSE(QFile::exists(pasta.filePath("ecf.mem.lock")));
}

TEST_F(VirtualPrinterTest, ConfigurationChangesOnlyWhileInactiveAndNamesTheBrandOfANewMemory) {
    FiscalPrinterSettings configuracao;
    configuracao.Modelo = ecfBematech;
    EXPECT_TRUE(recusa([&] { impressora->Configura(configuracao); }).contains("impressora ativa"));

    // A memory file that does not exist yet takes its brand from the configured model when it is
    // first activated.
    VirtualFiscalPrinter nova(relogio, pasta.filePath("nova.mem"));
    nova.Configura(configuracao);
    nova.Ativar();
    EXPECT_EQ(nova.identidade().marca, "BEMATECH");
    EXPECT_EQ(nova.NumSerie(), "MV000000000000000001");
    EXPECT_EQ(nova.ModeloStr(), "MIROVEX VIRTUAL");
    EXPECT_EQ(nova.NumVersao(), "01.00.00");
    EXPECT_EQ(nova.DataHoraSB(), QDateTime(QDate(2010, 1, 4), QTime(8, 0)));
    EXPECT_EQ(nova.NumCRO(), 1);

    virtualprinter::Identidade outra = nova.identidade();
    outra.cnpj = "11444777000161";
    // An intervention writes the new identity and adds 1 to the CRO. It needs a day without
    // movement, so the same call is refused after the sale below.
    nova.intervencaoTecnica(outra);
    EXPECT_EQ(nova.NumCRO(), 2);
    vendaSimples(1.00_rs, nova);
    EXPECT_TRUE(recusa([&] { nova.intervencaoTecnica(outra); }).contains("sem movimento"));
}
