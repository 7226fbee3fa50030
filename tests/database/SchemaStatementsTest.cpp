#include "database/Connection.h"
#include "database/SqlText.h"
#include "support/TestDatabase.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace mirovex;
using namespace mirovex::db;
using mirovex::testing::TestDatabase;

namespace {

constexpr qint64 dynamicSqlError = 335544569; // the statement itself: a table, a column, a token

struct Literal {
    QString text;
    QString place; // file:line
    qsizetype start = 0;
    qsizetype end = 0;  // after the closing quote of the last joined literal
    bool piece = false; // joined to something else at run time
};

// Whether the literal between `start` and `end` is one operand of a run-time join:
// `x + "..."`, `QStringLiteral("...") % y`, `"...".arg(...)`.
bool joinedAtRunTime(const QString& source, qsizetype start, qsizetype end) {
    qsizetype after = end;
    while (after < source.size() && (source[after].isSpace() || source[after] == ')'))
        ++after;
    if (after < source.size() && QStringLiteral("+%.").contains(source[after]))
        return true;
    qsizetype before = start - 1;
    while (before >= 0 && source[before].isSpace())
        --before;
    if (before >= 0 && source[before] == '(') { // QStringLiteral(, QLatin1String(
        --before;
        while (before >= 0 && (source[before].isLetterOrNumber() || source[before] == '_'))
            --before;
        while (before >= 0 && source[before].isSpace())
            --before;
    }
    return before >= 0 && (source[before] == '+' || source[before] == '%');
}

// The string literals of a C++ source, adjacent ones joined as the compiler joins them
// ("Select ... " "From ..."), comments and character literals left out.
QList<Literal> literalsOf(const QString& source, const QString& file) {
    QList<Literal> literals;
    const qsizetype n = source.size();
    int line = 1;
    bool joinable = false; // only blanks since the last literal ended
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = source[i];
        if (c == '\n') {
            ++line;
            continue;
        }
        if (c.isSpace())
            continue;
        if (c == '/' && i + 1 < n && source[i + 1] == '/') {
            i = source.indexOf('\n', i) - 1;
            if (i < 0)
                break;
            continue;
        }
        if (c == '/' && i + 1 < n && source[i + 1] == '*') {
            const qsizetype end = source.indexOf(QStringLiteral("*/"), i + 2);
            line += int(source.mid(i, end - i).count('\n'));
            i = end + 1;
            continue;
        }
        if (c == '\'') {
            for (++i; i < n && source[i] != '\''; ++i)
                if (source[i] == '\\')
                    ++i;
            joinable = false;
            continue;
        }
        if (c != '"') {
            joinable = false;
            continue;
        }
        const qsizetype start = i;
        QString text;
        for (++i; i < n && source[i] != '"'; ++i) {
            if (source[i] == '\\' && i + 1 < n) {
                ++i;
                text += source[i] == 'n' ? QChar('\n') : source[i] == 't' ? QChar('\t') : source[i];
            } else {
                text += source[i];
            }
        }
        if (joinable && !literals.isEmpty()) {
            literals.last().text += text;
            literals.last().end = i + 1;
        } else {
            literals.append({text, QStringLiteral("%1:%2").arg(file).arg(line), start, i + 1});
        }
        joinable = true;
    }
    for (Literal& literal : literals)
        literal.piece = joinedAtRunTime(source, literal.start, literal.end);
    return literals;
}

// Every whole statement the programs send as written in their sources: a literal that
// starts with a statement's verb, has no %N to be filled in and is not joined to other
// text at run time (nor ends in a blank, as a statement's beginning does). Pieces are
// checked through the flows that run them.
QList<Literal> statementsOfThePrograms() {
    static const QRegularExpression verb(QStringLiteral("^\\s*(select|insert|update|delete|merge)\\s"),
                                         QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression placeholder(QStringLiteral("%\\d"));
    const QDir root(QStringLiteral(MIROVEX_TESTS_DIR "/.."));
    QList<Literal> statements;
    QDirIterator it(root.path(), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = root.relativeFilePath(it.next());
        if (path.startsWith(QLatin1String("tests/")) || path.startsWith(QLatin1String("build")))
            continue;
        QFile file(root.filePath(path));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        for (const Literal& literal : literalsOf(QString::fromUtf8(file.readAll()), path)) {
            if (verb.match(literal.text).hasMatch() && !placeholder.match(literal.text).hasMatch() &&
                !literal.piece && !literal.text.back().isSpace())
                statements.append(literal);
        }
    }
    return statements;
}

Params nullsFor(const QString& sql) {
    Params params;
    for (const QString& name : toPositional(sql).names)
        params.insert(name, QVariant());
    return params;
}

} // namespace

TEST(SchemaStatements, TheSourceReaderJoinsAdjacentLiteralsAndSkipsComments) {
    const QString source = QStringLiteral("// \"Select 1 From Nada\"\n"
                                          "x = QStringLiteral(\"Select A \"\n"
                                          "    \"From T\"); c = '\"'; /* \"Update X\" */\n"
                                          "y = \"Delete From \\\"T\\\"\";\n");
    const QList<Literal> literals = literalsOf(source, QStringLiteral("f.cpp"));
    ASSERT_EQ(literals.size(), 2);
    EXPECT_EQ(literals[0].text, QStringLiteral("Select A From T"));
    EXPECT_EQ(literals[0].place, QStringLiteral("f.cpp:2"));
    EXPECT_EQ(literals[1].text, QStringLiteral("Delete From \"T\""));
    EXPECT_EQ(literals[1].place, QStringLiteral("f.cpp:4"));
}

TEST(SchemaStatements, EveryStatementOfTheProgramsFindsItsTablesAndColumns) {
    const QList<Literal> statements = statementsOfThePrograms();
    ASSERT_GT(statements.size(), 100) << "the sources were not found under " MIROVEX_TESTS_DIR "/..";
    TestDatabase db(TestDatabase::Content::DemoStore);
    // one transaction, never committed: a refused statement leaves it usable
    Transaction transaction = db.connection().transaction();
    try {
        transaction.select(QStringLiteral("Select Nada From TabelaQueNaoExiste"));
        ADD_FAILURE() << "a statement naming no table ran";
    } catch (const DatabaseError& error) {
        ASSERT_TRUE(error.has(dynamicSqlError)) << error.message().toStdString();
    }
    for (const Literal& statement : statements) {
        try {
            if (statement.text.trimmed().startsWith(QLatin1String("select"), Qt::CaseInsensitive))
                transaction.select(statement.text, nullsFor(statement.text));
            else
                transaction.execute(statement.text, nullsFor(statement.text));
        } catch (const DatabaseError& error) {
            // only the statement's shape is checked here: a null where a value is
            // required, or a trigger refusing it, is the statement's data
            if (error.has(dynamicSqlError))
                ADD_FAILURE() << statement.place.toStdString() << "\n"
                              << statement.text.toStdString() << "\n"
                              << error.message().toStdString();
        }
    }
}
