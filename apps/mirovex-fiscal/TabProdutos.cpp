// mirovex-fiscal tabprodutos: the product table TABPRODUTOS.TXT.

#include "Argumentos.h"
#include "Subcomando.h"
#include "fiscalfiles/ArquivoProdutosEstoque.h"
#include "platform/Console.h"

namespace mirovex::fiscal {

namespace {

int tabProdutos(const QStringList& argumentos) {
    // The table has no period, so these two options are the whole usage: --de or --ate would be
    // refused as unknown, and leaving out either of the two as missing.
    const Opcoes opcoes(argumentos, {QStringLiteral("--pasta"), QStringLiteral("--saida")});
    const QString saida = opcoes.texto(QStringLiteral("--saida"));
    // Opened after the options have passed and kept until the function returns, since the writer
    // works through a reference to it.
    const std::unique_ptr<db::Connection> banco = abreBanco(opcoes.texto(QStringLiteral("--pasta")));
    fiscalfiles::ArquivoTabelaProdutos(*banco).grava(saida);
    console::out() << "Tabela de produtos gravada e assinada: " << saida << "\n";
    return 0;
}

const RegistraSubcomando
    registro({QStringLiteral("tabprodutos"),
              QStringLiteral("  mirovex-fiscal tabprodutos --pasta PASTA --saida ARQUIVO\n"
                             "      grava e assina a tabela de produtos (P1, P2, P9)\n"),
              tabProdutos});

} // namespace

} // namespace mirovex::fiscal
