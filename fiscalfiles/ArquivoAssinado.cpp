#include "fiscalfiles/ArquivoAssinado.h"

#include "fiscalfiles/AssinaturaEAD.h"
#include "platform/Error.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace mirovex::fiscalfiles {

void GravaArquivoAssinado(db::Connection& conexao, const QString& caminho,
                          const std::function<void(const SaidaLinhas&)>& escreve) {
    if (caminho.trimmed().isEmpty())
        throw Error(QStringLiteral("Caminho ou nome do arquivo não informado!"));
    const auto falha = [&caminho](const QString& motivo) {
        return Error(QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(caminho, motivo));
    };
    QTemporaryFile novo(caminho + QStringLiteral(".XXXXXX"));
    if (!novo.open())
        throw falha(novo.errorString());
    escreve([&](const QString& linha) {
        const QByteArray bytes = linha.toLatin1() + "\r\n";
        if (novo.write(bytes) != bytes.size())
            throw falha(novo.errorString());
    });
    if (!novo.flush())
        throw falha(novo.errorString());
    novo.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    novo.close();
    AssinaArquivoEAD(conexao, novo.fileName());
    // rename() takes the place of an older file of the same name in one step
    if (std::rename(QFile::encodeName(novo.fileName()).constData(), QFile::encodeName(caminho).constData()) !=
        0)
        throw falha(QString::fromLocal8Bit(std::strerror(errno)));
    novo.setAutoRemove(false);
}

} // namespace mirovex::fiscalfiles
