/*
 * Turns the words after a subcommand's name into checked option values and opens the store's
 * database from one of them. The Opcoes constructor pairs names with values and settles which are
 * present; inteiro and data convert a value only when asked, so a badly written number or date
 * surfaces at that call.
 */
#include "Argumentos.h"

#include <QDir>

namespace mirovex::fiscal {

Opcoes::Opcoes(const QStringList& argumentos, const QStringList& nomes) {
    for (qsizetype i = 0; i < argumentos.size(); ++i) {
        const QString& nome = argumentos.at(i);
        if (!nomes.contains(nome))
            throw UsoInvalido(QStringLiteral("Opção desconhecida: %1").arg(nome));
        if (valores_.contains(nome))
            throw UsoInvalido(QStringLiteral("Opção repetida: %1").arg(nome));
        if (i + 1 >= argumentos.size())
            throw UsoInvalido(QStringLiteral("Falta o valor da opção %1").arg(nome));
        // The ++i consumes the value, so the loop lands on names only: in "--pasta P --ecf 3" it
        // stops at indexes 0 and 2.
        valores_.insert(nome, argumentos.at(++i));
    }
    for (const QString& nome : nomes)
        if (!valores_.contains(nome))
            throw UsoInvalido(QStringLiteral("Falta a opção %1").arg(nome));
}

int Opcoes::inteiro(const QString& nome) const {
    bool ok = false;
    const int numero = texto(nome).toInt(&ok);
    if (!ok)
        throw UsoInvalido(QStringLiteral("%1 deve ser um número: %2").arg(nome, texto(nome)));
    return numero;
}

QDate Opcoes::data(const QString& nome) const {
    // The fixed pattern also refuses impossible days such as 2023-02-30.
    const QDate dia = QDate::fromString(texto(nome), QStringLiteral("yyyy-MM-dd"));
    if (!dia.isValid())
        throw UsoInvalido(QStringLiteral("%1 deve ser uma data AAAA-MM-DD: %2").arg(nome, texto(nome)));
    return dia;
}

std::unique_ptr<db::Connection> abreBanco(const QString& pasta) {
    return db::Connection::open(
        db::ConnectionSettings::fromIni(QDir(pasta).filePath(QStringLiteral("MirovexPDV.ini"))));
}

} // namespace mirovex::fiscal
