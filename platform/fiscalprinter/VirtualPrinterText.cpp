/*
 * Formats values and lays out text for a fixed-width paper roll. The functions keep no state;
 * those that lay out lines count one QChar as one column, and the formatted values can be passed
 * to them as ordinary text.
 */
#include "platform/fiscalprinter/VirtualPrinterText.h"

#include "platform/Money.h"

#include <QRegularExpression>

namespace mirovex::virtualprinter::texto {

QString traco(QChar caractere) {
    return QString(colunas, caractere);
}

QString centro(const QString& texto) {
    const QString corte = texto.left(colunas);
    // An odd remainder falls on the right: 11 characters get 18 blanks before them and no padding
    // after.
    return QString((colunas - corte.size()) / 2, u' ') + corte;
}

QString ladoALado(const QString& esquerda, const QString& direita) {
    // A value of 7 characters leaves 40 columns for the left text and one blank between. From 47
    // characters on, the left text is dropped.
    const int espaco = colunas - direita.size() - 1;
    if (espaco <= 0)
        return direita;
    return esquerda.left(espaco).leftJustified(espaco) + u' ' + direita;
}

QStringList quebra(const QString& texto) {
    // CR LF comes first so that the pair counts as one break, not two.
    static const QRegularExpression separadores(QStringLiteral("\r\n|\n|\r|\\|"));
    QStringList partes = texto.split(separadores);
    if (partes.last().isEmpty())
        partes.removeLast(); // the break ending the last line
    QStringList linhas;
    for (const QString& linha : partes) {
        if (linha.isEmpty())
            linhas.append(QString());
        // 100 characters give lines of 48, 48 and 4. An empty part skips this loop, hence the
        // append above.
        for (int inicio = 0; inicio < linha.size(); inicio += colunas)
            linhas.append(linha.mid(inicio, colunas));
    }
    return linhas;
}

QString valor(Centavos centavos) {
    return reais(centavos).format();
}

QString quantidade(qint64 milesimos) {
    return money::Quantity::fromUnits(milesimos).format(3);
}

QString percentual(int centesimos) {
    // 500 gives "5,00", filled to "05,00".
    return money::Percent::fromUnits(centesimos).format().rightJustified(5, u'0');
}

QString numero(qint64 numero, int digitos) {
    return QString::number(numero).rightJustified(digitos, u'0');
}

QString dataHora(const QDateTime& momento) {
    return momento.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
}

QString data(const QDate& dia) {
    return dia.toString(QStringLiteral("dd/MM/yyyy"));
}

QString ascii(const QString& texto) {
    QString resultado;
    // Decomposition splits "ç" into "c" and a combining mark, which is then skipped. "º" has no
    // such decomposition and becomes "?".
    for (const QChar caractere : texto.normalized(QString::NormalizationForm_D)) {
        if (caractere.category() == QChar::Mark_NonSpacing)
            continue;
        resultado.append(caractere.unicode() < 128 ? caractere : QChar(u'?'));
    }
    return resultado;
}

} // namespace mirovex::virtualprinter::texto
