#include "ecf/ImpressoraDoPrograma.h"

#include "platform/fiscalprinter/VirtualFiscalPrinter.h"

#include <QDir>

namespace mirovex {

std::unique_ptr<VirtualFiscalPrinter> criaImpressoraDoPrograma(const Clock& relogio,
                                                               const QString& pastaPrograma) {
    const QString escolhida = qEnvironmentVariable("MIROVEX_ECF_PASTA");
    const QDir pasta(escolhida.isEmpty() ? QDir(pastaPrograma).filePath(QStringLiteral("ecf-virtual"))
                                         : escolhida);
    pasta.mkpath(QStringLiteral("."));
    return std::make_unique<VirtualFiscalPrinter>(relogio, pasta.filePath(QStringLiteral("memoria.json")),
                                                  pasta.filePath(QStringLiteral("bobina.txt")));
}

} // namespace mirovex
