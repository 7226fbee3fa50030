/*
 * Takes a workstation through its fiscal printer setup: load or start its row, capture the
 * printer's data, confirm, and write the ECF xml file. Each test begins with a store where CAIXA01
 * is already configured, so a new computer competes with an existing code, name and serial number.
 * Values are plain in the rules object and scrambled in the database and the file, which must
 * agree with each other. Confirming can end as saved, incomplete or refused, and the tests check
 * what each outcome leaves behind. The order matters: brand and speed come before capture, and
 * capture and the program path before confirming.
 */
#include "ecf/EcfXml.h"
#include "ecf/ImpressoraDoPrograma.h"
#include "ecf/RotinasECF.h"
#include "ecfconfig/EstacaoDemo.h"
#include "fiscalfiles/CifraMD5.h"
#include "platform/Money.h"
#include "shell/AppContext.h"
#include "shell/Scrambling.h"
#include "shell/Session.h"
#include "support/MoneyLiterals.h"
#include "support/TestFiles.h"
#include "tests/ecfconfig/EstacaoConfigFixture.h"

#include <QFile>
#include <gtest/gtest.h>
#include <thread>

using namespace mirovex;
using namespace mirovex::testing::literals;
using namespace mirovex::testing;
using ecfconfig::ConfiguracaoECF;

namespace {

class ConfiguracaoECFTest : public ::testing::Test {
protected:
    ConfiguracaoECFTest() {
        // The first workstation, CAIXA01, was set up before.
        VirtualFiscalPrinter primeira(primeiro.clock, primeiro.environment.folder.filePath("m.json"));
        // The serial number is derived from the computer's name, so tests can work out CAIXA01's
        // number again instead of keeping it. It is set before activation and before prepara
        // receives the printer.
        primeira.defineNumSerieInicial(numSerieDoComputador("CAIXA01"));
        primeira.Ativar();
        EstacaoDemo::prepara(banco.connection(), primeira, primeiro.environment.programFolder(), "CAIXA01");
        primeira.Desativar();
    }

    // Names are stored scrambled, so the search scrambles the plain name first. This relies on
    // Cifra giving the same text for the same name each time.
    db::Record linhaECF(const QString& nome) {
        return banco.connection()
            .select("Select * From PDVConfigECF Where NomeComp = :pNomeComp", {{"pNomeComp", Cifra(nome)}})
            .first();
    }
    int linhasECF() { return banco.connection().scalar("Select Count(*) From PDVConfigECF").toInt(); }

    // These members are ready before the constructor's body runs, although they are declared below
    // it.
    TestDatabase banco{TestDatabase::Content::DemoStore};
    FakeSystem primeiro;
};

TEST_F(ConfiguracaoECFTest, AComputerWithoutARowGetsTheNextCodeAndItsScrambledName) {
    EstacaoEmConfiguracao estacao(banco.connection());
    ConfiguracaoECF& regras = *estacao.regras;
    EXPECT_TRUE(regras.ecf().nova());
    // CAIXA01 holds code 1, so the next code is 2. It is a proposal until the row is saved, as
    // another workstation may take it meanwhile.
    EXPECT_EQ(regras.codECF(), 2);
    EXPECT_EQ(regras.ecf().texto("NomeComp"), Cifra("CAIXA02"));
    // The store's protected columns are shown plain; an empty CF becomes "N".
    EXPECT_EQ(regras.loja().texto("EmpresaECF"), "MIROVEX SISTEMAS LTDA");
    EXPECT_EQ(regras.loja().texto("VersaoERPAFECF"), "0113");
    EXPECT_EQ(regras.loja().texto("CF"), "N");
}

TEST_F(ConfiguracaoECFTest, AnExistingRowIsShownUnscrambled) {
    EstacaoEmConfiguracao estacao(banco.connection(), "CAIXA01");
    const ecfconfig::LinhaConfiguracao& ecf = estacao.regras->ecf();
    EXPECT_FALSE(ecf.nova());
    EXPECT_EQ(estacao.regras->codECF(), 1);
    EXPECT_EQ(ecf.texto("TipoECF"), "ECF-IF");
    EXPECT_EQ(ecf.texto("NumLaudo"), "MVX0012026");
    // CodMD5 has a scrambling of its own, undone with DecifraMD5 rather than Decifra.
    EXPECT_EQ(ecf.texto("CodMD5"), fiscalfiles::DecifraMD5(linhaECF("CAIXA01").text("CodMD5")));
    // Serial number and grand total are shown plain too.
    EXPECT_EQ(ecf.texto("Serie"), numSerieDoComputador("CAIXA01"));
    // Scrambling the shown value again must give exactly the stored text, so showing and saving a
    // row does not alter it.
    EXPECT_EQ(Cifra(ecf.texto("Serie")), linhaECF("CAIXA01").text("Serie"));
    EXPECT_EQ(ecf.texto("GrandeTotal"), "0,00");
}

TEST_F(ConfiguracaoECFTest, ConfirmingWithoutAPathWritesNothing) {
    EstacaoEmConfiguracao estacao(banco.connection());
    estacao.preencheLaudo();
    ASSERT_TRUE(estacao.regras->capturaDadosECF(*estacao.impressora, estacao.configuradora()));
    // The changed name would reveal a store row saved before the path was checked. Everything but
    // the path is filled in, so the path alone stops the confirmation.
    estacao.regras->loja().define("Empresa", "OUTRO NOME");

    EXPECT_EQ(estacao.regras->confirma(), ConfiguracaoECF::Confirmacao::Incompleta);
    EXPECT_EQ(estacao.system.messages.last(), "Informe o path do exe!");
    EXPECT_EQ(linhasECF(), 1);
    EXPECT_EQ(banco.connection().scalar("Select Empresa From PDVConfig").toString(),
              "MERCADINHO MIROVEX LTDA");
    EXPECT_FALSE(QFile::exists(estacao.pasta().filePath("ECF.xml")));
}

TEST_F(ConfiguracaoECFTest, EveryEmptyRequiredFieldIsNamedAndTheFirstIsGiven) {
    EstacaoEmConfiguracao estacao(banco.connection());
    estacao.regras->pathExe = estacao.pasta().path();
    // Two spaces must count as empty, as a name made of blanks is no name.
    estacao.regras->loja().define("Empresa", "  ");
    QString faltando;
    EXPECT_EQ(estacao.regras->confirma(&faltando), ConfiguracaoECF::Confirmacao::Incompleta);
    // The caller gets the field's name, to find the input to return to, while the message uses the
    // label Nome empresa.
    EXPECT_EQ(faltando, "EMPRESA");
    const QStringList textos = estacao.system.messages.texts();
    EXPECT_EQ(textos.first(), "O campo Nome empresa deve ser informado!");
    EXPECT_TRUE(textos.contains("O campo Marca do ECF deve ser informado!"));
    EXPECT_TRUE(textos.contains("O campo N° série ECF deve ser informado!"));
    EXPECT_FALSE(textos.contains("O campo ImpMatr deve ser informado!")); // an empty ImpMatr becomes "N"
    EXPECT_FALSE(textos.contains("Informe o path do exe!"));
    EXPECT_EQ(linhasECF(), 1);
}

TEST_F(ConfiguracaoECFTest, CaptureNeedsABrandAndASpeed) {
    EstacaoEmConfiguracao estacao(banco.connection());
    EXPECT_FALSE(estacao.regras->capturaDadosECF(*estacao.impressora, estacao.configuradora()));
    EXPECT_EQ(estacao.system.messages.last(), "Escolha a marca do ECF!");
    estacao.preencheLaudo();
    // The brand is filled in by now, so zeroing the speed isolates the second condition.
    estacao.regras->loja().define("VelocidadeECF", 0);
    EXPECT_FALSE(estacao.regras->capturaDadosECF(*estacao.impressora, estacao.configuradora()));
    EXPECT_EQ(estacao.system.messages.last(), "Informe a velocidade do ECF!");
    // Both refusals come before the printer is activated, so a failed capture leaves no open
    // connection behind.
    EXPECT_FALSE(estacao.impressora->Ativo());
}

TEST_F(ConfiguracaoECFTest, CaptureFillsTheIdentificationAndProgramsTheStoresHeader) {
    EstacaoEmConfiguracao estacao(banco.connection());
    estacao.preencheLaudo();
    ASSERT_TRUE(estacao.regras->capturaDadosECF(*estacao.impressora, estacao.configuradora()));

    VirtualFiscalPrinter& impressora = *estacao.impressora;
    const ecfconfig::LinhaConfiguracao& ecf = estacao.regras->ecf();
    // The brand chosen in the store's data must end up in the printer's own configuration, not
    // just in the row.
    EXPECT_EQ(impressora.Configuracao().Modelo, ecfBematech);
    EXPECT_EQ(ecf.texto("Serie"), impressora.NumSerie());
    EXPECT_EQ(ecf.texto("ModeloECF"), impressora.ModeloStr().trimmed());
    EXPECT_EQ(ecf.texto("GrandeTotal"), "0,00");
    EXPECT_EQ(estacao.system.messages.texts().first(),
              "Dados do ECF capturados: série " + numSerieDoComputador("CAIXA02") +
                  ", modelo MIROVEX VIRTUAL, grande total 0,00, software básico 01.00.00.");
    EXPECT_EQ(ecf.texto("VersaoSB"), impressora.NumVersao());
    // The printer gives one date and time, which the row splits: DataSB is compared by its date
    // and HoraSB by its time.
    EXPECT_EQ(ecf.valor("DataSB").toDateTime().date(), impressora.DataHoraSB().date());
    EXPECT_EQ(ecf.valor("HoraSB").toDateTime().time(), impressora.DataHoraSB().time());
    EXPECT_EQ(ecf.texto("DescontoISS"), "N");

    EXPECT_EQ(impressora.NumCRO(), 1); // a printer without documents takes its user without an intervention
    const virtualprinter::Identidade identidade = impressora.identidade();
    EXPECT_EQ(identidade.razaoSocial, "MERCADINHO MIROVEX LTDA");
    // The printer holds the bare digits, and the punctuation appears when the header is printed,
    // as the tape shows below.
    EXPECT_EQ(identidade.cnpj, "12345678000195");
    EXPECT_EQ(identidade.endereco, "RUA DAS PALMEIRAS, 1500 - CENTRO");
    // A reading makes the printer print its header, so the tape can be searched for the new
    // company and for remains of the training one.
    impressora.LeituraX();
    const QString bobina = QString::fromUtf8(readFile(impressora.caminhoBobina()));
    EXPECT_TRUE(bobina.contains("MERCADINHO MIROVEX LTDA"));
    EXPECT_TRUE(bobina.contains("CNPJ:12.345.678/0001-95"));
    EXPECT_FALSE(bobina.contains("TREINAMENTO"));
}

TEST_F(ConfiguracaoECFTest, EcfXmlGetsTheStoredScrambledValuesAndPassesThePointOfSalesChecks) {
    EstacaoEmConfiguracao estacao(banco.connection());
    estacao.preencheLaudo();
    // A printer with sales behind it.
    configuraImpressora(*estacao.impressora, "BEMATECH", "", 9600);
    FiscalPrinter& ecf = *estacao.impressora;
    ecf.AbreCupom();
    // Two units at 12,35 make 24,70, the grand total expected in the saved row further down.
    ecf.VendeItem("1", "ARROZ", "FF", 2_qtd, 12.35_rs, 0_rs, "UN", "$");
    ecf.SubtotalizaCupom(0_rs);
    ecf.EfetuaPagamento(ecf.AchaFPGDescricao("DINHEIRO")->Indice, 24.70_rs);
    ecf.FechaCupom();
    ASSERT_TRUE(estacao.regras->capturaDadosECF(ecf, estacao.configuradora()));
    // The day has movement: the header stays as it was, and the technician is told.
    EXPECT_TRUE(estacao.system.messages.texts().first().startsWith(
        "O cabeçalho da impressora não foi reprogramado com os dados da empresa: "));
    EXPECT_EQ(estacao.impressora->identidade().razaoSocial, "LOJA DE TREINAMENTO LTDA");
    estacao.regras->pathExe = estacao.pasta().path();
    ASSERT_EQ(estacao.regras->confirma(), ConfiguracaoECF::Confirmacao::Gravada);

    const db::Record linha = linhaECF("CAIXA02");
    const EcfXmlRow xml = EcfXml::load(estacao.pasta().filePath("ECF.xml"));
    EXPECT_EQ(xml.CODECF, 2);
    EXPECT_EQ(linha.integer("CodECF"), 2);
    // File and row are compared in their scrambled form, which shows that the same text went to
    // both and was not scrambled a second time on the way.
    EXPECT_EQ(xml.NOMECOMP, linha.text("NomeComp"));
    EXPECT_EQ(xml.SERIE, linha.text("Serie"));
    EXPECT_EQ(xml.GRANDETOTAL, linha.text("GrandeTotal"));
    EXPECT_EQ(xml.MD5, linha.text("CodMD5"));
    EXPECT_EQ(Decifra(linha.text("GrandeTotal")), "24,70");
    EXPECT_EQ(Decifra(linha.text("MarcaECF")), "BEMATECH");
    EXPECT_EQ(fiscalfiles::DecifraMD5(linha.text("CodMD5")), "0123456789abcdef0123456789abcdef");
    EXPECT_EQ(linha.text("ImpMatr"), "N");

    // The point of sale of that computer reads it and finds its printer.
    Session sessao;
    AppContext contexto{estacao.system.services(), &banco.connection(), &sessao};
    // The routines used at the till run against the same printer and the row and file just
    // written, so setup and daily use are proved to agree on the format.
    RotinasECF rotinas(contexto, *estacao.impressora);
    estacao.system.messages.clear();
    EXPECT_TRUE(rotinas.ConfereSerieECF());
    EXPECT_TRUE(rotinas.ConfereGrandeTotal());
    EXPECT_TRUE(estacao.system.messages.shown().isEmpty()) << estacao.system.messages.last().toStdString();
}

TEST_F(ConfiguracaoECFTest, ARefusedSaveIsShownAndEcfXmlIsStillWritten) {
    EstacaoEmConfiguracao estacao(banco.connection());
    estacao.preencheLaudo();
    ASSERT_TRUE(estacao.regras->capturaDadosECF(*estacao.impressora, estacao.configuradora()));
    estacao.regras->loja().define("CEP", "0100100012345"); // longer than the column
    estacao.regras->pathExe = estacao.pasta().path();

    // The required fields are all present, so this is not Incompleta: the database itself rejects
    // the value, and the error is shown to the user.
    EXPECT_EQ(estacao.regras->confirma(), ConfiguracaoECF::Confirmacao::Recusada);
    EXPECT_EQ(estacao.system.messages.shown().last().kind, MessageKind::Error);
    EXPECT_EQ(linhasECF(), 1); // the printer row went with the refused store row
    // The file lies outside the database transaction, so it holds code 2 although no row with that
    // code was saved.
    EXPECT_EQ(EcfXml::load(estacao.pasta().filePath("ECF.xml")).CODECF, 2);
}

TEST_F(ConfiguracaoECFTest, TwoNewWorkstationsConfirmingTogetherGetTwoRows) {
    auto outraConexao = banco.connectAgain();
    EstacaoEmConfiguracao caixa2(banco.connection(), "CAIXA02");
    EstacaoEmConfiguracao caixa3(*outraConexao, "CAIXA03");
    EXPECT_EQ(caixa2.regras->codECF(), 2);
    EXPECT_EQ(caixa3.regras->codECF(), 2); // both saw the same highest code

    // CAIXA03 takes code 2 and commits while CAIXA02's save waits for it.
    auto terceira = banco.connectAgain();
    // A third connection keeps its insert uncommitted, so the save of CAIXA02 meets a code 2 that
    // it cannot see yet but must wait for.
    db::Transaction pendente = terceira->transaction();
    // The row copies CAIXA01, including its serial number, under the name 'X'. It therefore
    // occupies code 2 without clashing with the name or printer of CAIXA02 or CAIXA03.
    pendente.execute(
        "Insert Into PDVConfigECF (CodECF, NomeComp, MarcaECF, ModeloECF, TipoECF, Serie, CodNacional, "
        "VersaoSB, DataSB, HoraSB, GrandeTotal, NumLaudo, DescontoISS, ImpMatr, CodMD5) Select 2, "
        "'X', MarcaECF, ModeloECF, TipoECF, Serie, CodNacional, VersaoSB, DataSB, HoraSB, GrandeTotal, "
        "NumLaudo, DescontoISS, ImpMatr, CodMD5 From PDVConfigECF Where CodECF = 1");
    // The commit needs its own thread because configuraTudo blocks this one while it waits for
    // code 2. The pause gives the save time to reach that point; until the join, this thread must
    // leave pendente alone.
    std::thread outro([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        pendente.commit();
    });
    const auto resultado = caixa2.configuraTudo();
    // The thread must be joined before the results are checked: destroying a std::thread that is
    // still joinable ends the program.
    outro.join();
    EXPECT_EQ(resultado, ConfiguracaoECF::Confirmacao::Gravada)
        << caixa2.system.messages.last().toStdString();
    // Code 2 turned out to be taken once the other side committed, so the save moved on to 3
    // instead of failing.
    EXPECT_EQ(caixa2.regras->codECF(), 3);
    // CAIXA03 still proposes 2 from when it was opened; with 2 and 3 taken by now, it ends with 4.
    EXPECT_EQ(caixa3.configuraTudo(), ConfiguracaoECF::Confirmacao::Gravada);
    EXPECT_EQ(caixa3.regras->codECF(), 4);

    EXPECT_EQ(linhaECF("CAIXA02").integer("CodECF"), 3);
    EXPECT_EQ(linhaECF("CAIXA03").integer("CodECF"), 4);
    EXPECT_EQ(linhaECF("CAIXA01").integer("CodECF"), 1);
    // The file must carry the code finally saved, not the 2 first proposed, or the till would look
    // for the wrong row.
    EXPECT_EQ(EcfXml::load(caixa2.pasta().filePath("ECF.xml")).CODECF, 3);
}

TEST_F(ConfiguracaoECFTest, APrinterWhoseSerialAnotherTillHasIsRefused) {
    EstacaoEmConfiguracao estacao(banco.connection());
    // The number is changed before the capture, which reads it from the printer.
    estacao.impressora->defineNumSerieInicial(
        numSerieDoComputador("CAIXA01")); // CAIXA01's printer moved here
    QString faltando;
    estacao.preencheLaudo();
    // The capture itself accepts the repeated serial number; the comparison with the other tills
    // happens on confirming.
    ASSERT_TRUE(estacao.regras->capturaDadosECF(*estacao.impressora, estacao.configuradora()));
    estacao.regras->pathExe = estacao.pasta().path();

    EXPECT_EQ(estacao.regras->confirma(&faltando), ConfiguracaoECF::Confirmacao::Incompleta);
    EXPECT_EQ(faltando, "Serie");
    EXPECT_EQ(
        estacao.system.messages.last(),
        "A impressora fiscal de série " + numSerieDoComputador("CAIXA01") +
            " já está registrada no caixa CAIXA01 (ECF 1). Cada caixa precisa da sua própria impressora: "
            "capture os dados da impressora ligada a este computador.");
    EXPECT_EQ(linhasECF(), 1);
    EXPECT_FALSE(QFile::exists(estacao.pasta().filePath("ECF.xml")));

    // The till's own row, confirmed again, is no other till.
    EstacaoEmConfiguracao caixa1(banco.connection(), "CAIXA01");
    caixa1.regras->pathExe = caixa1.pasta().path();
    // Its serial number is already in the table, but in its own row, which the search for
    // duplicates has to leave out. Otherwise no till could be confirmed twice.
    EXPECT_EQ(caixa1.regras->confirma(), ConfiguracaoECF::Confirmacao::Gravada);
}

TEST_F(ConfiguracaoECFTest, GrandTotalButtonShowsTheFileAndTheRow) {
    EstacaoEmConfiguracao estacao(banco.connection());
    ASSERT_EQ(estacao.configuraTudo(), ConfiguracaoECF::Confirmacao::Gravada);
    estacao.system.messages.clear();
    // The first value comes from the file in the given folder and the second from the row, so a
    // difference between them would be visible. Messages from the setup were cleared above because
    // the whole list is compared.
    estacao.regras->mostraGrandeTotal(estacao.pasta().path());
    EXPECT_EQ(estacao.system.messages.texts(),
              QStringList({"Gravado no arquivo : 0,00", "Valor da ECF : 0,00"}));
}

} // namespace
