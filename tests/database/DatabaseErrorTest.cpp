/*
 * Provokes one refusal after another on a real database and checks the sentence that
 * OperatorMessage::of builds from each DatabaseError. A script first makes two linked tables, a
 * trigger and one row in each table. A table of cases then pairs one statement with the ending its
 * message must have. The cases run in order on the same data, and since each statement must be
 * refused, none changes what the next one finds.
 */
#include "database/Connection.h"
#include "platform/OperatorMessage.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace mirovex;
using namespace mirovex::db;
using mirovex::testing::TestDatabase;

// What the operator reads of each refusal of a real server: words of our own by the
// refusal's codes, never the server's text (which names tables, constraints, values).
TEST(DatabaseErrorTest, TheServersRefusalsReachTheOperatorInPlainWords) {
    TestDatabase db{TestDatabase::Content::Empty};
    Connection& c = db.connection();
    // SET TERM makes ^ the terminator for a while, so the semicolons inside the trigger body do
    // not cut it in two. The MEMBRO row (1, 1) is what makes deleting group 1 a refusal, and the
    // trigger acts only on codes above 100, so the case with code 2 gets past it to the foreign
    // key.
    c.executeScript(QStringLiteral(
        "CREATE TABLE GRUPO (COD INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(20) NOT NULL);"
        "CREATE TABLE MEMBRO (COD INTEGER NOT NULL PRIMARY KEY, GRUPO INTEGER REFERENCES GRUPO (COD));"
        "CREATE EXCEPTION E_ESTOQUE 'Estoque insuficiente!';"
        "SET TERM ^ ;"
        "CREATE TRIGGER MEMBRO_LIMITE FOR MEMBRO BEFORE INSERT AS BEGIN "
        "IF (NEW.COD > 100) THEN EXCEPTION E_ESTOQUE; END^"
        "SET TERM ; ^"
        "INSERT INTO GRUPO VALUES (1, 'SENHA-SECRETA');"
        "INSERT INTO MEMBRO VALUES (1, 1);"));
    const struct {
        const char* caso;
        const char* statement;
        QString told;
    } casos[] = {
        {"a row others refer to", "DELETE FROM GRUPO WHERE COD = 1", MensagemMovimentacaoRelacionada},
        {"a reference to nothing", "INSERT INTO MEMBRO VALUES (2, 9)", MensagemRegistroLigadoInexistente},
        {"a key taken", "INSERT INTO GRUPO VALUES (1, 'OUTRO')", MensagemRegistroRepetido},
        {"a required column empty", "INSERT INTO GRUPO VALUES (2, NULL)", MensagemCampoObrigatorio},
        {"a trigger's own message", "INSERT INTO MEMBRO VALUES (101, 1)", "Estoque insuficiente!"},
        {"anything else", "SELECT SENHA FROM GRUPO", MensagemBancoRecusou},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        try {
            c.execute(QString::fromLatin1(caso.statement));
            ADD_FAILURE() << "accepted";
        } catch (const DatabaseError& error) {
            EXPECT_FALSE(error.codes().isEmpty());
            const QString told = OperatorMessage::of(error);
            // Only the ending is compared, so the message may carry words ahead of the expected
            // sentence.
            EXPECT_TRUE(told.endsWith(caso.told)) << told.toStdString();
            // SENHA does double duty: it begins the value stored in GRUPO and is the unknown
            // column of the last case, so it would show up a leaked value as well as a leaked
            // name.
            for (const char* servers : {"GRUPO", "MEMBRO", "SENHA", "violation", "E_ESTOQUE"})
                EXPECT_FALSE(told.contains(QLatin1String(servers))) << told.toStdString();
            // the server's words stay for the log
            EXPECT_NE(error.message(), told);
        }
    }
}
