/*
 * Exercises the handlers that answer the TEF component's events, with a coupon screen, a virtual
 * fiscal printer and a TEF screen that records waits and status texts. Where a case needs a
 * document, it drives the printer straight to that state, calls a handler through eventos() and
 * checks the answer along with the printer's state or the printed tape. The case tables hold
 * lambdas that receive the fixture, so one loop can prepare very different documents. The printer
 * keeps its state from row to row, which is why those loops reset it before preparing the next
 * one.
 */
#include "coupon/TEFFixture.h"
#include "platform/Error.h"
#include "support/MoneyLiterals.h"

#include <gtest/gtest.h>

namespace mirovex {

using namespace mirovex::testing::literals;
namespace {

using money::Amount;
using tef::InformacaoECF;
using tef::OperacaoECF;
using tef::TipoMensagem;
using tef::TipoRelatorio;
using testing::TEFTest;

// The handlers as the component calls them: every event of the component is answered
// by the coupon screen's handler.
class EventosTEFCupomTest : public TEFTest {
public: // the cases' preparations call them
    tef::EventosTEF& eventos() { return tef->componente().eventos; }
    VirtualFiscalPrinter& impressora() { return *tela.impressora; }
    // The description must be one the printer has registered, because the result is dereferenced
    // at once.
    QString indice(const char* forma) { return impressora().AchaFPGDescricao(QLatin1String(forma))->Indice; }

    // Leaves a sale open with a single item of 24,90, the amount the card payments in the cases
    // below cover exactly.
    void cupomComItem() {
        impressora().AbreCupom();
        impressora().VendeItem(QStringLiteral("1"), QStringLiteral("ARROZ"), QStringLiteral("FF"), 1_qtd,
                               24.90_rs);
    }
    // The subtotal moves the printer from sale to payment; payments are registered only after this
    // step.
    void cupomEmPagamento() {
        cupomComItem();
        impressora().SubtotalizaCupom();
    }
    // Leaves a non-fiscal document of 10,00 open and unpaid; a case that closes it has to pay it
    // first.
    void naoFiscalAberto() {
        impressora().AbreNaoFiscal();
        impressora().RegistraItemNaoFiscal(QStringLiteral("SUPRIMENTO"), 10_rs);
    }
    // A coupon paid by card, closed, and its linked voucher ready to open.
    int cupomPagoComCartao() {
        cupomEmPagamento();
        impressora().EfetuaPagamento(indice("CARTAO"), 24.90_rs);
        impressora().FechaCupom();
        return impressora().NumCupom();
    }
};

TEST_F(EventosTEFCupomTest, EstadoDaImpressoraEmUmaLetra) {
    const struct {
        const char* situacao;
        std::function<void(EventosTEFCupomTest&)> prepara;
        const char* letra;
    } casos[] = {
        {"livre", [](auto&) {}, "L"},
        {"venda", [](auto& t) { t.cupomComItem(); }, "V"},
        {"pagamento", [](auto& t) { t.cupomEmPagamento(); }, "P"},
        {"relatorio", [](auto& t) { t.impressora().AbreRelatorioGerencial(0); }, "R"},
        {"nao fiscal", [](auto& t) { t.naoFiscalAberto(); }, "N"},
    };
    for (const auto& caso : casos) {
        // The row before may have left a document open, and the next preparation opens its own, so
        // the printer has to be free again.
        impressora().CorrigeEstadoErro(false);
        caso.prepara(*this);
        EXPECT_EQ(eventos().InfoECF(InformacaoECF::ineEstadoECF, QString()), QLatin1String(caso.letra))
            << caso.situacao;
    }
    // any other state, a printer blocked by the day's Z among them, is "O"
    impressora().CorrigeEstadoErro(false);
    // The last row left a non-fiscal document open; the reset above clears it before the Z is
    // issued.
    impressora().ReducaoZ();
    // Stops the test here if the Z did not block the printer, since the "O" below would then prove
    // nothing about that state.
    ASSERT_EQ(impressora().Estado(), estBloqueada);
    EXPECT_EQ(eventos().InfoECF(InformacaoECF::ineEstadoECF, QString()), QStringLiteral("O"));
}

TEST_F(EventosTEFCupomTest, SubtotalAPagarEOutrasPerguntas) {
    cupomEmPagamento();
    impressora().EfetuaPagamento(indice("DINHEIRO"), 10_rs);
    // The answer is what is still owed and not the coupon's total: 24,90 less the 10,00 in cash
    // gives 14,90, written with a decimal comma.
    EXPECT_EQ(eventos().InfoECF(InformacaoECF::ineSubTotal, QString()), QStringLiteral("14,90"));
    // This question hands back the value it was given, whatever the coupon still owes.
    EXPECT_EQ(eventos().InfoECF(InformacaoECF::ineTotalAPagar, QStringLiteral("7")), QStringLiteral("7"));
    // an inactive printer is activated first
    impressora().Desativar();
    // "P" shows two things: the handler activated the printer, and the coupon in payment survived
    // the deactivation. A fresh printer would answer "L".
    EXPECT_EQ(eventos().InfoECF(InformacaoECF::ineEstadoECF, QString()), QStringLiteral("P"));
    EXPECT_TRUE(impressora().Ativo());
}

TEST_F(EventosTEFCupomTest, ComandosDaImpressora) {
    const tef::MensagemTEF resposta;
    // The answer and the state afterwards are separate columns because they don't go together:
    // cancelling a coupon answers false and yet leaves the printer free.
    const struct {
        const char* caso;
        std::function<void(EventosTEFCupomTest&)> prepara;
        OperacaoECF operacao;
        bool resultado;
        Estado depois;
    } casos[] = {
        {"abre gerencial", [](auto&) {}, OperacaoECF::opeAbreGerencial, true, estRelatorio},
        {"fecha gerencial", [](auto& t) { t.impressora().AbreRelatorioGerencial(0); },
         OperacaoECF::opeFechaGerencial, true, estLivre},
        {"fecha vinculado", [](auto& t) { t.impressora().AbreRelatorioGerencial(0); },
         OperacaoECF::opeFechaVinculado, true, estLivre},
        {"fecha cupom pago",
         [](auto& t) {
             // The card pays the full 24,90, so the closing command finds nothing owed; the row
             // without payment shows the refusal.
             t.cupomEmPagamento();
             t.impressora().EfetuaPagamento(t.indice("CARTAO"), 24.90_rs);
         },
         OperacaoECF::opeFechaCupom, true, estLivre},
        {"fecha nao fiscal pago",
         [](auto& t) {
             t.naoFiscalAberto();
             t.impressora().EfetuaPagamentoNaoFiscal(t.indice("DINHEIRO"), 10_rs);
         },
         OperacaoECF::opeFechaCupom, true, estLivre},
        {"fecha cupom sem pagamento", [](auto& t) { t.cupomComItem(); }, OperacaoECF::opeFechaCupom, false,
         estVenda},
        // the coupon is cancelled and the command abandoned
        {"cancela cupom", [](auto& t) { t.cupomComItem(); }, OperacaoECF::opeCancelaCupom, false, estLivre},
        {"cancela nao fiscal", [](auto& t) { t.naoFiscalAberto(); }, OperacaoECF::opeCancelaCupom, true,
         estLivre},
        {"subtotaliza: nada", [](auto& t) { t.cupomComItem(); }, OperacaoECF::opeSubTotalizaCupom, true,
         estVenda},
    };
    for (const auto& caso : casos) {
        impressora().CorrigeEstadoErro(false);
        caso.prepara(*this);
        EXPECT_EQ(eventos().ComandaECF(caso.operacao, resposta), caso.resultado) << caso.caso;
        // Tells a refusal that left the document as it was from one that changed it, which the
        // answer alone can't show.
        EXPECT_EQ(impressora().Estado(), caso.depois) << caso.caso;
    }
}

TEST_F(EventosTEFCupomTest, FechaCupomComRodapeTEF) {
    tela.venda().referenciaDocumento = QStringLiteral(" DAV 12");
    tela.venda().mensagemPrograma = QStringLiteral(" ");
    tela.venda().dadosConsumidor = QStringLiteral("Cliente : CONSUMIDOR FINAL|");
    // The footer is built from its arguments alone. The single space in mensagemPrograma is the
    // one seen before the line break, between the reference and the consumer's text.
    EXPECT_EQ(EventosTEFCupom::RodapeTEF(tela.sessao.MD5Relacao, tela.venda().referenciaDocumento,
                                         tela.venda().mensagemPrograma, tela.venda().dadosConsumidor),
              QStringLiteral("MD-5: ") + tela.sessao.MD5Relacao +
                  QStringLiteral(" DAV 12 \nCliente : CONSUMIDOR FINAL|"));
    cupomEmPagamento();
    impressora().EfetuaPagamento(indice("CARTAO"), 24.90_rs);
    // The command carries no footer text, so what reaches the tape has to come from the sale's
    // fields set above. Without a closed coupon the checks on the tape would be pointless.
    ASSERT_TRUE(eventos().ComandaECF(OperacaoECF::opeFechaCupom, tef::MensagemTEF()));
    const QString bobina = tela.bobina();
    EXPECT_TRUE(
        bobina.contains(QStringLiteral("MD-5: ") + tela.sessao.MD5Relacao + QStringLiteral(" DAV 12")))
        << bobina.toStdString();
    EXPECT_TRUE(bobina.contains(QStringLiteral("Cliente : CONSUMIDOR FINAL")));
    // The sale's texts set above hold no tax line, and the handler must not add one.
    EXPECT_FALSE(bobina.contains(QStringLiteral("Vlr.aprox.tributos")));
}

TEST_F(EventosTEFCupomTest, PulaLinhaCortaEEspera) {
    EXPECT_TRUE(eventos().ComandaECF(OperacaoECF::opePulaLinhas, tef::MensagemTEF()));
    // One wait of 200 ms is recorded; the list would show a second wait or another length.
    EXPECT_EQ(telaTEF.esperas, QList<int>{200});
}

TEST_F(EventosTEFCupomTest, PagamentoVinculadoEVias) {
    cupomEmPagamento();
    // Amount counts in ten-thousandths here: 249000 units are 24,90, as the total paid confirms on
    // the next line.
    EXPECT_TRUE(eventos().ComandaECFPagamento(indice("CARTAO"), Amount::fromUnits(249000)));
    EXPECT_EQ(impressora().TotalPago(), 24.90_rs);
    // A refused payment comes back as false, not as an exception; 10000 units are 1,00.
    EXPECT_FALSE(eventos().ComandaECFPagamento(QStringLiteral("99"), Amount::fromUnits(10000)));
    impressora().FechaCupom();
    // Read before another document is printed, since the voucher is tied to its coupon by this
    // number.
    const int coo = impressora().NumCupom();

    EXPECT_TRUE(eventos().ComandaECFAbreVinculado(coo, indice("CARTAO"), Amount::fromUnits(249000)));
    // A linked voucher puts the printer in the same state as a management report, so the state
    // alone doesn't tell them apart.
    EXPECT_EQ(impressora().Estado(), estRelatorio);
    EXPECT_TRUE(eventos().ComandaECFImprimeVia(TipoRelatorio::trVinculado, 1,
                                               {QStringLiteral("REDE DEMO"), QStringLiteral("NSU: 000042")}));
    EXPECT_TRUE(eventos().ComandaECF(OperacaoECF::opeFechaVinculado, tef::MensagemTEF()));
    const QString bobina = tela.bobina();
    EXPECT_TRUE(bobina.contains(QStringLiteral("NSU: 000042"))) << bobina.toStdString();
    // no voucher of a document the printer does not know
    EXPECT_FALSE(eventos().ComandaECFAbreVinculado(coo + 50, indice("CARTAO"), Amount::fromUnits(10000)));

    // The report is opened directly on the printer, so that the handler only has to print into it.
    impressora().AbreRelatorioGerencial(0);
    EXPECT_TRUE(
        eventos().ComandaECFImprimeVia(TipoRelatorio::trGerencial, 2, {QStringLiteral("RELATORIO TEF")}));
    // The tape is read again because bobina holds the text from before this report.
    EXPECT_TRUE(tela.bobina().contains(QStringLiteral("RELATORIO TEF")));
}

TEST_F(EventosTEFCupomTest, MensagensAoOperadorENaTela) {
    // This answer is meant for the yes/no question. The OK message returns true even though the
    // only answer prepared is false.
    tela.sistema.messages.answer(false);
    EXPECT_TRUE(eventos().ExibeMsg(TipoMensagem::opmOK, QStringLiteral("TRANSACAO NEGADA")));
    EXPECT_FALSE(eventos().ExibeMsg(TipoMensagem::opmYesNo, QStringLiteral("Imprimir novamente?")));
    // Guards the at(0) and at(1) below, which need both messages to exist.
    ASSERT_EQ(tela.sistema.messages.shown().size(), 2);
    EXPECT_EQ(tela.sistema.messages.shown().at(0).kind, MessageKind::Information);
    EXPECT_TRUE(tela.sistema.messages.shown().at(1).question);

    // These four types go to the status line, not to a message box. The two named for removing a
    // message also show the text they are given.
    for (TipoMensagem tipo : {TipoMensagem::opmExibirMsgOperador, TipoMensagem::opmExibirMsgCliente,
                              TipoMensagem::opmRemoverMsgOperador, TipoMensagem::opmRemoverMsgCliente}) {
        eventos().ExibeMsg(tipo, QStringLiteral("INSIRA O CARTAO"));
        EXPECT_EQ(telaTEF.status(), QStringLiteral("INSIRA O CARTAO"));
    }

    // "tear off the copy": the seconds left every 200 ms for 3 seconds, then the earlier text
    telaTEF.mostraStatus(QStringLiteral("Fechando cupom fiscal"));
    // mostraStatus has just recorded a text of its own; clearing both lists here leaves only what
    // the countdown produces.
    telaTEF.statusMostrados.clear();
    telaTEF.esperas.clear();
    eventos().ExibeMsg(TipoMensagem::opmDestaqueVia, QStringLiteral("Destaque a 1ª via"));
    // 3 seconds in steps of 200 ms make 15 waits.
    EXPECT_EQ(telaTEF.esperas, QList<int>(15, 200));
    EXPECT_EQ(telaTEF.statusMostrados.first(), QStringLiteral("Destaque a 1ª via 3"));
    EXPECT_TRUE(telaTEF.statusMostrados.contains(QStringLiteral("Destaque a 1ª via 1")));
    EXPECT_EQ(telaTEF.statusMostrados.last(), QStringLiteral("Fechando cupom fiscal"));
    // Still the two messages from the start: neither the status texts nor the countdown opened a
    // box.
    EXPECT_EQ(tela.sistema.messages.shown().size(), 2);
}

TEST_F(EventosTEFCupomTest, EsperaBloqueioEFoco) {
    bool interromper = false;
    const int eventosAntes = telaTEF.vezesEventos;
    // Besides showing the name and the seconds left, the handler must let the screen process its
    // events during the wait, hence the counter taken before the call.
    eventos().AguardaResp(QStringLiteral("/tef/resp/intpos.sts"), 5, interromper);
    EXPECT_EQ(telaTEF.status(), QStringLiteral("Aguardando: /tef/resp/intpos.sts 5"));
    EXPECT_GT(telaTEF.vezesEventos, eventosAntes);
    EXPECT_FALSE(interromper);

    // Starts as true so that the check proves the handler itself set it to false.
    bool tratado = true;
    eventos().BloqueiaMouseTeclado(true, tratado);
    EXPECT_FALSE(tratado);
    tratado = true;
    eventos().BloqueiaMouseTeclado(false, tratado);
    // The recorded values are the reverse of the argument: blocking disables the screen,
    // unblocking enables it.
    EXPECT_EQ(telaTEF.habilitacoes, (QList<bool>{false, true}));
    tratado = true;
    eventos().RestauraFocoAplicacao(tratado);
    EXPECT_FALSE(tratado);
    EXPECT_EQ(telaTEF.vezesNaFrente, 1);
}

TEST_F(EventosTEFCupomTest, RequisicaoDeCartaoMarcada) {
    for (const char* comando : {"CRT", "CHQ", "ADM"}) {
        tef::MensagemTEF requisicao(QLatin1String(comando), QStringLiteral("1"));
        eventos().AntesFinalizarRequisicao(requisicao);
        // Only the CRT request gets the text in field 777-777; for CHQ and ADM the field must stay
        // empty.
        EXPECT_EQ(requisicao.valor(777, 777), QLatin1String(comando) == QLatin1String("CRT")
                                                  ? QStringLiteral("TESTE REDECARD")
                                                  : QString())
            << comando;
    }
}

TEST_F(EventosTEFCupomTest, AntesDeCancelarATransacao) {
    const struct {
        const char* caso;
        std::function<void(EventosTEFCupomTest&)> prepara;
        bool abandona;
    } casos[] = {
        {"venda", [](auto& t) { t.cupomComItem(); }, true},
        {"pagamento", [](auto& t) { t.cupomEmPagamento(); }, true},
        {"relatorio", [](auto& t) { t.impressora().AbreRelatorioGerencial(0); }, false},
        {"nao fiscal", [](auto& t) { t.naoFiscalAberto(); }, false},
        {"livre", [](auto&) {}, false},
    };
    for (const auto& caso : casos) {
        impressora().CorrigeEstadoErro(false);
        caso.prepara(*this);
        bool abandonou = false;
        // The handler gives up by throwing. isSilentAbort separates that from an ordinary error,
        // which leaves abandonou false and fails the first two rows.
        try {
            eventos().AntesCancelarTransacao(tef::MensagemTEF());
        } catch (const std::exception& erro) {
            abandonou = isSilentAbort(erro);
        }
        EXPECT_EQ(abandonou, caso.abandona) << caso.caso;
        // The third row expects false after two rows that set the flag, so it has to describe the
        // latest call and not any earlier one.
        EXPECT_EQ(tef->cancelouCupom(), caso.abandona) << caso.caso;
        // The printer ends up free in all five rows, also where the handler returns without
        // throwing.
        EXPECT_EQ(impressora().Estado(), estLivre) << caso.caso;
    }
    EXPECT_TRUE(tela.bobina().contains(QStringLiteral("CUPOM FISCAL CANCELADO")));
}

} // namespace
} // namespace mirovex
