#include "registration/ErroCadastro.h"

#include "database/RetriedTransaction.h"

namespace mirovex::registration {

QString TraduzErroCadastro(const db::DatabaseError& erro, const QString& caption) {
    if (erro.has(db::fbcode::foreignKey))
        return caption.contains(QStringLiteral("Exclusão")) ? MensagemMovimentacaoRelacionada
                                                            : MensagemRegistroLigadoInexistente;
    if (erro.has(db::fbcode::exception))
        return erro.message().mid(12);
    if (erro.has(db::fbcode::uniqueKey) || erro.has(db::fbcode::noDuplicate))
        return MensagemRegistroRepetido;
    if (db::isConcurrencyConflict(erro))
        return MensagemRegistroEmUso;
    if (erro.has(db::fbcode::notValid))
        return MensagemCampoObrigatorio;
    return MensagemGravacaoRecusada;
}

} // namespace mirovex::registration
