/*
 * Keeps one line edit in step with a field of the current record. Table signals and entering the
 * box both lead to atualiza, which picks the text by the state of table and box. A counter holds
 * refreshes back during a batch, and the last release makes up for them with a single one.
 */
#include "coupon/ui/CampoCupom.h"

#include "database/RecordTable.h"
#include "shell/ui/KeyNavigation.h"

#include <QFocusEvent>
#include <QLineEdit>
#include <utility>

namespace mirovex {

CampoCupom::CampoCupom(QLineEdit* caixa, db::RecordTable& tabela, const QString& campo, Texto texto)
    : QObject(caixa), caixa_(caixa), tabela_(tabela), campo_(campo), texto_(std::move(texto)) {
    connect(&tabela_, &db::RecordTable::reset, this, &CampoCupom::atualiza);
    connect(&tabela_, &db::RecordTable::rowInserted, this, &CampoCupom::atualiza);
    connect(&tabela_, &db::RecordTable::rowRemoved, this, &CampoCupom::atualiza);
    connect(&tabela_, &db::RecordTable::rowChanged, this, &CampoCupom::atualiza);
    connect(&tabela_, &db::RecordTable::currentChanged, this, &CampoCupom::atualiza);
    connect(&tabela_, &db::RecordTable::stateChanged, this, &CampoCupom::atualiza);
    caixa_->installEventFilter(this);
}

QString CampoCupom::textoSimples() const {
    const QVariant valor = tabela_.value(campo_);
    if (valor.isNull())
        return {};
    // Fifteen significant digits hide binary noise, and the comma is the decimal sign: 1234.5
    // shows as 1234,5.
    if (tabela_.field(campo_).isNumeric())
        return QString::number(valor.toDouble(), 'g', 15).replace(QLatin1Char('.'), QLatin1Char(','));
    return valor.toString();
}

QString CampoCupom::textoAtual() const {
    if (!tabela_.isActive() || tabela_.position() < 0)
        return {};
    // A supplied text wins over the focus, so such a box does not switch to the plain value.
    if (texto_)
        return texto_();
    if (caixa_->hasFocus() && !caixa_->isReadOnly())
        return textoSimples();
    return tabela_.displayText(campo_);
}

// Every change of the record reaches every box: a box whose text stays the same is
// left alone (no repaint, no change signals).
void CampoCupom::atualiza() {
    if (esperas_ > 0) {
        pendente_ = true;
        return;
    }
    const QString texto = textoAtual();
    if (caixa_->text() != texto)
        caixa_->setText(texto);
}

void CampoCupom::espera() {
    ++esperas_;
}

void CampoCupom::retoma() {
    // Waits nest: with two holders the first release goes from 2 to 1 and keeps the pending mark
    // for the last.
    if (--esperas_ > 0 || !std::exchange(pendente_, false))
        return;
    atualiza();
}

CamposEmEspera::CamposEmEspera(const std::vector<std::unique_ptr<CampoCupom>>& campos) : campos_(campos) {
    for (const auto& campo : campos_)
        campo->espera();
}

CamposEmEspera::~CamposEmEspera() {
    for (const auto& campo : campos_)
        campo->retoma();
}

// A box entered shows the plain value, selected: what is typed replaces it.
bool CampoCupom::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto == caixa_ && (evento->type() == QEvent::FocusIn) && !caixa_->isReadOnly()) {
        // The box already has the focus when FocusIn arrives, so this picks the plain value. It
        // comes before the selection because setText would drop it.
        atualiza();
        SelecionaAoEntrar(caixa_, static_cast<QFocusEvent*>(evento));
    }
    return false;
}

} // namespace mirovex
