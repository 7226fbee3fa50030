// A whole fiscal day on the demo store's printer: coupons stored as the coupon
// window stores them (one cancelled), an X reading, the Z, and the day's
// "Movimento por ECF" checked against the rows and the printer's memory.
#include "ecf/EmissaoReducaoZ.h"
#include "ecf/LinhaReducaoZ.h"
#include "ecf/RegistroR06.h"
#include "fiscalfiles/ArquivoMovimentoPorECF.h"
#include "support/EstacaoDeTeste.h"
#include "support/MoneyLiterals.h"
#include "support/OpenSslEad.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace mirovex;
using namespace mirovex::testing::literals;
using namespace mirovex::testing;

namespace {

class DiaFiscalTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The clock is set before the serial number is checked, so everything that follows falls
        // on the same fiscal day.
        estacao.system.clock.set(QDateTime(QDate(2026, 12, 15), QTime(9, 0)));
        ASSERT_TRUE(estacao.rotinas->ConfereSerieECF());
        // The server's time is answered from the printer, so the two agree on the test's date
        // instead of differing by the real one.
        reducao.relogioServidor = [this] { return estacao.impressora->DataHora(); };
    }

    // A coupon of two items (18 % and tax substitution) paid in cash, on the printer
    // and in the coupon tables; answers its CodCupom.
    int vende(int codCupom) {
        FiscalPrinter& p = *estacao.impressora;
        // Moves the time on, so that each coupon has an hour of its own.
        estacao.system.clock.advance(600);
        p.AbreCupom();
        p.VendeItem("1", "ARROZ", "01", 1_qtd, 24.9_rs);
        p.VendeItem("14", "REFRIGERANTE", "FF", 2_qtd, 9.49_rs);
        p.SubtotalizaCupom();
        // The payment covers the coupon exactly: 24.90 + 2 x 9.49 = 43.88. The rows below repeat
        // this amount, so a change to an item has to be made in both places.
        p.EfetuaPagamento("01", 43.88_rs);
        p.FechaCupom();
        db::Connection& c = estacao.db.connection();
        c.execute("Insert Into PDVCupomFiscal (CodCupom, CodECF, CodCliente, Data, Hora, ValItens, Desconto, "
                  "Acrescimo, Total, COO, CCF, Status) Values (:c, :e, 1, :d, :h, 43.88, 0, 0, 43.88, :coo, "
                  ":ccf, 'P')",
                  {{"c", codCupom},
                   {"e", estacao.session.CodECFAtual},
                   {"d", estacao.system.clock.today()},
                   {"h", estacao.system.clock.now()},
                   {"coo", p.NumCupom()},
                   {"ccf", p.NumCCF()}});
        // The same two items as on the printer; TotalItem is worked out from them, 24.90 for the
        // first and 2 x 9.49 = 18.98 for the second.
        const struct {
            int item, codPro;
            double qtd, preco;
        } itens[] = {{1, 1, 1, 24.9}, {2, 14, 2, 9.49}};
        for (const auto& i : itens)
            c.execute("Insert Into PDVCupomFiscalItens (CodCupom, Item, CodPro, Qtd, PreVenda, Desconto, "
                      "TotalItem, "
                      "Cancelado) Values (:c, :i, :p, :q, :v, 0, :t, 'N')",
                      {{"c", codCupom},
                       {"i", i.item},
                       {"p", i.codPro},
                       {"q", i.qtd},
                       {"v", i.preco},
                       {"t", i.qtd * i.preco}});
        c.execute("Insert Into PDVCupomFiscalFP (CodCupom, CodFormaPag, Valor) Values (:c, 1, 43.88)",
                  {{"c", codCupom}});
        return codCupom;
    }

    EstacaoDeTeste estacao;
    // Built from estacao, so it has to be declared after it; members are created in this order and
    // destroyed in reverse.
    EmissaoReducaoZ reducao{estacao.context, *estacao.rotinas};
};

} // namespace

TEST_F(DiaFiscalTest, SalesACancelledCouponAnXReadingAndTheZGiveAFileMatchingTheRowsAndThePrinter) {
    vende(1);
    vende(2);
    // The printer cancels its latest coupon, the second. The tables do not follow by themselves
    // here, so its status is set to C by hand.
    estacao.impressora->CancelaCupom();
    estacao.db.connection().execute("Update PDVCupomFiscal Set Status = 'C' Where CodCupom = 2");
    estacao.impressora->LeituraX();
    // The reading was asked of the printer directly, so its R06 row is recorded here as a separate
    // step.
    GravaRegistroR06(estacao.db.connection(), *estacao.impressora, estacao.system.clock,
                     estacao.rotinas->SerieLida(), "NC");
    // Evening of the same date, so the Z closes the day on which the coupons were sold.
    estacao.system.clock.set(QDateTime(QDate(2026, 12, 15), QTime(19, 0)));

    ASSERT_TRUE(reducao.EmiteReducaoZ());
    ASSERT_TRUE(estacao.system.messages.shown().isEmpty())
        << estacao.system.messages.texts().join('|').toStdString();

    // The stored closing is the printer's fiscal memory.
    const LinhaReducaoZ memoria = LinhaReducaoZ::daUltima(estacao.impressora->DadosUltimaReducaoZ());
    db::Connection& c = estacao.db.connection();
    // No filter is needed as long as the demo database brings no closing of its own: the row read
    // is the one just stored.
    const db::Record z = c.select("Select * From PDVReducaoZ").first();
    EXPECT_EQ(z.integer("CRZ"), memoria.crz);
    EXPECT_EQ(z.integer("COO"), memoria.coo);
    EXPECT_EQ(z.integer("CRO"), memoria.cro);
    EXPECT_EQ(z.amount("VlrTotal"), memoria.vendaBruta);
    EXPECT_EQ(z.amount("GrandeTotal"), memoria.grandeTotal);
    // Both sides become "code=value" texts with four decimals. The printer's list is sorted
    // because its order need not be that of the query.
    QStringList guardados;
    for (const db::Record& r :
         c.select("Select TotParcRedZ, Valor From PDVReducaoZItens Order By TotParcRedZ"))
        guardados.append(r.text("TotParcRedZ") + "=" + r.amount("Valor").format(4));
    QStringList naMemoria;
    for (const LinhaReducaoZ::Totalizador& t : memoria.totalizadores)
        naMemoria.append(t.codigo + "=" + t.valor.format(4));
    naMemoria.sort();
    EXPECT_EQ(guardados, naMemoria);
    // The test itself recorded one of the two, for the X reading; the other has to come from the
    // routines it called.
    EXPECT_EQ(c.scalar("Select Count(*) From PDVRegistroR06 Where Tipo = 'NC'").toInt(), 2);

    // The day's file, named by the printer's national code and serial number.
    const QString arquivo = QDir(estacao.pasta())
                                .filePath(fiscalfiles::NomeArquivoMovimentoPorECF(
                                    "000000", estacao.impressora->NumSerie(), QDate(2026, 12, 15)));
    // Every record ends in CR LF; the signature's line follows the last one.
    QStringList linhas = QString::fromLatin1(readFile(arquivo)).split("\r\n");
    // Guards takeLast, which needs a line to take. Removing the signature leaves only records for
    // the loop below.
    ASSERT_GT(linhas.size(), 2);
    ASSERT_TRUE(linhas.takeLast().startsWith("EAD"));
    // Each record type has one fixed length. A type not listed gets -1, which no line can have, so
    // an unexpected record fails as well.
    const QMap<QString, int> tamanhos = {{"R01", 310}, {"R02", 101}, {"R03", 72}, {"R04", 191},
                                         {"R05", 268}, {"R06", 84},  {"R07", 106}};
    QMap<QString, QStringList> porTipo;
    for (const QString& linha : linhas) {
        EXPECT_EQ(linha.size(), tamanhos.value(linha.left(3), -1)) << linha.toStdString();
        porTipo[linha.left(3)].append(linha);
    }
    // These counts are asserted, not just expected, because the lines after them index into the
    // lists.
    ASSERT_EQ(porTipo["R02"].size(), 1);
    // Twelve characters from position 46, counted from 0: CRZ, then COO, each filled with zeros to
    // six digits. A CRZ of 1 and a COO of 7 would read 000001000007.
    EXPECT_EQ(porTipo["R02"].first().mid(46, 12),
              QString("%1%2").arg(memoria.crz, 6, 10, QChar('0')).arg(memoria.coo, 6, 10, QChar('0')));
    EXPECT_EQ(porTipo["R03"].size(), memoria.totalizadores.size());
    ASSERT_EQ(porTipo["R04"].size(), 2);
    ASSERT_EQ(porTipo["R07"].size(), 2);
    // Ordered by COO, so index 0 is the valid coupon and index 1 the cancelled one, matching the
    // order expected of the file's records.
    const db::ResultSet cupons = c.select("Select COO, CCF, Status From PDVCupomFiscal Order By COO");
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(porTipo["R04"].at(i).mid(46, 12), QString("%1%2")
                                                        .arg(cupons.at(i).integer("CCF"), 6, 10, QChar('0'))
                                                        .arg(cupons.at(i).integer("COO"), 6, 10, QChar('0')));
        // The cancelled flag stands at position 122 in R04 and at 92 in R07, so the coupon and its
        // payment both have to show the cancelling.
        EXPECT_EQ(porTipo["R04"].at(i).at(122), i == 0 ? QChar('N') : QChar('S'));
        EXPECT_EQ(porTipo["R07"].at(i).at(92), i == 0 ? QChar('N') : QChar('S'));
    }
    // Two coupons of two items each; the items of the cancelled coupon are listed too.
    EXPECT_EQ(porTipo["R05"].size(), 4);
    EXPECT_EQ(porTipo["R06"].size(), 2);

    // The signature is checked against the public key stored in PDVConfig. The working folder is
    // removed with its contents when the test ends.
    QTemporaryDir trabalho;
    EXPECT_TRUE(eadConfereComOpenSsl(arquivo, c.scalar("Select ChavePublica From PDVConfig").toString(),
                                     trabalho.path()));
}
