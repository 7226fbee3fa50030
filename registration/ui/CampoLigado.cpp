/*
 * Ties a line edit to one field of a record table in both directions. Changes signalled by the
 * table refresh the box, which shows the masked text, or a plain text fit for typing while it has
 * the focus and is writable. Leaving the box writes the typed text back, but only if it differs
 * from what was last shown, which mostrado_ remembers between the two directions.
 */
#include "registration/ui/CampoLigado.h"

#include "database/RecordTable.h"
#include "shell/ui/KeyNavigation.h"

#include <QFocusEvent>
#include <QLineEdit>
#include <algorithm>

namespace mirovex::registration {

namespace {

// The decimals of a number mask ("#0.000" has three); two when it names none.
int casasDecimais(const QString& formato) {
    // For "#0.000" the size is 6 and the dot is at 2, so 6 - 2 - 1 gives 3.
    const qsizetype ponto = formato.indexOf(QLatin1Char('.'));
    return ponto < 0 ? 2 : int(formato.size() - ponto - 1);
}

// The mask's decimals and every further one the value has (a quantity of 1,255 is
// typed over as "1,255", never as "1,26").
QString textoDecimal(double valor, int casas) {
    // Writes at least four decimals, then drops zeros down to the mask's count: with two decimals,
    // 2.5 goes from "2.5000" to "2,50" and 1.255 from "1.2550" to "1,255".
    QString texto = QString::number(valor, 'f', std::max(casas, 4));
    while (texto.endsWith(QLatin1Char('0')) && texto.indexOf(QLatin1Char('.')) < texto.size() - 1 - casas)
        texto.chop(1);
    return texto.replace(QLatin1Char('.'), QLatin1Char(','));
}

} // namespace

// The box is the parent, so this object is destroyed with it; the table is only referred to and
// may go first.
CampoLigado::CampoLigado(QLineEdit* caixa, db::RecordTable& tabela, const QString& campo)
    : QObject(caixa), caixa_(caixa), tabela_(tabela), campo_(campo) {
    connect(&tabela_, &db::RecordTable::reset, this, &CampoLigado::atualiza);
    connect(&tabela_, &db::RecordTable::rowInserted, this, &CampoLigado::atualiza);
    connect(&tabela_, &db::RecordTable::rowRemoved, this, &CampoLigado::atualiza);
    connect(&tabela_, &db::RecordTable::rowChanged, this, &CampoLigado::atualiza);
    connect(&tabela_, &db::RecordTable::currentChanged, this, &CampoLigado::atualiza);
    connect(&tabela_, &db::RecordTable::stateChanged, this, &CampoLigado::atualiza);
    // a window's tables go before its boxes: a box left as the window is destroyed
    // writes nowhere
    connect(&tabela_, &QObject::destroyed, this, [this] { tabelaViva_ = false; });
    caixa_->installEventFilter(this);
}

QString CampoLigado::textoSimples() const {
    const QVariant valor = tabela_.value(campo_);
    if (valor.isNull())
        return {};
    const db::FieldDef& campo = tabela_.field(campo_);
    // Only numbers with decimals avoid the mask, whose thousands dots and rounding would get in
    // the way of typing; integers, texts and dates keep their display text.
    if (campo.isNumeric() && campo.type != QMetaType::Int && campo.type != QMetaType::LongLong &&
        campo.type != QMetaType::Short)
        return textoDecimal(valor.toDouble(), casasDecimais(campo.format));
    return tabela_.displayText(campo_);
}

QString CampoLigado::textoMostrado() const {
    if (!tabela_.isActive() || tabela_.position() < 0)
        return {};
    if (caixa_->hasFocus() && !caixa_->isReadOnly())
        return textoSimples();
    return tabela_.displayText(campo_);
}

void CampoLigado::atualiza() {
    if (!tabelaViva_)
        return;
    mostrado_ = textoMostrado();
    // Setting an equal text again would needlessly move the cursor and drop the selection.
    if (caixa_->text() != mostrado_)
        caixa_->setText(mostrado_);
}

// What was typed; a masked box left blank holds only its separators ("//"): nothing.
QString CampoLigado::textoDigitado() const {
    const QString texto = caixa_->text().trimmed();
    if (caixa_->inputMask().isEmpty() ||
        std::any_of(texto.begin(), texto.end(), [](QChar c) { return c.isLetterOrNumber(); }))
        return texto;
    return {};
}

void CampoLigado::grava() {
    if (!tabelaViva_)
        return;
    const QString texto = textoDigitado();
    // Passing through a box without typing must not put the table into editing. An empty masked
    // date reads as empty on both sides and also stops here.
    if (caixa_->isReadOnly() || texto == mostrado_.trimmed() || !tabela_.isActive())
        return;
    if (!tabela_.isEditing())
        tabela_.edit();
    // escreve, when set, takes the place of the plain write and receives the text as typed;
    // otherwise an emptied box stores null.
    if (escreve)
        escreve(texto);
    else
        tabela_.setValue(campo_, texto.isEmpty() ? QVariant() : QVariant(texto));
    // Brings back the field's own text, which may differ from what was typed, and renews mostrado_
    // for the next comparison.
    atualiza();
}

bool CampoLigado::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto == caixa_) {
        if (evento->type() == QEvent::FocusIn) {
            // The text is changed before the selection is made, since setText would clear it.
            atualiza();
            SelecionaAoEntrar(caixa_, static_cast<QFocusEvent*>(evento));
        } else if (evento->type() == QEvent::FocusOut)
            grava();
    }
    // The events are only observed; the box must still receive them to handle its focus.
    return false;
}

} // namespace mirovex::registration
