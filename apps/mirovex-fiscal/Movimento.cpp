// mirovex-fiscal movimento: the "Movimento por ECF" file of one printer and period.

#include "Argumentos.h"
#include "Subcomando.h"
#include "fiscalfiles/ArquivoMovimentoPorECF.h"
#include "platform/Console.h"

namespace mirovex::fiscal {

namespace {

int movimento(const QStringList& argumentos) {
    const Opcoes opcoes(argumentos,
                        {QStringLiteral("--pasta"), QStringLiteral("--ecf"), QStringLiteral("--de"),
                         QStringLiteral("--ate"), QStringLiteral("--saida")});
    const int codECF = opcoes.inteiro(QStringLiteral("--ecf"));
    const QDate de = opcoes.data(QStringLiteral("--de"));
    const QDate ate = opcoes.data(QStringLiteral("--ate"));
    if (ate < de)
        throw UsoInvalido(QStringLiteral("A data final é anterior à data inicial."));
    const QString saida = opcoes.texto(QStringLiteral("--saida"));
    const std::unique_ptr<db::Connection> banco = abreBanco(opcoes.texto(QStringLiteral("--pasta")));
    fiscalfiles::ArquivoMovimentoPorECF(*banco, codECF, de, ate).grava(saida);
    console::out() << "Movimento por ECF gravado e assinado: " << saida << "\n";
    return 0;
}

const RegistraSubcomando
    registro({QStringLiteral("movimento"),
              QStringLiteral("  mirovex-fiscal movimento --pasta PASTA --ecf CODECF "
                             "--de AAAA-MM-DD --ate AAAA-MM-DD --saida ARQUIVO\n"
                             "      grava e assina o Movimento por ECF do período; a PASTA "
                             "contém MirovexPDV.ini\n"),
              movimento});

} // namespace

} // namespace mirovex::fiscal
