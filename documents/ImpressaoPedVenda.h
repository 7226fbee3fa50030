#pragma once

#include "database/Connection.h"
#include "database/RecordTable.h"
#include "platform/reports/RelatorioTexto.h"

namespace mirovex::documents {

// Who issues the DAV: the store's name and CNPJ from its configuration.
struct EmitentePedVenda {
    QString empresa;
    QString cnpj;
};

// The customer's documents printed on the DAV (digits only; either may be empty).
struct DocumentosCliente {
    QString cpf;
    QString cnpj;
};

// The customer's CPF and CNPJ (empty for an unknown customer).
DocumentosCliente leDocumentosCliente(db::Connection& connection, const QVariant& codCliente);

// The report's settings for a DAV: 32 lines of 135 columns at 17 characters and 6
// lines per inch, portrait, margins of 10, one copy, accents transliterated, preview
// titled "Pedido de venda".
reports::ConfiguracaoRelatorio configuracaoPedVenda();

// Lays out the DAV of the header's current record and its items on the report and
// closes it (which opens the preview): the document's title and its two warnings in
// bold, issuer, customer, number and fiscal document, the column titles, the totals
// and the remark, then the items from line 12 (cancelled ones marked "CANCELADO" at
// column 125). Sixteen items fit on the first page; the others go to continuation
// pages, items on lines 3 to 31 under "Continuacao nº" and the column titles.
void ImprimePedVenda(reports::RelatorioTexto& relatorio, const db::RecordTable& cabecalho,
                     const db::RecordTable& itens, const EmitentePedVenda& emitente,
                     const DocumentosCliente& cliente);

} // namespace mirovex::documents
