#include "database/Connection.h"
#include "database/RetriedTransaction.h"

namespace mirovex::db {

namespace {

// The server formats a raised exception as "exception N", "-NAME", "-its message" and
// "-At trigger ..." lines: the message alone is the operator's. A text on one line
// loses its "exception N " heading.
QString exceptionText(const QString& message) {
    const QStringList lines = message.split(QLatin1Char('\n'));
    if (lines.size() < 3)
        return message.mid(12);
    const QString text = lines.at(2).trimmed();
    return text.startsWith(QLatin1Char('-')) ? text.mid(1) : text;
}

} // namespace

QString DatabaseError::operatorText() const {
    if (!operatorText_.isEmpty())
        return operatorText_;
    if (codes_.isEmpty())
        return message();
    if (has(fbcode::exception))
        return exceptionText(message());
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
