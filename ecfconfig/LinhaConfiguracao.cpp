/*
 * Holds a table row in two maps, one with the values as read and one with the values as edited,
 * both keyed by the upper-cased column name. Comparing the maps yields the changed columns, and
 * from these the row builds its own insert or update. The column list taken from the result
 * decides which names are accepted and in what order they are reported.
 */
#include "ecfconfig/LinhaConfiguracao.h"

#include "database/Connection.h"
#include "platform/Error.h"

namespace mirovex::ecfconfig {

namespace {

// QMap compares keys exactly, so each access must go through this to make "MarcaECF" and
// "MARCAECF" the same column.
QString chave(const QString& coluna) {
    return coluna.toUpper();
}

// Only a null or a blank text is no value; a number 0 is one.
bool semValor(const QVariant& valor) {
    return valor.isNull() || (valor.typeId() == QMetaType::QString && valor.toString().trimmed().isEmpty());
}

} // namespace

LinhaConfiguracao::LinhaConfiguracao(const db::ResultSet& leitura) : colunas_(leitura.columns()) {
    // An empty result still supplies the columns, so a new row accepts values although both maps
    // start empty.
    if (leitura.isEmpty())
        return;
    nova_ = false;
    const db::Record& registro = leitura.first();
    for (int i = 0; i < colunas_.size(); ++i)
        lidos_.insert(chave(colunas_.at(i).name), registro.value(i));
    valores_ = lidos_;
}

QVariant LinhaConfiguracao::valor(const QString& coluna) const {
    if (!temColuna(coluna))
        throw Error(QStringLiteral("Campo %1 não encontrado na configuração!").arg(coluna));
    return valores_.value(chave(coluna));
}

bool LinhaConfiguracao::vazio(const QString& coluna) const {
    return semValor(valor(coluna));
}

void LinhaConfiguracao::define(const QString& coluna, const QVariant& valor) {
    if (!temColuna(coluna))
        throw Error(QStringLiteral("Campo %1 não encontrado na configuração!").arg(coluna));
    valores_.insert(chave(coluna), valor);
}

bool LinhaConfiguracao::temColuna(const QString& coluna) const {
    return coluna_(coluna) != nullptr;
}

// An unknown column is taken as text here, whereas valor and define raise an Error.
QMetaType::Type LinhaConfiguracao::tipo(const QString& coluna) const {
    const db::ColumnInfo* info = coluna_(coluna);
    return info ? info->type : QMetaType::QString;
}

// The pointer leads into colunas_ and is good only while that list is unchanged.
const db::ColumnInfo* LinhaConfiguracao::coluna_(const QString& coluna) const {
    for (const db::ColumnInfo& info : colunas_)
        if (info.name.compare(coluna, Qt::CaseInsensitive) == 0)
            return &info;
    return nullptr;
}

QStringList LinhaConfiguracao::obrigatoriasVazias() const {
    QStringList vazias;
    for (const db::ColumnInfo& info : colunas_)
        if (!info.nullable && semValor(valores_.value(chave(info.name))))
            vazias.append(info.name);
    return vazias;
}

QStringList LinhaConfiguracao::alteradas() const {
    QStringList lista;
    for (const db::ColumnInfo& info : colunas_) {
        const QString nome = chave(info.name);
        const QVariant atual = valores_.value(nome);
        // A new row lists whatever is not null, even an empty text. A row that was read lists only
        // differences, so setting a value and then setting it back leaves nothing to write.
        if (nova_ ? !atual.isNull() : atual != lidos_.value(nome))
            lista.append(info.name);
    }
    return lista;
}

// Neither nova_ nor the values as read change here, so a second call would write the same columns
// again.
void LinhaConfiguracao::grava(db::Transaction& transacao, const QString& tabela, const QString& condicao,
                              const db::Params& chaves) const {
    const QStringList colunas = alteradas();
    if (colunas.isEmpty())
        return;
    db::Params parametros = chaves;
    QStringList nomesParametros;
    for (const QString& coluna : colunas) {
        nomesParametros.append(QStringLiteral(":p") + coluna);
        // Joins the caller's parameters, so a name in chaves must not be "p" plus a changed
        // column. A changed MarcaECF gives "MarcaECF = :pMarcaECF" in an update.
        parametros.insert(QStringLiteral("p") + coluna, valores_.value(chave(coluna)));
    }
    if (nova_) {
        transacao.execute(
            QStringLiteral("Insert Into %1 (%2) Values (%3)")
                .arg(tabela, colunas.join(QStringLiteral(", ")), nomesParametros.join(QStringLiteral(", "))),
            parametros);
        return;
    }
    QStringList atribuicoes;
    for (int i = 0; i < colunas.size(); ++i)
        atribuicoes.append(colunas.at(i) + QStringLiteral(" = ") + nomesParametros.at(i));
    QString sql = QStringLiteral("Update %1 Set %2").arg(tabela, atribuicoes.join(QStringLiteral(", ")));
    // Without a condition the update reaches every row of the table.
    if (!condicao.isEmpty())
        sql += QStringLiteral(" Where ") + condicao;
    transacao.execute(sql, parametros);
}

} // namespace mirovex::ecfconfig
