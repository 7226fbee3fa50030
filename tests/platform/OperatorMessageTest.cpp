/*
 * Checks which text OperatorMessage::of makes of an exception for the operator to read. One
 * exception of each kind is built first, some of them carrying server wording or a secret, and a
 * table pairs each with the text expected. The loop compares them and then searches each answer
 * for words that must not get through.
 */
#include "platform/OperatorMessage.h"

#include "database/Connection.h"
#include "platform/fiscalprinter/FiscalPrinterTypes.h"

#include <gtest/gtest.h>
#include <new>

using namespace mirovex;
using db::DatabaseError;

// Every kind of failure through the one helper: our errors by their operator's text,
// the database's by its words for the codes, anything else as a general text that
// repeats nothing of what the exception says.
TEST(OperatorMessageTest, EachKindOfFailureBecomesWhatTheOperatorReads) {
    // The server's wording includes the value of a column, so passing this text on unchanged would
    // be caught by the search for segredo below.
    const QString servers =
        QStringLiteral("violation of PRIMARY or UNIQUE KEY constraint \"PK_USUARIOS\" on "
                       "table \"USUARIOS\" Problematic key value is (\"SENHA\" = 'segredo')");
    const std::runtime_error library("SQLSTATE 28000 password=segredo");
    const Error ours(QStringLiteral("Informe o Cliente!"));
    const FiscalPrinterError printer(QStringLiteral("Impressora sem papel"));
    const DatabaseError taken(servers, {db::fbcode::uniqueKey});
    const DatabaseError conflict(QStringLiteral("update conflicts with concurrent update"),
                                 {db::fbcode::updateConflict});
    const DatabaseError lost(QStringLiteral("Error reading data from the connection."),
                             {db::fbcode::networkReadError});
    const DatabaseError unknown(
        QStringLiteral("Dynamic SQL Error SQL error code = -204 Table unknown SENHAS"), {335544569});
    // With no codes, the exception counts as one raised by the program itself, and its text is
    // shown as it stands.
    const DatabaseError raisedByUs(QStringLiteral("Transação encerrada."));
    // The third argument is the part meant for the operator. The first also holds the server's
    // English sentence, which must be left out of the answer.
    const DatabaseError connection(
        QStringLiteral("Verifique o arquivo MirovexPDV.ini, linhas 3 e 4: o usuário \"SYSDBA\" ou a senha "
                       "foram recusados pelo servidor.\n\nYour user name and password are not defined."),
        {335544472},
        QStringLiteral("Verifique o arquivo MirovexPDV.ini, linhas 3 e 4: o usuário \"SYSDBA\" ou a senha "
                       "foram recusados pelo servidor."));
    // Stands for an operation given up without a word, so the expected text is empty.
    const Abort abandoned;
    const std::bad_alloc memory;

    const struct {
        const char* caso;
        // A reference keeps the real type of the exception, which a std::exception held by value
        // would slice away. The exceptions above must therefore outlive the table.
        const std::exception& error;
        QString told;
    } casos[] = {
        {"our error", ours, QStringLiteral("Informe o Cliente!")},
        {"the printer's", printer, QStringLiteral("Impressora sem papel")},
        {"a key taken", taken, db::MensagemRegistroRepetido},
        {"another workstation", conflict, db::MensagemRegistroEmUso},
        {"the server gone", lost, db::MensagemConexaoPerdida},
        {"any other refusal", unknown, db::MensagemBancoRecusou},
        {"a database error of ours", raisedByUs, QStringLiteral("Transação encerrada.")},
        {"a refused connection: what to check", connection,
         QStringLiteral("Verifique o arquivo MirovexPDV.ini, linhas 3 e 4: o usuário \"SYSDBA\" ou a senha "
                        "foram recusados pelo servidor.")},
        {"a library's", library, OperatorMessage::unexpected},
        {"the standard library's", memory, OperatorMessage::unexpected},
        {"the silent abort", abandoned, QString()},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        const QString told = OperatorMessage::of(caso.error);
        EXPECT_EQ(told, caso.told);
        // These searches run on each row, beyond the comparison of the text. The Portuguese word
        // senha is not searched for, as the advice on a refused connection rightly contains it.
        EXPECT_FALSE(told.contains(QStringLiteral("segredo")));
        EXPECT_FALSE(told.contains(QStringLiteral("password"), Qt::CaseInsensitive));
    }
}
