#pragma once

#include <QString>

namespace mirovex {

class MessageService;

// Where Completa adds the fill.
enum LadoCompleta { CompletaEsquerda = 1, CompletaDireita = 2, CompletaAmbos = 3 };

// Cuts the text to its first `largura` characters when it is longer; otherwise adds
// `preenchimento` on the left, on the right or on both sides at once until the length
// reaches the width (on both sides the result may pass the width by one fill).
// An empty fill leaves the text unchanged.
QString Completa(int lado, int largura, const QString& texto, const QString& preenchimento);
// The same, warning the operator when the fill is empty.
QString Completa(int lado, int largura, const QString& texto, const QString& preenchimento,
                 MessageService& messages);

// Trims, cuts to the width, trims again, then pads with blanks up to the width on
// the left (lado "E") or on the right (lado "D"); any other side pads nothing.
QString FormataCampo(const QString& texto, int largura, const QString& lado);

// Adds "0" on the left up to the width.
QString ZerosAEsquerda(const QString& texto, int largura);

// Formats the number with a numeric mask ("#0.00", "#,##0.00", "000000": "0" a
// required digit, "#" an optional one, "." the decimal comma, "," thousands
// grouping, other characters before or after the digits copied), then fills on the
// left with `preenchimento` up to the mask's length.
QString FormataNumero(const QString& mascara, QChar preenchimento, double numero);

// Each blank of the mask takes the next character of the value, any other mask
// character is copied. Blanks left when the value runs out stay blank; an empty
// value gives an empty text.
QString AplicaMascara(const QString& mascara, const QString& valor);

// Replaces the accented letters of Portuguese (and "º") by their plain forms.
QString RemoveAcentos(const QString& texto);

// Drops every , . - / \ ) ( ; blank and :.
QString RemoveSeparadores(const QString& texto);

} // namespace mirovex
