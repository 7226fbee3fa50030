/*
 * Asks for a period and generates the Sped file for it. The constructor proposes the month before
 * the clock's date and wires the buttons and keys. On confirmation the fields are read back, the
 * path is composed and a writing callback goes to GeraArquivoFiscal, whose result decides whether
 * the dialog closes.
 */
#include "fiscalfiles/ui/TfrmSpedFiscal.h"

#include "fiscalfiles/GeradorSped.h"
#include "fiscalfiles/NomeArquivoFiscal.h"
#include "fiscalfiles/PeriodoFiscal.h"
#include "fiscalfiles/ui/GeracaoArquivoFiscal.h"
#include "platform/Clock.h"
#include "platform/Environment.h"
#include "platform/MessageService.h"
#include "shell/AppContext.h"
#include "shell/ComputerName.h"
#include "shell/ui/KeyNavigation.h"
#include "shell/ui/KeyPreview.h"

#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace mirovex::fiscalfiles::ui {

TfrmSpedFiscal::TfrmSpedFiscal(AppContext& contexto, FileViewer& visualizador, QWidget* parent)
    : QDialog(parent), contexto_(contexto), visualizador_(visualizador) {
    setObjectName(QStringLiteral("frmSpedFiscal"));
    setWindowTitle(QStringLiteral("Sped fiscal"));
    const PeriodoFiscal periodo = PeriodoFiscal::mesAnterior(contexto.services.clock->now().date());
    // The controls are created in the order they are to be visited: Qt's default tab order follows
    // creation, so the dates come before the buttons.
    edtDataIni_ = CriaEditData(this, "edtDataIni", periodo.inicio);
    edtDataFin_ = CriaEditData(this, "edtDataFin", periodo.fim);
    btnConfirmar_ = new QPushButton(QStringLiteral("&Confirmar"), this);
    btnConfirmar_->setObjectName(QStringLiteral("btnConfirmar"));
    auto* btnCancelar = new QPushButton(QStringLiteral("Ca&ncelar"), this);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));

    auto* linhaPeriodo = new QHBoxLayout;
    linhaPeriodo->addWidget(new QLabel(QStringLiteral("Período"), this));
    linhaPeriodo->addWidget(edtDataIni_);
    linhaPeriodo->addWidget(new QLabel(QStringLiteral("a"), this));
    linhaPeriodo->addWidget(edtDataFin_);
    linhaPeriodo->addStretch();
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btnConfirmar_);
    botoes->addWidget(btnCancelar);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(linhaPeriodo);
    layout->addStretch();
    layout->addLayout(botoes);
    resize(320, 120);

    connect(btnConfirmar_, &QPushButton::clicked, this, &TfrmSpedFiscal::confirma);
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    // Returning false leaves Return or the keypad's Enter to the focused button; other keys, and
    // Enter in a date field, go to TeclaNavegacao, whose answer is passed on.
    new KeyPreview(this, [this](QKeyEvent* tecla) {
        // Enter on a button presses it
        if (qobject_cast<QPushButton*>(focusWidget()) &&
            (tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter))
            return false;
        return TeclaNavegacao(this, tecla);
    });
}

void TfrmSpedFiscal::contextMenuEvent(QContextMenuEvent* event) {
    // The position is in screen coordinates, which a popup menu needs; what opens there is up to
    // whoever connects to the signal.
    Q_EMIT contextMenuRequested(event->globalPos());
}

void TfrmSpedFiscal::confirma() {
    PeriodoFiscal periodo;
    try {
        // Both dates are read before anything is generated, so an exception from either ends in a
        // message with the dialog still open for correction.
        periodo = {DataDigitada(*edtDataIni_), DataDigitada(*edtDataFin_)};
    } catch (const std::exception& erro) {
        contexto_.services.messages->showError(erro);
        return;
    }
    const Services& servicos = contexto_.services;
    const QString caminho = NomeArquivoFiscal(*contexto_.connection, NomeComputador(*servicos.environment),
                                              servicos.environment->programFolder(), servicos.clock->now());
    // The callback captures periodo by reference, so it has to run before confirma returns. A
    // false result skips accept() and leaves the dialog open with the typed period.
    if (GeraArquivoFiscal(contexto_, visualizador_, caminho,
                          QStringLiteral("Sped gerado! \rDeseja abrir o arquivo?"),
                          QStringLiteral("Sped fiscal"), [&](const SaidaLinhas& saida, const auto&) {
                              GeraSpedFiscal(*contexto_.connection, periodo, saida);
                          }))
        accept();
}

} // namespace mirovex::fiscalfiles::ui
