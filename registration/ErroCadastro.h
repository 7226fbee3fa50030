#pragma once

#include <QString>

namespace mirovex::registration {

// What a record window tells the operator when the database refuses its changes: a
// refused deletion of a row other rows refer to ("FOREIGN KEY" while the caption
// says "Exclusão") in plain words; a message raised by a trigger or procedure
// ("EXCEPTION") without the database's prefix (from its 13th character); any other
// error as it is.
QString TraduzErroCadastro(const QString& erro, const QString& caption);

inline const QString MensagemMovimentacaoRelacionada = QStringLiteral(
    "Não é possível efetuar esta operação! Existe \rmovimentação relacionada com este registro!");

} // namespace mirovex::registration
