#include "platform/fiscalprinter/VirtualPrinterFiles.h"

#include "platform/PrivateFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QSaveFile>

#include <cerrno>
#include <cstring>
#include <map>
#include <unistd.h>

namespace mirovex::virtualprinter {

namespace {

[[noreturn]] void falhaGravacao(const QString& caminho, const QString& motivo) {
    throw FiscalPrinterError(QStringLiteral("Falha ao gravar %1: %2").arg(caminho, motivo));
}

// With `noDisco`, returns only once the disk holds the new text: the fiscal and
// detail memories are on the disk before the working memory that counts their
// records is saved, so a power cut never leaves a state naming a lost record.
void acrescentaAoArquivo(const QString& caminho, const QByteArray& conteudo, bool noDisco = false) {
    if (conteudo.isEmpty())
        return;
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::WriteOnly | QIODevice::Append))
        falhaGravacao(caminho, arquivo.errorString());
    // the paper roll holds consumers' CPFs
    if (!makePrivate(arquivo))
        falhaGravacao(caminho, privateFileError());
    if (arquivo.write(conteudo) != conteudo.size() || !arquivo.flush())
        falhaGravacao(caminho, arquivo.errorString());
    if (noDisco && ::fdatasync(arquivo.handle()) != 0)
        falhaGravacao(caminho, QString::fromLocal8Bit(std::strerror(errno)));
}

template <typename T> void acrescentaRegistros(const QString& caminho, const QList<T>& registros) {
    QByteArray conteudo;
    for (const T& registro : registros)
        conteudo += QJsonDocument(registro.toJson()).toJson(QJsonDocument::Compact) + '\n';
    acrescentaAoArquivo(caminho, conteudo, true);
}

// The records of an append-only file by their key, in its order. A record
// written again after an interrupted command replaces the first copy.
template <typename T, typename Chave> QList<T> leRegistros(const QString& caminho, Chave chave) {
    QFile arquivo(caminho);
    if (!arquivo.exists())
        return {};
    if (!arquivo.open(QIODevice::ReadOnly))
        throw FiscalPrinterError(
            QStringLiteral("Memória da impressora fiscal inacessível: %1").arg(arquivo.errorString()));
    std::map<int, T> porChave;
    while (!arquivo.atEnd()) {
        const QJsonDocument json = QJsonDocument::fromJson(arquivo.readLine().trimmed());
        if (json.isObject()) {
            T registro = T::fromJson(json.object());
            porChave[chave(registro)] = std::move(registro);
        }
    }
    QList<T> lista;
    for (auto& [numero, registro] : porChave)
        lista.append(std::move(registro));
    return lista;
}

} // namespace

VirtualPrinterFiles::VirtualPrinterFiles(const QString& caminhoMemoria, const QString& caminhoBobina)
    : caminhoMemoria_(caminhoMemoria), caminhoFiscal_(caminhoMemoria + QStringLiteral(".mf")),
      caminhoDetalhe_(caminhoMemoria + QStringLiteral(".mfd")),
      caminhoBobina_(caminhoBobina.isEmpty() ? caminhoMemoria + QStringLiteral(".bobina.txt")
                                             : caminhoBobina) {}

VirtualPrinterFiles::~VirtualPrinterFiles() = default;

void VirtualPrinterFiles::reserva() {
    if (trava_)
        return;
    QDir().mkpath(QFileInfo(caminhoMemoria_).absolutePath());
    auto trava = std::make_unique<QLockFile>(caminhoMemoria_ + QStringLiteral(".lock"));
    trava->setStaleLockTime(0); // only a lock left by a program that is gone is stale
    if (!trava->tryLock(0))
        throw FiscalPrinterError(QStringLiteral(
            "Porta de comunicação ocupada: a impressora fiscal está em uso por outro programa"));
    trava_ = std::move(trava);
}

void VirtualPrinterFiles::libera() {
    trava_.reset();
}

bool VirtualPrinterFiles::existeMemoria() const {
    return QFile::exists(caminhoMemoria_);
}

EstadoImpressora VirtualPrinterFiles::carrega() const {
    QFile arquivo(caminhoMemoria_);
    if (!arquivo.open(QIODevice::ReadOnly))
        throw FiscalPrinterError(
            QStringLiteral("Memória da impressora fiscal inacessível: %1").arg(arquivo.errorString()));
    QJsonParseError erro;
    const QJsonDocument json = QJsonDocument::fromJson(arquivo.readAll(), &erro);
    if (erro.error != QJsonParseError::NoError || !json.isObject())
        throw FiscalPrinterError(
            QStringLiteral("Memória da impressora fiscal danificada: %1").arg(caminhoMemoria_));
    EstadoImpressora estado = EstadoImpressora::fromJson(json.object());
    estado.memoriaFiscal = leRegistros<RegistroReducaoZ>(
        caminhoFiscal_, [](const RegistroReducaoZ& z) { return z.contadores.crz; });
    return estado;
}

void VirtualPrinterFiles::grava(const EstadoImpressora& estado) const {
    QSaveFile arquivo(caminhoMemoria_);
    if (!arquivo.open(QIODevice::WriteOnly))
        falhaGravacao(caminhoMemoria_, arquivo.errorString());
    if (!makePrivate(arquivo))
        falhaGravacao(caminhoMemoria_, privateFileError());
    arquivo.write(QJsonDocument(estado.toJson()).toJson(QJsonDocument::Compact));
    if (!arquivo.commit())
        falhaGravacao(caminhoMemoria_, arquivo.errorString());
}

void VirtualPrinterFiles::acrescentaReducoes(const QList<RegistroReducaoZ>& reducoes) const {
    acrescentaRegistros(caminhoFiscal_, reducoes);
}

void VirtualPrinterFiles::acrescentaDocumentos(const QList<Documento>& documentos) const {
    acrescentaRegistros(caminhoDetalhe_, documentos);
}

QList<Documento> VirtualPrinterFiles::documentos() const {
    return leRegistros<Documento>(caminhoDetalhe_, [](const Documento& d) { return d.coo; });
}

void VirtualPrinterFiles::imprime(const QStringList& linhas) const {
    if (!linhas.isEmpty())
        acrescentaAoArquivo(caminhoBobina_, (linhas.join(u'\n') + u'\n').toUtf8());
}

} // namespace mirovex::virtualprinter
