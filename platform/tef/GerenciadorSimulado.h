#pragma once

#include "platform/Money.h"

#include <QString>
#include <atomic>
#include <optional>

namespace mirovex::tef {

class MensagemTEF;

// When the simulated manager refuses and how it answers.
struct RegrasSimulador {
    std::optional<money::Amount> recusaValor;            // a card or cheque of this amount is refused
    QString cartao = QStringLiteral("4111111111111111"); // the card "read" at each sale
    QString recusaCartao;                                // a card matching this pattern ("4111*") is refused
    int recusaCada = 0;                                  // every n-th card or cheque request is refused
    int atrasoMs = 0;                                    // between the status file and the answer
    bool mudo = false;                                   // takes nothing: the point of sale hears nothing
    QString rede = QStringLiteral("REDE DEMO");
};

// A payment manager of the TEF Dial exchange for demonstrations and tests: it watches
// the request folder, answers the status file and then the answer (approval or refusal
// by its rules, voucher lines with the amount and the NSU), and logs every
// confirmation (CNF) and undoing (NCN) it receives, one a line:
// "CNF REDE=... NSU=... FINALIZACAO=...".
class GerenciadorSimulado {
public:
    GerenciadorSimulado(QString pastaRequisicao, QString pastaResposta, RegrasSimulador regras, QString log);

    // Answers the request waiting in the folder, if any; true when there was one.
    bool atende();
    // Looks at the folder four times a second until `parar` is set.
    void executa(const std::atomic<bool>& parar);

private:
    MensagemTEF responde(const MensagemTEF& requisicao);
    bool recusa(const MensagemTEF& requisicao);
    void escreve(const QString& nome, const MensagemTEF& mensagem);
    void registra(const QString& linha);

    QString pastaRequisicao_;
    QString pastaResposta_;
    RegrasSimulador regras_;
    QString log_;
    int pedidos_ = 0;
    int nsu_ = 0;
};

} // namespace mirovex::tef
