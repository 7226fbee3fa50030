/*
 * Writes the lines of a SPED file, delimited by "|", and keeps the counts that its closing records
 * declare. All output passes through linha(), which updates the totals of the block, of the file
 * and of each register. The calls follow the file: abreArquivo() and its records, fechaBloco(),
 * then each further block opened and closed in turn, and bloco9() last, as it reports on
 * everything before it. Records given to registro() are checked against the open block and the
 * expected number of fields.
 */
#include "fiscalfiles/EscritorSped.h"

#include "platform/Error.h"
#include "platform/Money.h"

#include <QHash>

namespace mirovex::fiscalfiles {

namespace {

// The number of fields after REG of each register this program writes (layout 006).
const QHash<QString, int>& camposDoLeiaute() {
    // A register missing from this table is written with no check of its field count, and
    // camposDoRegistro() answers -1 for it.
    static const QHash<QString, int> campos{
        {QStringLiteral("0000"), 14}, {QStringLiteral("0005"), 9},  {QStringLiteral("0100"), 13},
        {QStringLiteral("0150"), 12}, {QStringLiteral("0190"), 2},  {QStringLiteral("0200"), 11},
        {QStringLiteral("C100"), 28}, {QStringLiteral("C190"), 11}, {QStringLiteral("C350"), 11},
        {QStringLiteral("C370"), 6},  {QStringLiteral("C390"), 8},  {QStringLiteral("C400"), 4},
        {QStringLiteral("C405"), 6},  {QStringLiteral("C420"), 4},  {QStringLiteral("C460"), 9},
        {QStringLiteral("C470"), 10}, {QStringLiteral("C490"), 7},  {QStringLiteral("E100"), 2},
        {QStringLiteral("E110"), 14}, {QStringLiteral("E116"), 9},  {QStringLiteral("H005"), 3},
        {QStringLiteral("H010"), 9},  {QStringLiteral("1010"), 9},
    };
    return campos;
}

} // namespace

bool EscritorSped::semDebitoProprio(const QString& cst) {
    // Only the last two digits count, so "060" and "60" both match while "000" does not.
    static const QStringList finais{QStringLiteral("30"), QStringLiteral("40"), QStringLiteral("41"),
                                    QStringLiteral("50"), QStringLiteral("60")};
    return finais.contains(cst.right(2));
}

int EscritorSped::camposDoRegistro(const QString& codigo) {
    // Openers and closers of any block, such as C001 and C990, have one field and are recognised
    // by their ending instead of being listed in the table.
    if (codigo.size() == 4 &&
        (codigo.endsWith(QLatin1String("001")) || codigo.endsWith(QLatin1String("990"))))
        return 1;
    if (codigo == QLatin1String("9900"))
        return 2;
    if (codigo == QLatin1String("9999"))
        return 1;
    return camposDoLeiaute().value(codigo, -1);
}

EscritorSped::EscritorSped(SaidaLinhas saida) : saida_(std::move(saida)) {}

QString EscritorSped::data(const QDate& dia) {
    // An invalid date becomes an empty field.
    return dia.isValid() ? dia.toString(QStringLiteral("ddMMyyyy")) : QString();
}

QString EscritorSped::digitos(const QString& texto) {
    // "12.345-6" gives "123456"; a text without digits gives an empty one, which callers can test
    // to try another source.
    QString numeros;
    for (const QChar c : texto)
        if (c.isDigit())
            numeros += c;
    return numeros;
}

void EscritorSped::linha(const QString& codigo, const QStringList& campos) {
    QString texto = QLatin1Char('|') + codigo + QLatin1Char('|');
    for (const QString& campo : campos) {
        // the delimiter may not appear inside a field
        QString limpo = campo.trimmed();
        limpo.replace(QLatin1Char('|'), QLatin1Char(' '));
        texto += limpo + QLatin1Char('|');
    }
    saida_(texto);
    ++linhasBloco_;
    ++linhasArquivo_;
    // The first line of a register also puts it in registros_, so that list has each code once, in
    // order of appearance.
    if (++porRegistro_[codigo] == 1)
        registros_.append(codigo);
}

void EscritorSped::abreBloco(QChar bloco, bool comDados) {
    bloco_ = bloco;
    linhasBloco_ = 0;
    linha(bloco + QStringLiteral("001"), {comDados ? QStringLiteral("0") : QStringLiteral("1")});
}

void EscritorSped::abreArquivo(const QStringList& campos0000) {
    // The block is set by hand because 0000 comes before 0001: abreBloco() would write 0001 first,
    // and registro() refuses a record while no block is open. Both lines count towards 0990.
    bloco_ = QLatin1Char('0');
    linhasBloco_ = 0;
    registro(QStringLiteral("0000"), campos0000);
    linha(QStringLiteral("0001"), {QStringLiteral("0")});
}

void EscritorSped::registro(const QString& codigo, const QStringList& campos) {
    // Between blocks bloco_ is null, so a record there is refused as well. Both checks run before
    // linha(), so a refused record leaves the output and the counts untouched.
    if (bloco_.isNull() || codigo.at(0) != bloco_)
        throw Error(QStringLiteral("Registro %1 fora do seu bloco.").arg(codigo));
    const int esperados = camposDoLeiaute().value(codigo, -1);
    // H005 goes without MOT_INV before the field existed
    const bool semMotivo = codigo == QLatin1String("H005") && campos.size() == 2;
    if (esperados >= 0 && campos.size() != esperados && !semMotivo)
        throw Error(QStringLiteral("Registro %1 com %2 campos em vez de %3.")
                        .arg(codigo)
                        .arg(campos.size())
                        .arg(esperados));
    linha(codigo, campos);
}

void EscritorSped::fechaBloco() {
    // The closing line counts itself: after 0000 and 0001 alone, 0990 says 3.
    linha(bloco_ + QStringLiteral("990"), {QString::number(linhasBloco_ + 1)});
    bloco_ = QChar();
}

void EscritorSped::blocoVazio(QChar bloco) {
    abreBloco(bloco, false);
    fechaBloco();
}

void EscritorSped::bloco9() {
    abreBloco(QLatin1Char('9'), true);
    // 9900 lists every register of the file in order, ending with itself, 9990 and 9999
    const QStringList anteriores = registros_;
    for (const QString& codigo : anteriores)
        linha(QStringLiteral("9900"), {codigo, QString::number(porRegistro_.value(codigo))});
    // With 0000, 0001, 0990 and 9001 written, there are 4 + 3 = 7 lines of 9900. Block 9 then has
    // 8 lines, so 9990 says 10, and 9999 says 13 for the file.
    const int linhas9900 = int(anteriores.size()) + 3;
    linha(QStringLiteral("9900"), {QStringLiteral("9900"), QString::number(linhas9900)});
    linha(QStringLiteral("9900"), {QStringLiteral("9990"), QStringLiteral("1")});
    linha(QStringLiteral("9900"), {QStringLiteral("9999"), QStringLiteral("1")});
    // 9990 counts block 9 with itself and 9999
    linha(QStringLiteral("9990"), {QString::number(linhasBloco_ + 2)});
    linha(QStringLiteral("9999"), {QString::number(linhasArquivo_ + 1)});
    bloco_ = QChar();
}

} // namespace mirovex::fiscalfiles
