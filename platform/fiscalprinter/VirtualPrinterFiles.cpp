/*
 * Keeps the printer's state on disk as one JSON memory plus append-only files whose valid lengths
 * that memory records. registra appends what a command added, advancing a copy of the lengths, and
 * adopts the copy once gravaMemoria has replaced the memory. carrega goes the other way: it reads
 * the memory, cuts the files to the recorded lengths, replays the open document's changes and
 * rebuilds the fiscal memory. comprimentos_ links the two, so an existing memory must be loaded
 * before the first registra or documentos.
 */
#include "platform/fiscalprinter/VirtualPrinterFiles.h"

#include "platform/PrivateFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSaveFile>

#include <cerrno>
#include <cstring>
#include <map>
#include <unistd.h>

namespace mirovex::virtualprinter {

namespace {

// Where the lengths sit inside the memory's JSON; carrega takes an absent or empty object here as
// the older form.
const QLatin1String chaveArquivos("arquivos");

[[noreturn]] void falhaGravacao(const QString& caminho, const QString& motivo) {
    throw FiscalPrinterError(QStringLiteral("Falha ao gravar %1: %2").arg(caminho, motivo));
}

// Compact JSON escapes line breaks inside strings, so the one added here is a sure end of record.
// An empty list gives no bytes, and acrescenta then leaves the file alone.
template <typename T> QByteArray registros(const QList<T>& lista) {
    QByteArray conteudo;
    for (const T& registro : lista)
        conteudo += QJsonDocument(registro.toJson()).toJson(QJsonDocument::Compact) + '\n';
    return conteudo;
}

// The lines of a file up to the length the memory knows.
QList<QByteArray> linhasAte(const QString& caminho, qint64 comprimento) {
    QFile arquivo(caminho);
    // A file not yet created counts as empty, but one that exists and cannot be opened raises, so
    // lost access is not mistaken for a printer without records.
    if (!arquivo.exists() || comprimento <= 0)
        return {};
    if (!arquivo.open(QIODevice::ReadOnly))
        throw FiscalPrinterError(
            QStringLiteral("Memória da impressora fiscal inacessível: %1").arg(arquivo.errorString()));
    return arquivo.read(comprimento).split('\n');
}

// The records of an append-only file by their key, in its order.
template <typename T, typename Chave>
QList<T> leRegistros(const QString& caminho, qint64 comprimento, Chave chave) {
    // The map both sorts and removes duplicates: keys read as 7, 5, 7 give two records, 5 and then
    // 7, the latter from the last line that had it.
    std::map<int, T> porChave;
    for (const QByteArray& linha : linhasAte(caminho, comprimento)) {
        const QJsonDocument json = QJsonDocument::fromJson(linha.trimmed());
        // Also skips the empty piece that split leaves after the final line break.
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

// Gives 0 for a file that does not exist, which suits both the first command and corta.
qint64 tamanho(const QString& caminho) {
    return QFileInfo(caminho).size();
}

// What a command changed in the open document: its new or changed items and the lines
// it printed; everything when the document is new.
std::optional<Documento> mudancasDoAberto(const EstadoImpressora& anterior, const EstadoImpressora& estado) {
    // Needs an open document in `estado`. Items are compared by position and lines by count, so
    // items may change or be added but not removed, and printed lines may only be added.
    const Documento& aberto = *estado.aberto;
    const bool mesmo =
        anterior.aberto && anterior.aberto->coo == aberto.coo && anterior.aberto->tipo == aberto.tipo;
    Documento mudancas;
    if (!mesmo) {
        mudancas.itens = aberto.itens;
        mudancas.linhas = aberto.linhas;
        return mudancas;
    }
    const Documento& antes = *anterior.aberto;
    // If the second of three items is cancelled, that item alone is collected; a fourth item is
    // collected because it has no counterpart in `antes`.
    for (qsizetype i = 0; i < aberto.itens.size(); ++i) {
        if (i >= antes.itens.size() || !(aberto.itens.at(i) == antes.itens.at(i)))
            mudancas.itens.append(aberto.itens.at(i));
    }
    mudancas.linhas = aberto.linhas.mid(antes.linhas.size());
    if (mudancas.itens.isEmpty() && mudancas.linhas.isEmpty())
        return std::nullopt;
    return mudancas;
}

// Only these two parts are kept, because the document's other fields travel with the working
// memory on each command.
QByteArray textoDasMudancas(const Documento& mudancas) {
    const QJsonObject json = mudancas.toJson();
    const QJsonObject parte{{QStringLiteral("itens"), json.value(QLatin1String("itens"))},
                            {QStringLiteral("linhas"), json.value(QLatin1String("linhas"))}};
    return QJsonDocument(parte).toJson(QJsonDocument::Compact) + '\n';
}

// Items replace those of their number; lines follow the printed ones.
void aplicaMudancas(Documento& aberto, const Documento& mudancas) {
    // Numbers start at 1 and must follow the positions: with three items loaded, number 2
    // overwrites index 1 and number 4 is appended.
    for (const Item& item : mudancas.itens) {
        if (item.numero >= 1 && item.numero <= aberto.itens.size())
            aberto.itens[item.numero - 1] = item;
        else
            aberto.itens.append(item);
    }
    aberto.linhas += mudancas.linhas;
}

} // namespace

VirtualPrinterFiles::VirtualPrinterFiles(const QString& caminhoMemoria, const QString& caminhoBobina)
    : caminhoMemoria_(caminhoMemoria), caminhoFiscal_(caminhoMemoria + QStringLiteral(".mf")),
      caminhoDetalhe_(caminhoMemoria + QStringLiteral(".mfd")),
      caminhoAberto_(caminhoMemoria + QStringLiteral(".aberto")),
      caminhoBobina_(caminhoBobina.isEmpty() ? caminhoMemoria + QStringLiteral(".bobina.txt")
                                             : caminhoBobina) {}

VirtualPrinterFiles::~VirtualPrinterFiles() = default;

// Calling it again while the lock is held does nothing. The folder comes first because the lock
// file is created in it, tryLock(0) fails at once instead of waiting, and trava_ is set only after
// success.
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

// Destroying the QLockFile unlocks it; without a lock held this does nothing.
void VirtualPrinterFiles::libera() {
    trava_.reset();
}

bool VirtualPrinterFiles::existeMemoria() const {
    return QFile::exists(caminhoMemoria_);
}

// Fires once and then disarms itself, so the command after the simulated failure can succeed. The
// empty check is needed because any path ends with an empty string.
bool VirtualPrinterFiles::falha(const QString& caminho) {
    if (falhaEm_.isEmpty() || !caminho.endsWith(falhaEm_))
        return false;
    falhaEm_.clear();
    return true;
}

EstadoImpressora VirtualPrinterFiles::carrega() {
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
    const QJsonObject arquivos = json.object().value(chaveArquivos).toObject();
    if (arquivos.isEmpty()) {
        // a memory written before the files' lengths were kept: the files as they are,
        // the open document's items and lines moved to their own file
        comprimentos_ = {tamanho(caminhoFiscal_), tamanho(caminhoDetalhe_), tamanho(caminhoBobina_), 0};
        // The move is needed because registra appends changes only and gravaMemoria strips items
        // and lines. The memory keeps its older form until the next command; another load before
        // that writes the same text at 0 again.
        if (estado.aberto)
            acrescenta(caminhoAberto_, comprimentos_.aberto, textoDasMudancas(*estado.aberto));
    } else {
        comprimentos_.fiscal = qint64(arquivos.value(QLatin1String("fiscal")).toDouble());
        comprimentos_.detalhe = qint64(arquivos.value(QLatin1String("detalhe")).toDouble());
        comprimentos_.bobina = qint64(arquivos.value(QLatin1String("bobina")).toDouble());
        comprimentos_.aberto = qint64(arquivos.value(QLatin1String("aberto")).toDouble());
        // Reads stop at the recorded length anyway, but a short write over a longer tail would
        // leave the rest of that tail in the file, visible in the plain-text roll.
        corta(comprimentos_);
        if (estado.aberto) {
            // Lines are replayed in the order of the commands, so the latest state of an item
            // wins.
            for (const QByteArray& linha : linhasAte(caminhoAberto_, comprimentos_.aberto)) {
                const QJsonDocument mudancas = QJsonDocument::fromJson(linha);
                if (mudancas.isObject())
                    aplicaMudancas(*estado.aberto, Documento::fromJson(mudancas.object()));
            }
        }
    }
    estado.memoriaFiscal = leRegistros<RegistroReducaoZ>(
        caminhoFiscal_, comprimentos_.fiscal, [](const RegistroReducaoZ& z) { return z.contadores.crz; });
    return estado;
}

void VirtualPrinterFiles::registra(const EstadoImpressora& anterior, const EstadoImpressora& estado,
                                   const QList<Documento>& encerrados, const QStringList& impressas) {
    // With no memory yet, files already present are taken at their full size, so the first command
    // adds to them instead of overwriting them.
    if (!existeMemoria())
        comprimentos_ = {tamanho(caminhoFiscal_), tamanho(caminhoDetalhe_), tamanho(caminhoBobina_), 0};
    // The appends advance this copy; comprimentos_ keeps the lengths from before the command,
    // which the rollback below needs.
    Comprimentos novos = comprimentos_;
    try {
        acrescenta(caminhoDetalhe_, novos.detalhe, registros(encerrados));
        // Relies on the fiscal memory only growing: with 10 reductions before and 11 now, just the
        // eleventh is written.
        acrescenta(caminhoFiscal_, novos.fiscal,
                   registros(estado.memoriaFiscal.mid(anterior.memoriaFiscal.size())));
        if (!estado.aberto) {
            novos.aberto = 0;
        } else if (const std::optional<Documento> mudancas = mudancasDoAberto(anterior, estado)) {
            // a new document starts the file again once no earlier one is open in it
            if (!anterior.aberto)
                novos.aberto = 0;
            acrescenta(caminhoAberto_, novos.aberto, textoDasMudancas(*mudancas));
        }
        if (!impressas.isEmpty())
            acrescenta(caminhoBobina_, novos.bobina, (impressas.join(u'\n') + u'\n').toUtf8());
        // Must stay last: once the memory is replaced, the lengths it names have to be on disk
        // already.
        gravaMemoria(estado, novos);
    } catch (...) {
        corta(comprimentos_);
        throw;
    }
    comprimentos_ = novos;
}

// Writes at the length the memory knows (past the tail of a command that failed),
// synced to the disk before the memory may count it.
void VirtualPrinterFiles::acrescenta(const QString& caminho, qint64& comprimento,
                                     const QByteArray& conteudo) {
    if (conteudo.isEmpty())
        return;
    // ReadWrite creates a missing file and keeps the content of an existing one; WriteOnly alone
    // would truncate it.
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadWrite) || !arquivo.seek(comprimento))
        falhaGravacao(caminho, arquivo.errorString());
    // the paper roll holds consumers' CPFs
    if (!makePrivate(arquivo))
        falhaGravacao(caminho, privateFileError());
    if (falha(caminho)) {
        // Half the text is really flushed, so the rollback has a tail to cut.
        arquivo.write(conteudo.left(conteudo.size() / 2));
        arquivo.flush();
        falhaGravacao(caminho, QStringLiteral("disco cheio"));
    }
    // The flush hands Qt's buffer to the system; without it fdatasync would not cover those bytes.
    if (arquivo.write(conteudo) != conteudo.size() || !arquivo.flush())
        falhaGravacao(caminho, arquivo.errorString());
    if (::fdatasync(arquivo.handle()) != 0)
        falhaGravacao(caminho, QString::fromLocal8Bit(std::strerror(errno)));
    // Reached only after the sync; each failure above throws with the caller's length unchanged.
    comprimento += conteudo.size();
}

// The memory whole, without the open document's items and lines (in their own file)
// and the fiscal memory, with the lengths of the other files.
void VirtualPrinterFiles::gravaMemoria(const EstadoImpressora& estado, const Comprimentos& comprimentos) {
    EstadoImpressora gravado = estado;
    gravado.memoriaFiscal.clear();
    if (gravado.aberto) {
        gravado.aberto->itens.clear();
        gravado.aberto->linhas.clear();
    }
    QJsonObject json = gravado.toJson();
    json.insert(chaveArquivos, QJsonObject{{QStringLiteral("fiscal"), double(comprimentos.fiscal)},
                                           {QStringLiteral("detalhe"), double(comprimentos.detalhe)},
                                           {QStringLiteral("bobina"), double(comprimentos.bobina)},
                                           {QStringLiteral("aberto"), double(comprimentos.aberto)}});
    QSaveFile arquivo(caminhoMemoria_);
    if (!arquivo.open(QIODevice::WriteOnly))
        falhaGravacao(caminhoMemoria_, arquivo.errorString());
    if (!makePrivate(arquivo))
        falhaGravacao(caminhoMemoria_, privateFileError());
    const QByteArray conteudo = QJsonDocument(json).toJson(QJsonDocument::Compact);
    if (falha(caminhoMemoria_)) {
        arquivo.write(conteudo.left(conteudo.size() / 2));
        arquivo.cancelWriting();
        falhaGravacao(caminhoMemoria_, QStringLiteral("disco cheio"));
    }
    // A failed write needs no check here: QSaveFile remembers it and commit() returns false,
    // leaving the previous memory in place.
    arquivo.write(conteudo);
    if (!arquivo.commit())
        falhaGravacao(caminhoMemoria_, arquivo.errorString());
}

// Cuts what a command that did not happen appended.
void VirtualPrinterFiles::corta(const Comprimentos& comprimentos) const {
    const std::pair<const QString*, qint64> arquivos[] = {{&caminhoFiscal_, comprimentos.fiscal},
                                                          {&caminhoDetalhe_, comprimentos.detalhe},
                                                          {&caminhoBobina_, comprimentos.bobina},
                                                          {&caminhoAberto_, comprimentos.aberto}};
    for (const auto& [caminho, comprimento] : arquivos) {
        // Only shortens; resizing a file below its recorded length would pad it.
        if (tamanho(*caminho) > comprimento)
            QFile::resize(*caminho, comprimento);
    }
}

// Limited to the recorded length, so it returns nothing before carrega or registra has set one. If
// a COO occurs twice, its last line counts.
QList<Documento> VirtualPrinterFiles::documentos() const {
    return leRegistros<Documento>(caminhoDetalhe_, comprimentos_.detalhe,
                                  [](const Documento& d) { return d.coo; });
}

} // namespace mirovex::virtualprinter
