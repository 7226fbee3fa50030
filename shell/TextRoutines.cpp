/*
 * Text helpers that pad, cut, mask and strip strings, and write numbers through a display mask.
 * They work on their arguments and return new text; one overload of Completa also shows a warning
 * before handing over to the plain one. The longest path is FormataNumero: NumericMask splits the
 * mask, the number becomes a whole count of its last decimal, and the digits are then trimmed,
 * grouped and padded as text.
 */
#include "shell/TextRoutines.h"

#include "platform/MessageService.h"
#include "platform/Money.h"

namespace mirovex {

QString Completa(int lado, int largura, const QString& texto, const QString& preenchimento) {
    // Has to come before the loop, which would never end with a fill that adds no length. It also
    // comes before the cut, so an empty fill returns even a long text whole.
    if (preenchimento.isEmpty())
        return texto;
    // QString::left takes a negative count as the whole string; qMax turns a negative width into
    // an empty text instead.
    if (texto.size() > largura)
        return texto.left(qMax(0, largura));
    QString result = texto;
    // With "AB", fill "*" and both sides, widths 5 and 6 both give "**AB**". A fill of several
    // characters can pass the width on one side too: "A" to width 5 with "xyz" on the left gives
    // "xyzxyzA".
    while (result.size() < largura) {
        switch (lado) {
        case CompletaEsquerda:
            result.prepend(preenchimento);
            break;
        case CompletaDireita:
            result.append(preenchimento);
            break;
        case CompletaAmbos:
            result = preenchimento + result + preenchimento;
            break;
        // An unknown side adds nothing, so the loop has to be left here.
        default:
            return result;
        }
    }
    return result;
}

QString Completa(int lado, int largura, const QString& texto, const QString& preenchimento,
                 MessageService& messages) {
    if (preenchimento.isEmpty())
        messages.warning(QStringLiteral("Erro! String vazia não pode ser passada como parâmetro!"));
    return Completa(lado, largura, texto, preenchimento);
}

QString FormataCampo(const QString& texto, int largura, const QString& lado) {
    // The second trim removes a blank the cut may leave at the end: "AB CD" at width 3 becomes "AB
    // " and then "AB", which side "E" pads to " AB".
    const QString field = texto.trimmed().left(qMax(0, largura)).trimmed();
    if (lado == QLatin1String("E"))
        return field.rightJustified(largura, QLatin1Char(' '));
    if (lado == QLatin1String("D"))
        return field.leftJustified(largura, QLatin1Char(' '));
    return field;
}

QString ZerosAEsquerda(const QString& texto, int largura) {
    // A text already at the width or beyond it comes back whole.
    return texto.rightJustified(largura, QLatin1Char('0'));
}

namespace {

bool isDigitPlaceholder(QChar c) {
    return c == QLatin1Char('0') || c == QLatin1Char('#');
}

// The parts of a numeric mask such as "R$ #,##0.00".
struct NumericMask {
    QString prefix;
    QString suffix;
    int requiredIntegerDigits = 0;
    int requiredDecimals = 0;
    int maximumDecimals = 0;
    bool grouped = false;

    explicit NumericMask(const QString& mask) {
        // The prefix ends at the first digit placeholder or point, and the suffix starts after the
        // last placeholder. "R$ #,##0.00" gives prefix "R$ ", one required integer digit,
        // grouping, and two decimals, both required.
        qsizetype first = 0;
        while (first < mask.size() && !isDigitPlaceholder(mask.at(first)) &&
               mask.at(first) != QLatin1Char('.'))
            ++first;
        qsizetype last = mask.size() - 1;
        while (last >= first && !isDigitPlaceholder(mask.at(last)))
            --last;
        prefix = mask.left(first);
        suffix = mask.mid(last + 1);
        const QString number = mask.mid(first, last + 1 - first);
        const qsizetype point = number.indexOf(QLatin1Char('.'));
        const QString integerPart = point < 0 ? number : number.left(point);
        const QString fractionPart = point < 0 ? QString() : number.mid(point + 1);
        requiredIntegerDigits = int(integerPart.count(QLatin1Char('0')));
        grouped = integerPart.contains(QLatin1Char(','));
        for (QChar c : fractionPart) {
            if (!isDigitPlaceholder(c))
                continue;
            ++maximumDecimals;
            // The last "0" sets the count, including any "#" before it: "0.0#" requires one
            // decimal of two, "0.#0" requires both.
            if (c == QLatin1Char('0'))
                requiredDecimals = maximumDecimals;
        }
    }
};

QString groupThousands(const QString& digits) {
    QString result = digits;
    // Working from the right keeps the positions still to come valid, and at > 0 avoids a leading
    // point: "1234567" becomes "1234.567", then "1.234.567", while "123" stays as it is.
    for (qsizetype at = result.size() - 3; at > 0; at -= 3)
        result.insert(at, QLatin1Char('.'));
    return result;
}

} // namespace

QString FormataNumero(const QString& mascara, QChar preenchimento, double numero) {
    QString text;
    if (mascara.isEmpty()) {
        text = QString::number(numero, 'g', 15).replace(QLatin1Char('.'), QLatin1Char(','));
    } else {
        const NumericMask mask(mascara);
        const qint64 units = money::toUnits(numero, mask.maximumDecimals);
        // One digit more than the decimals guarantees an integer digit to split off: 5 units with
        // two decimals become "005", then "0" and "05".
        const QString digits =
            QString::number(qAbs(units)).rightJustified(mask.maximumDecimals + 1, QLatin1Char('0'));
        QString integerDigits = digits.left(digits.size() - mask.maximumDecimals);
        QString decimals = digits.right(mask.maximumDecimals);
        // Drops the zeros the mask makes optional: with "0.0#", decimals "50" become "5".
        while (decimals.size() > mask.requiredDecimals && decimals.endsWith(QLatin1Char('0')))
            decimals.chop(1);
        // A mask such as "#.00" requires no integer digit, so one half is written ",50".
        if (integerDigits == QLatin1String("0") && mask.requiredIntegerDigits == 0)
            integerDigits.clear();
        integerDigits = integerDigits.rightJustified(mask.requiredIntegerDigits, QLatin1Char('0'));
        // Grouping follows the zero padding, so that added zeros are grouped too.
        if (mask.grouped)
            integerDigits = groupThousands(integerDigits);
        text = mask.prefix + integerDigits;
        if (!decimals.isEmpty())
            text += QLatin1Char(',') + decimals;
        text += mask.suffix;
        // The sign comes from the units, so a negative number whose units are 0 shows no minus. It
        // goes before the prefix, as in "-R$ 5,00".
        if (units < 0)
            text.prepend(QLatin1Char('-'));
    }
    return text.rightJustified(mascara.size(), preenchimento);
}

QString AplicaMascara(const QString& mascara, const QString& valor) {
    if (valor.isEmpty())
        return {};
    QString result;
    qsizetype next = 0;
    // The mask "  /  " with the value "123" gives "12/3 ". Characters of the value beyond the
    // mask's blanks are dropped.
    for (QChar c : mascara) {
        if (c != QLatin1Char(' '))
            result += c;
        else if (next < valor.size())
            result += valor.at(next++);
        else
            result += c;
    }
    return result;
}

QString RemoveAcentos(const QString& texto) {
    // The two tables are matched by position and must keep the same length and order; "º" becomes
    // a point. Characters not in the first table pass unchanged.
    static const QString accented = QStringLiteral("ÁÀÃÂÄÉÊÍÓÔÚÇºáàãâéêíóôúç");
    static const QString plain = QStringLiteral("AAAAAEEIOOUC.aaaaeeioouc");
    QString result = texto;
    for (QChar& c : result) {
        const qsizetype at = accented.indexOf(c);
        if (at >= 0)
            c = plain.at(at);
    }
    return result;
}

QString RemoveSeparadores(const QString& texto) {
    static const QString separators = QStringLiteral(",.-/\\);(: ");
    QString result;
    for (QChar c : texto) {
        if (!separators.contains(c))
            result += c;
    }
    return result;
}

} // namespace mirovex
