/*
 * Runs the Sintegra file from the menu, from asking for the period and path to handing over the
 * writer. ArquivoSintegraDoMenu suggests a path and period, shows the panel inside the shared
 * dialog, and stops if the operator does not confirm. It then checks the dates and passes
 * GeraArquivoFiscal a callback that produces the lines through GeraSintegra. The panel itself
 * holds just the fields and the file picker.
 */
#include "fiscalfiles/ui/PainelSintegra.h"

#include "fiscalfiles/GeradorSintegra.h"
#include "fiscalfiles/NomeArquivoFiscal.h"
#include "fiscalfiles/ui/GeracaoArquivoFiscal.h"
#include "platform/Clock.h"
#include "platform/Environment.h"
#include "platform/Error.h"
#include "platform/MessageService.h"
#include "shell/AppContext.h"
#include "shell/ComputerName.h"
#include "shell/ui/TfrmBiblioteca.h"

#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace mirovex::fiscalfiles::ui {

PainelSintegra::PainelSintegra(const PeriodoFiscal& periodo, const QString& arquivo, QWidget* parent)
    : QFrame(parent) {
    setObjectName(QStringLiteral("pnlSintegra"));
    edtDataIni_ = CriaEditData(this, "edtDataIniSintegra", periodo.inicio);
    edtDataFin_ = CriaEditData(this, "edtDataFinSintegra", periodo.fim);
    edtArquivo_ = new QLineEdit(arquivo, this);
    edtArquivo_->setObjectName(QStringLiteral("edtArquivoSintegra"));
    // Typing is blocked, so the path changes through the button's save dialog alone.
    edtArquivo_->setEnabled(false);
    auto* btnSalvar = new QPushButton(QStringLiteral("..."), this);
    btnSalvar->setObjectName(QStringLiteral("btnSalvarSintegera"));
    btnSalvar->setToolTip(QStringLiteral("Definir local do arquivo"));
    btnSalvar->setFixedWidth(30);
    connect(btnSalvar, &QPushButton::clicked, this, &PainelSintegra::escolheArquivo);

    auto* grade = new QGridLayout(this);
    grade->addWidget(new QLabel(QStringLiteral("Período"), this), 0, 0);
    auto* periodoLinha = new QHBoxLayout;
    periodoLinha->addWidget(edtDataIni_);
    periodoLinha->addWidget(new QLabel(QStringLiteral("a"), this));
    periodoLinha->addWidget(edtDataFin_);
    periodoLinha->addStretch();
    // Spans two columns so that the period row lines up with both the path and its button below.
    grade->addLayout(periodoLinha, 0, 1, 1, 2);
    grade->addWidget(new QLabel(QStringLiteral("Arquivo"), this), 1, 0);
    grade->addWidget(edtArquivo_, 1, 1);
    grade->addWidget(btnSalvar, 1, 2);
}

// The save dialog opens at the current path and just returns a name; it writes nothing. Cancelling
// returns an empty string, and the earlier path is kept.
void PainelSintegra::escolheArquivo() {
    const QString escolhido =
        QFileDialog::getSaveFileName(this, QStringLiteral("Arquivo Sintegra"), edtArquivo_->text(),
                                     QStringLiteral("Arquivos texto (*.txt);;Todos arquivos (*.*)"));
    if (!escolhido.isEmpty())
        edtArquivo_->setText(escolhido);
}

void ArquivoSintegraDoMenu(AppContext& contexto, TfrmBiblioteca& dialogo, FileViewer& visualizador,
                           QWidget* dono) {
    const Services& servicos = contexto.services;
    const QString arquivo = NomeArquivoFiscal(*contexto.connection, NomeComputador(*servicos.environment),
                                              servicos.environment->programFolder(), servicos.clock->now());
    // The panel is a local object, so its fields remain readable after the dialog closes, until
    // this function returns.
    PainelSintegra painel(PeriodoFiscal::mesAnterior(servicos.clock->today()), arquivo, dono);
    dialogo.EncaixaPainel(&painel, 1, dono);
    const bool confirmado =
        dialogo.MostraDialogo(QStringLiteral("Arquivo Sintegra"), 200, 350,
                              TfrmBiblioteca::WindowStyle::Normal, true, true) == QDialog::Accepted;
    // Pairs with the call made before the dialog was shown. It comes ahead of the test for
    // confirmation so that it also runs on cancel, because the dialog is shared and the panel is
    // about to be destroyed.
    dialogo.EncaixaPainel(&painel, 0, dono);
    if (!confirmado)
        return;
    PeriodoFiscal periodo;
    try {
        periodo = {DataDigitada(*painel.edtDataIni()), DataDigitada(*painel.edtDataFin())};
        // One message covers both dates. It is thrown rather than shown directly so that it
        // reaches the operator through the same handler as an error raised while reading the
        // fields.
        if (!periodo.inicio.isValid() || !periodo.fim.isValid())
            throw Error(QStringLiteral("Informe o período do arquivo."));
    } catch (const std::exception& erro) {
        servicos.messages->showError(erro);
        return;
    }
    // The callback captures local variables by reference, the period among them, so it must finish
    // running before this function returns.
    GeraArquivoFiscal(contexto, visualizador, painel.edtArquivo()->text(),
                      QStringLiteral("Deseja abrir o arquivo?"), QStringLiteral("Arquivo Sintegra"),
                      [&](const SaidaLinhas& saida, const std::function<void(const QString&)>& progresso) {
                          GeraSintegra(*contexto.connection, periodo, saida, progresso);
                      });
}

} // namespace mirovex::fiscalfiles::ui
