/*
 * Turns a database refusal into the operator's message: the foreign key code is tested first and
 * split by the caption, then the general refusal text gives way to MensagemGravacaoRecusada.
 */
#include "registration/ErroCadastro.h"

namespace mirovex::registration {

QString TraduzErroCadastro(const db::DatabaseError& erro, const QString& caption) {
    if (erro.has(db::fbcode::foreignKey))
        return caption.contains(QStringLiteral("Exclusão")) ? MensagemMovimentacaoRelacionada
                                                            : MensagemRegistroLigadoInexistente;
    const QString texto = erro.operatorText();
    return texto == db::MensagemBancoRecusou ? MensagemGravacaoRecusada : texto;
}

} // namespace mirovex::registration
