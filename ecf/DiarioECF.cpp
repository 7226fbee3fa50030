#include "ecf/DiarioECF.h"

#include "platform/Error.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>

#include <fcntl.h>
#include <unistd.h>

namespace mirovex {

DiarioECF::DiarioECF(const QString& pastaPrograma)
    : caminho_(QDir(pastaPrograma).filePath(QStringLiteral("DiarioECF.json"))),
      caminhoLog_(QDir(pastaPrograma).filePath(QStringLiteral("DiarioECF.log"))) {}

namespace {

// The first line of a record is its JSON, the second its checksum; spaces fill what an
// earlier, longer record used. A file written whole by an earlier version holds the
// JSON alone.
constexpr char fimDeLinha = '\n';

std::optional<QJsonObject> objetoDoRegistro(const QByteArray& conteudo) {
    const qsizetype fimJson = conteudo.indexOf(fimDeLinha);
    if (fimJson < 0) {
        const QJsonDocument inteiro = QJsonDocument::fromJson(conteudo);
        return inteiro.isObject() ? std::optional(inteiro.object()) : std::nullopt;
    }
    const QByteArray json = conteudo.left(fimJson);
    const qsizetype fimSoma = conteudo.indexOf(fimDeLinha, fimJson + 1);
    bool numero = false;
    const uint soma = conteudo.mid(fimJson + 1, fimSoma - fimJson - 1).toUInt(&numero);
    // a record cut by a crash while it was written: its command never ran
    if (fimSoma < 0 || !numero || soma != qChecksum(json))
        return std::nullopt;
    const QJsonDocument documento = QJsonDocument::fromJson(json);
    return documento.isObject() ? std::optional(documento.object()) : std::nullopt;
}

} // namespace

void DiarioECF::registra(const QString& passo, const QJsonObject& dados) {
    QJsonObject registro = dados;
    registro.insert(QStringLiteral("passo"), passo);
    const QByteArray json = QJsonDocument(registro).toJson(QJsonDocument::Compact);
    grava(json + fimDeLinha + QByteArray::number(qChecksum(json)) + fimDeLinha, true);
}

// The record is written over the previous one: once the file exists no step creates,
// renames or removes a file, and syncing the intent is one write of its data. Only the
// intent is synced before its command; the end of a step is not (an intent found again
// after a crash is compared with the printer and the database, as any other).
void DiarioECF::grava(const QByteArray& registro, bool sincroniza) {
    QFile arquivo(caminho_);
    const auto falhou = [&] {
        return Error(QStringLiteral("Não foi possível gravar o diário da impressora fiscal (%1): %2")
                         .arg(caminho_, arquivo.errorString()));
    };
    const bool novo = !arquivo.exists();
    if (!arquivo.open(QIODevice::ReadWrite))
        throw falhou();
    const QByteArray conteudo = registro + QByteArray(qMax<qint64>(0, arquivo.size() - registro.size()), ' ');
    if (arquivo.write(conteudo) != conteudo.size() || !arquivo.flush() ||
        (sincroniza && ::fdatasync(arquivo.handle()) != 0))
        throw falhou();
    // a new file's name is synced with its folder
    if (novo && sincroniza) {
        const int pasta = ::open(QFile::encodeName(QFileInfo(caminho_).absolutePath()).constData(), O_RDONLY);
        if (pasta >= 0) {
            ::fsync(pasta);
            ::close(pasta);
        }
    }
}

std::optional<DiarioECF::Intencao> DiarioECF::pendente() const {
    QFile arquivo(caminho_);
    if (!arquivo.open(QIODevice::ReadOnly))
        return std::nullopt;
    std::optional<QJsonObject> dados = objetoDoRegistro(arquivo.readAll());
    if (!dados)
        return std::nullopt;
    const QString passo = dados->take(QStringLiteral("passo")).toString();
    if (passo.isEmpty())
        return std::nullopt;
    return Intencao{passo, *dados};
}

void DiarioECF::conclui() {
    if (QFile::exists(caminho_))
        grava({}, false);
}

void DiarioECF::anota(const QString& texto) {
    QFile arquivo(caminhoLog_);
    if (arquivo.open(QIODevice::WriteOnly | QIODevice::Append))
        arquivo.write((QDateTime::currentDateTime().toString(Qt::ISODate) + u' ' + texto + u'\n').toUtf8());
}

} // namespace mirovex
