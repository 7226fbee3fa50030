#pragma once

#include <QDateTime>
#include <QString>

namespace mirovex::db {
class Connection;
}

namespace mirovex::fiscalfiles {

// Where the Menu Fiscal writes a period file: the program's folder, the
// certification report number of this workstation's printer (PDVConfigECF found by
// the scrambled computer name) and the moment as ddmmyyyyhhmmss, ".txt". Without a
// printer row for this computer the number is left out.
QString NomeArquivoFiscal(db::Connection& conexao, const QString& nomeComputador, const QString& pasta,
                          const QDateTime& agora);

} // namespace mirovex::fiscalfiles
