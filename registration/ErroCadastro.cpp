#include "registration/ErroCadastro.h"

namespace mirovex::registration {

QString TraduzErroCadastro(const QString& erro, const QString& caption) {
    const QString maiusculo = erro.toUpper();
    const auto diz = [&](const char* trecho) { return maiusculo.contains(QLatin1String(trecho)); };
    if (diz("FOREIGN KEY"))
        return caption.contains(QStringLiteral("Exclusão")) ? MensagemMovimentacaoRelacionada
                                                            : MensagemRegistroLigadoInexistente;
    if (maiusculo.startsWith(QLatin1String("EXCEPTION ")))
        return erro.mid(12);
    if (diz("LOCK CONFLICT") || diz("UPDATE CONFLICTS") || diz("DEADLOCK") || diz("LOCK TIME-OUT"))
        return MensagemRegistroEmUso;
    if (diz("VALIDATION ERROR FOR COLUMN") || diz("NOT NULL"))
        return MensagemCampoObrigatorio;
    if (diz("PRIMARY OR UNIQUE KEY"))
        return MensagemRegistroRepetido;
    return MensagemGravacaoRecusada;
}

} // namespace mirovex::registration
