/*
 * Builds a closed and an open manual invoice for the same day, writes that day's movement file and
 * checks its fixed-width records by position. NotaDeTeste enters the invoices through the document
 * rules, the file is read back as lines, and the closing EAD line is then verified with OpenSSL
 * against the public key in PDVConfig.
 */
#include "NotaDeTeste.h"
#include "fiscalfiles/ArquivoMovimentoPorECF.h"
#include "support/EstacaoDeTeste.h"
#include "support/OpenSslEad.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QTemporaryDir>

namespace mirovex::testing {
namespace {

// A manual invoice closed on the printer's day reaches its "Movimento por ECF" as one
// R04 and one R05 a item, without counters of the printer; an open one stays out.
TEST(NFManualMovimentoTest, TheClosedInvoiceGivesR04AndR05RecordsThatPassTheFileCheck) {
    EstacaoDeTeste estacao;
    db::Connection& c = estacao.db.connection();
    const QDate dia(2026, 12, 15);
    NotaDeTeste teste(c);
    teste.nova(500, 6, dia); // PADARIA PAO DOURADO LTDA, a CNPJ
    // item returns the text of the refusal, so an empty string means the item was taken.
    ASSERT_EQ(teste.item(3, "2"), QString());
    ASSERT_EQ(teste.item(4, "1"), QString());
    // nova left the header posted, so it is put back into edit; the totals are recalculated before
    // closing so that the stored invoice includes both amounts.
    teste.cabecalho.edit();
    teste.cabecalho.setValues({{"DESCONTO", 1.5}, {"OUTRASDESP", 0.25}});
    teste.nota.recalculaTotais();
    teste.nota.fecha();
    // nova empties the shared tables, so invoice 500 has to be closed, and thereby stored, before
    // this call.
    teste.nova(501, 1, dia);
    ASSERT_EQ(teste.item(5, "1"), QString());
    teste.nota.grava(); // open: not in the file

    const QString caminho = QDir(estacao.pasta()).filePath("movimento.txt");
    fiscalfiles::ArquivoMovimentoPorECF(c, estacao.session.CodECFAtual, dia, dia).grava(caminho);
    // Latin-1 turns one byte into one character, so the sizes and positions below are byte counts.
    QStringList linhas = QString::fromLatin1(readFile(caminho)).split("\r\n");
    // The EAD line must end the file with no line break after it, or the last piece of the split
    // would be empty.
    ASSERT_TRUE(linhas.takeLast().startsWith("EAD"));
    QStringList tipos;
    for (const QString& linha : linhas)
        tipos.append(linha.left(3) + ":" + QString::number(linha.size()));
    // A single R04 and two R05 belong to invoice 500; a record of the open invoice 501 would
    // lengthen this list.
    EXPECT_EQ(tipos, QStringList({"R01:310", "R04:191", "R05:268", "R05:268"}));

    const QString r04 = linhas.at(1);
    const db::Record nota =
        c.select("Select TotalNota, CodCliente From PDVNFManual Where NumNF = 500").first();
    // Rounded rather than truncated, because a double times 100 can fall just under the whole
    // cent.
    const qlonglong centavos = qRound64(nota.number("TotalNota") * 100);
    EXPECT_EQ(r04.mid(46, 12), "000000000000") << "no CCF nor COO";
    EXPECT_EQ(r04.mid(58, 8), "20261215");
    EXPECT_EQ(r04.mid(66, 14), QString::number(centavos).rightJustified(14, '0'));
    // The discount of 1.50 is written in cents as 13 digits, 150 padded with zeros, and a V.
    EXPECT_EQ(r04.mid(80, 14), "0000000000150V");
    EXPECT_EQ(r04.mid(94, 14), "0000000000025V");
    EXPECT_EQ(r04.mid(108, 14), QString::number(centavos - 175).rightJustified(14, '0'));
    EXPECT_EQ(r04.at(122), u'N');
    EXPECT_EQ(r04.mid(137, 40).trimmed(), "PADARIA PAO DOURADO LTDA");
    EXPECT_EQ(r04.right(14), c.scalar("Select CNPJCli From Clientes Where CodCli = 6").toString());
    for (int i : {2, 3}) {
        EXPECT_EQ(linhas.at(i).mid(46, 12), "000000000000");
        EXPECT_EQ(linhas.at(i).mid(58, 3), QStringLiteral("00%1").arg(i - 1));
    }
    EXPECT_EQ(linhas.at(2).mid(61, 14), "00000000000003");
    // The quantity carries two decimals: 2 units become 200.
    EXPECT_EQ(linhas.at(2).mid(175, 7), "0000200") << "two units";

    QTemporaryDir trabalho;
    EXPECT_TRUE(eadConfereComOpenSsl(caminho, c.scalar("Select ChavePublica From PDVConfig").toString(),
                                     trabalho.path()));
}

} // namespace
} // namespace mirovex::testing
