#include "registration/ErroCadastro.h"

#include "database/RetriedTransaction.h"

namespace mirovex::registration {

QString TraduzErroCadastro(const db::DatabaseError& erro, const QString& caption) {
    if (erro.has(db::fbcode::foreignKey) && caption.contains(QStringLiteral("Exclusão")))
        return MensagemMovimentacaoRelacionada;
    if (erro.has(db::fbcode::exception))
        return erro.message().mid(12);
    if (db::isConcurrencyConflict(erro))
        return MensagemRegistroEmUso;
    return erro.message();
}

} // namespace mirovex::registration
