#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace mirovex::testing {

// A program of build/bin run to its end: its exit code (-1 when it did not end by
// itself), standard output and standard error.
struct Execucao {
    int saida = -1;
    QString texto;
    QString erros;
};

inline QString programa(const QString& nome) {
    return QDir(qEnvironmentVariable("MIROVEX_BIN_DIR", QCoreApplication::applicationDirPath()))
        .filePath(nome);
}

// `ambiente`: the program's environment, the test's own by default.
inline Execucao executa(const QString& nome, const QStringList& argumentos,
                        const QProcessEnvironment& ambiente = QProcessEnvironment::systemEnvironment()) {
    QProcess processo;
    processo.setProcessEnvironment(ambiente);
    processo.start(programa(nome), argumentos);
    Execucao execucao;
    if (processo.waitForFinished(180000) && processo.exitStatus() == QProcess::NormalExit)
        execucao.saida = processo.exitCode();
    execucao.texto = QString::fromUtf8(processo.readAllStandardOutput());
    execucao.erros = QString::fromUtf8(processo.readAllStandardError());
    return execucao;
}

} // namespace mirovex::testing
