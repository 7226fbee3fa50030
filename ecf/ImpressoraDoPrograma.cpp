/*
 * Builds the program's printer over two files in one folder, and derives the serial number offered
 * to it from the computer's name. The folder is settled and created first, then the printer is
 * constructed on its paths, and the serial is handed over before the caller receives it.
 */
#include "ecf/ImpressoraDoPrograma.h"

#include "platform/fiscalprinter/VirtualFiscalPrinter.h"

#include <QCryptographicHash>
#include <QDir>
#include <QRandomGenerator>

namespace mirovex {

namespace {

constexpr int digitosDaSerie = 18;

} // namespace

std::unique_ptr<VirtualFiscalPrinter>
criaImpressoraDoPrograma(const Clock& relogio, const QString& pastaPrograma, const QString& nomeComputador) {
    // An unset variable and an empty one both read as empty, so either selects the default folder.
    const QString escolhida = qEnvironmentVariable("MIROVEX_ECF_PASTA");
    const QDir pasta(escolhida.isEmpty() ? QDir(pastaPrograma).filePath(QStringLiteral("ecf-virtual"))
                                         : escolhida);
    pasta.mkpath(QStringLiteral("."));
    auto impressora =
        std::make_unique<VirtualFiscalPrinter>(relogio, pasta.filePath(QStringLiteral("memoria.json")),
                                               pasta.filePath(QStringLiteral("bobina.txt")));
    impressora->defineNumSerieInicial(numSerieDoComputador(nomeComputador));
    return impressora;
}

QString numSerieDoComputador(const QString& nomeComputador) {
    // Trimming and upper-casing come before the hash, so " caixa1" and "CAIXA1" give the same
    // serial.
    const QString nome = nomeComputador.trimmed().toUpper();
    QByteArray origem = nome.toUtf8();
    if (nome.isEmpty()) {
        origem.resize(16);
        // The count is in 32-bit words, not bytes: 16 / 4 = 4. Without a name, each call gives a
        // different serial.
        QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(origem.data()), origem.size() / 4);
    }
    // The digest is 64 hexadecimal digits; the first 18 after "MV" make a serial of 20 characters.
    const QByteArray resumo = QCryptographicHash::hash(origem, QCryptographicHash::Sha256).toHex().toUpper();
    return QStringLiteral("MV") + QString::fromLatin1(resumo.left(digitosDaSerie));
}

} // namespace mirovex
