#pragma once

#include "platform/Money.h"

#include <QChar>
#include <QString>
#include <array>

namespace mirovex {

class MessageService;

// The payment boxes of the closing dialog and the rules run when the operator leaves
// one: change limits, the consumer identification, values above the coupon's total,
// no change with a card, and the rest still missing or to give back.
class RegrasPagamento {
public:
    enum Caixa { Dinheiro, APrazo, Cheque, Cartao };
    static constexpr int totalCaixas = 4;

    // The four boxes' texts as shown ("0,00").
    struct Caixas {
        std::array<QString, totalCaixas> texto{QStringLiteral("0,00"), QStringLiteral("0,00"),
                                               QStringLiteral("0,00"), QStringLiteral("0,00")};
        QString& operator[](Caixa caixa) { return texto[caixa]; }
        const QString& operator[](Caixa caixa) const { return texto[caixa]; }
    };

    // Who pays, as the dialog shows it.
    struct Consumidor {
        QString nome;
        bool documentoDigitado = false; // a CPF or a CNPJ was typed
        bool temPreVenda = false;       // the coupon came from a pre-sale
    };

    // Where the focus goes after a box was left.
    enum class Foco { Nenhum, Dinheiro, APrazo, Cheque, Cartao, NomeCliente, CPF, Fechar };

    struct Resultado {
        Foco foco = Foco::Nenhum;
        // The rest was worked out (the box passed every check).
        bool restoCalculado = false;
        // Paid minus total: change when at least 0, missing when below.
        money::Amount resto;
        bool fecharHabilitado = false;
        // A rule stopped the operation: the dialog must not close on these boxes.
        bool interrompido = false;
    };

    explicit RegrasPagamento(MessageService& messages) : messages_(messages) {}

    // The rules run when the operator leaves a payment box. The texts of the boxes are
    // changed in place; questions and refusals go to the message service.
    Resultado saida(Caixa deixada, Caixas& caixas, money::Amount total, const Consumidor& consumidor) const;

    // The value a box holds: a blank box, or one holding no number, is 0.
    static money::Amount valor(const QString& texto);
    // The box shows no amount ("0,00" once formatted).
    static bool semValor(const QString& texto);
    // Paid in all the boxes minus the total.
    static money::Amount resto(const Caixas& caixas, money::Amount total);

    // A key typed into a payment box: "." becomes ","; "-" is dropped (a null
    // character); a box whose text is not a number loses its last two characters
    // before the key is taken.
    struct Tecla {
        QChar caractere;
        QString texto;
    };
    static Tecla teclaDigitada(QChar caractere, const QString& textoAtual);

private:
    static Foco focoDa(Caixa caixa);

    MessageService& messages_;
};

} // namespace mirovex
