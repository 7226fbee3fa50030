// mirovex-fiscal meios-pagamento: the "Meios de pagamento" report of a period as a text file.

#include "fiscalfiles/MeiosPagamento.h"
#include "Argumentos.h"
#include "Subcomando.h"
#include "fiscalfiles/ArquivoAssinado.h"
#include "platform/Console.h"
#include "platform/Error.h"

namespace mirovex::fiscal {

namespace {

int meiosPagamento(const QStringList& argumentos) {
    const Opcoes opcoes(argumentos, {QStringLiteral("--pasta"), QStringLiteral("--de"),
                                     QStringLiteral("--ate"), QStringLiteral("--saida")});
    const fiscalfiles::PeriodoFiscal periodo{opcoes.data(QStringLiteral("--de")),
                                             opcoes.data(QStringLiteral("--ate"))};
    const QString saida = opcoes.texto(QStringLiteral("--saida"));
    const std::unique_ptr<db::Connection> banco = abreBanco(opcoes.texto(QStringLiteral("--pasta")));
    const QStringList linhas = fiscalfiles::LinhasMeiosPagamento(*banco, periodo);
    if (linhas.isEmpty())
        throw Error(QStringLiteral("Nenhuma movimentação no período informado!"));
    fiscalfiles::GravaArquivoTexto(saida, linhas);
    console::out() << "Meios de pagamento gravados: " << saida << "\n";
    return 0;
}

const RegistraSubcomando registro(
    {QStringLiteral("meios-pagamento"),
     QStringLiteral("  mirovex-fiscal meios-pagamento --pasta PASTA --de AAAA-MM-DD --ate AAAA-MM-DD "
                    "--saida ARQUIVO\n"
                    "      grava o relatório de meios de pagamento do período (sem assinatura)\n"),
     meiosPagamento});

} // namespace

} // namespace mirovex::fiscal
