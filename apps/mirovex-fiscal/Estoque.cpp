// mirovex-fiscal estoque: the stock file ESTOQUE.TXT, total or of chosen products.

#include "Argumentos.h"
#include "Subcomando.h"
#include "fiscalfiles/ArquivoProdutosEstoque.h"
#include "platform/Console.h"

namespace mirovex::fiscal {

namespace {

// Reads a comma-separated list and keeps its order and repetitions: "12, 15,,7" gives 12, 15 and
// 7, because empty parts are skipped and spaces trimmed. A part that is not a number above zero, a
// lone space included, refuses the whole list.
QList<int> codigos(const QString& lista) {
    QList<int> produtos;
    for (const QString& texto : lista.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int codigo = texto.trimmed().toInt(&ok);
        if (!ok || codigo <= 0)
            throw UsoInvalido(QStringLiteral("--produtos deve listar códigos de produto: %1").arg(texto));
        produtos << codigo;
    }
    // A value such as "," leaves nothing after the split. It must be refused here, since estoque()
    // passes an empty list when it wants every product.
    if (produtos.isEmpty())
        throw UsoInvalido(QStringLiteral("Nenhum produto selecionado!"));
    return produtos;
}

int estoque(const QStringList& argumentos) {
    QStringList nomes{QStringLiteral("--pasta"), QStringLiteral("--saida")};
    // --produtos is added to the required names only when typed, which keeps it optional for
    // Opcoes.
    const bool parcial = argumentos.contains(QStringLiteral("--produtos"));
    if (parcial)
        nomes << QStringLiteral("--produtos");
    const Opcoes opcoes(argumentos, nomes);
    const QList<int> produtos = parcial ? codigos(opcoes.texto(QStringLiteral("--produtos"))) : QList<int>();
    const QString saida = opcoes.texto(QStringLiteral("--saida"));
    // The product list has been checked by now, so a bad code never reaches the database.
    const std::unique_ptr<db::Connection> banco = abreBanco(opcoes.texto(QStringLiteral("--pasta")));
    fiscalfiles::ArquivoEstoque(*banco, QDate::currentDate(), produtos).grava(saida);
    console::out() << "Estoque gravado e assinado: " << saida << "\n";
    return 0;
}

const RegistraSubcomando registro(
    {QStringLiteral("estoque"),
     QStringLiteral("  mirovex-fiscal estoque --pasta PASTA [--produtos COD,COD...] --saida ARQUIVO\n"
                    "      grava e assina o estoque de todos os produtos ou dos listados (E1, E2, E9)\n"),
     estoque});

} // namespace

} // namespace mirovex::fiscal
