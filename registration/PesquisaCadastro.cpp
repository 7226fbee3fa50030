/*
 * Builds a search from what the operator has typed into the key fields of the current record. Each
 * usable field adds a condition and a bound value side by side, and the conditions then replace
 * everything from the WHERE of the table's own statement onwards. PrefixoAlias gives the prefix
 * those conditions can carry.
 */
#include "registration/PesquisaCadastro.h"

#include <QRegularExpression>

namespace mirovex::registration {

namespace {

bool ehTexto(QMetaType::Type tipo) {
    return tipo == QMetaType::QString || tipo == QMetaType::QChar || tipo == QMetaType::QByteArray;
}

} // namespace

std::optional<ComandoPesquisa> MontaPesquisa(const db::RecordTable& cabecalho, const QString& prefixoAlias,
                                             const QString& filtro) {
    ComandoPesquisa comando;
    QString condicoes;
    for (const db::FieldDef& campo : cabecalho.fields()) {
        const QVariant valor = cabecalho.value(campo.name);
        if (valor.isNull() || campo.tag != 0 || !campo.key)
            continue;
        // Numbered by the values already bound, so skipped fields leave no gap: PESQ1, PESQ2 and
        // so on.
        const QString parametro = QStringLiteral("PESQ%1").arg(comando.params.size() + 1);
        if (ehTexto(campo.type)) {
            condicoes += QStringLiteral(" AND %1%2 LIKE :%3").arg(prefixoAlias, campo.name, parametro);
            comando.params.insert(parametro, valor.toString() + QLatin1Char('%'));
        } else {
            condicoes += QStringLiteral(" AND %1%2 = :%3").arg(prefixoAlias, campo.name, parametro);
            comando.params.insert(parametro, valor);
        }
    }
    if (comando.params.isEmpty())
        return std::nullopt;
    static const QRegularExpression where(QStringLiteral("\\bWHERE\\b"),
                                          QRegularExpression::CaseInsensitiveOption);
    const QString texto = cabecalho.statement();
    const QRegularExpressionMatch encontrado = where.match(texto);
    // The cut also drops whatever followed the old WHERE, its parameters and ordering included; 1
    // = 1 lets every condition start with AND.
    comando.sql =
        (encontrado.hasMatch() ? texto.left(encontrado.capturedStart()) : texto + QLatin1Char(' ')) +
        QStringLiteral(" WHERE 1 = 1 ") + condicoes;
    // The filter goes in as SQL text after AND, so one containing OR has to bring its own
    // parentheses.
    if (!filtro.isEmpty())
        comando.sql += QStringLiteral(" AND ") + filtro;
    comando.sql += QStringLiteral(" ORDER BY 1");
    return comando;
}

QString PrefixoAlias(const QString& sql) {
    const int ponto = sql.indexOf(QLatin1Char('.'));
    if (ponto < 0)
        return {};
    // Walks back to the blank before the alias: in "SELECT PV.CODPED" the dot is at 9, the walk
    // stops at 7 and "PV." is returned.
    int inicio = ponto;
    while (inicio > 0 && !sql.at(inicio - 1).isSpace())
        --inicio;
    return sql.mid(inicio, ponto - inicio + 1);
}

} // namespace mirovex::registration
