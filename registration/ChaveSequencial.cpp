#include "registration/ChaveSequencial.h"

#include <QRegularExpression>

namespace mirovex::registration {

namespace {

QString nomeValido(const QString& nome) {
    static const QRegularExpression identificador(QStringLiteral("^[A-Za-z_][A-Za-z0-9_$]*$"));
    if (!identificador.match(nome).hasMatch())
        throw Error(QStringLiteral("Nome inválido para a geração de código: \"%1\"").arg(nome));
    return nome.toUpper();
}

} // namespace

ChaveSequencial::ChaveSequencial(db::Connection& connection, const QString& tabela, const QString& campo)
    : connection_(connection), tabela_(nomeValido(tabela)), campo_(nomeValido(campo)) {}

int ChaveSequencial::proxima() const {
    const QVariant maior =
        connection_.scalar(QStringLiteral("SELECT MAX(%1) AS MAIOR FROM %2").arg(campo_, tabela_));
    return int(maior.toLongLong()) + 1;
}

void ChaveSequencial::grava(const std::function<void(int chave)>& escrita) const {
    for (int tentativa = 1;; ++tentativa) {
        const int chave = proxima();
        if (depoisDeTomar)
            depoisDeTomar(chave);
        try {
            escrita(chave);
            return;
        } catch (const db::DatabaseError& erro) {
            if (!chaveDuplicada(erro) || tentativa == Tentativas)
                throw;
        }
    }
}

bool ChaveSequencial::chaveDuplicada(const std::exception& erro) {
    const auto* banco = dynamic_cast<const db::DatabaseError*>(&erro);
    return banco && (banco->has(db::fbcode::uniqueKey) || banco->has(db::fbcode::noDuplicate));
}

} // namespace mirovex::registration
