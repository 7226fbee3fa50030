#include "fiscalfiles/ArquivoMovimentoPorECF.h"
#include "support/EstacaoDeTeste.h"
#include "support/OpenSslEad.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace mirovex;
using namespace mirovex::testing;

namespace {

// A day on this workstation's printer stored as the sales and the Z store it: a
// closing with two totalizers, a paid coupon and a cancelled one with two items
// each, their payments and the "NC" document of the Z.
class ArquivoMovimentoPorECFTest : public ::testing::Test {
protected:
    void SetUp() override {
        db::Connection& c = estacao.db.connection();
        codECF = estacao.session.CodECFAtual;
        const db::ResultSet produtos = c.select("Select First 2 CodPro From Produtos Order By CodPro");
        ASSERT_EQ(produtos.size(), 2);
        const int cliente = c.scalar("Select CodCliente From PDVConfig").toInt();
        const int forma = c.scalar("Select Min(CodFormaPag) From PDVFormaPagto").toInt();
        c.execute("Insert Into PDVReducaoZ (CodReducao, CodEcf, Data, Hora, COO, GrandeTotal, CRO, CRZ, "
                  "DataMovimento, VlrTotal, Serie) Values (1, :e, :d, :h, 9, 1000, 1, 12, :d, 1234.5, 'X')",
                  {{"e", codECF}, {"d", dia}, {"h", QDateTime(dia, QTime(18, 0))}});
        c.execute("Insert Into PDVReducaoZItens (CodReducao, TotParcRedZ, Valor) Values (1, '00T17', 1200)");
        c.execute("Insert Into PDVReducaoZItens (CodReducao, TotParcRedZ, Valor) Values (1, 'FF', 34.5)");
        for (int cupom : {1, 2}) {
            c.execute("Insert Into PDVCupomFiscal (CodCupom, CodECF, CodCliente, Data, ValItens, Desconto, "
                      "Acrescimo, "
                      "Total, COO, CCF, Status) Values (:c, :e, :cli, :d, 20, 0, 0, 20, :coo, :c, :s)",
                      {{"c", cupom},
                       {"e", codECF},
                       {"cli", cliente},
                       {"d", QDateTime(dia, QTime(10 + cupom, 0))},
                       {"coo", 3 + cupom},
                       {"s", cupom == 2 ? "C" : "P"}});
            for (int item : {1, 2})
                c.execute("Insert Into PDVCupomFiscalItens (CodCupom, Item, CodPro, Qtd, PreVenda, Desconto, "
                          "TotalItem, Cancelado) Values (:c, :i, :p, 1, 10, 0, 10, 'N')",
                          {{"c", cupom}, {"i", item}, {"p", produtos.at(item - 1).value(0)}});
            c.execute("Insert Into PDVCupomFiscalFP (CodCupom, CodFormaPag, Valor) Values (:c, :f, 20)",
                      {{"c", cupom}, {"f", forma}});
        }
        // An open coupon stays out of R04 and R05.
        c.execute(
            "Insert Into PDVCupomFiscal (CodCupom, CodECF, CodCliente, Data, ValItens, Desconto, Acrescimo, "
            "Total, COO, CCF, Status) Values (3, :e, :cli, :d, 0, 0, 0, 0, 6, 3, 'O')",
            {{"e", codECF}, {"cli", cliente}, {"d", QDateTime(dia, QTime(17, 0))}});
        c.execute("Insert Into PDVRegistroR06 (COO, GNF, GRG, CDC, DataFin, HoraFin, Tipo, Serie) "
                  "Values (9, 1, 0, 0, :d, :h, 'NC', :s)",
                  {{"d", dia}, {"h", QTime(18, 0)}, {"s", estacao.impressora->NumSerie()}});
    }

    QString caminho() const { return QDir(estacao.pasta()).filePath("movimento.txt"); }
    QStringList outrosArquivos() const {
        return QDir(estacao.pasta()).entryList({"movimento.txt.*"}, QDir::Files);
    }

    EstacaoDeTeste estacao;
    int codECF = 0;
    const QDate dia{2026, 12, 15};
};

} // namespace

TEST_F(ArquivoMovimentoPorECFTest, WritesEveryRecordInOrderWithCrLfAndASignatureOpenSslAccepts) {
    fiscalfiles::ArquivoMovimentoPorECF(estacao.db.connection(), codECF, dia, dia).grava(caminho());

    // Every record ends in CR LF; the signature's line follows the last one.
    QStringList linhas = QString::fromLatin1(readFile(caminho())).split("\r\n");
    for (const QString& linha : linhas)
        EXPECT_FALSE(linha.contains('\n') || linha.contains('\r'));
    ASSERT_TRUE(linhas.takeLast().startsWith("EAD"));

    QStringList tipos;
    const QMap<QString, int> tamanhos = {{"R01", 310}, {"R02", 101}, {"R03", 72}, {"R04", 191},
                                         {"R05", 268}, {"R06", 84},  {"R07", 106}};
    for (const QString& linha : linhas) {
        tipos.append(linha.left(3));
        EXPECT_EQ(linha.size(), tamanhos.value(linha.left(3))) << linha.toStdString();
    }
    EXPECT_EQ(tipos, QStringList({"R01", "R02", "R03", "R03", "R04", "R04", "R05", "R05", "R05", "R05", "R06",
                                  "R07", "R07"}));
    EXPECT_EQ(linhas.at(1).mid(46, 6), "000012");
    EXPECT_EQ(linhas.at(1).mid(86, 14), "00000000123450");
    EXPECT_EQ(linhas.at(2).mid(52, 7), "00T17  ");
    EXPECT_EQ(linhas.at(3).mid(52, 7), "FF     ");
    EXPECT_EQ(linhas.at(4).at(122), u'N');
    EXPECT_EQ(linhas.at(5).at(122), u'S');
    QStringList contadores;
    for (int i = 6; i < 10; ++i)
        contadores.append(linhas.at(i).mid(46, 6) + "/" + linhas.at(i).mid(58, 3));
    EXPECT_EQ(contadores, QStringList({"000004/001", "000004/002", "000005/003", "000005/004"}));
    EXPECT_EQ(linhas.at(10).mid(68, 2), "NC");
    EXPECT_EQ(linhas.at(12).right(27), "0000000002000S0000000002000");

    QTemporaryDir trabalho;
    const QString publica = estacao.db.connection().scalar("Select ChavePublica From PDVConfig").toString();
    EXPECT_TRUE(eadConfereComOpenSsl(caminho(), publica, trabalho.path()));
    EXPECT_TRUE(outrosArquivos().isEmpty()) << outrosArquivos().join(' ').toStdString();
}

TEST_F(ArquivoMovimentoPorECFTest, APeriodWithoutMovementGivesTheIdentificationAlone) {
    fiscalfiles::ArquivoMovimentoPorECF(estacao.db.connection(), codECF, dia.addDays(1), dia.addDays(2))
        .grava(caminho());
    const QStringList linhas = QString::fromLatin1(readFile(caminho())).split("\r\n");
    ASSERT_EQ(linhas.size(), 2);
    EXPECT_TRUE(linhas.at(0).startsWith("R01"));
    EXPECT_TRUE(linhas.at(1).startsWith("EAD"));
}

TEST_F(ArquivoMovimentoPorECFTest, AFailureLeavesThePreviousFileAndNoPartialOne) {
    writeFile(caminho(), "anterior\r\n");
    estacao.db.connection().execute("Update PDVConfig Set ChavePrivada = ''");
    EXPECT_THROW(
        fiscalfiles::ArquivoMovimentoPorECF(estacao.db.connection(), codECF, dia, dia).grava(caminho()),
        Error);
    EXPECT_EQ(readFile(caminho()), "anterior\r\n");
    EXPECT_TRUE(outrosArquivos().isEmpty());

    EXPECT_THROW(fiscalfiles::ArquivoMovimentoPorECF(estacao.db.connection(), 99, dia, dia), Error);
    EXPECT_THROW(fiscalfiles::ArquivoMovimentoPorECF(estacao.db.connection(), codECF, QDate(), dia), Error);
}

TEST_F(ArquivoMovimentoPorECFTest, ACouponFromADavListsEachItemOnceAndItsItemsMakeItsSubtotal) {
    db::Connection& c = estacao.db.connection();
    // the DAV's items were stored with the coupon (PDVCupomFiscalItens) when it was sold
    const int dav = c.scalar("Select Coalesce(Max(CodPed), 0) + 1 From PDVPedVenda").toInt();
    c.execute("Insert Into PDVPedVenda (CodPed, CodCliente, CodUsuario, Data, CodCupom) "
              "Values (:p, 0, 1, :d, 1)",
              {{"p", dav}, {"d", QDateTime(dia, QTime(9, 0))}});
    c.execute("Insert Into PDVPedVendaItens (CodPed, Item, CodPro, Qtd, PreVenda, TotalItem) "
              "Select :p, Item, CodPro, Qtd, PreVenda, TotalItem From PDVCupomFiscalItens Where CodCupom = 1",
              {{"p", dav}});
    fiscalfiles::ArquivoMovimentoPorECF(c, codECF, dia, dia).grava(caminho());
    QStringList itens;
    for (const QString& linha : QString::fromLatin1(readFile(caminho())).split("\r\n"))
        if (linha.startsWith("R05"))
            itens << linha.mid(46, 6) + "/" + linha.mid(58, 3);
    EXPECT_EQ(itens, QStringList({"000004/001", "000004/002", "000005/003", "000005/004"}));
}

TEST_F(ArquivoMovimentoPorECFTest, AnInvertedPeriodIsRefused) {
    try {
        fiscalfiles::ArquivoMovimentoPorECF(estacao.db.connection(), codECF, dia, dia.addDays(-2));
        ADD_FAILURE() << "accepted";
    } catch (const Error& erro) {
        EXPECT_EQ(erro.message(), "A data final é anterior à data inicial.");
    }
}
