#include "registration/ErroCadastro.h"

namespace mirovex::registration {

QString TraduzErroCadastro(const QString& erro, const QString& caption) {
    const QString maiusculo = erro.toUpper();
    if (maiusculo.contains(QLatin1String("FOREIGN KEY")) && caption.contains(QStringLiteral("Exclusão")))
        return MensagemMovimentacaoRelacionada;
    if (maiusculo.contains(QLatin1String("EXCEPTION")))
        return erro.mid(12);
    return erro;
}

} // namespace mirovex::registration
