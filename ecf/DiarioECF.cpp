#include "ecf/DiarioECF.h"

#include "platform/Error.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QSaveFile>

namespace mirovex {

DiarioECF::DiarioECF(const QString& pastaPrograma)
    : caminho_(QDir(pastaPrograma).filePath(QStringLiteral("DiarioECF.json"))),
      caminhoLog_(QDir(pastaPrograma).filePath(QStringLiteral("DiarioECF.log"))) {}

void DiarioECF::registra(const QString& passo, const QJsonObject& dados) {
    QJsonObject registro = dados;
    registro.insert(QStringLiteral("passo"), passo);
    // QSaveFile syncs the new file before it takes the name
    QSaveFile arquivo(caminho_);
    if (!arquivo.open(QIODevice::WriteOnly) ||
        arquivo.write(QJsonDocument(registro).toJson(QJsonDocument::Compact)) < 0 || !arquivo.commit())
        throw Error(QStringLiteral("Não foi possível gravar o diário da impressora fiscal (%1): %2")
                        .arg(caminho_, arquivo.errorString()));
}

std::optional<DiarioECF::Intencao> DiarioECF::pendente() const {
    QFile arquivo(caminho_);
    if (!arquivo.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QJsonDocument json = QJsonDocument::fromJson(arquivo.readAll());
    if (!json.isObject())
        return std::nullopt;
    QJsonObject dados = json.object();
    const QString passo = dados.take(QStringLiteral("passo")).toString();
    if (passo.isEmpty())
        return std::nullopt;
    return Intencao{passo, dados};
}

void DiarioECF::conclui() {
    QFile::remove(caminho_);
}

void DiarioECF::anota(const QString& texto) {
    QFile arquivo(caminhoLog_);
    if (arquivo.open(QIODevice::WriteOnly | QIODevice::Append))
        arquivo.write((QDateTime::currentDateTime().toString(Qt::ISODate) + u' ' + texto + u'\n').toUtf8());
}

} // namespace mirovex
