#pragma once

#include "database/Connection.h"

#include <QString>

namespace mirovex::registration {

// What a record window tells the operator when the database refuses its changes (told
// apart by Firebird's codes), never the database's own (English) text: a foreign key
// while the caption says "Exclusão" is a refused deletion of a row other rows refer
// to, while any other caption means a code that does not exist; the other refusals
// in the database's plain words (DatabaseError::operatorText), any one not known
// there as a refused writing.
QString TraduzErroCadastro(const db::DatabaseError& erro, const QString& caption);

using db::MensagemCampoObrigatorio;
using db::MensagemMovimentacaoRelacionada;
using db::MensagemRegistroEmUso;
using db::MensagemRegistroLigadoInexistente;
using db::MensagemRegistroRepetido;
inline const QString MensagemGravacaoRecusada =
    QStringLiteral("O banco de dados recusou a gravação! Confira os dados e tente novamente.");

} // namespace mirovex::registration
