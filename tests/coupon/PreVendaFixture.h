/*
 * Seeds a pre-sale in the test database: a header row, then a row per item whose prices, cost and
 * tax data come from its Produtos row, so a caller names just product, quantity and cancellation.
 */
#pragma once

#include "database/Connection.h"

#include <QDateTime>
#include <QList>

namespace mirovex::testing {

// A pre-sale row and its items: product, quantity, cancelled.
struct ItemPreVenda {
    int codPro;
    double qtd;
    bool cancelado = false;
};

inline void gravaPreVenda(db::Connection& c, int numero, int cliente, const QDateTime& data,
                          const QList<ItemPreVenda>& itens, double desconto = 0) {
    c.execute(QStringLiteral("INSERT INTO PDVPreVenda (CodPreVenda, CodCliente, CodUsuario, Data, Desconto, "
                             "Acrescimo, Status) VALUES (:n, :c, 3, :d, :desc, 0, 'F')"),
              {{QStringLiteral("n"), numero},
               {QStringLiteral("c"), cliente},
               {QStringLiteral("d"), data},
               {QStringLiteral("desc"), desconto}});
    int item = 0;
    for (const ItemPreVenda& i : itens) {
        // Items are numbered from 1 in list order, and a cancelled one keeps its number.
        ++item;
        // For a codPro absent from Produtos the SELECT yields nothing, so no row is written and
        // that item number is skipped. Origem and the zero-padded Tributacao are joined: 0 and 7
        // give 007.
        c.execute(
            QStringLiteral(
                "INSERT INTO PDVPreVendaItens (CodPreVenda, Item, CodPro, Ordem, Qtd, PrecoInf, PreVenda, "
                "Desconto, TotalItem, PreCus, Cancelado, CodSitTrib, PercICMS) SELECT :n, :i, CodPro, :i, "
                ":q, PreVenda, PreVenda, 0, PreVenda * :q, PreCus, :canc, Origem || LPAD(Tributacao, 2, "
                "'0'), PerICMS FROM Produtos WHERE CodPro = :p"),
            {{QStringLiteral("n"), numero},
             {QStringLiteral("i"), item},
             {QStringLiteral("q"), i.qtd},
             {QStringLiteral("canc"), i.cancelado ? QStringLiteral("S") : QStringLiteral("N")},
             {QStringLiteral("p"), i.codPro}});
    }
}

} // namespace mirovex::testing
