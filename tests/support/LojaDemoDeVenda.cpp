/*
 * Runs the demo and sales programs against one store folder. SetUp has mirovex-demo create the
 * store, roteiro passes a file of commands to mirovex-venda, and banco opens the same store so
 * that a test can look at the result.
 */
#include "support/LojaDemoDeVenda.h"

#include "support/TestFiles.h"

#include <QDir>
#include <QFileInfo>

namespace mirovex::testing {

LojaDemoDeVenda::LojaDemoDeVenda(QStringList opcoesDemo, const QStringList& outrosProgramas)
    : opcoesDemo_(std::move(opcoesDemo)),
      programas_(QStringList{QStringLiteral("mirovex-demo"), QStringLiteral("mirovex-venda")} +
                 outrosProgramas) {}

void LojaDemoDeVenda::SetUp() {
    // A program that is not built skips the test instead of failing it, and the skip leaves SetUp
    // before anything is run.
    for (const QString& nome : std::as_const(programas_))
        if (!QFileInfo::exists(programa(nome)))
            GTEST_SKIP() << nome.toStdString() << " is not built";
    const Execucao demo = executa(QStringLiteral("mirovex-demo"),
                                  QStringList{QStringLiteral("--folder"), pasta.path(),
                                              QStringLiteral("--products"), QStringLiteral("20")} +
                                      opcoesDemo_);
    ASSERT_EQ(demo.saida, 0) << demo.erros.toStdString();
    // The sales program gets its password through the environment, not in argumentos; TearDown
    // removes it again.
    qputenv("MIROVEX_VENDA_SENHA", "segredo1");
}

void LojaDemoDeVenda::TearDown() {
    qunsetenv("MIROVEX_VENDA_SENHA");
}

QStringList LojaDemoDeVenda::argumentos(const QString& comandos) {
    const QString caminho = QDir(pasta.path()).filePath(QStringLiteral("roteiro.txt"));
    // The file name is the same for every call, so use the returned arguments before asking for
    // new ones.
    writeFile(caminho, comandos.toUtf8());
    return {QStringLiteral("--pasta"),   pasta.path(), QStringLiteral("--usuario"), QStringLiteral("caixa"),
            QStringLiteral("--roteiro"), caminho};
}

Execucao LojaDemoDeVenda::roteiro(const QString& comandos) {
    return executa(QStringLiteral("mirovex-venda"), argumentos(comandos));
}

std::unique_ptr<db::Connection> LojaDemoDeVenda::banco() {
    return db::Connection::open(
        db::ConnectionSettings::fromIni(QDir(pasta.path()).filePath(QStringLiteral("MirovexPDV.ini"))));
}

} // namespace mirovex::testing
