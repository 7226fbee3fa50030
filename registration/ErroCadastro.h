#pragma once

#include "database/Connection.h"

#include <QString>

namespace mirovex::registration {

// What a record window tells the operator when the database refuses its changes (told
// apart by Firebird's codes), never the database's own (English) text: a refused
// deletion of a row other rows refer to (a foreign key while the caption says
// "Exclusão") and the other usual refusals in plain words; a message raised by a
// trigger or procedure, written for the operator, without the database's prefix (from
// its 13th character); another workstation writing the same rows as a request to try
// again; any other refusal as a general message.
QString TraduzErroCadastro(const db::DatabaseError& erro, const QString& caption);

inline const QString MensagemMovimentacaoRelacionada = QStringLiteral(
    "Não é possível efetuar esta operação! Existe \rmovimentação relacionada com este registro!");

inline const QString MensagemRegistroLigadoInexistente =
    QStringLiteral("Não é possível gravar! Um código informado não existe no cadastro relacionado!");
inline const QString MensagemRegistroEmUso =
    QStringLiteral("O registro está sendo alterado em outro computador! Tente novamente.");
inline const QString MensagemCampoObrigatorio = QStringLiteral("Um campo obrigatório não foi informado!");
inline const QString MensagemRegistroRepetido = QStringLiteral("Já existe um registro com este código!");
inline const QString MensagemGravacaoRecusada =
    QStringLiteral("O banco de dados recusou a gravação! Confira os dados e tente novamente.");

} // namespace mirovex::registration
