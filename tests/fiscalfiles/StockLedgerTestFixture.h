/*
 * Gives the ledger tests an empty database with just the movement and stamp tables, a fake system
 * and a session on till 7. The insert trigger assigns each row its number and carries the
 * product's previous balance forward, so insertion order determines the balances.
 */
#pragma once

#include "database/Connection.h"
#include "fiscalfiles/StockLedger.h"
#include "shell/AppContext.h"
#include "shell/Session.h"
#include "support/FakeSystem.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

namespace mirovex::testing {

class StockLedgerTest : public ::testing::Test {
protected:
    // SET TERM switches the statement terminator to ^ while the trigger is created, so the
    // semicolons in its body do not cut it short.
    StockLedgerTest() : context{system.services(), &database.connection(), &session} {
        // the ledger and the stamp as the store keeps them: the database numbers
        // each row and carries the balance forward
        database.connection().executeScript(QStringLiteral(R"(
CREATE GENERATOR Gen_ProdutosMov2;
CREATE TABLE ProdutosMov2 (CodMov INTEGER NOT NULL PRIMARY KEY, CodPro INTEGER NOT NULL, Data TIMESTAMP,
    Tipo INTEGER, QtdMov DOUBLE PRECISION, QtdAnt DOUBLE PRECISION, QtdAtual DOUBLE PRECISION, Historico VARCHAR(50));
CREATE TABLE PDVAtualizaEstoque (Data TIMESTAMP, CodECF INTEGER);
SET TERM ^ ;
CREATE TRIGGER ProdutosMov2_BI FOR ProdutosMov2 ACTIVE BEFORE INSERT POSITION 0 AS
BEGIN
    NEW.CodMov = GEN_ID(Gen_ProdutosMov2, 1);
    NEW.Data = CURRENT_TIMESTAMP;
    NEW.QtdAnt = COALESCE((SELECT M.QtdAtual FROM ProdutosMov2 M WHERE M.CodPro = NEW.CodPro
        AND M.CodMov = (SELECT MAX(L.CodMov) FROM ProdutosMov2 L WHERE L.CodPro = NEW.CodPro)), 0);
    NEW.QtdAtual = NEW.QtdAnt + COALESCE(NEW.QtdMov, 0);
END^
SET TERM ; ^
)"));
        session.CodECFAtual = 7;
    }

    // Deletes first so that exactly one stamp row exists, whatever ran before.
    void stampAt(const QVariant& data, int codECF = 1) {
        database.connection().execute(QStringLiteral("Delete From PDVAtualizaEstoque"));
        database.connection().execute(
            QStringLiteral("Insert Into PDVAtualizaEstoque (Data, CodECF) Values (:d, :c)"),
            {{"d", data}, {"c", codECF}});
    }

    db::Record stamp() {
        return database.connection().select(QStringLiteral("Select * From PDVAtualizaEstoque")).first();
    }

    // The order of declaration matters: context is built from the three members above it, and
    // ledger from context.
    FakeSystem system;
    TestDatabase database{TestDatabase::Content::Empty};
    Session session;
    AppContext context;
    StockLedger ledger{context};
};

} // namespace mirovex::testing
