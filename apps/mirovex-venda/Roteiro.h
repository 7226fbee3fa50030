#pragma once

#include "NotaDoRoteiro.h"
#include "coupon/CupomDeDocumento.h"
#include "coupon/FluxoCupom.h"
#include "coupon/OperacoesCaixa.h"
#include "coupon/RegrasPagamento.h"

#include <QMap>
#include <QStringList>
#include <functional>
#include <optional>

namespace mirovex {

class EstacaoDeVenda;
class VendaCupom;

// The sale driven by commands, one a line, as the operator types values (decimal
// comma). Each command is a line of a table: its name, how many values it takes and
// what it does, so new commands are added without touching the others. A command
// answers false when the sale refused it; the refusal is already on the standard error.
class Roteiro {
public:
    using Acao = std::function<bool(const QStringList& valores)>;
    struct Comando {
        int minimo = 0;
        int maximo = 0;
        QString uso; // "item CODPRO QTD [DESCONTO]"
        Acao acao;
    };

    explicit Roteiro(EstacaoDeVenda& estacao);

    void registra(const QString& nome, const Comando& comando);

    // Runs the lines of a script file; stops at the first refusal.
    bool executaArquivo(const QString& caminho);
    // One line: blank lines and "#" comments do nothing.
    bool executaLinha(const QString& linha, int numero);
    // N sales of random products of the store's catalogue, paid in cash.
    bool vendeAoAcaso(int cupons);

    // Asked before each line (each coupon of the random sales): true ends the run there,
    // as SIGTERM ends the program, whatever is in progress left for the next start.
    std::function<bool()> interrompido;

private:
    bool abre(const QStringList& valores);
    bool item(const QStringList& valores);
    bool cancelaItem(const QStringList& valores);
    bool desconto(const QStringList& valores, bool acrescimo);
    bool paga(const QStringList& valores);
    bool fecha();
    bool cancelaCupom();
    // A stored DAV or pre-sale turned into the coupon in progress, closed afterwards
    // with "paga" and "fecha" without the closing question.
    bool documento(const QStringList& valores, DocumentoVenda::Tipo tipo);
    // The X reading and the Z, as the fiscal menu takes them.
    bool leituraX();
    bool reducaoZ();
    // Cash put into or taken out of the drawer, with no coupon in progress.
    bool movimentaCaixa(OperacoesCaixa::Movimento movimento, const QStringList& valores);
    // Sets the virtual printer's and the program's clock (training, demonstrations).
    bool dia(const QStringList& valores);
    bool semCupomAberto();
    // Refusals of the script itself (not of the sale), after the line's number.
    bool recusa(const QString& mensagem);
    template <typename Numero> static std::optional<Numero> valorDoRoteiro(const QString& texto);
    bool emAndamento();

    EstacaoDeVenda& estacao_;
    VendaCupom& venda_;
    FluxoCupom fluxo_;
    QMap<QString, Comando> comandos_;
    RegrasPagamento regras_;
    RegrasPagamento::Caixas caixas_;
    bool pulaPerguntaFechamento_ = false;
    NotaDoRoteiro nota_;
};

} // namespace mirovex
