/*
 * Turns lines into files that get their final name only when finished. LinhasArquivo encodes and
 * counts the lines, and the Grava functions hand one to a callback while replaceFile looks after
 * the temporary file. The signed variant adds a signing and checking step between writing and
 * naming.
 */
#include "fiscalfiles/ArquivoAssinado.h"

#include "fiscalfiles/AssinaturaEAD.h"
#include "fiscalfiles/ConferenciaArquivo.h"
#include "platform/Error.h"
#include "platform/FileReplacement.h"

#include <QDir>
#include <QFileInfo>
#include <QIODevice>

namespace mirovex::fiscalfiles {

// Latin-1 uses one byte per character, so column widths counted in characters hold in the file. A
// short write throws, and the line is counted only after it was written whole.
void LinhasArquivo::escreve(const QString& linha) {
    const QByteArray bytes = linha.toLatin1() + "\r\n";
    if (arquivo_.write(bytes) != bytes.size())
        throw Error(QStringLiteral("Falha ao gravar o arquivo: %1").arg(arquivo_.errorString()));
    ++linhas_;
}

QString CaminhoLivre(const QString& caminho) {
    const QFileInfo arquivo(caminho);
    QString livre = caminho;
    // Only the last extension is split off: if "a.b.txt" exists, "a.b_2.txt" is tried next.
    for (int numero = 2; QFileInfo::exists(livre); ++numero)
        livre = arquivo.dir().filePath(QStringLiteral("%1_%2%3").arg(
            arquivo.completeBaseName(), QString::number(numero),
            arquivo.suffix().isEmpty() ? QString() : QLatin1Char('.') + arquivo.suffix()));
    return livre;
}

void GravaArquivoAssinado(db::Connection& connection, const QString& caminho,
                          const std::function<void(LinhasArquivo& linhas)>& escreve) {
    replaceFile(
        caminho,
        [&](QIODevice& arquivo) {
            LinhasArquivo linhas(arquivo);
            escreve(linhas);
        },
        [&](const QString& temporario) {
            // The check reads the signed file, so it must follow the signature. An error in either
            // step keeps the temporary file from getting the final name.
            AssinaArquivoEAD(connection, temporario);
            ExigeArquivoConferido(connection, temporario);
        });
}

void GravaArquivoTexto(const QString& caminho, const std::function<void(LinhasArquivo& linhas)>& escreve) {
    replaceFile(caminho, [&](QIODevice& arquivo) {
        LinhasArquivo linhas(arquivo);
        escreve(linhas);
    });
}

void GravaArquivoTexto(const QString& caminho, const QStringList& linhas) {
    GravaArquivoTexto(caminho, [&](LinhasArquivo& arquivo) {
        for (const QString& linha : linhas)
            arquivo.escreve(linha);
    });
}

} // namespace mirovex::fiscalfiles
