/*
 * Exercises the routines between the program and the fiscal printer: the checks of serial number,
 * grand total and last reduction, the retry of an offline printer, coupon commands and management
 * reports. The serial number and grand total are kept scrambled in the ECF xml file, and the total
 * also in the workstation's database row. Tests change the printer, the file or the database
 * behind the routines' back, then look at the result, the messages shown and what was written.
 * Scripted answers stand for the operator, and must be queued before the call that asks.
 */
#include "ecf/RotinasECF.h"
#include "database/Connection.h"
#include "ecf/EcfXml.h"
#include "shell/Scrambling.h"
#include "support/EstacaoDeTeste.h"
#include "support/MoneyLiterals.h"

#include <QFileInfo>
#include <gtest/gtest.h>

using namespace mirovex;
using namespace mirovex::testing::literals;
using namespace mirovex::testing;

namespace {

class RotinasECFTest : public ::testing::Test {
protected:
    // The file is loaded afresh on each call, so a test sees what the routines last wrote rather
    // than an older copy.
    EcfXmlRow ecfXml() const { return EcfXml::load(estacao.rotinas->caminhoEcfXml()); }
    void gravaEcfXml(const EcfXmlRow& linha) { EcfXml::save(estacao.rotinas->caminhoEcfXml(), linha); }

    // A coupon of 10,00 sold straight on the printer, as another program would.
    void vendeForaDoPrograma() {
        // Calling the printer directly raises its grand total to 10,00 while the file and the
        // database row keep their old value. That difference is what the grand total tests start
        // from.
        FiscalPrinter& ecf = *estacao.impressora;
        ecf.AbreCupom();
        ecf.VendeItem("0000000000001", "ARROZ", "FF", 1_qtd, 10.0_rs, 0_rs, "UN", "$");
        ecf.SubtotalizaCupom(0_rs);
        ecf.EfetuaPagamento(ecf.AchaFPGDescricao("DINHEIRO")->Indice, 10.0_rs);
        ecf.FechaCupom();
    }

    EstacaoDeTeste estacao;
    // Both references point into estacao, which must therefore be declared first.
    RotinasECF& rotinas = *estacao.rotinas;
    ScriptedMessageService& mensagens = estacao.system.messages;
};

TEST_F(RotinasECFTest, TheSerialNumberMustMatchExactly) {
    EXPECT_TRUE(rotinas.ConfereSerieECF());
    EXPECT_EQ(rotinas.SerieLida(), estacao.impressora->NumSerie());
    EXPECT_TRUE(mensagens.shown().isEmpty());

    const QString serie = estacao.impressora->NumSerie();
    // Lower case, a trailing space and a leading space must each count as a mismatch, so the
    // comparison may neither trim nor fold case. The first variant relies on the serial number
    // having an upper-case letter.
    for (const QString& gravada : {serie.toLower(), serie + " ", QString(" ") + serie}) {
        EcfXmlRow linha = ecfXml();
        linha.SERIE = Cifra(gravada);
        gravaEcfXml(linha);
        mensagens.clear();
        EXPECT_FALSE(rotinas.ConfereSerieECF()) << gravada.toStdString();
        EXPECT_EQ(mensagens.last(), "Erro no número de série do ECF!");
    }
}

TEST_F(RotinasECFTest, TheGrandTotalIsComparedAsTextWithTwoDecimals) {
    vendeForaDoPrograma(); // grand total 10,00
    EcfXmlRow linha = ecfXml();
    linha.GRANDETOTAL = Cifra("10,00");
    gravaEcfXml(linha);
    EXPECT_TRUE(rotinas.ConfereGrandeTotal());
    EXPECT_TRUE(mensagens.shown().isEmpty());

    // Cut to two decimals, 10,001 becomes 10,00, the same text as the printer's total, so nothing
    // is reported.
    linha.GRANDETOTAL = Cifra("10,001");
    gravaEcfXml(linha);
    EXPECT_TRUE(rotinas.ConfereGrandeTotal());
    EXPECT_TRUE(mensagens.shown().isEmpty());
}

TEST_F(RotinasECFTest, AChangedGrandTotalIsRecomposedWhenTheLastReductionMatches) {
    vendeForaDoPrograma();
    // the store's last reduction as the printer knows it (none yet)
    estacao.db.connection().execute(
        "Insert Into PDVReducaoZ (CodReducao, CodECF, Data, Hora, COO, GrandeTotal, CRO, CRZ, DataMovimento, "
        "VlrTotal, Serie) Values (1, 1, CURRENT_DATE, CURRENT_TIMESTAMP, 1, 0, :pCRO, 0, CURRENT_DATE, 0, "
        "'X')",
        {{"pCRO", estacao.impressora->DadosReducaoZ().CRO}});
    EcfXmlRow linha = ecfXml();
    linha.GRANDETOTAL = Cifra("não é número"); // unreadable: counts as 0
    gravaEcfXml(linha);

    EXPECT_TRUE(rotinas.ConfereGrandeTotal());
    EXPECT_EQ(mensagens.texts(), QStringList({"Grande total foi alterado e será recomposto!"}));
    // Recomposing takes the printer's 10,00 and must reach both the file and this workstation's
    // row.
    EXPECT_EQ(Decifra(ecfXml().GRANDETOTAL), "10,00");
    EXPECT_EQ(Decifra(estacao.db.connection()
                          .scalar("Select GrandeTotal From PDVConfigECF Where CodECF = :pCodECF",
                                  {{"pCodECF", estacao.session.CodECFAtual}})
                          .toString()),
              "10,00");
}

TEST_F(RotinasECFTest, AChangedGrandTotalWithADifferentLastReductionAbandonsAndDisablesTheFiscalMenu) {
    int desabilitado = 0;
    rotinas.desabilitaMenuFiscal = [&] { ++desabilitado; };
    vendeForaDoPrograma();
    // The stored reduction claims CRZ 4 and a total of 99.5, while the printer has made none, so
    // the total cannot be recomposed.
    estacao.db.connection().execute(
        "Insert Into PDVReducaoZ (CodReducao, CodECF, Data, Hora, COO, GrandeTotal, "
        "CRO, CRZ, DataMovimento, VlrTotal, Serie) Values (1, 1, CURRENT_DATE, "
        "CURRENT_TIMESTAMP, 5, 0, 1, 4, CURRENT_DATE, 99.5, 'X')");
    try {
        // The refusal arrives as an Abort, not as a false result, so callers must let it pass
        // through to stop the action.
        rotinas.ConfereGrandeTotal();
        FAIL() << "the check should abandon the action";
    } catch (const Abort&) {
    }
    EXPECT_EQ(mensagens.texts(),
              QStringList({"Erro! Grande total, CRO, CRZ ou Venda bruta foram alterados!"}));
    EXPECT_EQ(desabilitado, 1);
    // The file keeps 0,00 against the printer's 10,00, so the difference is not hidden by the
    // failed check.
    EXPECT_EQ(Decifra(ecfXml().GRANDETOTAL), "0,00");
}

TEST_F(RotinasECFTest, TheLastReductionIsReadFromThePrintersKeyValueLines) {
    vendeForaDoPrograma();
    // The reduction closes a day with one sale of 10,00, which is why the row below carries
    // VlrTotal 10 beside the CRO and CRZ read from the printer.
    estacao.impressora->ReducaoZ();
    const DadosReducaoZClass z = estacao.impressora->DadosReducaoZ();
    estacao.db.connection().execute(
        "Insert Into PDVReducaoZ (CodReducao, CodECF, Data, Hora, COO, GrandeTotal, CRO, CRZ, DataMovimento, "
        "VlrTotal, Serie) Values (1, 1, CURRENT_DATE, CURRENT_TIMESTAMP, 5, 0, :pCRO, :pCRZ, CURRENT_DATE, "
        "10, 'X')",
        {{"pCRO", z.CRO}, {"pCRZ", z.CRZ}});
    EXPECT_TRUE(rotinas.ConfereUltimaReducao());
    // One cent is enough for the stored total to differ from the printer's.
    estacao.db.connection().execute("Update PDVReducaoZ Set VlrTotal = 10.01");
    EXPECT_FALSE(rotinas.ConfereUltimaReducao());
}

TEST_F(RotinasECFTest, GravaGrandeTotalWritesEcfXmlAndThisWorkstationsRow) {
    rotinas.GravaGrandeTotal(1234.5_rs);
    EXPECT_EQ(Decifra(ecfXml().GRANDETOTAL), "1234,50");
    EXPECT_EQ(ecfXml().SERIE, Cifra(estacao.impressora->NumSerie()));
    EXPECT_EQ(Decifra(estacao.db.connection().scalar("Select GrandeTotal From PDVConfigECF").toString()),
              "1234,50");
}

TEST_F(RotinasECFTest, TheSameGrandTotalAgainWritesNothingUnlessItsWritingWasUndone) {
    db::Connection& banco = estacao.db.connection();
    const auto totalDaLinha = [&] {
        return Decifra(banco.scalar("Select GrandeTotal From PDVConfigECF").toString());
    };
    {
        // The transaction ends without a commit, so the row loses the new total. The file is not
        // part of the transaction and keeps 1234,50.
        db::Transaction desfeita = banco.transaction();
        rotinas.GravaGrandeTotal(1234.5_rs, desfeita);
    }
    EXPECT_NE(totalDaLinha(), "1234,50");
    EXPECT_EQ(Decifra(ecfXml().GRANDETOTAL), "1234,50");

    // The value equals the one in the file and in the previous call, yet it must be written again
    // because the row never kept it. Skipping on either of those alone would leave the row stale.
    rotinas.GravaGrandeTotal(1234.5_rs);
    EXPECT_EQ(totalDaLinha(), "1234,50");
    const QDateTime gravado = QFileInfo(rotinas.caminhoEcfXml()).lastModified();
    QFile arquivo(rotinas.caminhoEcfXml());
    ASSERT_TRUE(arquivo.open(QIODevice::ReadWrite));
    arquivo.setFileTime(gravado.addSecs(-60), QFileDevice::FileModificationTime);
    arquivo.close();
    // With the file's time set back by 60 seconds and a marker in the row, a write to either place
    // would show up below.
    banco.execute("Update PDVConfigECF Set GrandeTotal = 'marca'");

    rotinas.GravaGrandeTotal(1234.5_rs);
    EXPECT_EQ(QFileInfo(rotinas.caminhoEcfXml()).lastModified(), gravado.addSecs(-60));
    EXPECT_EQ(banco.scalar("Select GrandeTotal From PDVConfigECF").toString(), "marca");

    // A difference of one cent ends the skipping: both places are written again, and the marker
    // disappears.
    rotinas.GravaGrandeTotal(1234.51_rs);
    EXPECT_EQ(Decifra(ecfXml().GRANDETOTAL), "1234,51");
    EXPECT_EQ(totalDaLinha(), "1234,51");
}

TEST_F(RotinasECFTest, AnOfflinePrinterIsRetriedOnlyWhenAskedAndTheOperatorAgrees) {
    estacao.impressora->simulaDesligada(true);
    // With false the routine reports the failure through its result and asks nothing.
    EXPECT_FALSE(rotinas.VerificaImpressora(false));
    EXPECT_TRUE(mensagens.shown().isEmpty());

    mensagens.answer(false);
    EXPECT_THROW(rotinas.VerificaImpressora(true), Abort);
    EXPECT_EQ(mensagens.last(), "Impressora desligada, sem papel ou sem comunicação! Tentar novamente?");

    // Agreeing leads to a second attempt, which fails and asks again; the refusal then ends in
    // Abort. These two questions and the earlier one make the three messages counted below.
    mensagens.answer(true);
    mensagens.answer(false);
    EXPECT_THROW(rotinas.VerificaImpressora(true), Abort);
    EXPECT_EQ(mensagens.shown().size(), 3);

    // turned on again: the retry reactivates it (the last attempt left it inactive)
    estacao.impressora->simulaDesligada(false);
    // The printer is on but inactive, so the first attempt still fails and uses this answer. The
    // check for pending answers proves that the question was really asked.
    mensagens.answer(true);
    EXPECT_TRUE(rotinas.VerificaImpressora(true));
    EXPECT_EQ(mensagens.pendingAnswers(), 0);
    EXPECT_TRUE(rotinas.VerificaImpressora(false));
}

TEST_F(RotinasECFTest, RefusedCommandsShowTheirPrefixAndOutOfPaperClosesTheCouponWindow) {
    int fechamentos = 0;
    rotinas.fechaTelaCupomSemPapel = [&] { ++fechamentos; };
    estacao.impressora->recusaProximoComando("COMANDO INVALIDO");
    EXPECT_FALSE(rotinas.AbreCupomFiscal(""));
    EXPECT_EQ(mensagens.last(), "Erro ao abrir cupom fiscal! Erro: \rCOMANDO INVALIDO");
    EXPECT_EQ(mensagens.shown().last().kind, MessageKind::Plain);
    EXPECT_EQ(fechamentos, 0);

    estacao.impressora->simulaFimDePapel(1);
    EXPECT_FALSE(rotinas.AbreCupomFiscal(""));
    EXPECT_TRUE(mensagens.last().contains("SEM PAPEL", Qt::CaseInsensitive));
    EXPECT_EQ(fechamentos, 1);

    estacao.impressora->repoePapel();
    // The paper is back, so this refusal carries the same words without a real lack of paper, and
    // through a command that is not a coupon command.
    estacao.impressora->recusaProximoComando("SEM PAPEL");
    EXPECT_FALSE(rotinas.EfetuaSangria(10_rs));
    EXPECT_EQ(mensagens.last(), "Erro ao realizar sangria! Erro: \rSEM PAPEL");
    EXPECT_EQ(fechamentos, 1); // the paper rule belongs to the coupon commands
}

TEST_F(RotinasECFTest, CupomAbertoWarnsOnlyWhenACouponIsOpen) {
    EXPECT_FALSE(rotinas.CupomAberto("Existe um cupom aberto que será cancelado!"));
    EXPECT_TRUE(rotinas.AbreCupomFiscal(""));
    // Without a text the open coupon is reported by the result alone, which suits callers that
    // only need to know.
    EXPECT_TRUE(rotinas.CupomAberto());
    EXPECT_TRUE(mensagens.shown().isEmpty());
    EXPECT_TRUE(rotinas.CupomAberto("Existe um cupom aberto que será cancelado!"));
    EXPECT_EQ(mensagens.texts(), QStringList({"Existe um cupom aberto que será cancelado!"}));
    EXPECT_TRUE(rotinas.CancelaCupomAberto());
    EXPECT_FALSE(rotinas.CupomAberto());
    EXPECT_EQ(rotinas.DataECF(), estacao.impressora->DataHora().date());
}

// Records the blocks sent to the management report.
class ImpressoraEspia : public VirtualFiscalPrinter {
public:
    using VirtualFiscalPrinter::VirtualFiscalPrinter;
    // The block is recorded before it is passed on, so it is kept even if the base class then
    // refuses it.
    void LinhaRelatorioGerencial(const QString& linhas) override {
        blocos.append(linhas);
        VirtualFiscalPrinter::LinhaRelatorioGerencial(linhas);
    }
    QStringList blocos;
};

TEST(RotinasECFGerencial, SendsTheReportInBlocksOfFourLinesAndFailsSilently) {
    // The context is put together by hand because RotinasECF must receive the spy as its printer.
    FakeSystem system;
    TestDatabase db{TestDatabase::Content::Schema};
    Session session;
    AppContext context{system.services(), &db.connection(), &session};
    ImpressoraEspia impressora(system.clock, system.environment.folder.filePath("memoria.json"));
    impressora.Ativar();
    RotinasECF rotinas(context, impressora);

    QStringList linhas;
    // Nine lines split into blocks of 4, 4 and 1, so the last block shows that a remainder is sent
    // without padding.
    for (int i = 1; i <= 9; ++i)
        linhas.append(QStringLiteral("LINHA %1").arg(i));
    EXPECT_TRUE(rotinas.ImprimeGerencial(linhas, 0));
    ASSERT_EQ(impressora.blocos.size(), 3);
    EXPECT_EQ(impressora.blocos.at(0), "LINHA 1\r\nLINHA 2\r\nLINHA 3\r\nLINHA 4\r\n");
    EXPECT_EQ(impressora.blocos.at(2), "LINHA 9\r\n");
    EXPECT_EQ(impressora.Estado(), estLivre);

    // A printer switched off gives false and no message, leaving it to the caller to tell the
    // operator.
    impressora.simulaDesligada(true);
    EXPECT_FALSE(rotinas.ImprimeGerencial(linhas, 0));
    EXPECT_TRUE(system.messages.shown().isEmpty());
    impressora.Desativar();
}

} // namespace
