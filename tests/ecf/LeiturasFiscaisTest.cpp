/*
 * Exercises the printer's readings: X, fiscal memory, MFD and the detail tape mirror, on paper or
 * to a file. The fixture sells a coupon first, and tests that need a completed reduction close the
 * day before they read. A file reading is checked for its contents, for a signature that OpenSSL
 * verifies with the store's public key, and for the offer to open it. Rejected ranges must give a
 * message and leave no file. The helpers for record filtering and dates are tested without a
 * station.
 */
#include "ecf/LeiturasFiscais.h"
#include "ecf/ArquivosLeitura.h"
#include "ecf/EmissaoReducaoZ.h"
#include "platform/Error.h"
#include "support/EstacaoDeTeste.h"
#include "support/MoneyLiterals.h"
#include "support/OpenSslEad.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace mirovex;
using namespace mirovex::testing::literals;
using namespace mirovex::testing;

namespace {

// One fixed day for the clock, the sales and the date ranges, so a reading of Hoje to Hoje covers
// what the fixture sold.
const QDate Hoje(2026, 12, 15);

// The demo store's workstation at 10:00 with a coupon sold, the readings over it.
class LeiturasFiscaisTest : public ::testing::Test {
protected:
    void SetUp() override {
        estacao.system.clock.set(QDateTime(Hoje, QTime(10, 0)));
        ASSERT_TRUE(estacao.rotinas->ConfereSerieECF());
        // Sold only after the clock is set, so the coupon belongs to Hoje.
        vende();
        // Notes the path instead of opening a viewer, which lets a test check which files the
        // operator accepted to see.
        leituras.abreArquivo = [this](const QString& caminho, const QString&) { abertos.append(caminho); };
    }

    // The second item, 2 x 5, is cancelled, so the single payment of 10 settles the coupon. The
    // cancelled item stays part of the day's data for the readings.
    void vende() {
        FiscalPrinter& p = *estacao.impressora;
        p.AbreCupom();
        p.VendeItem("1", "ITEM", "01", 1_qtd, 10_rs);
        p.VendeItem("2", "OUTRO", "FF", 2_qtd, 5_rs);
        p.CancelaItemVendido(2);
        p.SubtotalizaCupom();
        p.EfetuaPagamento("01", 10_rs);
        p.FechaCupom();
    }

    // Closes the day (without its movement file) and opens the next at 10:00.
    void fechaODia() {
        EmissaoReducaoZ reducao(estacao.context, *estacao.rotinas);
        // Replaced by a function that does nothing, so no movement file appears among the
        // station's files.
        reducao.geraMovimentoPorECF = [](int, const QDate&, const QString&) {};
        reducao.relogioServidor = [this] { return estacao.impressora->DataHora(); };
        // Closing today's movement at 10:00 asks for confirmation, as it is before noon; this is
        // the reply.
        estacao.system.messages.answer({true});
        ASSERT_TRUE(reducao.EmiteReducaoZ()) << estacao.system.messages.texts().join('|').toStdString();
        // Removes the closing's question, so tests that expect no message, or look at the last
        // one, see only those of the reading.
        estacao.system.messages.clear();
    }

    QString caminho(const QString& nome) const { return QDir(estacao.pasta()).filePath(nome); }
    // Sorted by name, so two listings can be compared directly to find a file that was added or
    // left behind.
    QStringList arquivos() const { return QDir(estacao.pasta()).entryList(QDir::Files, QDir::Name); }
    // Skipping empty parts drops the piece after the final line break, so in a signed file the
    // last element is the signature line.
    QStringList linhas(const QString& nome) const {
        return QString::fromLatin1(readFile(caminho(nome))).split("\r\n", Qt::SkipEmptyParts);
    }
    ::testing::AssertionResult assinado(const QString& nome) {
        // The key comes from the store's own configuration. The check gets a separate working
        // folder, which keeps it apart from the station's file listing.
        const QString publica =
            estacao.db.connection().scalar("Select ChavePublica From PDVConfig").toString();
        return eadConfereComOpenSsl(caminho(nome), publica, trabalho.path());
    }

    EstacaoDeTeste estacao;
    // Depends on estacao, so it has to be declared after it.
    LeiturasFiscais leituras{estacao.context, *estacao.rotinas};
    QStringList abertos;
    QTemporaryDir trabalho;
};

} // namespace

TEST_F(LeiturasFiscaisTest, AnXReadingIsRecordedAsAnNCDocument) {
    estacao.system.messages.answer(true);
    ASSERT_TRUE(leituras.LeituraX());
    const db::ResultSet r06 = estacao.db.connection().select("Select * From PDVRegistroR06");
    ASSERT_EQ(r06.size(), 1);
    EXPECT_EQ(r06.first().text("Tipo"), "NC");
    EXPECT_EQ(r06.first().integer("COO"), estacao.impressora->NumCupom());
    EXPECT_EQ(r06.first().text("Serie"), estacao.impressora->NumSerie());
    EXPECT_TRUE(estacao.bobina().contains("LEITURA X"));

    // A declined reading returns false and adds no record: the count stays at the one stored
    // above.
    estacao.system.messages.answer(false);
    EXPECT_FALSE(leituras.LeituraX());
    EXPECT_EQ(estacao.db.connection().scalar("Select Count(*) From PDVRegistroR06").toInt(), 1);
}

TEST_F(LeiturasFiscaisTest, APrintedFiscalMemoryReadingWritesSignsAndOffersNothing) {
    fechaODia();
    // Listed after the closing, so only files created by the readings could make a difference.
    const QStringList antes = arquivos();
    // Covers four combinations: by date and by reduction number, simplified and complete. The
    // closing above produced reduction 1, hence the range 1 to 1.
    for (const bool simplificada : {true, false}) {
        EXPECT_TRUE(leituras.LeituraMemoriaFiscal(Hoje, Hoje, simplificada));
        EXPECT_TRUE(leituras.LeituraMemoriaFiscal(1, 1, simplificada));
    }
    EXPECT_EQ(arquivos(), antes);
    EXPECT_TRUE(abertos.isEmpty());
    EXPECT_TRUE(estacao.system.messages.shown().isEmpty()) << estacao.system.messages.last().toStdString();
}

TEST_F(LeiturasFiscaisTest, AFiscalMemoryFileIsSignedAndOffered) {
    fechaODia();
    // Yes for the first file and no for the second, so abertos holds only Retorno.txt. The second
    // is signed even though it is not opened.
    estacao.system.messages.answer({true, false});
    // The last argument is a pair: the question to ask and the title of its box.
    ASSERT_TRUE(leituras.LeituraMemoriaFiscalArquivo(
        1, 1, false, caminho("Retorno.txt"),
        {"Leitura gerada! Deseja abrir o arquivo?", "Memória fiscal por redução"}));
    EXPECT_TRUE(assinado("Retorno.txt"));
    EXPECT_EQ(abertos, QStringList{caminho("Retorno.txt")});
    EXPECT_EQ(estacao.system.messages.shown().last().title, "Memória fiscal por redução");

    ASSERT_TRUE(leituras.Arquivo1704PorReducao(1, 1, caminho("LMF.txt"),
                                               {"Leitura gerada! Deseja abrir o arquivo?", "x"}));
    EXPECT_TRUE(assinado("LMF.txt"));
    EXPECT_TRUE(linhas("LMF.txt").first().contains("LMF"));
}

TEST_F(LeiturasFiscaisTest, AReductionRangeThePrinterDoesNotHaveIsAClearMessageAndNoFile) {
    // Leaves the printer with a single reduction, so 1 to 1 is the only valid range: 2 to 5 lies
    // above it and 0 to 1 starts below it.
    fechaODia();
    const QStringList antes = arquivos();
    EXPECT_FALSE(leituras.LeituraMemoriaFiscal(2, 5, true));
    EXPECT_EQ(estacao.system.messages.last(),
              "Informe reduções entre 1 e 1, a inicial não maior que a final!");
    EXPECT_FALSE(leituras.LeituraMemoriaFiscalArquivo(0, 1, false, caminho("Retorno.txt"), {"?", "?"}));
    EXPECT_EQ(estacao.system.messages.last(),
              "Informe reduções entre 1 e 1, a inicial não maior que a final!");
    // The 1704 file has its own wording, which names the reduction that does not exist, here the
    // final 7.
    EXPECT_FALSE(leituras.Arquivo1704PorReducao(1, 7, caminho("LMF.txt"), {"?", "?"}));
    EXPECT_EQ(estacao.system.messages.last(), "Nao existe a reducao 7!, Corrija o parametro!");
    EXPECT_EQ(arquivos(), antes);
}

TEST_F(LeiturasFiscaisTest, APrinterRefusalLeavesNoFileAndSaysWhy) {
    // The final date is a day before the initial one. The error text reaches the operator as it
    // is, and the filter below also catches a leftover whose name merely contains "Retorno".
    EXPECT_FALSE(leituras.LeituraMemoriaFiscalArquivo(Hoje, Hoje.addDays(-1), false, caminho("Retorno.txt"),
                                                      {"?", "?"}));
    EXPECT_EQ(estacao.system.messages.last(), "Período inválido");
    EXPECT_FALSE(QFileInfo::exists(caminho("Retorno.txt")));
    EXPECT_EQ(arquivos().filter("Retorno").size(), 0);
}

TEST_F(LeiturasFiscaisTest, ArqMFDAsksForBothDates) {
    // A null date counts as not informed, and so does a COO of 0 in the next call; both are
    // refused before anything is written.
    EXPECT_FALSE(leituras.ArquivoMFD(Hoje, QDate(), caminho("ArquivoMFD.txt")));
    EXPECT_EQ(estacao.system.messages.last(), "Informe a data inicial e final!");
    EXPECT_FALSE(leituras.ArquivoMFD(5, 0, caminho("ArquivoMFD.txt")));
    EXPECT_EQ(estacao.system.messages.last(), "Informe o COO inicial e final!");
    EXPECT_FALSE(QFileInfo::exists(caminho("ArquivoMFD.txt")));
}

TEST_F(LeiturasFiscaisTest, ArqMFDByDateKeepsTheMFDRecordsOfADayWithSalesAndItsZ) {
    fechaODia();
    estacao.system.messages.answer(false);
    ASSERT_TRUE(leituras.ArquivoMFD(Hoje, Hoje, caminho("ArquivoMFD.txt")))
        << estacao.system.messages.last().toStdString();
    EXPECT_TRUE(assinado("ArquivoMFD.txt"));
    const QStringList l = linhas("ArquivoMFD.txt");
    // The first record is rewritten from TDM to MFD, which tells this file from the full download.
    EXPECT_FALSE(l.first().contains("TDM"));
    EXPECT_TRUE(l.first().contains("MFD"));
    QStringList tipos;
    // The last line is the signature and is left out. The others are reduced to their first three
    // characters, each type kept once in order of appearance.
    for (const QString& linha : l.mid(0, l.size() - 1))
        if (!tipos.contains(linha.left(3)))
            tipos.append(linha.left(3));
    // E03 to E13 are filtered out. E17, E19 and E20 would pass the filter, but this day produced
    // none of them.
    EXPECT_EQ(tipos, QStringList({"E01", "E02", "E14", "E15", "E16", "E18", "E21"}));
    EXPECT_EQ(estacao.system.messages.shown().last().title, "Arquivo MFD");
}

TEST_F(LeiturasFiscaisTest, TheFullDownloadOfADayHoldsEveryRecordTypeItProduced) {
    // A second coupon, then cancelled, and a cash withdrawal add the record types the fixture's
    // single coupon does not produce.
    vende();
    estacao.impressora->CancelaCupom();
    estacao.impressora->Sangria(5_rs);
    fechaODia();
    // Goes straight to the routines: the result is neither filtered nor signed, so an EAD line
    // would show up as an extra type in the comparison.
    ASSERT_TRUE(estacao.rotinas->ArquivoMFDPorData(Hoje, Hoje, caminho("TDM.txt")));
    QStringList tipos;
    for (const QString& linha : linhas("TDM.txt"))
        if (!tipos.contains(linha.left(3)))
            tipos.append(linha.left(3));
    QStringList esperados;
    // Builds E01 to E21, padded to two digits; the equality checks their order as well.
    for (int registro = 1; registro <= 21; ++registro)
        esperados.append(QStringLiteral("E%1").arg(registro, 2, 10, QChar('0')));
    EXPECT_EQ(tipos, esperados);
}

TEST(ConverteArquivoMFDPorData, KeepsRecords01And02And14To21) {
    // Of the 25 records, ten remain: 01, 02 and 14 to 21. Both spellings, "TDM" and "tdm", become
    // "MFD" in the first.
    QStringList entrada{"E01TDM tdm"};
    for (int registro = 2; registro <= 25; ++registro)
        entrada.append(QStringLiteral("E%1resto").arg(registro, 2, 10, QChar('0')));
    QStringList esperado{"E01MFD MFD", "E02resto"};
    for (int registro = 14; registro <= 21; ++registro)
        esperado.append(QStringLiteral("E%1resto").arg(registro));
    EXPECT_EQ(ConverteArquivoMFDPorData(entrada), esperado);
    // Input that already carries an EAD line is refused, so a signed file cannot be converted.
    EXPECT_THROW(ConverteArquivoMFDPorData({"E01TDM", "EAD1234"}), Error);
}

TEST(DatasDeArquivo, ReorderTheDigits) {
    EXPECT_EQ(DataArquivo("05/03/2026"), "20260305");
    // The time is dropped by DataArquivo and kept by DataHoraArquivo, which gives 20260305102030
    // for the same text.
    EXPECT_EQ(DataArquivo("05/03/2026 10:20:30"), "20260305");
    EXPECT_EQ(DataHoraArquivo("05/03/2026 10:20:30"), "20260305102030");
    // 2028 is a leap year, so the month ends on the 29th.
    EXPECT_EQ(PeriodoMesAtual(QDate(2028, 2, 10)).fim, QDate(2028, 2, 29));
    EXPECT_EQ(PeriodoMesAtual(QDate(2028, 2, 10)).inicio, QDate(2028, 2, 1));
}

// A printer whose library signs the mirror itself.
class ImpressoraQueAssina : public VirtualFiscalPrinter {
public:
    using VirtualFiscalPrinter::VirtualFiscalPrinter;
    void EspelhoMFD_DLL(const QDate& inicio, const QDate& fim, const QString& arquivo,
                        int documentos) override {
        // The base class writes the mirror first; the line appended after it has the form of a
        // signature but is only 256 letters A, so it cannot pass the OpenSSL check.
        VirtualFiscalPrinter::EspelhoMFD_DLL(inicio, fim, arquivo, documentos);
        QFile f(arquivo);
        // Opening for append would create the file, so an empty period, for which the base wrote
        // none, must be recognised beforehand.
        if (!f.exists() || !f.open(QIODevice::Append))
            return;
        f.write("EAD" + QByteArray(256, 'A') + "\r\n");
    }
    using VirtualFiscalPrinter::EspelhoMFD_DLL;
};

TEST_F(LeiturasFiscaisTest, AnEspelhoMFDAlreadySignedEndsWithExactlyOneEADLine) {
    // The fixture's printer is switched off before another one starts on the memory and tape files
    // in the station's folder.
    estacao.impressora->Desativar();
    ImpressoraQueAssina impressora(estacao.system.clock, caminho("ecf-memoria.json"), caminho("bobina.txt"));
    impressora.Ativar();
    // The fixture's routines and readings are tied to its own printer, so a new pair is built over
    // this one.
    RotinasECF rotinas(estacao.context, impressora);
    LeiturasFiscais espelho(estacao.context, rotinas);
    estacao.system.messages.answer(false);
    ASSERT_TRUE(espelho.EspelhoMFD(Hoje, Hoje, caminho("EspelhoMFD.txt")))
        << estacao.system.messages.last().toStdString();
    // One line alone would also be true of the dummy signature left untouched; the check that
    // follows proves it was replaced by the store's own.
    EXPECT_EQ(linhas("EspelhoMFD.txt").filter(QRegularExpression("^EAD")).size(), 1);
    EXPECT_TRUE(assinado("EspelhoMFD.txt"));
    EXPECT_EQ(estacao.system.messages.shown().last().title, "Espelho MFD");

    // Nothing was issued on the following day, so the call must report it and leave no file.
    EXPECT_FALSE(espelho.EspelhoMFD(Hoje.addDays(1), Hoje.addDays(1), caminho("Vazio.txt")));
    EXPECT_EQ(estacao.system.messages.last(), "Nenhuma informação selecionada!");
    EXPECT_FALSE(QFileInfo::exists(caminho("Vazio.txt")));
    impressora.Desativar();
}
