#pragma once

#include "database/RecordTable.h"

#include <QColor>
#include <QString>

namespace mirovex::documents {

// A DAV (budget): its header row in PDVPEDVENDA and its item rows in
// PDVPEDVENDAITENS, as the DAV window and its printing read and write them.
namespace PedVenda {

inline const QString Aberto = QStringLiteral("O");
inline const QString Fechado = QStringLiteral("P");
inline const QString Cancelado = QStringLiteral("C");
inline const QString FormatoValor = QStringLiteral("#####0.00");
// Quantities keep the three decimals they may have (0,755 kg), trailing zeros dropped.
inline const QString FormatoQuantidade = QStringLiteral("#####0.00#");

// The header statement (one DAV by :CODPED, with the customer's, seller's and payment
// condition's names) and its fields: labels, formats, the required customer and
// seller, CCF read only, PercDescGeral calculated.
void defineCabecalho(db::RecordTable& cabecalho);
// The item statement (the items of :CODPED in item order, with the product's codes,
// description, manufacturer and unit) and its fields.
void defineItens(db::RecordTable& itens);

// The status word of the window and its colour: ABERTO blue, FECHADO red, CANCELADO
// dark amber; empty for any other status.
struct AparenciaStatus {
    QString texto;
    QColor cor;
};
AparenciaStatus aparenciaStatus(const QString& status);

bool itemCancelado(const db::RecordTable& itens, int posicao);

} // namespace PedVenda

} // namespace mirovex::documents
