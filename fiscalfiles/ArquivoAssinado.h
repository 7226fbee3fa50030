#pragma once

#include <QString>
#include <functional>

namespace mirovex::db {
class Connection;
}

namespace mirovex::fiscalfiles {

// Where a file writer hands its lines, one at a time and without the line end.
using SaidaLinhas = std::function<void(const QString& linha)>;

// Writes a fiscal file line by line (Latin-1, CR LF after every line) into a
// file beside `caminho`, signs it with the store's EAD keys and only then gives it
// the name `caminho`, replacing a file of that name. A writer or signing error
// leaves no file under that name (and no half-written one beside it) and passes
// to the caller.
void GravaArquivoAssinado(db::Connection& conexao, const QString& caminho,
                          const std::function<void(const SaidaLinhas&)>& escreve);

} // namespace mirovex::fiscalfiles
