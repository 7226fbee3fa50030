#pragma once

#include "platform/Money.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

namespace mirovex {

// The coupon header as the sale keeps it (PDVCUPOMFISCAL and the client's name and
// documents). Document links and printer numbers are null while there is none.
struct CabecalhoCupom {
    int codCupom = 0;
    int codECF = 0;
    int codCliente = 0;
    QString nomeCli; // the client's registered name, CPF and CNPJ (CLIENTES)
    QString cpfCli;
    QString cnpjCli;
    QVariant codPed;
    QVariant codPreVenda;
    QString gerPorOrc = QStringLiteral("N");
    QDateTime data;
    QDateTime hora;
    QVariant numCupom; // the printer's COO when the coupon was opened
    QVariant coo;
    QVariant ccf;
    int gnf = 0; // the printer's GNF when the coupon was opened
    QString status = QStringLiteral("O");
    money::Amount valItens; // the items not cancelled
    money::Amount desconto;
    money::Amount acrescimo;
    // The consumer typed at closing (CODCLIENTE 0): the name is kept in memory only.
    QString nomeCliente;
    QString cpfCnpj;

    money::Amount total() const { return valItens - desconto + acrescimo; }
};

// An item of the coupon, numbered as the printer numbers it (cancelled items keep
// their number).
struct ItemCupom {
    int item = 0;
    int codPro = 0;
    QString codProFabr;
    QString descricao;
    QString desFabr;
    QString codUn;
    QString sitTribut;  // the totalizer or rate sent to the printer
    QString codSitTrib; // the CST: origin digit and two-digit taxation
    QString ncm;
    money::Quantity qtd;
    money::Amount preVenda;
    money::Amount desconto;
    money::Amount precus;
    money::Amount totalItem; // the printer's total: price × quantity (as the IAT says) − discount
    money::Rounding iat = money::Rounding::Round; // the printer's rule (VendaCupom::regraDaImpressora)
    money::Fixed<4> estoque; // the product's stock, to four decimals as the ledger keeps it
    money::Percent percIcms;
    bool cancelado = false;
};

// The printer's total of an item: price × quantity rounded or truncated by the
// printer's rule, less the discount, all in cents.
inline money::Amount totalDoItem(const ItemCupom& item) {
    return money::itemTotal(item.preVenda, item.qtd, item.iat) - money::cents(item.desconto);
}

// The payment means of the closing, by their code in PDVCUPOMFISCALFP.
enum class MeioPagamento { Dinheiro = 1, Cheque = 2, Cartao = 3, APrazo = 4 };

// Who the consumer is, as typed at closing.
struct ConsumidorCupom {
    QString nome;
    QString cpf; // digits only
    QString cnpj;
    QString endereco;
};

} // namespace mirovex
