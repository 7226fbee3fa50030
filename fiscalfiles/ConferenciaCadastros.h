#pragma once

#include "database/Connection.h"

#include <QString>

namespace mirovex::db {
class Connection;
}

namespace mirovex::fiscalfiles {

// What a file would carry that the tax authority's program rejects, found before a
// line is written: products without a unit or an NCM, clients whose CNPJ or CPF does
// not check. `produtos` selects CodPro, DescDescPro, CodUn and CodFiscal of the file's
// products; `clientes` CodCli, NomeCli, CNPJCli and CPFCli of its clients (empty: none).
// Raises an Error listing each product and client with its code and name, the
// same text in the window and on the command line; nothing is written.
void ConfereCadastros(db::Connection& conexao, const QString& produtos, const QString& clientes,
                      const db::Params& parametros);

} // namespace mirovex::fiscalfiles
