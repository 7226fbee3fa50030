#pragma once

#include "database/Connection.h"
#include "support/TestDatabase.h"

#include <QVariant>

namespace mirovex::testing {

// A database with the store tables the main window reads at start (the columns it
// reads and the ones the store schema requires), and one PDVConfig row.
class StoreTables {
public:
    struct Config {
        QVariant codCliente = 1;
        QVariant codCondPagPadrao = 2;
        QVariant tipoVendaPadrao = 3;
        QVariant codCidade = 4;
        QVariant msgCupom = QStringLiteral("VOLTE SEMPRE");
        QVariant tef = QStringLiteral("N");
        QString empresa = QStringLiteral("MERCADINHO BOA VISTA LTDA");
    };

    StoreTables() : database_(TestDatabase::Content::Empty) {
        db::Connection& connection = database_.connection();
        connection.executeScript(QStringLiteral(
            "CREATE TABLE Cidades (CodCidade INTEGER NOT NULL PRIMARY KEY, DescCidade VARCHAR(30), UF "
            "VARCHAR(2), "
            "  CodMun INTEGER);"
            "CREATE TABLE Clientes (CodCli INTEGER NOT NULL PRIMARY KEY, NomeCli VARCHAR(70), CPFCli "
            "VARCHAR(15), "
            "  CNPJCli VARCHAR(18), CNPJ VARCHAR(18), IECli VARCHAR(20), CodCidade INTEGER);"
            "CREATE TABLE CondPag (CodCondPag INTEGER NOT NULL PRIMARY KEY, DesCondPag VARCHAR(30));"
            "CREATE TABLE TipoVenda (CodTipoVenda INTEGER NOT NULL PRIMARY KEY, DescTipoVenda VARCHAR(50), "
            "  CodCli INTEGER);"
            "CREATE TABLE PDVConfig (TipoEmpresa SMALLINT NOT NULL, Empresa VARCHAR(50) NOT NULL, "
            "  CodCidade INTEGER, CNPJ VARCHAR(14), IE VARCHAR(20), MsgCupom VARCHAR(40), CodCliente "
            "INTEGER, "
            "  CodCondPagPadrao INTEGER, TipoVendaPadrao INTEGER, TEF CHAR(1), CF CHAR(1) NOT NULL, "
            "  ChavePublica VARCHAR(256) NOT NULL, ChavePrivada VARCHAR(256) NOT NULL);"
            "INSERT INTO Cidades VALUES (4, 'BOA VISTA', 'RR', 1400100);"
            "INSERT INTO Clientes VALUES (1, 'CONSUMIDOR FINAL', NULL, NULL, '99999999000191', NULL, 4);"
            "INSERT INTO CondPag VALUES (2, 'A VISTA');"
            "INSERT INTO TipoVenda VALUES (3, 'VENDA A CONSUMIDOR', 1);"));
    }

    void insertConfig(const Config& config) {
        database_.connection().execute(
            QStringLiteral(
                "Insert Into PDVConfig (TipoEmpresa, Empresa, CodCidade, CNPJ, IE, MsgCupom, CodCliente, "
                "CodCondPagPadrao, TipoVendaPadrao, TEF, CF, ChavePublica, ChavePrivada) "
                "Values (1, :pEmpresa, :pCodCidade, '11222333000181', '240012345', :pMsgCupom, "
                ":pCodCliente, :pCodCondPagPadrao, :pTipoVendaPadrao, :pTEF, 'N', 'PUB', 'PRIV')"),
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
