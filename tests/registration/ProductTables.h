#pragma once

#include "database/Connection.h"

namespace mirovex::testing {

// A small catalogue for the product search, on an empty store database: two
// manufacturers, three descriptions and products that cover each criterion, the IAT and own-production
// letters, typed characters LIKE treats specially, and products left out for lacking a description (6) or a
// manufacturer (7). Product 1 has products 2 and 3 as similar ones, and itself.
inline void insertProductCatalogue(db::Connection& connection) {
    connection.executeScript(QStringLiteral(R"(
INSERT INTO Fabricantes VALUES (1, 'ACME');
INSERT INTO Fabricantes VALUES (2, 'BETA');
INSERT INTO DescProd VALUES (10, 'PARAFUSO');
INSERT INTO DescProd VALUES (11, 'PORCA');
INSERT INTO DescProd VALUES (12, 'ARRUELA');
INSERT INTO Produtos (CodPro, CodProFabr, CodDescPro, CodFabr, CodUn, CodFiscal, PreVenda, PreCus, Estoque,
    SitTribut, Origem, Tributacao, PerICMS, IAT, ProdPropria, InfCompl)
    VALUES (1, 'AB-100', 10, 1, 'UN', 73181500, 1.5, 0.9, 100, '17.00', 0, 0, 17, '0', '0', 'ACO ZINCADO AZUL');
INSERT INTO Produtos (CodPro, CodProFabr, CodDescPro, CodFabr, CodUn, PreVenda, Estoque, SitTribut, Origem,
    Tributacao, IAT, ProdPropria, InfCompl)
    VALUES (2, 'AB-200', 11, 1, 'UN', 0.35, 250, 'FF', 0, 60, '1', '1', 'LATAO');
INSERT INTO Produtos (CodPro, CodProFabr, CodDescPro, CodFabr, CodUn, PreVenda, IAT, InfCompl)
    VALUES (3, 'CD-300', 12, 2, 'CX', 12, '2', 'NYLON 100% BRANCO');
INSERT INTO Produtos (CodPro, CodProFabr, CodDescPro, CodFabr, CodUn, PreVenda, ProdPropria, InfCompl)
    VALUES (4, '50%OFF', 10, 2, 'UN', 2, '1', 'O''NEIL AZUL');
INSERT INTO Produtos (CodPro, CodProFabr, CodDescPro, CodFabr, CodUn, PreVenda, InfCompl)
    VALUES (5, '50XOFF', 11, 2, 'UN', 3, 'NYLON 100X BRANCO');
INSERT INTO Produtos (CodPro, CodProFabr, CodDescPro, CodFabr) VALUES (6, 'SEM-DESC', 99, 1);
INSERT INTO Produtos (CodPro, CodProFabr, CodDescPro, CodFabr) VALUES (7, 'SEM-FABR', 10, NULL);
INSERT INTO Similares VALUES (1, 2);
INSERT INTO Similares VALUES (1, 3);
INSERT INTO Similares VALUES (1, 1);
)"));
}

} // namespace mirovex::testing
