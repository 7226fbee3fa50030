/*
 * Builds a period file's path from the printer's report number and a moment given by the caller.
 */
#include "fiscalfiles/NomeArquivoFiscal.h"

#include "database/Connection.h"
#include "shell/Scrambling.h"

#include <QDir>

namespace mirovex::fiscalfiles {

QString NomeArquivoFiscal(db::Connection& conexao, const QString& nomeComputador, const QString& pasta,
                          const QDateTime& agora) {
    // The computer name is stored scrambled, so the search value is scrambled too before it is
    // compared.
    const QString laudo = Decifra(conexao
                                      .scalar(QStringLiteral("Select NumLaudo From PDVConfigECF "
                                                             "Where NomeComp = :pNomeComp"),
                                              {{QStringLiteral("pNomeComp"), Cifra(nomeComputador)}})
                                      .toString());
    // The time goes down to seconds: two calls within the same second give the same path.
    return QDir(pasta).filePath(laudo.trimmed() + agora.toString(QStringLiteral("ddMMyyyyhhmmss")) +
                                QStringLiteral(".txt"));
}

} // namespace mirovex::fiscalfiles
