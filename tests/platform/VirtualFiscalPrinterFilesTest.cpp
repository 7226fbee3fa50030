/*
 * Checks the files the printer exports: the numbered-record download, the mirror of the printed
 * documents and the fiscal memory reading. The fixture's constructor fills one day with eight
 * numbered documents spread over two dates, and the tests select from them by date, COO, document
 * kind or Z number. Each result is written to the same path and read back as lines. Expected
 * counts follow from the COO order in the constructor, so a document added or moved there changes
 * the numbers in the tests.
 */
#include "VirtualPrinterFixture.h"
#include "support/MoneyLiterals.h"

#include <QFileInfo>

using namespace mirovex;
using namespace mirovex::testing::literals;
using namespace mirovex::testing;

namespace {

// Takes the two digits after the first character: "E01MV..." gives 1. A line without a number
// there gives -1, which no record uses, so a malformed line can be found in the list.
int numeroDoRegistro(const QString& linha) {
    bool numero = false;
    const int registro = linha.mid(1, 2).toInt(&numero);
    return numero ? registro : -1;
}

QList<int> registros(const QStringList& linhas) {
    QList<int> numeros;
    for (const QString& linha : linhas)
        numeros.append(numeroDoRegistro(linha));
    return numeros;
}

} // namespace

// The base fixture has already built the printer and the folder when this constructor runs.
// arquivo is set before the body as well, from the base's pasta.
class VirtualPrinterFilesTest : public VirtualPrinterTest {
protected:
    // A day of every kind of document, closed by a Z; then a coupon the next day.
    VirtualPrinterFilesTest() {
        impressora->Suprimento(50.00_rs);              // COO 1
        impressora->AbreCupom("12345678909", "MARIA"); // COO 2
        impressora->VendeItem("7891", "CAFE", "18,00", 2_qtd, 8.50_rs);
        impressora->VendeItem("7892", "ACUCAR", "FF", 1_qtd, 4.20_rs);
        impressora->CancelaItemVendido(2);
        // 2 x 8,50 is 17,00 once the 4,20 item is cancelled; the discount of 1,00 leaves the 16,00
        // paid with form 03 and covered by the voucher that follows.
        impressora->SubtotalizaCupom(-1.00_rs);
        impressora->EfetuaPagamento("03", 16.00_rs);
        impressora->FechaCupom();
        impressora->AbreCupomVinculado(2, "03", 16.00_rs); // COO 3
        impressora->LinhaCupomVinculado("VIA DO CLIENTE");
        impressora->FechaRelatorio();
        impressora->LeituraX();     // COO 4
        // The sale and its cancellation must stay next to each other: CancelaCupom is refused as
        // soon as another document, such as the X reading, is the last one.
        vendaSimples(3.00_rs);      // COO 5
        impressora->CancelaCupom(); // COO 6
        // The Z blocks the rest of the 15th, so the clock has to reach the 16th before the final
        // sale.
        impressora->ReducaoZ();     // COO 7
        relogio.set(momento(16, 9));
        vendaSimples(1.00_rs); // COO 8
    }

    QString arquivo = pasta.filePath("saida.txt");
};

TEST_F(VirtualPrinterFilesTest, MfdFileByDateIsTheFullDownloadNamedTdmWithNumberedRecords) {
    impressora->ArquivoMFD_DLL(QDate(2026, 12, 15), QDate(2026, 12, 15), arquivo);
    const QStringList linhas = linhasDoArquivo(arquivo);
    ASSERT_FALSE(linhas.isEmpty());
    EXPECT_TRUE(linhas.first().startsWith("E01MV000000000000000001"));
    EXPECT_TRUE(linhas.first().contains("TDM"));

    // The record numbers alone are enough for most checks: they must not go down from line to
    // line, and counting one number counts the documents of its kind.
    const QList<int> numeros = registros(linhas);
    EXPECT_FALSE(numeros.contains(-1)) << "every line starts with its record number";
    EXPECT_TRUE(std::is_sorted(numeros.begin(), numeros.end()));
    for (int registro : {1, 2, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21})
        EXPECT_TRUE(numeros.contains(registro)) << registro;
    EXPECT_EQ(numeros.count(14), 2) << "the two coupons of the day";
    // Two items in coupon 2, the cancelled one included, and one in coupon 5.
    EXPECT_EQ(numeros.count(15), 3) << "their items";
    EXPECT_EQ(numeros.count(12), 1) << "the day's Z";
    EXPECT_EQ(numeros.count(16), 4) << "voucher, X reading, cancellation and Z";

    // The coupon cancelled after it was closed is marked so, as is its cancelled item.
    for (const QString& linha : linhas) {
        // The COO stands in the six characters from index 52, zero-filled; COO 5 is the 3,00 sale
        // that COO 6 cancelled. The mark is the single character at index 122.
        if (numeroDoRegistro(linha) == 14 && linha.mid(52, 6) == "000005") {
            EXPECT_EQ(linha.mid(122, 1), "S") << linha.toStdString();
        }
        if (numeroDoRegistro(linha) == 15 && linha.contains("ACUCAR")) {
            EXPECT_TRUE(linha.contains("F1     S"));
        }
    }
    // Keeping the records 01, 02 and 14 to 21 leaves the documents of the day.
    QStringList mfd;
    for (const QString& linha : linhas) {
        const int registro = numeroDoRegistro(linha);
        if (registro == 1 || registro == 2 || (registro >= 14 && registro <= 21))
            mfd.append(linha);
    }
    EXPECT_LT(mfd.size(), linhas.size());
    EXPECT_EQ(registros(mfd).count(12), 0);
    EXPECT_EQ(registros(mfd).count(14), 2);
}

TEST_F(VirtualPrinterFilesTest, MfdFileByCooHoldsTheRangeOnly) {
    // COO 2 and 3 are the coupon and its card voucher. The supply (1) lies before the range and
    // the Z (7) after it, so records 19 and 12 are absent.
    impressora->ArquivoMFD_DLL(2, 3, arquivo);
    const QStringList linhas = linhasDoArquivo(arquivo);
    EXPECT_TRUE(linhas.first().contains("MFD"));
    EXPECT_FALSE(linhas.first().contains("TDM"));
    const QList<int> numeros = registros(linhas);
    EXPECT_EQ(numeros.count(14), 1);
    EXPECT_EQ(numeros.count(16), 1) << "the voucher";
    EXPECT_EQ(numeros.count(19), 0) << "the supply is COO 1";
    EXPECT_EQ(numeros.count(12), 0);
    // The consumer's name belongs to the coupon record and must not turn up in any other record.
    for (const QString& linha : linhas)
        EXPECT_FALSE(linha.contains("MARIA") && numeroDoRegistro(linha) != 14);
}

TEST_F(VirtualPrinterFilesTest, FiscalMemoryKindHoldsTheReductionsOnly) {
    // The same kind of date range as the full download, but the last argument limits the output to
    // the fiscal memory: the one Z is there and the coupons, items and other documents are not.
    impressora->ArquivoMFD_DLL(QDate(2026, 12, 1), QDate(2026, 12, 31), arquivo, docTodos, tamMemoriaFiscal);
    const QList<int> numeros = registros(linhasDoArquivo(arquivo));
    EXPECT_EQ(numeros.count(12), 1);
    for (int documento : {14, 15, 16, 19, 20, 21})
        EXPECT_FALSE(numeros.contains(documento)) << documento;
}

TEST_F(VirtualPrinterFilesTest, MirrorHoldsThePrintedDocumentsAndNoFileWhenNoneIsSelected) {
    // The 16th has COO 8 alone. The Z printed just before it, COO 7, belongs to the 15th and stays
    // out.
    impressora->EspelhoMFD_DLL(QDate(2026, 12, 16), QDate(2026, 12, 16), arquivo);
    const QString espelho = linhasDoArquivo(arquivo).join(u'\n');
    EXPECT_TRUE(espelho.contains("ESPELHO DA MEMORIA DE FITA DETALHE"));
    EXPECT_TRUE(espelho.contains("COO:000008"));
    EXPECT_FALSE(espelho.contains("COO:000007"));
    EXPECT_FALSE(espelho.contains("REDUCAO Z"));

    // The range covers the whole fixture, so it is the document kind that drops the X reading, COO
    // 4.
    impressora->EspelhoMFD_DLL(1, 8, arquivo, docCupomFiscal);
    const QString cupons = linhasDoArquivo(arquivo).join(u'\n');
    EXPECT_TRUE(cupons.contains("CAFE"));
    EXPECT_FALSE(cupons.contains("LEITURA X"));

    // The calls above left a file at this path. Finding none afterwards shows that an empty
    // selection also removes the old file, so it cannot be mistaken for a result.
    impressora->EspelhoMFD_DLL(QDate(2026, 11, 1), QDate(2026, 11, 30), arquivo);
    EXPECT_FALSE(QFileInfo::exists(arquivo));
    EXPECT_TRUE(recusa([&] { impressora->EspelhoMFD_DLL(5, 4, arquivo); }).contains("inválido"));
}

TEST_F(VirtualPrinterFilesTest, FiscalMemoryReadingsPrintADocumentOrWriteAFile) {
    const int coo = impressora->NumCupom();
    // Selects by Z number, from CRZ 1 to CRZ 1. That Z was COO 7, and its gross sales are 17,00 +
    // 4,20 + 3,00 = 24,20, cancelled amounts included.
    impressora->LeituraMemoriaFiscalSerial(1, 1, arquivo);
    EXPECT_EQ(impressora->NumCupom(), coo) << "a file is no document";
    const QString leitura = linhasDoArquivo(arquivo).join(u'\n');
    EXPECT_TRUE(leitura.contains("LEITURA DA MEMORIA FISCAL"));
    EXPECT_TRUE(leitura.contains("CRZ:0001 COO:000007 CRO:001"));
    EXPECT_TRUE(leitura.contains(QRegularExpression("VENDA BRUTA: +24,20")));

    // Without a file name the reading goes to the paper roll and takes a COO. The true asks for
    // the simplified form, and the roll keeps the accents that the file leaves out.
    impressora->LeituraMemoriaFiscal(QDate(2026, 12, 1), QDate(2026, 12, 31), true);
    EXPECT_EQ(impressora->NumCupom(), coo + 1);
    const QString texto = bobina();
    EXPECT_TRUE(texto.contains("LEITURA DA MEMÓRIA FISCAL"));
    EXPECT_TRUE(texto.contains("SIMPLIFICADA"));
    EXPECT_TRUE(recusa([&] {
                    impressora->LeituraMemoriaFiscal(QDate(2026, 12, 2), QDate(2026, 12, 1));
                }).contains("Período inválido"));
}
