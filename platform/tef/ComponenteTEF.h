#pragma once

#include "platform/Money.h"
#include "platform/tef/ConfiguracaoTEF.h"
#include "platform/tef/MensagemTEF.h"

#include <QDate>
#include <QStringList>
#include <functional>
#include <optional>

namespace mirovex::tef {

// What the component asks of the fiscal printer (ComandaECF).
enum class OperacaoECF {
    opeAbreGerencial,
    opeFechaGerencial,
    opePulaLinhas,
    opeSubTotalizaCupom,
    opeFechaCupom,
    opeFechaVinculado,
    opeCancelaCupom,
    opeImprimePagamentos,
};
// What it asks to know of the printer (InfoECF).
enum class InformacaoECF { ineSubTotal, ineEstadoECF, ineTotalAPagar };
// Where a voucher copy is printed.
enum class TipoRelatorio { trGerencial, trVinculado };
// How a message is shown (ExibeMsg).
enum class TipoMensagem {
    opmOK,
    opmYesNo,
    opmExibirMsgOperador,
    opmRemoverMsgOperador,
    opmExibirMsgCliente,
    opmRemoverMsgCliente,
    opmDestaqueVia,
};

// The program's answers to the component: the printer, the operator and the screen.
// A printer command answers true when the printer did it (the "1" of the exchange).
struct EventosTEF {
    // Called while the component waits for a file of the manager, with the seconds left;
    // setting `interromper` gives up the wait.
    std::function<void(const QString& arquivo, int segundos, bool& interromper)> AguardaResp;
    // A message to the operator; for opmOK and opmYesNo, true when answered OK / "Sim".
    std::function<bool(TipoMensagem tipo, const QString& texto)> ExibeMsg;
    std::function<void(bool bloqueia, bool& tratado)> BloqueiaMouseTeclado;
    std::function<void(bool& tratado)> RestauraFocoAplicacao;
    std::function<bool(OperacaoECF operacao, const MensagemTEF& resposta)> ComandaECF;
    std::function<bool(const QString& indiceFPG, money::Amount valor)> ComandaECFPagamento;
    std::function<bool(int coo, const QString& indiceFPG, money::Amount valor)> ComandaECFAbreVinculado;
    std::function<bool(TipoRelatorio tipo, int via, const QStringList& linhas)> ComandaECFImprimeVia;
    // The printer's answer to a question, or `resposta` unchanged.
    std::function<QString(InformacaoECF informacao, const QString& resposta)> InfoECF;
    std::function<void(MensagemTEF& requisicao)> AntesFinalizarRequisicao;
    // Before an approved transaction is undone; may raise the silent abort once it
    // cancelled the printer's coupon.
    std::function<void(const MensagemTEF& pendente)> AntesCancelarTransacao;
};

// Our TEF component, talking to a TEF Dial payment manager through its exchange files.
// A card or cheque request, once approved, is kept on disk (forced to it) until the
// coupon and the voucher are printed and the manager confirms it (CNF), or until it is
// undone (NCN); a transaction left by a power cut is settled by Inicializa. Only one
// transaction waits for confirmation at a time. Runs on the caller's thread; the
// waits call AguardaResp, which keeps the screen alive.
class ComponenteTEF {
public:
    explicit ComponenteTEF(ConfiguracaoTEF configuracao);

    EventosTEF eventos;
    const ConfiguracaoTEF& configuracao() const { return configuracao_; }

    // Settles the transaction an earlier run left approved: confirmed (CNF) when its
    // coupon and voucher had finished printing, undone (NCN) otherwise; the operator is
    // told which. False while a transaction is still waiting (the manager did not
    // answer): no new one may start then.
    bool Inicializa();
    // "ATV": whether the manager is running (it answers the status file).
    bool ATV();
    // A card ("CRT") or cheque ("CHQ") request for the coupon COO; true when approved
    // (the transaction then waits for FinalizaCupom or CancelaTransacao). A refusal or
    // a manager that does not answer is told and answers false.
    bool CRT(money::Amount valor, const QString& indiceFPG, int coo);
    bool CHQ(money::Amount valor, const QString& indiceFPG, int coo);
    // The approved transaction's coupon closed (opeFechaCupom), its voucher printed in
    // two copies as a linked voucher (retried as a management report), the operator
    // asked whether to retry while the printer fails, and then the
    // transaction confirmed. False when the sale could not be completed: the
    // transaction was undone (CancelaTransacao).
    bool FinalizaCupom();
    // Undoes the approved transaction (AntesCancelarTransacao, then NCN) and tells the
    // operator with its network, NSU and value. The silent abort raised by the handler
    // passes on after the manager was told.
    void CancelaTransacao();
    // "ADM": the manager's administrative menu; a voucher it returns is printed as a
    // management report, then confirmed.
    bool ADM();
    // "CNC": cancels an earlier transaction of the network, NSU, date and value given.
    bool CNC(const QString& rede, const QString& nsu, const QDate& data, money::Amount valor);

    bool TransacaoPendente() const;

    static const QString mensagemNaoResponde;

private:
    enum class Etapa { Aprovada, CupomFechado, Impressa };
    struct Pendente {
        MensagemTEF resposta;
        Etapa etapa = Etapa::Aprovada;
        int coo = 0;
        QString indiceFPG;
    };

    bool autoriza(const QString& comando, money::Amount valor, const QString& indiceFPG, int coo);
    // Writes the request and waits for the status file and (but for ATV, CNF and NCN)
    // the answer. Nothing when the manager did not answer or the wait was given up.
    std::optional<MensagemTEF> requisita(MensagemTEF requisicao);
    // The manager's answer when it approved the request; a refusal shows its text (or
    // `recusaSemTexto`).
    std::optional<MensagemTEF> aprovacao(const MensagemTEF& requisicao, const QString& recusaSemTexto);
    std::optional<MensagemTEF> aguarda(const QString& arquivo, const QString& identificacao, int segundos);
    void escreveRequisicao(const MensagemTEF& requisicao);
    QString novaIdentificacao();
    // CNF or NCN of the pending transaction, forgotten once the manager took it.
    bool encerra(const Pendente& pendente, const QString& comando);
    bool imprimeComprovante(TipoRelatorio tipo, const Pendente& pendente, const QStringList& linhas);
    bool imprimeVias(TipoRelatorio tipo, const QStringList& linhas);
    bool imprimeGerencial(const MensagemTEF& resposta);
    bool perguntaTentarNovamente();
    static QString descricao(const MensagemTEF& resposta);

    void gravaPendente(const Pendente& pendente);
    std::optional<Pendente> lePendente() const;
    void apagaPendente();
    void registra(const QString& texto);

    bool exibe(TipoMensagem tipo, const QString& texto);
    void bloqueia(bool bloqueia);
    void restauraFoco();

    ConfiguracaoTEF configuracao_;
    std::optional<Pendente> pendente_;
    qint64 sequencia_ = 0;
};

} // namespace mirovex::tef
