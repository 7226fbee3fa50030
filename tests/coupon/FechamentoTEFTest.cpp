/*
 * Runs coupon closings paid by card or cheque against a simulated manager, and checks the outcome
 * in five places: the messages shown, the printer state and its paper roll, the database, the
 * manager's own log and the pending transaction kept on disk. A typical test starts the manager,
 * sells one item and closes with fecha; tests that need to stop halfway call autoriza, cancela,
 * finaliza or inicializa directly. In the manager's log, a request line (CRT, CHQ or ADM) is
 * followed by CNF when the transaction is confirmed or NCN when it is undone. Messages and log
 * lines accumulate within a test, so a second closing has to clear what it wants to count afresh.
 */
#include "coupon/TEFFixture.h"
#include "platform/Error.h"
#include "support/MoneyLiterals.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

namespace mirovex {

using namespace mirovex::testing::literals;
namespace {

using Caixa = RegrasPagamento::Caixa;
using money::Amount;
using testing::TEFTest;

// The first message of a closing made with fecha; autoriza called directly does not show it, so
// those tests count one message fewer.
const QString perguntaFechar = QStringLiteral("Deseja fechar o cupom?");

class FechamentoTEFTest : public TEFTest {
protected:
    // Arroz at 24,90.
    void vendeArroz() {
        tela.abreCupom();
        tela.vendeItem(1, 1);
    }

    // A log that cannot be opened gives an empty string, so the contains checks fail with a
    // readable result.
    QString logDoComponente() const {
        QFile log(configuracao().ArqLOG);
        return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
    }

    // Nothing of the closing reached the printer or the database.
    void esperaCupomAberto() {
        EXPECT_EQ(tela.impressora->Estado(), estVenda);
        EXPECT_EQ(tela.colunaCabecalho(QStringLiteral("Status")).toString(), QStringLiteral("O"));
        EXPECT_EQ(linhasPagamento(), 0);
        // This counter grows with each return of the screen to idle and is never reset here, so
        // the helper is only valid before the first successful closing of a test.
        EXPECT_EQ(tela.vezesConfiguraTelaOcioso, 0);
        EXPECT_TRUE(tela.venda().emAndamento());
        EXPECT_FALSE(pendenteNoDisco());
    }
};

TEST_F(FechamentoTEFTest, CartaoAprovadoImprimeCupomEViasEConfirma) {
    ligaGerenciador();
    vendeArroz();
    // Read while the sale is open, so the roll and the request are compared with the coupon's own
    // number and not with one the printer reports after the voucher.
    const int coo = tela.impressora->NumCupom();

    fecha({{Caixa::Cartao, QStringLiteral("24,90")}});

    EXPECT_EQ(tela.sistema.messages.texts(), QStringList{perguntaFechar});
    EXPECT_EQ(tela.impressora->Estado(), estLivre);
    EXPECT_EQ(tela.colunaCabecalho(QStringLiteral("Status")).toString(), QStringLiteral("P"));
    EXPECT_EQ(tela.banco.connection()
                  .scalar(QStringLiteral("Select CodFormaPag From PDVCupomFiscalFP Where CodCupom = :p"),
                          {{QStringLiteral("p"), tela.codCupom()}})
                  .toInt(),
              3);
    EXPECT_EQ(tela.vezesConfiguraTelaOcioso, 1);

    // the coupon with its TEF footer, then the voucher linked to it in two copies
    const QString bobina = tela.bobina();
    const qsizetype rodape = bobina.indexOf(QStringLiteral("MD-5: ") + tela.sessao.MD5Relacao);
    const qsizetype vinculado = bobina.indexOf(QStringLiteral("COO DO DOCUMENTO VINCULADO:"));
    // indexOf gives -1 for missing text. Without this check a missing footer would still pass the
    // next line, as any voucher position is greater than -1.
    ASSERT_GE(rodape, 0) << bobina.toStdString();
    ASSERT_GT(vinculado, rodape) << bobina.toStdString();
    EXPECT_EQ(bobina.count(QStringLiteral("COMPROVANTE DE VENDA - CARTAO")), 2) << bobina.toStdString();
    EXPECT_EQ(bobina.count(QStringLiteral("VALOR: R$ 24,90")), 2);
    // The number is padded with zeros to six digits, so 42 is searched as 000042.
    EXPECT_TRUE(bobina.contains(QStringLiteral("%1").arg(coo, 6, 10, QLatin1Char('0'))));
    EXPECT_FALSE(bobina.contains(QStringLiteral("Vlr.aprox.tributos")));
    EXPECT_TRUE(telaTEF.statusMostrados.contains(QStringLiteral("Destaque a 1ª via 3")));
    // the linked voucher is recorded among the other documents
    EXPECT_EQ(tela.banco.connection()
                  .scalar(QStringLiteral("Select Count(*) From PDVRegistroR06 Where Tipo = 'CC'"))
                  .toInt(),
              1);

    // the manager approved and then received the confirmation
    const QStringList linhas = gerenciador->linhas();
    // Stops the test here if a line is missing, because at(0) and at(1) must not be read past the
    // end of the list.
    ASSERT_EQ(linhas.size(), 2) << linhas.join(u'\n').toStdString();
    EXPECT_TRUE(linhas.at(0).startsWith(QStringLiteral("CRT APROVADA VALOR=24,90 NSU=")))
        << linhas.at(0).toStdString();
    // The text after "NSU=" in the approval is carried into the expected confirmation: an approval
    // ending in NSU=123 requires a CNF line that starts with "CNF REDE=REDE DEMO NSU=123". This
    // proves that the approved transaction is the one confirmed.
    EXPECT_TRUE(linhas.at(1).startsWith(QStringLiteral("CNF REDE=REDE DEMO NSU=") +
                                        linhas.at(0).section(QStringLiteral("NSU="), 1)))
        << linhas.at(1).toStdString();
    EXPECT_FALSE(pendenteNoDisco());
    // the request as written: amount in cents, the COO, and the mark of the card requests
    const QString log = logDoComponente();
    EXPECT_TRUE(log.contains(QStringLiteral("000-000 = CRT"))) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("003-000 = 2490")));
    EXPECT_TRUE(log.contains(QStringLiteral("002-000 = %1").arg(coo)));
    EXPECT_TRUE(log.contains(QStringLiteral("777-777 = TESTE REDECARD")));
}

TEST_F(FechamentoTEFTest, RecusaDeixaOCupomAbertoParaOutroPagamento) {
    tef::RegrasSimulador regras;
    // Amounts count ten-thousandths of a real, so 249000 units are 24,90, exactly the price of the
    // item sold. The simulator therefore refuses this card payment.
    regras.recusaValor = Amount::fromUnits(249000);
    ligaGerenciador(regras);
    vendeArroz();

    fecha({{Caixa::Cartao, QStringLiteral("24,90")}});

    EXPECT_EQ(tela.sistema.messages.texts(),
              (QStringList{perguntaFechar, QStringLiteral("TRANSACAO NEGADA")}));
    esperaCupomAberto();

    // paid in cash instead, the coupon closes
    tela.sistema.messages.clear();
    // No new item is sold: the same sale that survived the refusal is closed again, with the
    // messages cleared so that only this attempt is counted.
    fecha({{Caixa::Dinheiro, QStringLiteral("24,90")}});
    EXPECT_EQ(tela.sistema.messages.texts(), QStringList{perguntaFechar});
    EXPECT_EQ(tela.impressora->Estado(), estLivre);
    // A single row shows that the refused card left no payment behind to be added to the cash one.
    EXPECT_EQ(linhasPagamento(), 1);
    EXPECT_EQ(gerenciador->linhas().size(), 1); // the refusal; nothing to confirm
}

TEST_F(FechamentoTEFTest, SoOCartaoVaiAoTEFQuandoHaCartaoECheque) {
    // In the first case 10,00 by cheque and 14,90 by card cover the 24,90, and only the 14,90 is
    // sent, although the cheque is listed first. With a cheque alone, the cheque itself is sent as
    // CHQ for the full amount. The last field is the number of payment rows stored, which includes
    // payments that were not sent.
    const struct {
        const char* caso;
        std::vector<std::pair<Caixa, QString>> pagamentos;
        const char* requisicao;
        int linhas;
    } casos[] = {
        {"cartao e cheque",
         {{Caixa::Cheque, QStringLiteral("10,00")}, {Caixa::Cartao, QStringLiteral("14,90")}},
         "CRT APROVADA VALOR=14,90",
         2},
        {"cheque", {{Caixa::Cheque, QStringLiteral("24,90")}}, "CHQ APROVADA VALOR=24,90", 1},
    };
    for (const auto& caso : casos) {
        ligaGerenciador();
        tela.sistema.messages.clear();
        vendeArroz();
        fecha(caso.pagamentos);
        EXPECT_EQ(tela.sistema.messages.texts(), QStringList{perguntaFechar}) << caso.caso;
        EXPECT_EQ(linhasPagamento(), caso.linhas) << caso.caso;
        const QStringList linhas = gerenciador->linhas();
        // A failure here leaves the whole test, so the remaining cases are not run.
        ASSERT_EQ(linhas.size(), 2) << caso.caso;
        EXPECT_TRUE(linhas.at(0).startsWith(QLatin1String(caso.requisicao))) << linhas.at(0).toStdString();
        EXPECT_TRUE(linhas.at(1).startsWith(QStringLiteral("CNF "))) << caso.caso;
        // Each new manager appends to the same log. If the file stayed, the second case would find
        // four lines instead of two.
        QFile::remove(gerenciador->log);
    }
}

TEST_F(FechamentoTEFTest, GerenciadorQueNaoRespondeDizTEFNaoResponde) {
    // Only checks the default wait of 7 seconds; the test itself runs with 2 to stay short. The
    // new value is set before criaTEF so that the component created there works with it.
    EXPECT_EQ(tef::ConfiguracaoTEF::padrao(troca.path()).EsperaSTS, 7);
    esperaSTS = 2;
    criaTEF();
    tef::RegrasSimulador mudo;
    mudo.mudo = true;
    ligaGerenciador(mudo);
    vendeArroz();

    QElapsedTimer tempo;
    tempo.start();
    fecha({{Caixa::Cartao, QStringLiteral("24,90")}});
    const qint64 decorrido = tempo.elapsed();

    EXPECT_EQ(tela.sistema.messages.texts(),
              (QStringList{perguntaFechar, QStringLiteral("TEF não responde")}));
    // The lower bound proves that the full 2 seconds were waited. The upper bound lies below the 7
    // second default, so a component that ignored the shorter setting would fail here.
    EXPECT_GE(decorrido, 2000);
    EXPECT_LT(decorrido, 6000);
    esperaCupomAberto();
    // the request the manager never took is not left for it
    EXPECT_FALSE(QFile::exists(configuracao().ArqReq));
    EXPECT_TRUE(
        telaTEF.statusMostrados.contains(QStringLiteral("Aguardando: %1 2").arg(configuracao().ArqSTS)));
}

TEST_F(FechamentoTEFTest, TransacaoCanceladaCancelaOCupomNaImpressora) {
    ligaGerenciador();
    vendeArroz();
    // Authorizing without fecha leaves the transaction approved but neither confirmed nor undone,
    // which is the state in which it must be on disk and can still be cancelled.
    ASSERT_TRUE(tef->autoriza(MeioPagamento::Cartao, Amount::fromUnits(249000), tela.impressora->NumCupom()));
    ASSERT_TRUE(pendenteNoDisco());

    tef->cancela();

    EXPECT_TRUE(tef->cancelouCupom());
    // Cancelling the transaction takes the open coupon with it: the printer goes from a sale in
    // progress to free, without any payment having been registered on it.
    EXPECT_EQ(tela.impressora->Estado(), estLivre);
    EXPECT_TRUE(tela.bobina().contains(QStringLiteral("CUPOM FISCAL CANCELADO")));
    EXPECT_FALSE(pendenteNoDisco());
    ASSERT_EQ(tela.sistema.messages.texts().size(), 1);
    EXPECT_TRUE(tela.sistema.messages.last().startsWith(
        QStringLiteral("A transação TEF foi cancelada!\nRede: REDE DEMO\nNSU: ")))
        << tela.sistema.messages.last().toStdString();
    EXPECT_TRUE(tela.sistema.messages.last().endsWith(QStringLiteral("\nValor: 24,90")));
    const QStringList linhas = gerenciador->linhas();
    // The approval comes first and the undo second; a CNF in between would make three lines.
    ASSERT_EQ(linhas.size(), 2);
    EXPECT_TRUE(linhas.at(1).startsWith(QStringLiteral("NCN REDE=REDE DEMO"))) << linhas.at(1).toStdString();
}

TEST_F(FechamentoTEFTest, ComprovanteRecusadoPelaImpressoraPerguntaEVaiAoGerencial) {
    ligaGerenciador();
    vendeArroz();
    // the paper runs out as the linked voucher opens
    tef::EventosTEF& eventos = tef->componente().eventos;
    // The original handler is copied before it is replaced. The wrapper calls this copy; calling
    // through eventos would make it call itself without end.
    const auto abreVinculado = eventos.ComandaECFAbreVinculado;
    eventos.ComandaECFAbreVinculado = [&](int coo, const QString& indice, Amount valor) {
        // The refusal is armed just before the original handler runs, so the command that fails is
        // the opening of the voucher and not one of the coupon's own commands.
        tela.impressora->recusaProximoComando(QStringLiteral("ECF SEM PAPEL"));
        return abreVinculado(coo, indice, valor);
    };
    fecha({{Caixa::Cartao, QStringLiteral("24,90")}}, {true}); // "Tentar novamente?"

    EXPECT_EQ(tela.sistema.messages.texts(),
              (QStringList{perguntaFechar, QStringLiteral("Impressora não responde! Tentar novamente?")}));
    EXPECT_EQ(tela.impressora->Estado(), estLivre);
    const QString bobina = tela.bobina();
    // After the answer "yes" the voucher is not linked to the coupon any more: its heading is
    // absent from the roll, yet both copies are there and the transaction is confirmed.
    EXPECT_FALSE(bobina.contains(QStringLiteral("COO DO DOCUMENTO VINCULADO:"))) << bobina.toStdString();
    EXPECT_EQ(bobina.count(QStringLiteral("COMPROVANTE DE VENDA - CARTAO")), 2) << bobina.toStdString();
    const QStringList linhas = gerenciador->linhas();
    ASSERT_EQ(linhas.size(), 2);
    EXPECT_TRUE(linhas.at(1).startsWith(QStringLiteral("CNF ")));
}

TEST_F(FechamentoTEFTest, DesistirDoComprovanteDesfazATransacao) {
    ligaGerenciador();
    vendeArroz();
    tef::EventosTEF& eventos = tef->componente().eventos;
    // Reports failure without sending anything to the printer, so the question about trying again
    // comes up and the test can answer "no".
    eventos.ComandaECFAbreVinculado = [](int, const QString&, Amount) { return false; };
    fecha({{Caixa::Cartao, QStringLiteral("24,90")}}, {false}); // "Tentar novamente?"

    // the coupon was printed and stored as paid: it is to be cancelled with F5
    const QStringList textos = tela.sistema.messages.texts();
    // Four messages are expected in order: the closing question, the printer question, the notice
    // that the transaction was cancelled and the instruction to cancel the coupon. The size is
    // asserted first because at(1) to at(3) depend on it.
    ASSERT_EQ(textos.size(), 4) << textos.join(u'|').toStdString();
    EXPECT_EQ(textos.at(1), QStringLiteral("Impressora não responde! Tentar novamente?"));
    EXPECT_TRUE(textos.at(2).startsWith(QStringLiteral("A transação TEF foi cancelada!")));
    EXPECT_EQ(textos.at(3), QStringLiteral("Operação não concluída! Cupom deve ser cancelado!"));
    EXPECT_TRUE(gerenciador->linhas().last().startsWith(QStringLiteral("NCN ")));
    EXPECT_FALSE(pendenteNoDisco());
}

// No sale is opened here: the report is printed on its own, in two copies, and recorded as 'RG',
// whereas the voucher linked to a coupon is recorded as 'CC'.
TEST_F(FechamentoTEFTest, ModoAdministrativoImprimeORelatorioEConfirma) {
    ligaGerenciador();

    tef->modoAdministrativo();

    EXPECT_EQ(tela.sistema.messages.texts(), QStringList{QStringLiteral("OPERACAO CONCLUIDA")});
    EXPECT_EQ(tela.impressora->Estado(), estLivre);
    EXPECT_EQ(tela.bobina().count(QStringLiteral("OPERACAO ADMINISTRATIVA")), 2)
        << tela.bobina().toStdString();
    EXPECT_EQ(tela.banco.connection()
                  .scalar(QStringLiteral("Select Count(*) From PDVRegistroR06 Where Tipo = 'RG'"))
                  .toInt(),
              1);
    const QStringList linhas = gerenciador->linhas();
    ASSERT_EQ(linhas.size(), 2);
    EXPECT_TRUE(linhas.at(0).startsWith(QStringLiteral("ADM APROVADA")));
    EXPECT_TRUE(linhas.at(1).startsWith(QStringLiteral("CNF ")));
    EXPECT_FALSE(pendenteNoDisco());
}

// A power cut after the approval: the next start undoes the transaction whose coupon
// and voucher were not printed...
TEST_F(FechamentoTEFTest, QuedaAntesDaImpressaoDesfazNoProximoInicio) {
    ligaGerenciador();
    vendeArroz();
    ASSERT_TRUE(tef->autoriza(MeioPagamento::Cartao, Amount::fromUnits(249000), tela.impressora->NumCupom()));

    criaTEF(); // the next run knows only the disk
    // The manager from the start of the test is still running, so it can take the undo at once.
    // Its log then holds two lines, the approval and the NCN.
    tef->inicializa();

    ASSERT_EQ(tela.sistema.messages.texts().size(), 1);
    EXPECT_TRUE(
        tela.sistema.messages.last().startsWith(QStringLiteral("A transação TEF pendente foi cancelada!")))
        << tela.sistema.messages.last().toStdString();
    EXPECT_FALSE(pendenteNoDisco());
    const QStringList linhas = gerenciador->linhas();
    ASSERT_EQ(linhas.size(), 2);
    EXPECT_TRUE(linhas.at(1).startsWith(QStringLiteral("NCN "))) << linhas.at(1).toStdString();
}

// ...and confirms the one whose coupon and voucher were printed. Here the manager stops
// once the voucher is out, before it takes the confirmation.
TEST_F(FechamentoTEFTest, QuedaAposAImpressaoConfirmaNoProximoInicio) {
    // Keeps the wait for the absent manager down to one second. As above, it must be set before
    // criaTEF.
    esperaSTS = 1;
    criaTEF();
    ligaGerenciador();
    vendeArroz();
    ASSERT_TRUE(tef->autoriza(MeioPagamento::Cartao, Amount::fromUnits(249000), tela.impressora->NumCupom()));
    // The coupon is paid step by step, since fecha would authorize, print and confirm in one go
    // and leave no moment at which to stop the manager.
    tela.impressora->SubtotalizaCupom();
    tela.impressora->EfetuaPagamento(tela.impressora->AchaFPGDescricao(QStringLiteral("CARTAO"))->Indice,
                                     24.90_rs);
    // Must come after autoriza, which needs the manager's answer, and before finaliza, whose
    // confirmation is meant to get none.
    gerenciador.reset(); // the manager goes away: the confirmation finds nobody

    // The result is true although the confirmation was not taken: coupon and voucher are printed,
    // and the pending record stays on disk for the next start to settle.
    EXPECT_TRUE(tef->finaliza());
    EXPECT_EQ(tela.sistema.messages.texts(), QStringList{QStringLiteral("TEF não responde")});
    EXPECT_EQ(tela.impressora->Estado(), estLivre);
    EXPECT_EQ(tela.bobina().count(QStringLiteral("COMPROVANTE DE VENDA - CARTAO")), 2);
    EXPECT_TRUE(pendenteNoDisco());

    tela.sistema.messages.clear();
    criaTEF();
    // The manager has to be up before inicializa, which sends the confirmation again and waits for
    // it.
    ligaGerenciador();
    tef->inicializa();

    ASSERT_EQ(tela.sistema.messages.texts().size(), 1);
    EXPECT_TRUE(
        tela.sistema.messages.last().startsWith(QStringLiteral("A transação TEF pendente foi confirmada!")))
        << tela.sistema.messages.last().toStdString();
    EXPECT_FALSE(pendenteNoDisco());
    const QStringList linhas = gerenciador->linhas(); // both managers log to the same file
    // One approval from the first manager and one confirmation from the second, so the attempt
    // that found nobody was not taken as an extra request.
    ASSERT_EQ(linhas.size(), 2);
    EXPECT_TRUE(linhas.last().startsWith(QStringLiteral("CNF "))) << linhas.last().toStdString();
}

} // namespace
} // namespace mirovex
