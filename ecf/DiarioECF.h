#pragma once

#include <QJsonObject>
#include <QString>
#include <optional>

namespace mirovex {

// The journal of intent of the fiscal printer's commands: before a command that changes
// the printer's fiscal state (opening a coupon, an item, cancelling, closing, the Z) the
// program writes what it is about to do into DiarioECF.json in its folder (written with
// its checksum and synced before the command runs); once the database holds the step's
// result the intent is blanked. A kill between the printer and the database leaves the intent for
// the next start to compare with the printer and finish or undo the step. Events the
// reconciliation resolved by itself are appended to DiarioECF.log.
class DiarioECF {
public:
    struct Intencao {
        QString passo; // "abre", "item", "cancela-item", "fecha", "cancela", "reducao-z"
        QJsonObject dados;
    };

    explicit DiarioECF(const QString& pastaPrograma);

    // Raises Error when the intent cannot be kept: the command must not run then.
    void registra(const QString& passo, const QJsonObject& dados);
    std::optional<Intencao> pendente() const;
    void conclui();
    void anota(const QString& texto);

    QString caminho() const { return caminho_; }

private:
    void grava(const QByteArray& registro, bool sincroniza);

    QString caminho_;
    QString caminhoLog_;
};

} // namespace mirovex
