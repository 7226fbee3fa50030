/*
 * Scans SQL text character by character to turn named parameters into question marks and to cut a
 * script into statements. Both scans step over literals, quoted names and comments as whole
 * pieces, so a colon or semicolon inside one has no effect.
 */
#include "database/SqlText.h"

#include <QRegularExpression>

namespace mirovex::db {

namespace {

bool isNameCharacter(QChar c) {
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$');
}

// Length of the literal, quoted name or comment starting at i, or 0.
qsizetype skippable(const QString& text, qsizetype i) {
    const QChar c = text.at(i);
    const QChar next = i + 1 < text.size() ? text.at(i + 1) : QChar();
    if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
        qsizetype j = i + 1;
        while (j < text.size()) {
            if (text.at(j) == c) {
                if (j + 1 < text.size() && text.at(j + 1) == c) {
                    j += 2; // doubled quote inside
                    continue;
                }
                break;
            }
            ++j;
        }
        // For 'a''b' the doubled quote is passed over and the length is 6. An unclosed literal
        // leaves j at the end of the text, and qMin keeps the length within it.
        return qMin(j + 1, text.size()) - i;
    }
    if (c == QLatin1Char('-') && next == QLatin1Char('-')) {
        const qsizetype end = text.indexOf(QLatin1Char('\n'), i);
        // The line break isn't counted, so it stays in the text and still separates the words
        // around the comment.
        return (end < 0 ? text.size() : end) - i;
    }
    if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
        const qsizetype end = text.indexOf(QLatin1String("*/"), i + 2);
        return (end < 0 ? text.size() : end + 2) - i;
    }
    return 0;
}

bool isComment(const QString& text, qsizetype i) {
    return text.mid(i, 2) == QLatin1String("--") || text.mid(i, 2) == QLatin1String("/*");
}

} // namespace

PositionalSql toPositional(const QString& sql) {
    PositionalSql result;
    QString text;
    text.reserve(sql.size());
    for (qsizetype i = 0; i < sql.size();) {
        if (const qsizetype length = skippable(sql, i)) {
            text += sql.mid(i, length);
            i += length;
            continue;
        }
        if (sql.at(i) == QLatin1Char(':') && i + 1 < sql.size() && isNameCharacter(sql.at(i + 1))) {
            qsizetype end = i + 1;
            while (end < sql.size() && isNameCharacter(sql.at(end)))
                ++end;
            // A name is added for each marker, repeats included, so names and question marks pair
            // up by position: A = :X OR B = :X gives two marks and the names X, X.
            result.names.append(sql.mid(i + 1, end - i - 1));
            text += QLatin1Char('?');
            i = end;
            continue;
        }
        text += sql.at(i++);
    }
    result.text = text.toUtf8();
    return result;
}

QStringList splitScript(const QString& script) {
    static const QRegularExpression setTerm(QStringLiteral("^SET\\s+TERM\\s+(\\S+)\\s*$"),
                                            QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression skipped(
        QStringLiteral(
            "^(SET\\s+(SQL\\s+DIALECT|NAMES|AUTODDL|ECHO|BAIL|LIST|STATS|WARNINGS)\\b.*|COMMIT(\\s+WORK)?)$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    QStringList statements;
    QString terminator = QStringLiteral(";");
    QString current;
    for (qsizetype i = 0; i < script.size();) {
        if (const qsizetype length = skippable(script, i)) {
            // Comments are left out, so that a statement begins with its own first word when the
            // two anchored patterns above are tried on it.
            if (!isComment(script, i))
                current += script.mid(i, length);
            i += length;
            continue;
        }
        if (script.mid(i, terminator.size()) != terminator) {
            current += script.at(i++);
            continue;
        }
        i += terminator.size();
        const QString statement = current.trimmed();
        current.clear();
        if (statement.isEmpty())
            continue;
        const auto term = setTerm.match(statement);
        // After SET TERM ^ ; the terminator is ^, so semicolons inside a procedure body no longer
        // split it, until SET TERM ; ^ restores the semicolon.
        if (term.hasMatch())
            terminator = term.captured(1);
        else if (!skipped.match(statement).hasMatch())
            statements.append(statement);
    }
    // The last statement may end with the script instead of a terminator.
    if (!current.trimmed().isEmpty())
        statements.append(current.trimmed());
    return statements;
}

} // namespace mirovex::db
