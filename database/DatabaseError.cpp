#include "database/Connection.h"
#include "database/RetriedTransaction.h"

namespace mirovex::db {

QString DatabaseError::operatorText() const {
    if (!operatorText_.isEmpty())
        return operatorText_;
    if (codes_.isEmpty())
        return message();
    if (has(fbcode::exception))
        return message().mid(12); // without "exception N "
    if (has(fbcode::foreignKey))
        return has(fbcode::foreignKeyReferencesPresent) ? MensagemMovimentacaoRelacionada
                                                        : MensagemRegistroLigadoInexistente;
    if (has(fbcode::uniqueKey) || has(fbcode::noDuplicate))
        return MensagemRegistroRepetido;
    if (isConcurrencyConflict(*this))
        return MensagemRegistroEmUso;
    if (has(fbcode::notValid))
        return MensagemCampoObrigatorio;
    for (const qint64 code :
         {fbcode::shutdown, fbcode::connectionLost, fbcode::networkError, fbcode::networkReadError,
          fbcode::networkWriteError, fbcode::attachmentShutdown}) {
        if (has(code))
            return MensagemConexaoPerdida;
    }
    return MensagemBancoRecusou;
}

} // namespace mirovex::db
