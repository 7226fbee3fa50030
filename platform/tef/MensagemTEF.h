#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace mirovex::tef {

// One file of the TEF Dial exchange: lines "AAA-BBB = value" (field, repeat index),
// CR LF after each, "999-999 = 0" last. Values are printable ASCII without accents;
// fields keep the order they were given in.
class MensagemTEF {
public:
    MensagemTEF() = default;
    // A request or answer of this command ("CRT", "CNF", ...) with its control number.
    MensagemTEF(const QString& comando, const QString& identificacao);

    // The text of the file, ending with "999-999 = 0".
    QByteArray texto() const;
    // Reads a file's text; unknown fields are kept and ignored by the readers. Nothing
    // when the last line "999-999 = 0" has not arrived yet.
    static std::optional<MensagemTEF> le(const QByteArray& texto);

    void define(int campo, int indice, const QString& valor);
    void define(int campo, const QString& valor) { define(campo, 0, valor); }
    QString valor(int campo, int indice = 0) const;
    bool contem(int campo, int indice = 0) const;

    QString comando() const { return valor(0); }
    QString identificacao() const { return valor(1); }
    // 003-000, the amount in cents.
    qint64 centavos() const { return valor(3).toLongLong(); }
    // 009-000 "0": the manager approved the operation.
    bool aprovada() const { return valor(9).trimmed() == QLatin1String("0"); }
    // The voucher lines 029-001 ... 029-nnn (028-000 of them), quotes removed.
    QStringList comprovante() const;
    void defineComprovante(const QStringList& linhas);

private:
    struct Linha {
        int campo;
        int indice;
        QString valor;
    };
    QList<Linha> linhas_;
};

// Text the exchange accepts: accents taken off, anything else outside printable ASCII
// turned into a blank.
QString textoSemAcentos(const QString& texto);

} // namespace mirovex::tef
