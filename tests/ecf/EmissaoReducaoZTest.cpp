/*
 * Runs the daily closing (Z) against a virtual station and compares three places afterwards: the
 * printer's state and counters, the database rows and the files in the station's folder. A test
 * first sells through the printer, sets the clock, queues the operator's replies and only then
 * calls the closing, because questions are answered while it runs. The fixture makes the server's
 * clock follow the printer's, so clock questions arise only where a test makes the two differ.
 * Other tests cover a refused Z, recovery of an unstored one, pre-sale conversion and the menu's
 * confirmations.
 */
#include "ecf/EmissaoReducaoZ.h"
#include "ecf/ConversorPreVendas.h"
#include "fiscalfiles/ArquivoMovimentoPorECF.h"
#include "support/EstacaoDeTeste.h"
#include "support/MoneyLiterals.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace mirovex;
using namespace mirovex::testing::literals;
using namespace mirovex::testing;

namespace {

// The question texts are compared whole, so a changed accent, space or \r in the message fails the
// tests that expect it.
const QString AntesDoMeioDia = QStringLiteral(
    "**********ATENÇÃO**********\r\rEstá sendo feita a redução Z do dia de hoje! \rConfirma redução?");
const QString Atrasar =
    QStringLiteral("Hora da impressora difere da hora do servidor!\rDeseja atrasar a impressora 5 minutos?");
const QString Adiantar =
    QStringLiteral("Hora da impressora difere da hora do servidor!\rDeseja adiantar a impressora 5 minutos?");

// The Z on the demo store's printer at 18:00, the server's clock the printer's.
class EmissaoReducaoZTest : public ::testing::Test {
protected:
    // The serial check has to pass before a test starts; a failure here stops the test instead of
    // letting the closing fail for an unrelated reason.
    void SetUp() override {
        estacao.system.clock.set(QDateTime(QDate(2026, 12, 15), QTime(18, 0)));
        ASSERT_TRUE(estacao.rotinas->ConfereSerieECF());
        // Evaluated again at every call, so it follows the printer when a test moves the clock.
        // With adiantamento at 0 both clocks agree and no adjustment is offered.
        reducao.relogioServidor = [this] { return estacao.impressora->DataHora().addSecs(-adiantamento); };
    }

    // A paid coupon of one item under each tax code given ("01" the 18 % rate, "FF", "II").
    void vende(const QStringList& aliquotas) {
        // Items are one unit at 10, so the payment of 10 times the number of codes settles the
        // coupon exactly: {"01", "FF"} pays 20. A code may come back in a later coupon, and its
        // totals then add up over the day.
        FiscalPrinter& p = *estacao.impressora;
        p.AbreCupom();
        for (const QString& aliquota : aliquotas)
            p.VendeItem("1", "ITEM", aliquota, 1_qtd, 10_rs);
        p.SubtotalizaCupom();
        p.EfetuaPagamento("01", money::Amount::whole(10 * aliquotas.size()));
        p.FechaCupom();
    }

    // Gives the stored totals as "code=value" texts. The ordering by TotParcRedZ makes the list
    // independent of the order in which the rows were inserted, and whole values print without
    // decimals, as in "FF=10".
    QStringList totalizadores() {
        QStringList lista;
        for (const db::Record& r : estacao.db.connection().select(
                 "Select I.TotParcRedZ, I.Valor From PDVReducaoZItens I Order By I.TotParcRedZ"))
            lista.append(r.text("TotParcRedZ") + "=" + QString::number(r.number("Valor")));
        return lista;
    }

    // Counts closings, not their totals: a Z with two rates is still one row here.
    int cabecalhos() { return estacao.db.connection().scalar("Select Count(*) From PDVReducaoZ").toInt(); }

    // Must stay declared before reducao, which is built from its context and routines and is
    // destroyed before it.
    EstacaoDeTeste estacao;
    EmissaoReducaoZ reducao{estacao.context, *estacao.rotinas};
    qint64 adiantamento = 0; // seconds the printer's clock runs ahead of the server's
};

} // namespace

TEST_F(EmissaoReducaoZTest, StoresTheDayAsThePrinterReportsItThenBlocksRecordsAndWritesTheMovement) {
    // Two coupons: 01 sells 10 in both and FF 10 once. That gives 00T18=20 and FF=10 below, and a
    // VlrTotal of 30.
    vende({"01", "FF"});
    vende({"01"});
    bool desabilitou = false;
    // The two callbacks only raise flags, so the test can tell that the closing called them
    // without any window or menu existing.
    estacao.rotinas->desabilitaMenuFiscal = [&] { desabilitou = true; };
    bool fechou = false;
    reducao.fechaJanelasDeVenda = [&] { fechou = true; };

    ASSERT_TRUE(reducao.EmiteReducaoZ());

    // At 18:00, with equal clocks, the closing has nothing to ask; any message is printed to
    // explain the failure.
    EXPECT_TRUE(estacao.system.messages.shown().isEmpty())
        << estacao.system.messages.texts().join('|').toStdString();
    EXPECT_EQ(estacao.impressora->Estado(), estBloqueada);
    const db::Record z = estacao.db.connection().select("Select * From PDVReducaoZ").first();
    // The printer's counters are read after the Z was issued, so the stored row has to carry the
    // numbers of this Z and not those in force before it.
    EXPECT_EQ(z.integer("CRZ"), estacao.impressora->NumCRZ());
    EXPECT_EQ(z.integer("COO"), estacao.impressora->NumCupom());
    EXPECT_DOUBLE_EQ(z.number("VlrTotal"), 30);
    EXPECT_EQ(z.value("DataMovimento").toDate(), QDate(2026, 12, 15));
    EXPECT_EQ(z.text("Serie"), estacao.impressora->NumSerie());
    EXPECT_EQ(totalizadores(), QStringList({"00T18=20", "FF=10"}));
    // The Z also leaves an R06 record, of type NC and with the COO of the Z itself.
    const db::Record r06 = estacao.db.connection().select("Select * From PDVRegistroR06").first();
    EXPECT_EQ(r06.text("Tipo"), "NC");
    EXPECT_EQ(r06.integer("COO"), estacao.impressora->NumCupom());
    EXPECT_TRUE(desabilitou);
    EXPECT_TRUE(fechou);

    // The name is built by the same function the program offers, from the serial number and the
    // movement day, so the test checks that the file is there and not how its name is formed.
    const QString movimento = QDir(estacao.pasta())
                                  .filePath(fiscalfiles::NomeArquivoMovimentoPorECF(
                                      "000000", estacao.impressora->NumSerie(), QDate(2026, 12, 15)));
    EXPECT_TRUE(QFileInfo::exists(movimento)) << movimento.toStdString();
}

TEST_F(EmissaoReducaoZTest, BeforeNoonClosingTodayAsksAndNoLeavesEverything) {
    // One minute before noon. The printer's clock moves along with the server's, so the noon
    // question is the only one expected.
    estacao.system.clock.set(QDateTime(QDate(2026, 12, 15), QTime(11, 59)));
    vende({"II"});
    estacao.system.messages.answer(false);
    EXPECT_FALSE(reducao.EmiteReducaoZ());
    EXPECT_EQ(estacao.system.messages.texts(), QStringList({AntesDoMeioDia}));
    // The box must have "no" as its default, since a careless Enter would otherwise close the day
    // early.
    EXPECT_TRUE(estacao.system.messages.askedDefaultNo(AntesDoMeioDia));
    EXPECT_EQ(cabecalhos(), 0);
    EXPECT_EQ(estacao.impressora->Estado(), estLivre);

    estacao.system.messages.clear();
    // The refusal kept the coupon in the open day, so the same sale of 10 under II is what the
    // second attempt stores.
    estacao.system.messages.answer(true);
    EXPECT_TRUE(reducao.EmiteReducaoZ());
    EXPECT_EQ(totalizadores(), QStringList({"II=10"})) << "no FF row without substitution sales";
}

TEST_F(EmissaoReducaoZTest, APrinterClockMoreThanFiveMinutesFromTheServersIsOfferedAMove) {
    // A positive adiantamento means the printer is ahead. Four minutes either way passes in
    // silence; six brings the question, and the correction is a fixed 300 seconds, not the whole
    // gap. With the printer at 18:00 and the server at 17:54, the printer ends at 17:55.
    const struct {
        qint64 adiantamento;
        QStringList perguntas;
        qint64 movido;
    } casos[] = {
        {4 * 60, {}, 0},
        {-4 * 60, {}, 0},
        {6 * 60, {Atrasar}, -300},
        {-6 * 60, {Adiantar}, 300},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.adiantamento);
        // A new station for each case, since a printer moved by one case would give the next a
        // different starting time.
        EstacaoDeTeste outra;
        outra.system.clock.set(QDateTime(QDate(2026, 12, 15), QTime(18, 0)));
        ASSERT_TRUE(outra.rotinas->ConfereSerieECF());
        EmissaoReducaoZ z(outra.context, *outra.rotinas);
        // Taken once, before the closing. The server's time is derived from this copy, so it stays
        // put when the printer is moved, and the shift can be measured from the same instant.
        const QDateTime impressora = outra.impressora->DataHora();
        z.relogioServidor = [&] { return impressora.addSecs(-caso.adiantamento); };
        // Queues one "yes" for each question expected, and none where the closing should not ask.
        for (int i = 0; i < caso.perguntas.size(); ++i)
            outra.system.messages.answer(true);
        EXPECT_TRUE(z.EmiteReducaoZ());
        EXPECT_EQ(outra.system.messages.texts(), caso.perguntas);
        EXPECT_EQ(impressora.secsTo(outra.impressora->DataHora()), caso.movido);
    }
}

TEST_F(EmissaoReducaoZTest, ASecondAttemptAtTheSameClosingReplacesTheFirstsRows) {
    vende({"01", "FF"});
    // The closing commits its rows before it sends the Z, so this refusal hits the printer's step:
    // the call returns false while the header is already stored.
    estacao.impressora->recusaProximoComando("POUCO PAPEL");
    EXPECT_FALSE(reducao.EmiteReducaoZ());
    EXPECT_TRUE(estacao.system.messages.last().contains("POUCO PAPEL"));
    EXPECT_EQ(cabecalhos(), 1) << "a printer that refused the Z after the commit leaves the rows";

    estacao.system.messages.clear();
    // The retry must replace those rows. If it added to them there would be two headers and the
    // totals would appear twice.
    EXPECT_TRUE(reducao.EmiteReducaoZ());
    EXPECT_EQ(cabecalhos(), 1);
    EXPECT_EQ(totalizadores(), QStringList({"00T18=10", "FF=10"}));

    // A blocked printer is not asked again: the day's closing stays as it is.
    EXPECT_FALSE(reducao.EmiteReducaoZ());
    EXPECT_EQ(estacao.system.messages.last(), "Redução Z já realizada no dia de hoje!");
    EXPECT_EQ(cabecalhos(), 1);
}

TEST_F(EmissaoReducaoZTest, AZTheDatabaseDidNotStoreIsStoredFromThePrintersLastZ) {
    // Code 02 is reported by the printer as 01T12, the name the recovered total must have.
    vende({"02", "FF"});
    // The printer took the Z while the database step failed: nothing of it is stored.
    estacao.impressora->ReducaoZ();
    EXPECT_EQ(cabecalhos(), 0);

    // Returns true when it stored something. The day, counters and totals have to come from the
    // printer, as the database holds nothing of this Z.
    EXPECT_TRUE(reducao.RecuperaUltimaReducaoZ());
    const db::Record z = estacao.db.connection().select("Select * From PDVReducaoZ").first();
    EXPECT_EQ(z.integer("CRZ"), estacao.impressora->NumCRZ());
    EXPECT_EQ(z.integer("COO"), estacao.impressora->NumCupom());
    EXPECT_DOUBLE_EQ(z.number("VlrTotal"), 20);
    EXPECT_EQ(z.value("DataMovimento").toDate(), QDate(2026, 12, 15));
    EXPECT_EQ(totalizadores(), QStringList({"01T12=10", "FF=10"}));

    // With the row present, a second call returns false and adds nothing, so repeating the
    // recovery does not duplicate a closing.
    EXPECT_FALSE(reducao.RecuperaUltimaReducaoZ()) << "stored once";
    EXPECT_EQ(cabecalhos(), 1);
}

TEST_F(EmissaoReducaoZTest, TheMenuAsksTwiceBeforeClosing) {
    // Replies are used in order: yes to the first question, no to the second. The printer must
    // remain free, as the day was not closed.
    estacao.system.messages.answer({true, false});
    reducao.MenuReducaoZ();
    EXPECT_EQ(estacao.system.messages.texts(),
              QStringList({"Deseja realizar Redução Z?",
                           "Após a Redução Z não será possível emitir cupom fiscal hoje!\rContinua?"}));
    // the first question only opens the way; the one that closes the day defaults to "Não"
    EXPECT_FALSE(estacao.system.messages.askedDefaultNo("Deseja realizar Redução Z?"));
    EXPECT_TRUE(estacao.system.messages.askedDefaultNo(
        "Após a Redução Z não será possível emitir cupom fiscal hoje!\rContinua?"));
    EXPECT_EQ(estacao.impressora->Estado(), estLivre);
}

TEST_F(EmissaoReducaoZTest, PendingPreSalesAreConvertedBeforeTheZOfAFreePrinterAndAfterAnEarlierDays) {
    // Stands in for the converter: it notes the dias of each call and returns the count prepared
    // for it. The call is appended first, so size() - 1 is its own index: the first returns 0, the
    // second 2, and value() gives 0 beyond the list.
    struct Conversor : ConversorPreVendas {
        int ConvertePreVendasPendentes(int dias) override {
            chamadas.append(dias);
            return convertidas.value(chamadas.size() - 1);
        }
        QList<int> chamadas;
        QList<int> convertidas{0, 2};
    } conversor;
    QStringList notas;
    // The callback writes to a local list, so it is removed at the end of the test, before notas
    // ceases to exist while the station lives on.
    estacao.system.messages.setNoteLine([&](const QString& nota) { notas.append(nota); });
    EmissaoReducaoZ comConversor(estacao.context, *estacao.rotinas, &conversor);
    // Shares the fixture's clock source; this object would otherwise not have the printer's time
    // as the server's.
    comConversor.relogioServidor = reducao.relogioServidor;
    vende({"01"});
    // The next morning the day before is still open: the printer asks for its Z.
    estacao.system.clock.set(QDateTime(QDate(2026, 12, 16), QTime(8, 0)));
    // Makes sure the change of day had its effect, since the rest depends on closing the 15th and
    // not the 16th.
    ASSERT_EQ(estacao.impressora->Estado(), estRequerZ);
    EXPECT_TRUE(comConversor.EmiteReducaoZ());
    // The converter is called with 2 for the pending earlier day and with 1 for today's own
    // closing, which is why the list later reads {2, 1}.
    EXPECT_EQ(conversor.chamadas, QList<int>({2}));
    EXPECT_EQ(estacao.impressora->Estado(), estLivre) << "an earlier day's Z leaves today open";
    EXPECT_TRUE(notas.isEmpty()) << "nothing converted, nothing to tell";

    vende({"01"});
    estacao.system.clock.set(QDateTime(QDate(2026, 12, 16), QTime(20, 0)));
    EXPECT_TRUE(comConversor.EmiteReducaoZ());
    EXPECT_EQ(conversor.chamadas, QList<int>({2, 1}));
    EXPECT_EQ(cabecalhos(), 2) << "the earlier day's closing and today's share a printer date";
    EXPECT_EQ(notas, QStringList({"Redução Z: 2 pré-vendas pendentes convertidas em cupom fiscal."}));
    EXPECT_FALSE(estacao.system.messages.contains(notas.first())) << "a note, not a box to click";
    estacao.system.messages.setNoteLine({});
}

TEST(EmissaoReducaoZNota, NamesHowManyPreSalesTheZConverted) {
    // One takes the singular in the noun, the adjective and the participle; twelve takes the
    // plural in all three.
    EXPECT_EQ(EmissaoReducaoZ::mensagemPreVendasConvertidas(1),
              "Redução Z: 1 pré-venda pendente convertida em cupom fiscal.");
    EXPECT_EQ(EmissaoReducaoZ::mensagemPreVendasConvertidas(12),
              "Redução Z: 12 pré-vendas pendentes convertidas em cupom fiscal.");
}

TEST_F(EmissaoReducaoZTest, APendingZsFileAndTheNextDaysOwnAreBothKept) {
    vende({"01"});
    // At 08:00 the Z closes the 15th, and at 20:00 another closes the 16th. If files were named by
    // the day of issue, both would fall on the 16th and the second would take the first's place.
    estacao.system.clock.set(QDateTime(QDate(2026, 12, 16), QTime(8, 0)));
    ASSERT_TRUE(reducao.EmiteReducaoZ());
    vende({"01"});
    estacao.system.clock.set(QDateTime(QDate(2026, 12, 16), QTime(20, 0)));
    ASSERT_TRUE(reducao.EmiteReducaoZ());
    // each named by its movement day
    for (const QDate& dia : {QDate(2026, 12, 15), QDate(2026, 12, 16)}) {
        const QString arquivo = QDir(estacao.pasta())
                                    .filePath(fiscalfiles::NomeArquivoMovimentoPorECF(
                                        "000000", estacao.impressora->NumSerie(), dia));
        EXPECT_TRUE(QFileInfo::exists(arquivo)) << arquivo.toStdString();
    }
}

TEST_F(EmissaoReducaoZTest, DaylightSavingTimeIsProgrammedOnlyWhenConfirmed) {
    // Compared with the starting value, so the test holds whether the printer begins in daylight
    // saving time or not.
    const bool antes = estacao.impressora->HorarioVerao();
    // The first run is declined and must change nothing; the second is confirmed and must flip the
    // setting. Both ask the same question, hence the two equal texts.
    estacao.system.messages.answer({false, true});
    reducao.MenuHorarioVerao();
    EXPECT_EQ(estacao.impressora->HorarioVerao(), antes);
    reducao.MenuHorarioVerao();
    EXPECT_NE(estacao.impressora->HorarioVerao(), antes);
    EXPECT_EQ(estacao.system.messages.texts(),
              QStringList(2, "Deseja realmente programar horário de verão?"));
}
