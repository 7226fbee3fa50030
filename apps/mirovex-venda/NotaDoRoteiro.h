#pragma once

#include "database/RecordTable.h"
#include "documents/NotaFiscalManual.h"

#include <QStringList>

namespace mirovex {

class EstacaoDeVenda;

// The manual invoice written from a script, through the same rules as its window:
// "nota" starts it (number, series, customer, the rest from the store's defaults),
// "nota-item" adds a product, "nota-fecha" stores and closes it, decreasing the stock.
// Refusals are shown as warnings, which stop the script.
class NotaDoRoteiro {
public:
    explicit NotaDoRoteiro(EstacaoDeVenda& estacao);

    bool abre(const QStringList& valores);
    bool item(const QStringList& valores);
    bool fecha();

private:
    bool recusa(const QString& mensagem);

    EstacaoDeVenda& estacao_;
    db::RecordTable cabecalho_;
    db::RecordTable itens_;
    documents::NotaFiscalManual nota_;
    bool emAndamento_ = false;
};

} // namespace mirovex
