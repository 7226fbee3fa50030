// mirovex-fiscal confere: checks a signed fiscal file as the tax authority's
// validator and an auditor would, with the store's public key.

#include "Argumentos.h"
#include "Subcomando.h"
#include "fiscalfiles/ConferenciaArquivo.h"
#include "platform/Console.h"

#include <QDir>
#include <QFileInfo>

namespace mirovex::fiscal {

namespace {

// The same value as main's Falha. A file with problems is told apart by its list on the standard
// output, since a failure to check is reported on the standard error.
constexpr int ArquivoComProblemas = 1;

int confere(const QStringList& argumentos) {
    // The file must come first. A leading "--" is taken as an option, so "confere --pasta P" is
    // refused instead of looking for a file called "--pasta".
    if (argumentos.isEmpty() || argumentos.first().startsWith(QLatin1String("--")))
        throw UsoInvalido(QStringLiteral("Informe o arquivo a conferir."));
    const QString arquivo = argumentos.first();
    const QStringList resto = argumentos.mid(1);
    // Opcoes demands every name it is given, so --pasta becomes optional by not building Opcoes
    // when nothing follows the file. Whatever else follows, such as a second file name, raises
    // UsoInvalido.
    const QString pasta = resto.isEmpty()
                              ? QDir::currentPath()
                              : Opcoes(resto, {QStringLiteral("--pasta")}).texto(QStringLiteral("--pasta"));
    // Tested before the database is opened, so a mistyped path is answered as a wrong usage.
    if (!QFileInfo::exists(arquivo))
        throw UsoInvalido(QStringLiteral("Arquivo não encontrado: %1").arg(arquivo));
    const std::unique_ptr<db::Connection> banco = abreBanco(pasta);
    // The public key is read from the store of the folder, so a file has to be checked against the
    // folder of the store that signed it.
    const QStringList problemas =
        fiscalfiles::ConferenciaArquivo(fiscalfiles::ChavePublicaDaLoja(*banco)).confere(arquivo);
    if (problemas.isEmpty()) {
        console::out() << "Arquivo conferido, sem problemas: " << arquivo << "\n";
        return 0;
    }
    console::out() << "Arquivo com problemas: " << arquivo << "\n";
    for (const QString& problema : problemas)
        console::out() << "  " << problema << "\n";
    return ArquivoComProblemas;
}

const RegistraSubcomando
    registro({QStringLiteral("confere"),
              QStringLiteral("  mirovex-fiscal confere ARQUIVO [--pasta PASTA]\n"
                             "      confere um arquivo fiscal assinado (SPED, Sintegra, "
                             "Movimento por ECF ou outro):\n"
                             "      assinatura EAD com a chave da loja da PASTA (a atual "
                             "quando omitida), registros, contadores e somas\n"),
              confere});

} // namespace

} // namespace mirovex::fiscal
