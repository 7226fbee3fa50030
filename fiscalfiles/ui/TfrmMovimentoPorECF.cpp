/*
 * Shows a panel for choosing a printer and a period in the shared dialog and, on acceptance,
 * writes the file for that choice. The printer list comes from the database, and a change of
 * selection goes into the menu's parameter record, from which the accepted code is read back. The
 * path is settled before the dialog opens, so the one shown is the one written. Writing is a free
 * function that needs no panel and passes errors to its caller.
 */
#include "fiscalfiles/ui/TfrmMovimentoPorECF.h"

#include "database/Connection.h"
#include "database/RecordTable.h"
#include "fiscalfiles/ArquivoAssinado.h"
#include "fiscalfiles/ArquivoMovimentoPorECF.h"
#include "platform/Clock.h"
#include "platform/Environment.h"
#include "platform/MessageService.h"
#include "shell/AppContext.h"
#include "shell/ComputerName.h"
#include "shell/Scrambling.h"
#include "shell/Session.h"
#include "shell/ui/TfrmBiblioteca.h"
#include "shell/ui/TfrmMenu.h"
#include "shell/ui/WaitWindow.h"

#include <QComboBox>
#include <QDir>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace mirovex::fiscalfiles {

namespace {

// Fills the date fields and reads them back, so it must keep the layout of their input mask;
// upper-case MM is the month, as mm would mean minutes.
const QString formatoData = QStringLiteral("dd/MM/yyyy");

QLineEdit* campoData(QWidget* pai, const char* nome) {
    auto* edit = new QLineEdit(pai);
    edit->setObjectName(QLatin1String(nome));
    edit->setInputMask(QStringLiteral("99/99/9999"));
    return edit;
}

} // namespace

// The panel has to be initialised before the fields, which are created as its children; members
// are initialised in the order the header declares them, so that order matters.
TfrmMovimentoPorECF::TfrmMovimentoPorECF(AppContext& context, TfrmMenu& menu)
    : QObject(&menu), context_(context), menu_(menu), pnlECF_(new QFrame(&menu)),
      cbbEcf_(new QComboBox(pnlECF_)), edtDataIni_(campoData(pnlECF_, "edtDataIni")),
      edtDataFin_(campoData(pnlECF_, "edtDataFin")),
      edtArquivoMovEcf_(new QLineEdit(QStringLiteral("C:\\MOVIMENTOPORECF.TXT"), pnlECF_)) {
    pnlECF_->setObjectName(QStringLiteral("pnlECF"));
    pnlECF_->hide();
    cbbEcf_->setObjectName(QStringLiteral("cbbEcf"));
    edtArquivoMovEcf_->setObjectName(QStringLiteral("edtArquivoMovEcf"));
    edtArquivoMovEcf_->setReadOnly(true);
    edtArquivoMovEcf_->setEnabled(false);
    edtArquivoMovEcf_->hide();
    auto* grade = new QGridLayout(pnlECF_);
    grade->addWidget(new QLabel(QStringLiteral("ECF"), pnlECF_), 0, 0);
    grade->addWidget(cbbEcf_, 0, 1);
    grade->addWidget(new QLabel(QStringLiteral("Data inicial"), pnlECF_), 1, 0);
    grade->addWidget(edtDataIni_, 1, 1);
    grade->addWidget(new QLabel(QStringLiteral("Data final"), pnlECF_), 2, 0);
    grade->addWidget(edtDataFin_, 2, 1);
    grade->addWidget(new QLabel(QStringLiteral("Arquivo"), pnlECF_), 3, 0);
    grade->addWidget(edtArquivoMovEcf_, 3, 1);
    connect(cbbEcf_, &QComboBox::currentIndexChanged, this, &TfrmMovimentoPorECF::cbbEcfChange);
}

void TfrmMovimentoPorECF::carregaImpressoras() {
    impressorasCarregadas_ = true;
    cbbEcf_->clear();
    // The computer name goes through Cifra before the comparison, so NomeComp is matched in that
    // form, while Serie needs Decifra to be shown.
    const db::ResultSet impressoras = context_.connection->select(
        QStringLiteral("Select CodECF, Serie From PDVConfigECF Where NomeComp = :pNomeComp Order By CodECF"),
        {{QStringLiteral("pNomeComp"), Cifra(NomeComputador(*context_.services.environment))}});
    // The combo shows the serial and carries the code as data: code 7 is kept as "007", which
    // cbbEcfChange turns back into 7. Adding the first item selects it and so already fires
    // cbbEcfChange.
    for (const db::Record& impressora : impressoras)
        cbbEcf_->addItem(
            Decifra(impressora.text(QStringLiteral("Serie"))),
            QStringLiteral("%1").arg(impressora.integer(QStringLiteral("CodECF")), 3, 10, QLatin1Char('0')));
}

void TfrmMovimentoPorECF::cbbEcfChange() {
    const QString codigo = cbbEcf_->currentData().toString();
    db::RecordTable& param = menu_.cdsParam();
    param.edit();
    param.setValue(QStringLiteral("CodECF"), codigo.isEmpty() ? 2 : codigo.toInt());
    param.post();
}

void TfrmMovimentoPorECF::menMovimentoPorECFClick() {
    const QDate hoje = context_.services.clock->today();
    const QDate inicio(hoje.year(), hoje.month(), 1);
    edtDataIni_->setText(inicio.toString(formatoData));
    // The last day is the day before the next month's first, which takes care of month lengths and
    // leap years: 01/02/2024 gives 01/03/2024 and then 29/02/2024.
    edtDataFin_->setText(inicio.addMonths(1).addDays(-1).toString(formatoData));
    if (!impressorasCarregadas_)
        carregaImpressoras();
    // With the list already loaded and the selection unchanged the combo emits no signal, so the
    // record is set explicitly.
    cbbEcfChange();
    const Session& sessao = *context_.session;
    const QString caminho = CaminhoLivre(
        QDir(context_.services.environment->programFolder())
            .filePath(NomeArquivoMovimentoPorECF(sessao.CodNacionalECF, sessao.SerieAutorizada, hoje)));
    edtArquivoMovEcf_->setText(QDir::toNativeSeparators(caminho));
    edtArquivoMovEcf_->show();

    TfrmBiblioteca& dialogo = menu_.biblioteca();
    dialogo.EncaixaPainel(pnlECF_, 1, &menu_);
    try {
        const int resultado = dialogo.MostraDialogo(QStringLiteral("Movimento por ECF"), 180, 340,
                                                    TfrmBiblioteca::WindowStyle::Normal, true, true);
        if (resultado == QDialog::Accepted) {
            const int codECF = menu_.cdsParam().value(QStringLiteral("CodECF")).toInt();
            // The combo is asked rather than the record, since the record holds 2 when nothing is
            // selected and cannot tell that from a real code 2.
            if (cbbEcf_->currentData().toString().isEmpty()) {
                context_.services.messages->warning(QStringLiteral("O ECF deve ser informado!"));
            } else {
                const QDate de = QDate::fromString(edtDataIni_->text(), formatoData);
                const QDate ate = QDate::fromString(edtDataFin_->text(), formatoData);
                menu_.cdsParam().edit();
                menu_.cdsParam().setValue(QStringLiteral("DataIni"), de);
                menu_.cdsParam().setValue(QStringLiteral("DataFin"), ate);
                menu_.cdsParam().post();
                GeraMovimentoPorECF(context_, menu_, codECF, de, ate, caminho);
            }
        }
    } catch (const std::exception& erro) {
        context_.services.messages->showError(erro);
    }
    // Reached after acceptance, cancellation and a reported std::exception alike, so the earlier
    // call with 1 is matched by this one with 0.
    dialogo.EncaixaPainel(pnlECF_, 0, &menu_);
    edtArquivoMovEcf_->hide();
}

void GeraMovimentoPorECF(AppContext& context, TfrmMenu& menu, int codECF, const QDate& inicio,
                         const QDate& fim, const QString& caminho) {
    MostraAguarde(QStringLiteral("Gerando movimento por ECF! Aguarde..."), 10);
    try {
        ArquivoMovimentoPorECF(*context.connection, codECF, inicio, fim).grava(caminho);
    } catch (...) {
        // The wait window must close on the failing path too, or it would still be up when
        // menMovimentoPorECFClick shows the error.
        FechaAguarde();
        throw;
    }
    FechaAguarde();
    menu.VisualizaArquivo(QStringLiteral("Deseja abrir o arquivo de Movimento por ECF?"), caminho,
                          QStringLiteral("Movimento por ECF"), false);
}

} // namespace mirovex::fiscalfiles
