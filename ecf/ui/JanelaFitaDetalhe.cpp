/*
 * Collects a period and a file name, then hands both to the derived window's gera(), which does
 * the writing through leituras_. Each date field gets a CampoPeriodo that completes the typed date
 * as the focus leaves it, so the click handler first moves the focus and then reads the texts. The
 * notice callbacks are set on leituras_ in the constructor, before a click can start a reading.
 */
#include "ecf/ui/JanelaFitaDetalhe.h"

#include "ecf/ui/CampoPeriodo.h"
#include "platform/Environment.h"
#include "platform/MessageService.h"
#include "shell/AppContext.h"
#include "shell/DateRoutines.h"
#include "shell/ui/KeyNavigation.h"
#include "shell/ui/KeyPreview.h"
#include "shell/ui/NoticePanel.h"

#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace mirovex {

namespace {

const QString FormatoData = QStringLiteral("dd/MM/yyyy");

// A masked field keeps its separators in text(), so a blank one reads "//" and isEmpty() alone
// would call it filled.
bool vazia(const QLineEdit* campo) {
    return QString(campo->text()).remove(QLatin1Char('/')).trimmed().isEmpty();
}

} // namespace

JanelaFitaDetalhe::JanelaFitaDetalhe(AppContext& context, RotinasECF& rotinas, const QString& caption,
                                     QWidget* parent)
    : QDialog(parent), context_(context), leituras_(context, rotinas), edtDataIni_(new QLineEdit(this)),
      edtDataFin_(new QLineEdit(this)), btnConfirmar_(new QPushButton(QStringLiteral("&Confirmar"), this)) {
    setWindowTitle(caption);
    for (const auto& [campo, nome] : {std::pair{edtDataIni_, "edtDataIni"}, {edtDataFin_, "edtDataFin"}}) {
        campo->setObjectName(QLatin1String(nome));
        campo->setInputMask(QStringLiteral("99/99/9999"));
        campo->setFixedWidth(90);
        // The field is the CampoPeriodo's parent and deletes it. The final false lets all keys
        // through, so here it works only when the field is left.
        new CampoPeriodo(
            campo, *context_.services.messages,
            [this](const QString& digitado) { return CompletaData(digitado, context_.services); }, false);
    }
    auto* btnCancelar = new QPushButton(QStringLiteral("Ca&ncelar"), this);
    btnConfirmar_->setObjectName(QStringLiteral("btnConfirmar"));
    // CampoPeriodo looks for this very object name when the focus leaves a date; under another
    // name, giving up would first complete the date and could show its error.
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    // In a QDialog, push buttons are auto-default unless told otherwise, and Enter in a date field
    // would then press one instead of moving on.
    btnConfirmar_->setAutoDefault(false);
    btnCancelar->setAutoDefault(false);
    connect(btnConfirmar_, &QPushButton::clicked, this, &JanelaFitaDetalhe::btnConfirmarClick);
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);

    auto* periodo = new QHBoxLayout;
    periodo->addWidget(new QLabel(QStringLiteral("Período"), this));
    periodo->addWidget(edtDataIni_);
    periodo->addWidget(new QLabel(QStringLiteral("a"), this));
    periodo->addWidget(edtDataFin_);
    periodo->addStretch();
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btnConfirmar_);
    botoes->addWidget(btnCancelar);
    botoes->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(periodo);
    layout->addLayout(botoes);
    // Comes after both rows are in the layout, since sizeHint() is computed from them.
    setFixedSize(sizeHint());

    escolheArquivo = [this](const QString& sugerido) {
        return QFileDialog::getSaveFileName(this, windowTitle(), sugerido,
                                            QStringLiteral("Arquivo texto (*.txt)"));
    };
    leituras_.mostraAguarde = [this](const QString& mensagem) {
        MostraAviso(this, mensagem);
        // Paints at once instead of waiting for the event loop to come round.
        repaint();
    };
    leituras_.fechaAguarde = [] { FechaAviso(); };
    new KeyPreview(this, [this](QKeyEvent* tecla) { return teclaNavegacao(tecla); });
}

void JanelaFitaDetalhe::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    // Subtracting half the window gives its top left corner: on a 1920x1080 screen at the origin,
    // a 300x100 window goes to (959-149, 539-49) = (810, 490).
    move(screen()->geometry().center() - rect().center());
}

bool JanelaFitaDetalhe::teclaNavegacao(QKeyEvent* tecla) {
    const bool enter = tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter;
    // Enter on a focused button is not navigation, so it is left out before TeclaNavegacao sees
    // it.
    if (enter && qobject_cast<const QPushButton*>(focusWidget()))
        return false;
    return TeclaNavegacao(this, tecla);
}

void JanelaFitaDetalhe::btnConfirmarClick() {
    // The date field loses the focus inside this call, so its text is completed before the checks
    // below read it. Nothing changes when the button already has the focus.
    btnConfirmar_->setFocus(Qt::OtherFocusReason);
    MessageService& mensagens = *context_.services.messages;
    if (vazia(edtDataIni_)) {
        mensagens.warning(QStringLiteral("Informe a data inicial!"));
        edtDataIni_->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (vazia(edtDataFin_)) {
        mensagens.warning(QStringLiteral("Informe a data final!"));
        edtDataFin_->setFocus(Qt::OtherFocusReason);
        return;
    }
    const QString sugerido =
        QDir(context_.services.environment->programFolder()).filePath(QStringLiteral("Espelho.Txt"));
    const QString arquivo = escolheArquivo(sugerido);
    if (arquivo.isEmpty())
        return;
    gera(leituras_, QDate::fromString(edtDataIni_->text(), FormatoData),
         QDate::fromString(edtDataFin_->text(), FormatoData), arquivo);
}

} // namespace mirovex
