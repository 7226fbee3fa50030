#pragma once

#include "platform/Money.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace mirovex {

namespace db {
class Connection;
}

// The texts printed at the foot of a closed coupon.

// The state's consumer programme line ("MINAS LEGAL", "CUPOM MANIA", "PARAÍBA LEGAL"),
// or a single blank for a state without one. dataConfiguracao is the server's moment
// read with the store configuration; the cents are the total's, truncated.
QString MensagemPrograma(const QString& uf, const QString& cnpj, const QString& ie,
                         const QDateTime& dataConfiguracao, money::Amount total, int coo,
                         const QString& cpfDigitado);

// "Cliente : NAME|CPF/CNPJ : DIGITS|Endereço : ..." for the consumer typed at the
// closing; the printer turns "|" into a line break. The CPF wins over the CNPJ; each
// address line is cut to 40 characters and ended by a line feed.
QString DadosConsumidor(const QString& nome, const QString& cpf, const QString& cnpj,
                        const QString& endereco);

// An item of the coupon as the approximate taxes see it.
struct ItemTributavel {
    QString ncm;
    money::Amount totalItem;
};

// The approximate taxes of the items sold, by the rate of their NCM's first 4, then 6,
// then 8 characters; empty when they come to nothing.
QString TextoTributosIBPT(db::Connection& connection, const QList<ItemTributavel>& itens,
                          money::Amount valItens);

// The client of a pending pre-sale as its coupon's footer shows it (CLIENTES and CIDADES).
struct ClienteDoRodape {
    QString nome, cpf, cnpj, endereco, numero, complemento, bairro, cep, cidade, uf;
};

// The footer of the coupon issued and cancelled for a pre-sale left pending: the MD5
// list, "PV" and the pre-sale's number, the MG or RJ programme line (none elsewhere) and
// the client with the first 40 characters of the address.
QString RodapePreVendaPendente(const QString& md5Relacao, int codPreVenda, const QString& uf,
                               const QString& cnpj, const QString& ie, const QDateTime& dataConfiguracao,
                               money::Amount total, int coo, const ClienteDoRodape& cliente);

// The whole footer in the order the printer receives it.
QString TextoRodape(const QString& md5Relacao, const QString& referenciaDocumento,
                    const QString& mensagemPrograma, const QString& dadosConsumidor, const QString& tributos);

} // namespace mirovex
