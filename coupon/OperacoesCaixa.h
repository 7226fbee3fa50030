#pragma once

#include "platform/Money.h"

#include <QChar>
#include <QString>
#include <optional>

namespace mirovex {

struct AppContext;
class RotinasECF;

// The cash and printer operations of the idle coupon screen: cash supply (suprimento)
// and withdrawal (sangria), programming a payment form, daylight-saving time and an
// ICMS rate. Each one tells the operator through the message service and answers
// whether the printer did it. The coupon window and the headless driver share it.
class OperacoesCaixa {
public:
    OperacoesCaixa(AppContext& contexto, RotinasECF& rotinas);

    // -- the "Valor" box of supply and withdrawal --------------------------------------
    // A typed "." becomes ","; "-" is ignored (nothing); any other character passes.
    static std::optional<QChar> teclaValor(QChar tecla);
    // The box's value: an empty box is 0, a negative one its absolute value; nothing
    // when the text is not a number.
    static std::optional<money::Amount> valorDaCaixa(const QString& texto);
    // A value the printer may receive: above 0 and at most 999999999,99.
    static bool valorAceito(money::Amount valor);

    // Money put into (suprimento) or taken out of (sangria) the drawer: "Valor inválido!"
    // for a value not accepted, otherwise the printer's non-fiscal voucher, then its
    // R06 row ("CN") and the daily stock stamp.
    enum class Movimento { Suprimento, Sangria };
    bool movimentaCaixa(Movimento movimento, const QString& valorDigitado);

    // "Deseja realmente incluir a forma de pagamento no ECF?", then the form programmed
    // with whether it allows a linked voucher (TEF). A blank description programs nothing.
    bool programaFormaPagamento(const QString& descricao, bool permiteTEF);
    // "Deseja realmente programar horário de verão?", then the switch on the printer.
    bool programaHorarioVerao();
    // The rate typed in "Digite o valor": not a number, at most 0 or at least 100 is
    // "Valor inválido!".
    bool programaAliquota(const QString& texto);

    static const QString valorInvalido;

private:
    AppContext& contexto_;
    RotinasECF& rotinas_;
};

} // namespace mirovex
