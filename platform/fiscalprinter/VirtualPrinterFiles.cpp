#include "platform/fiscalprinter/VirtualPrinterFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QSaveFile>

#include <map>

namespace mirovex::virtualprinter {

namespace {

[[noreturn]] void falhaGravacao(const QString& caminho, const QString& motivo)
{
    throw FiscalPrinterError(QStringLiteral("Falha ao gravar %1: %2").arg(caminho, motivo));
}

void acrescentaAoArquivo(const QString& caminho, const QByteArray& conteudo)
{
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::WriteOnly | QIODevice::Append))
        falhaGravacao(caminho, arquivo.errorString());
    if (arquivo.write(conteudo) != conteudo.size() || !arquivo.flush())
        falhaGravacao(caminho, arquivo.errorString());
}

} // namespace

VirtualPrinterFiles::VirtualPrinterFiles(const QString& caminhoMemoria, const QString& caminhoBobina)
    : caminhoMemoria_(caminhoMemoria),
      caminhoDetalhe_(caminhoMemoria + QStringLiteral(".mfd")),
      caminhoBobina_(caminhoBobina.isEmpty() ? caminhoMemoria + QStringLiteral(".bobina.txt") : caminhoBobina)
{
}

VirtualPrinterFiles::~VirtualPrinterFiles() = default;

void VirtualPrinterFiles::reserva()
{
    if (trava_)
        return;
    QDir().mkpath(QFileInfo(caminhoMemoria_).absolutePath());
    auto trava = std::make_unique<QLockFile>(caminhoMemoria_ + QStringLiteral(".lock"));
    trava->setStaleLockTime(0); // only a lock left by a program that is gone is stale
    if (!trava->tryLock(0))
        throw FiscalPrinterError(
            QStringLiteral("Porta de comunicação ocupada: a impressora fiscal está em uso por outro programa"));
    trava_ = std::move(trava);
}

void VirtualPrinterFiles::libera() { trava_.reset(); }

bool VirtualPrinterFiles::existeMemoria() const { return QFile::exists(caminhoMemoria_); }

EstadoImpressora VirtualPrinterFiles::carrega() const
{
    QFile arquivo(caminhoMemoria_);
    if (!arquivo.open(QIODevice::ReadOnly))
        throw FiscalPrinterError(QStringLiteral("Memória da impressora fiscal inacessível: %1").arg(arquivo.errorString()));
    QJsonParseError erro;
    const QJsonDocument json = QJsonDocument::fromJson(arquivo.readAll(), &erro);
    if (erro.error != QJsonParseError::NoError || !json.isObject())
        throw FiscalPrinterError(QStringLiteral("Memória da impressora fiscal danificada: %1").arg(caminhoMemoria_));
    return EstadoImpressora::fromJson(json.object());
}

void VirtualPrinterFiles::grava(const EstadoImpressora& estado) const
{
    QSaveFile arquivo(caminhoMemoria_);
    if (!arquivo.open(QIODevice::WriteOnly))
        falhaGravacao(caminhoMemoria_, arquivo.errorString());
    arquivo.write(QJsonDocument(estado.toJson()).toJson(QJsonDocument::Compact));
    if (!arquivo.commit())
        falhaGravacao(caminhoMemoria_, arquivo.errorString());
}

void VirtualPrinterFiles::acrescentaDocumentos(const QList<Documento>& documentos) const
{
    QByteArray conteudo;
    for (const Documento& documento : documentos)
        conteudo += QJsonDocument(documento.toJson()).toJson(QJsonDocument::Compact) + '\n';
    if (!conteudo.isEmpty())
        acrescentaAoArquivo(caminhoDetalhe_, conteudo);
}

QList<Documento> VirtualPrinterFiles::documentos() const
{
    QFile arquivo(caminhoDetalhe_);
    if (!arquivo.exists())
        return {};
    if (!arquivo.open(QIODevice::ReadOnly))
        throw FiscalPrinterError(QStringLiteral("Memória de fita detalhe inacessível: %1").arg(arquivo.errorString()));
    // A document written again after an interrupted command replaces the first copy.
    std::map<int, Documento> porCoo;
    while (!arquivo.atEnd()) {
        const QByteArray linha = arquivo.readLine().trimmed();
        const QJsonDocument json = QJsonDocument::fromJson(linha);
        if (json.isObject()) {
            Documento documento = Documento::fromJson(json.object());
            porCoo[documento.coo] = std::move(documento);
        }
    }
    QList<Documento> lista;
    for (auto& [coo, documento] : porCoo)
        lista.append(std::move(documento));
    return lista;
}

void VirtualPrinterFiles::imprime(const QStringList& linhas) const
{
    if (linhas.isEmpty())
        return;
    acrescentaAoArquivo(caminhoBobina_, (linhas.join(u'\n') + u'\n').toUtf8());
}

} // namespace mirovex::virtualprinter
