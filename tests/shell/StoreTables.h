/*
 * Gives tests a small store database whose rows are linked by fixed codes. The constructor creates
 * the schema and its related rows, and insertConfig then adds a configuration row that refers to
 * them. Both work through the one database that the accessors expose, so a test reads exactly what
 * was inserted here.
 */
#pragma once

#include "database/Connection.h"
#include "support/TestDatabase.h"

#include <QVariant>

namespace mirovex::testing {

// A store database with the client, payment condition, sale type and city that the
// configuration row inserted by insertConfig points to.
class StoreTables {
public:
    // The codes 1 to 4 match the rows inserted by the constructor. A field set to QVariant()
    // stores a null, and an unmatched code such as 99 gives a lookup that finds nothing.
    struct Config {
        QVariant codCliente = 1;
        QVariant codCondPagPadrao = 2;
        QVariant tipoVendaPadrao = 3;
        QVariant codCidade = 4;
        QVariant msgCupom = QStringLiteral("VOLTE SEMPRE");
        QVariant tef = QStringLiteral("N");
        QString empresa = QStringLiteral("MERCADINHO BOA VISTA LTDA");
    };

    StoreTables() : database_(TestDatabase::Content::Schema) {
        // The city comes before the client and the client before the sale type, because each later
        // row names the code of an earlier one.
        database_.connection().executeScript(QStringLiteral(
            "INSERT INTO Cidades (CodCidade, DescCidade, UF, CodMun) VALUES (4, 'BOA VISTA', 'RR', 1400100);"
            "INSERT INTO Clientes (CodCli, NomeCli, CNPJ, CodCidade) "
            "  VALUES (1, 'CONSUMIDOR FINAL', '99999999000191', 4);"
            "INSERT INTO CondPag (CodCondPag, DesCondPag) VALUES (2, 'A VISTA');"
            "INSERT INTO TipoVenda (CodTipoVenda, DescTipoVenda, CodCli) VALUES (3, 'VENDA A CONSUMIDOR', "
            "1);"));
    }

    void insertConfig(const Config& config) {
        // The CNPJ is fixed and differs from the client's, so a test can tell which of the two was
        // read.
        database_.connection().execute(
            QStringLiteral(
                "Insert Into PDVConfig (TipoEmpresa, Empresa, CodCidade, CNPJ, IE, MsgCupom, CodCliente, "
                "CodCondPagPadrao, TipoVendaPadrao, TEF, CF, ChavePublica, ChavePrivada, AliqPIS, "
                "AliqCOFINS, "
                "AliqISS, AliqCSLL, AliqIR, AliqSimples) "
                "Values (1, :pEmpresa, :pCodCidade, '11222333000181', '240012345', :pMsgCupom, "
                ":pCodCliente, :pCodCondPagPadrao, :pTipoVendaPadrao, :pTEF, 'N', 'PUB', 'PRIV', 0, 0, 0, 0, "
                "0, 0)"),
            {{"pEmpresa", config.empresa},
             {"pCodCidade", config.codCidade},
             {"pMsgCupom", config.msgCupom},
             {"pCodCliente", config.codCliente},
             {"pCodCondPagPadrao", config.codCondPagPadrao},
             {"pTipoVendaPadrao", config.tipoVendaPadrao},
             {"pTEF", config.tef}});
    }

    db::Connection& connection() { return database_.connection(); }
    TestDatabase& database() { return database_; }

private:
    TestDatabase database_;
};

} // namespace mirovex::testing
