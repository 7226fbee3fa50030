#pragma once

#include "coupon/RegrasPagamento.h"
#include "coupon/VendaCupom.h"

#include <optional>

namespace mirovex {

struct AppContext;
class MessageService;
class RotinasECF;

// The steps around the sale that the coupon window and the headless driver share, so
// that both open, refuse and close a coupon alike: the printer checked before a
// coupon, the manual coupon opened, the checks before the payments, who the coupon is
// closed for, and the payments of the closing boxes handed to the sale. Refusals are
// told through the message service; questions go there too.
class FluxoCupom {
public:
    FluxoCupom(AppContext& contexto, RotinasECF& rotinas, VendaCupom& venda);

    // Before any coupon, manual or from a document: the printer answers (asking) and
    // is this workstation's (its serial number and grand total). False when it is not
    // (told): no coupon may be issued on it.
    bool confereImpressora();

    // Before a manual coupon: the printer checked, then "Deseja abrir um novo cupom?".
    enum class Preparo { Pronto, ImpressoraRecusada, Desistencia };
    Preparo preparaCupom();
    // Opens the manual coupon with the store's default client (and the consumer's
    // document given for the printer's opening, when any). False, with "Operação não
    // concluída! Cupom deve ser cancelado!" told, when the printer stopped answering.
    bool abreCupom(const QString& documentoConsumidor = {});

    // The checks before the payments, in order: the printer answers, "Valor total
    // inválido!", "Cupom fiscal não possui nenhum item!" (raised), and "Deseja fechar o
    // cupom?" unless a document's coupon skips it. False stops the closing.
    bool confereFechamento(bool pulaPergunta);
    // Who the coupon is closed for, before anyone types: a registered client (code
    // above 0) with the registration's documents and address, else the header's name
    // and the document given at opening. Nothing, with "Cliente não possui CPF/CNPJ
    // cadastrado!" told, when a registered client has neither CPF nor CNPJ.
    std::optional<ConsumidorCupom> consumidor();
    // The consumer as the payment rules see it.
    RegrasPagamento::Consumidor paraAsRegras(const ConsumidorCupom& consumidor) const;

    // The payments of the closing boxes handed to the sale, which closes the coupon
    // for the consumer. Interrompido, with "Pagamentos não cobrem o total do cupom!
    // Faltando " and the amount told, when the boxes do not cover the total.
    VendaCupom::Desfecho fecha(const RegrasPagamento::Caixas& caixas, const ConsumidorCupom& consumidor);

private:
    AppContext& contexto_;
    RotinasECF& rotinas_;
    VendaCupom& venda_;
    MessageService& mensagens_;
};

} // namespace mirovex
