// mirovex-fiscal meios-pagamento: the "Meios de pagamento" report of a period as a text file.

#include "ArquivoDoPeriodo.h"
#include "Subcomando.h"
#include "fiscalfiles/ArquivoAssinado.h"
#include "fiscalfiles/RelatorioMeiosPagamento.h"
#include "platform/Console.h"
#include "platform/Error.h"

namespace mirovex::fiscal {

namespace {

int meiosPagamento(const QStringList& argumentos) {
    const ArquivoDoPeriodo arquivo(argumentos);
    // The lines are all gathered before the output is touched, so a period without movement ends
    // in an error and exit code 1, and leaves no empty report behind.
    const QStringList linhas = fiscalfiles::LinhasMeiosPagamento(*arquivo.banco, arquivo.periodo);
    if (linhas.isEmpty())
        throw Error(QStringLiteral("Nenhuma movimentação no período informado!"));
    // Plain text output, which takes no connection: the signed files pass one to their writer, and
    // this report carries no signature.
    fiscalfiles::GravaArquivoTexto(arquivo.saida, linhas);
    console::out() << "Meios de pagamento gravados: " << arquivo.saida << "\n";
    return 0;
}

// Registered before main starts, which makes it reachable by name and listed in the help.
const RegistraSubcomando registro(
    {QStringLiteral("meios-pagamento"),
     QStringLiteral("  mirovex-fiscal meios-pagamento --pasta PASTA --de AAAA-MM-DD --ate AAAA-MM-DD "
                    "--saida ARQUIVO\n"
                    "      grava o relatório de meios de pagamento do período (sem assinatura)\n"),
     meiosPagamento});

} // namespace

} // namespace mirovex::fiscal
