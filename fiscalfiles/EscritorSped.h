#pragma once

#include "fiscalfiles/ArquivoAssinado.h"
#include "platform/Money.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>

namespace mirovex::fiscalfiles {

// The mechanics of an EFD ICMS/IPI file: each register is a line "|REG|field|...|"
// handed to the output as it is written; the writer counts the lines of each block
// and of each register code, closes a block with its x990 and ends the file with
// block 9 (9001, one 9900 per register code, 9990, 9999). The fields are given
// already formatted, with the helpers below.
class EscritorSped {
public:
    explicit EscritorSped(SaidaLinhas saida);

    // The file's first line, 0000, and 0001 after it.
    void abreArquivo(const QStringList& campos0000);
    // x001 with IND_MOV 0 (the block has data) or 1 (it has none).
    void abreBloco(QChar bloco, bool comDados);
    // A register of the open block. A register of another block, or one whose
    // number of fields differs from the layout's, is refused with an Error: the
    // file would be rejected.
    void registro(const QString& codigo, const QStringList& campos);
    // x990 with the block's line count, x001 and x990 included.
    void fechaBloco();
    // A block without data: x001 with IND_MOV 1 and x990.
    void blocoVazio(QChar bloco);
    void bloco9();

    // CSTs whose operations carry no ICMS of their own (ending 30, 40, 41, 50, 60):
    // base, rate and tax go out as zero.
    static bool semDebitoProprio(const QString& cst);
    // The number of fields after REG of a register this program writes; -1 for others.
    static int camposDoRegistro(const QString& codigo);

    // Field formats: text blank-trimmed; dates ddmmyyyy (empty when unset); values
    // with a decimal comma and no thousands separator, rounded half away from zero as
    // a person reads the number (1,005 gives 1,01).
    static QString texto(const QString& valor) { return valor.trimmed(); }
    static QString data(const QDate& dia);
    template <int D> static QString decimal(money::Fixed<D> valor, int casas = 2) {
        return valor.format(casas);
    }
    // An optional value: empty when zero.
    template <int D> static QString decimalOpcional(money::Fixed<D> valor, int casas = 2) {
        return valor.rounded(casas).isZero() ? QString() : valor.format(casas);
    }
    static QString digitos(const QString& texto);

private:
    void linha(const QString& codigo, const QStringList& campos);

    SaidaLinhas saida_;
    QChar bloco_;
    int linhasBloco_ = 0;
    int linhasArquivo_ = 0;
    QStringList registros_; // the codes in the order they first appear
    QHash<QString, int> porRegistro_;
};

} // namespace mirovex::fiscalfiles
