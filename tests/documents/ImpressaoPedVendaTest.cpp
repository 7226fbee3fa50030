/*
 * Prints one sales order through ImprimePedVenda into a character grid and checks the result as
 * text, as cell styles and as a rendered PDF page. The fixture writes the order to a test database
 * and opens its header and item tables. The tests then call imprime, which fills the shared report
 * and counts the previews. The text and image tests compare with golden files, which they rewrite
 * from the current output when MIROVEX_ATUALIZA_GOLDEN is set.
 */
#include "documents/ImpressaoPedVenda.h"
#include "database/Connection.h"
#include "documents/PedVenda.h"
#include "platform/Fonts.h"
#include "platform/reports/PintorRelatorio.h"
#include "support/ScriptedMessageService.h"
#include "support/TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace mirovex::testing {
namespace {

const QString Golden = QStringLiteral(MIROVEX_TESTS_DIR "/documents/golden");

// A DAV of customer 6 (a CNPJ) with 17 items, the fifth cancelled, made into coupon 42,
// with a remark longer than the print takes.
class ImpressaoPedVendaTest : public ::testing::Test {
protected:
    // The rows are inserted before the two tables are opened, so a test that changes the header
    // afterwards has to refresh it.
    ImpressaoPedVendaTest() : cabecalho(banco.connection()), itens(banco.connection()) {
        db::Connection& conexao = banco.connection();
        // This leaves order 37 as the only header row, which is why a test below can update
        // PDVPedVenda without a Where.
        conexao.execute(QStringLiteral("DELETE FROM PDVPedVenda"));
        // The header amounts agree among themselves: 1234.5 - 4.5 + 2 + 8 = 1240. They are not the
        // sum of the items below, whose totals add up to 366.25.
        conexao.execute(
            QStringLiteral(
                "INSERT INTO PDVPedVenda (CodPed, CodCliente, CodUsuario, Data, Hora, CodCondPag, ValItens, "
                "Desconto, Acrescimo, Frete, TotalPed, Observacao, Status, CodCupom, COO) VALUES (37, 6, 3, "
                "'2026-12-15', '2026-12-15 10:30:00', 1, 1234.5, 4.5, 2, 8, 1240, :obs, 'P', 42, 1234)"),
            {{QStringLiteral("obs"),
              QStringLiteral("ENTREGAR NO PORTAO DOS FUNDOS ENTRE 8H E 12H, FALAR COM O SR. "
                             "ANTONIO DA EXPEDICAO - NAO ACEITA CHEQUE")}});
        // Quantities repeat 2, 3, 1 and the line number doubles as product code. Item 2 alone has
        // a discount: 3 x 10.5 - 1.25 = 30.25.
        for (int item = 1; item <= 17; ++item)
            conexao.execute(
                QStringLiteral("INSERT INTO PDVPedVendaItens (CodPed, Item, CodPro, Ordem, Qtd, PrecoInf, "
                               "PreVenda, Desconto, TotalItem, PreCus, Cancelado) VALUES (37, :item, :item, "
                               ":item, :qtd, 10.5, 10.5, :desc, :total, 7, :canc)"),
                {{QStringLiteral("item"), item},
                 {QStringLiteral("qtd"), item % 3 + 1},
                 {QStringLiteral("desc"), item == 2 ? 1.25 : 0.0},
                 {QStringLiteral("total"), 10.5 * (item % 3 + 1) - (item == 2 ? 1.25 : 0.0)},
                 {QStringLiteral("canc"), item == 5 ? QStringLiteral("S") : QStringLiteral("N")}});
        documents::PedVenda::defineCabecalho(cabecalho);
        cabecalho.setParam(QStringLiteral("CODPED"), 37);
        cabecalho.open();
        documents::PedVenda::defineItens(itens);
        itens.setParam(QStringLiteral("CODPED"), 37);
        itens.open();
    }

    // The DAV printed; the preview receives it.
    void imprime() {
        // Set before printing, so that the preview only raises a counter and the test can tell how
        // often it was called.
        relatorio.setVisualizacao([this](const reports::RelatorioTexto&) { ++previas; });
        // The customer's documents are read from the database at this point, so a change to
        // Clientes made before imprime shows in the print.
        documents::ImprimePedVenda(
            relatorio, cabecalho, itens,
            {QStringLiteral("MERCADINHO MIROVEX LTDA"), QStringLiteral("12345678000195")},
            documents::leDocumentosCliente(banco.connection(), 6));
    }

    // Every line of every page, pages headed by "== página N".
    QString grade() const {
        QString texto;
        int numero = 0;
        for (const reports::PaginaRelatorio& pagina : relatorio.paginas()) {
            texto += QStringLiteral("== página %1\n").arg(++numero);
            // Report lines count from 1, hence the inclusive upper bound.
            for (int linha = 1; linha <= pagina.linhas(); ++linha)
                texto += pagina.linha(linha) + QLatin1Char('\n');
        }
        return texto;
    }

    // A file that can't be opened gives an empty string, the same as an empty file; the caller
    // refuses both.
    static QString leArquivo(const QString& caminho) {
        QFile arquivo(caminho);
        return arquivo.open(QIODevice::ReadOnly) ? QString::fromUtf8(arquivo.readAll()) : QString();
    }

    // The declaration order matters: the tables are built from the connection of banco and the
    // report from mensagens, so both must be constructed earlier and destroyed later.
    TestDatabase banco;
    ScriptedMessageService mensagens;
    db::RecordTable cabecalho;
    db::RecordTable itens;
    reports::RelatorioTexto relatorio{mensagens, documents::configuracaoPedVenda()};
    int previas = 0;
};

TEST_F(ImpressaoPedVendaTest, SeventeenItemsTakeTwoPagesAsTheGoldenGrid) {
    imprime();
    EXPECT_EQ(previas, 1);
    EXPECT_TRUE(mensagens.shown().isEmpty()) << mensagens.last().toStdString();
    // Fatal, because front and back below stand for the first and the second page.
    ASSERT_EQ(relatorio.paginas().size(), 2u);
    const QString caminho = Golden + QStringLiteral("/dav-17-itens.txt");
    // In this mode the golden is overwritten before it is read, so the comparison matches by
    // construction and only the explicit checks further down still test the print.
    if (qEnvironmentVariableIsSet("MIROVEX_ATUALIZA_GOLDEN")) {
        QFile arquivo(caminho);
        ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
        arquivo.write(grade().toUtf8());
    }
    const QString esperado = leArquivo(caminho);
    const QStringList linhas = grade().split(QLatin1Char('\n'));
    const QStringList esperadas = esperado.split(QLatin1Char('\n'));
    ASSERT_FALSE(esperado.isEmpty()) << "golden file missing";
    // QStringList::value gives an empty string past the end, so running to the longer list reports
    // missing and surplus lines without reading out of range.
    for (int i = 0; i < std::max(linhas.size(), esperadas.size()); ++i)
        EXPECT_EQ(linhas.value(i).toStdString(), esperadas.value(i).toStdString()) << "line " << i + 1;

    const reports::PaginaRelatorio& primeira = relatorio.paginas().front();
    const reports::PaginaRelatorio& segunda = relatorio.paginas().back();
    EXPECT_TRUE(segunda.linha(3).startsWith(QStringLiteral("  17 "))) << "the 17th item on page 2, line 3";
    // mid counts from 0, so 124 is column 125, and 9 is the length of CANCELADO.
    EXPECT_EQ(primeira.linha(16).mid(124, 9), QStringLiteral("CANCELADO")) << "item 5 at column 125";
    // the totals and the remark (cut at 85) right after the last item, on the last page
    EXPECT_TRUE(segunda.linha(5).contains(QStringLiteral("Total : "))) << segunda.linha(5).toStdString();
    // The 85th character of the remark is the blank after the dash; the line as returned ends in
    // the dash, without that blank.
    EXPECT_TRUE(segunda.linha(6).endsWith(QStringLiteral("ANTONIO DA EXPEDICAO -")))
        << "the remark cut at 85";
    EXPECT_FALSE(primeira.linha(29).contains(QStringLiteral("Total : ")));
    // The golden text holds characters only, so styles need checks of their own.
    EXPECT_EQ(primeira.estilo(2, 10), 33u);
    EXPECT_EQ(primeira.estilo(3, 50), 33u);
    EXPECT_EQ(primeira.estilo(1, 20), 0u);
}

TEST_F(ImpressaoPedVendaTest, CustomerWithoutDocumentsPrintsNothingAfterTheLabel) {
    banco.connection().execute(QStringLiteral("UPDATE Clientes SET CNPJCli = '' WHERE CodCli = 6"));
    banco.connection().execute(QStringLiteral("UPDATE PDVPedVenda SET CodCupom = NULL"));
    // The header was read in the constructor and would still carry coupon 42.
    cabecalho.refresh();
    imprime();
    const reports::PaginaRelatorio& primeira = relatorio.paginas().front();
    EXPECT_TRUE(primeira.linha(7).endsWith(QStringLiteral("CPF/CNPJ :"))) << primeira.linha(7).toStdString();
    EXPECT_TRUE(primeira.linha(8).endsWith(QStringLiteral("Documento fiscal :")));
}

// The PDF as the program writes it, rendered by pdftoppm: it must match the golden
// image looked at once (bold warnings, condensed grid), within a small tolerance for
// antialiasing.
TEST_F(ImpressaoPedVendaTest, PdfRendersLikeTheGoldenImage) {
    const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    if (pdftoppm.isEmpty())
        GTEST_SKIP() << "pdftoppm (poppler-utils) is not installed";
    // the golden image was drawn with this family: another one differs in every glyph
    ASSERT_TRUE(fonts::installed(fonts::FixedPitchFamily))
        << fonts::FixedPitchFamily.toStdString()
        << " is not installed: scripts/install-deps.sh installs it (fonts-dejavu-core)";
    // QFontInfo tells the font Qt really resolved, which can differ from the one requested even
    // when the family is installed.
    ASSERT_EQ(QFontInfo(fonts::fixedPitch()).family(), fonts::FixedPitchFamily);
    imprime();
    QTemporaryDir pasta;
    const QString pdf = pasta.filePath(QStringLiteral("dav.pdf"));
    ASSERT_TRUE(reports::PintorRelatorio(relatorio).salvaPdf(pdf));
    QProcess processo;
    // The resolution of 60 fixes the pixel size of the pages, so changing it calls for a new
    // golden image.
    processo.start(pdftoppm, {QStringLiteral("-r"), QStringLiteral("60"), QStringLiteral("-png"), pdf,
                              pasta.filePath(QStringLiteral("pagina"))});
    ASSERT_TRUE(processo.waitForFinished(60000));
    ASSERT_EQ(processo.exitCode(), 0) << processo.readAllStandardError().toStdString();
    // Sorting by name puts page 1 first, the page that is compared.
    const QStringList paginas =
        QDir(pasta.path()).entryList({QStringLiteral("pagina*.png")}, QDir::Files, QDir::Name);
    ASSERT_EQ(paginas.size(), 2);
    // One byte per pixel lets the loop below index a scan line directly by x.
    const QImage obtida = QImage(pasta.filePath(paginas.first())).convertToFormat(QImage::Format_Grayscale8);
    const QString caminhoGolden = Golden + QStringLiteral("/dav-17-itens-pagina1.png");
    if (qEnvironmentVariableIsSet("MIROVEX_ATUALIZA_GOLDEN"))
        obtida.save(caminhoGolden);
    const QImage golden = QImage(caminhoGolden).convertToFormat(QImage::Format_Grayscale8);
    ASSERT_FALSE(golden.isNull()) << "golden image missing";
    // The loop reads the golden with the width and height of the new image, so different sizes
    // would read outside it.
    ASSERT_EQ(obtida.size(), golden.size());
    qint64 diferentes = 0;
    qint64 tinta = 0;
    for (int y = 0; y < obtida.height(); ++y) {
        const uchar* a = obtida.constScanLine(y);
        const uchar* b = golden.constScanLine(y);
        for (int x = 0; x < obtida.width(); ++x) {
            // A pixel counts as different when its grey level is off by more than 64: 200 against
            // 130 counts, 200 against 140 does not.
            diferentes += std::abs(int(a[x]) - int(b[x])) > 64;
            tinta += a[x] < 128;
        }
    }
    // Two blank images would match perfectly, so a minimum of dark pixels is asked for as well.
    EXPECT_GT(tinta, 2000) << "the page is not blank";
    // As an example, a page of 500 x 700 pixels has 350000, and the count must stay below 1750.
    EXPECT_LT(diferentes, obtida.width() * obtida.height() / 200) << "more than 0.5% of the pixels differ";
}

} // namespace
} // namespace mirovex::testing
