/*
 * Builds three small panels for the fiscal file and report dialogs: a target path, a sales period,
 * and the choices for the issued DAV list. Each constructor lays out its widgets and fills in the
 * values it is given, and the caller reads the operator's choices back through the accessors. Both
 * panels with dates share one row layout and one check of the typed period, which throws an Error
 * with the text for the operator. Only the DAV panel touches the database, to list the printers.
 */
#include "fiscalfiles/ui/PaineisRelatorios.h"

#include "database/Connection.h"
#include "fiscalfiles/ui/GeracaoArquivoFiscal.h"
#include "platform/Error.h"
#include "shell/Scrambling.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace mirovex::fiscalfiles::ui {

namespace {

// The returned layout has no parent yet; the caller's addLayout nests it in the panel's grid,
// which then owns it.
QHBoxLayout* linhaPeriodo(QWidget* dono, QLineEdit* inicio, QLineEdit* fim) {
    auto* linha = new QHBoxLayout;
    linha->addWidget(inicio);
    linha->addWidget(new QLabel(QStringLiteral("a"), dono));
    linha->addWidget(fim);
    linha->addStretch();
    return linha;
}

// The first failing check decides the message. Both validity tests come before the comparison, so
// a blank end date gets its own message instead of the one about order. The comparison is strict,
// so a period of a single day passes.
PeriodoFiscal periodoDigitado(const QLineEdit& inicio, const QLineEdit& fim) {
    const PeriodoFiscal periodo{DataDigitada(inicio), DataDigitada(fim)};
    if (!periodo.inicio.isValid())
        throw Error(QStringLiteral("Informe a data inicial!"));
    if (!periodo.fim.isValid())
        throw Error(QStringLiteral("Informe a data final!"));
    if (periodo.fim < periodo.inicio)
        throw Error(QStringLiteral("A data final não pode ser anterior à inicial!"));
    return periodo;
}

} // namespace

// Takes the last day as the day before the first of the next month, which copes with months of any
// length: 15/02/2024 gives 01/02/2024, then 01/03/2024 less one day, 29/02/2024.
PeriodoFiscal MesAtual(const QDate& hoje) {
    const QDate inicio(hoje.year(), hoje.month(), 1);
    return {inicio, inicio.addMonths(1).addDays(-1)};
}

PainelArquivo::PainelArquivo(const char* nome, const QString& caminho, QWidget* parent)
    : QFrame(parent), edtArquivo_(new QLineEdit(caminho, this)) {
    setObjectName(QString::fromLatin1(nome));
    edtArquivo_->setObjectName(QStringLiteral("edtArquivo"));
    edtArquivo_->setEnabled(false);
    auto* grade = new QGridLayout(this);
    grade->addWidget(new QLabel(QStringLiteral("Arquivo"), this), 0, 0);
    grade->addWidget(edtArquivo_, 1, 0);
    grade->setRowStretch(2, 1);
}

PainelPeriodoVendas::PainelPeriodoVendas(const PeriodoFiscal& periodo, QWidget* parent)
    : QFrame(parent), edtDataIni_(CriaEditData(this, "edtDataIniVendas", periodo.inicio)),
      edtDataFin_(CriaEditData(this, "edtDataFinVendas", periodo.fim)) {
    setObjectName(QStringLiteral("pnlVendasNoPeriodo"));
    auto* grade = new QGridLayout(this);
    grade->addWidget(new QLabel(QStringLiteral("Período"), this), 0, 0);
    grade->addLayout(linhaPeriodo(this, edtDataIni_, edtDataFin_), 0, 1);
    grade->setRowStretch(1, 1);
}

PeriodoFiscal PainelPeriodoVendas::periodo() const {
    return periodoDigitado(*edtDataIni_, *edtDataFin_);
}

PainelDavEmitidos::PainelDavEmitidos(db::Connection& conexao, const PeriodoFiscal& periodo,
                                     const QString& arquivo, bool impressoraUsavel, QWidget* parent)
    : QFrame(parent), cbbEcf_(new QComboBox(this)),
      edtDataIni_(CriaEditData(this, "edtDataIni", periodo.inicio)),
      edtDataFin_(CriaEditData(this, "edtDataFin", periodo.fim)), edtArquivo_(new QLineEdit(arquivo, this)),
      rbEmArquivo_(new QRadioButton(QStringLiteral("Em arquivo"), this)),
      rbNoECF_(new QRadioButton(QStringLiteral("No ECF"), this)) {
    setObjectName(QStringLiteral("pnlECF"));
    cbbEcf_->setObjectName(QStringLiteral("cbbEcf"));
    // This entry carries no item data, which is how codECF tells it from a printer. Being added
    // first, it is also the initial selection.
    cbbEcf_->addItem(QStringLiteral("Todos"));
    conexao.forEachRow(QStringLiteral("Select CodECF, Serie From PDVConfigECF Order By CodECF"), {},
                       [this](const db::Record& impressora) {
                           // The serial number is stored scrambled and is decoded just for
                           // display; the printer's code travels as item data, so the selection
                           // never depends on the text.
                           cbbEcf_->addItem(Decifra(impressora.text(QStringLiteral("Serie"))),
                                            impressora.integer(QStringLiteral("CodECF")));
                       });
    edtArquivo_->setObjectName(QStringLiteral("edtArquivoDav"));
    edtArquivo_->setEnabled(false);

    auto* tipo = new QGroupBox(QStringLiteral("Tipo de impressão"), this);
    tipo->setObjectName(QStringLiteral("rgpTipoImpressao"));
    // A disabled group box disables the buttons inside it, so without a usable printer the choice
    // stays on the file option checked below.
    tipo->setEnabled(impressoraUsavel);
    rbEmArquivo_->setObjectName(QStringLiteral("rbEmArquivo"));
    rbNoECF_->setObjectName(QStringLiteral("rbNoECF"));
    rbEmArquivo_->setChecked(true);
    auto* botoes = new QHBoxLayout(tipo);
    // The buttons were created as children of the panel; adding them to the group box's layout
    // makes them children of the box, so they follow its enabled state.
    botoes->addWidget(rbEmArquivo_);
    botoes->addWidget(rbNoECF_);
    botoes->addStretch();

    auto* grade = new QGridLayout(this);
    grade->addWidget(new QLabel(QStringLiteral("ECF"), this), 0, 0);
    grade->addWidget(cbbEcf_, 0, 1);
    grade->addWidget(new QLabel(QStringLiteral("Data inicial"), this), 1, 0);
    grade->addLayout(linhaPeriodo(this, edtDataIni_, edtDataFin_), 1, 1);
    grade->addWidget(new QLabel(QStringLiteral("Arquivo"), this), 2, 0);
    grade->addWidget(edtArquivo_, 2, 1);
    grade->addWidget(tipo, 3, 1);
}

PeriodoFiscal PainelDavEmitidos::periodo() const {
    return periodoDigitado(*edtDataIni_, *edtDataFin_);
}

std::optional<int> PainelDavEmitidos::codECF() const {
    const QVariant codigo = cbbEcf_->currentData();
    // Tests for the presence of data rather than for a nonzero code, so a printer with code 0
    // would still count as a choice.
    return codigo.isValid() ? std::optional<int>(codigo.toInt()) : std::nullopt;
}

} // namespace mirovex::fiscalfiles::ui
