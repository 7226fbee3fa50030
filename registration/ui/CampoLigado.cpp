#include "registration/ui/CampoLigado.h"

#include "database/RecordTable.h"

#include <QEvent>
#include <QLineEdit>
#include <QRegularExpression>

namespace mirovex::registration {

namespace {

// The decimals of a number mask ("#0.000" has three); two when it names none.
int casasDecimais(const QString& formato) {
    const qsizetype ponto = formato.indexOf(QLatin1Char('.'));
    return ponto < 0 ? 2 : int(formato.size() - ponto - 1);
}

} // namespace

CampoLigado::CampoLigado(QLineEdit* caixa, db::RecordTable& tabela, const QString& campo)
    : QObject(caixa), caixa_(caixa), tabela_(tabela), campo_(campo) {
    connect(&tabela_, &db::RecordTable::reset, this, &CampoLigado::atualiza);
    connect(&tabela_, &db::RecordTable::rowInserted, this, &CampoLigado::atualiza);
    connect(&tabela_, &db::RecordTable::rowRemoved, this, &CampoLigado::atualiza);
    connect(&tabela_, &db::RecordTable::rowChanged, this, &CampoLigado::atualiza);
    connect(&tabela_, &db::RecordTable::currentChanged, this, &CampoLigado::atualiza);
    connect(&tabela_, &db::RecordTable::stateChanged, this, &CampoLigado::atualiza);
    caixa_->installEventFilter(this);
}

QString CampoLigado::textoSimples() const {
    const QVariant valor = tabela_.value(campo_);
    if (valor.isNull())
        return {};
    const db::FieldDef& campo = tabela_.field(campo_);
    if (campo.isNumeric() && campo.type != QMetaType::Int && campo.type != QMetaType::LongLong &&
        campo.type != QMetaType::Short)
        return QString::number(valor.toDouble(), 'f', casasDecimais(campo.format))
            .replace(QLatin1Char('.'), QLatin1Char(','));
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
    mostrado_ = textoMostrado();
    if (caixa_->text() != mostrado_)
        caixa_->setText(mostrado_);
}

void CampoLigado::grava() {
    if (caixa_->isReadOnly() || caixa_->text() == mostrado_ || !tabela_.isActive())
        return;
    QString texto = caixa_->text().trimmed();
    // a masked box without a digit typed holds only the mask's separators
    if (!caixa_->inputMask().isEmpty() && !texto.contains(QRegularExpression(QStringLiteral("\\d"))))
        texto.clear();
    if (!tabela_.isEditing())
        tabela_.edit();
    tabela_.setValue(campo_, texto.isEmpty() ? QVariant() : QVariant(texto));
    atualiza();
}

bool CampoLigado::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto == caixa_) {
        if (evento->type() == QEvent::FocusIn)
            atualiza();
        else if (evento->type() == QEvent::FocusOut)
            grava();
    }
    return false;
}

} // namespace mirovex::registration
