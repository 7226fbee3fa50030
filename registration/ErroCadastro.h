#pragma once

#include "database/Connection.h"

#include <QString>

namespace mirovex::registration {

// What a record window tells the operator when the database refuses its changes (told
// apart by Firebird's codes): a refused deletion of a row other rows refer to (a
// foreign key while the caption says "Exclusão") in plain words; a message raised by
// a trigger or procedure without the database's prefix (from its 13th character);
// another workstation writing the same rows as a request to try again; any other
// error as it is.
QString TraduzErroCadastro(const db::DatabaseError& erro, const QString& caption);

inline const QString MensagemRegistroEmUso =
    QStringLiteral("Registro em uso por outra estação! Tente novamente.");

inline const QString MensagemMovimentacaoRelacionada = QStringLiteral(
    "Não é possível efetuar esta operação! Existe \rmovimentação relacionada com este registro!");

} // namespace mirovex::registration
