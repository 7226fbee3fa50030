/*
 * Lets the operator give an MFD period either as dates or as COO numbers, in two layouts of the
 * same fields. The radio buttons decide which pair is enabled, and porCOO() tells the caller which
 * getters to read. The panel is reused, so prepara() has to run before each showing to bring back
 * the date mode, the proposed dates and the file. Dates are completed by CampoPeriodo as they are
 * left.
 */
#include "ecf/ui/PainelMFD.h"

#include "ecf/ui/CampoPeriodo.h"
#include "platform/Services.h"
#include "shell/DateRoutines.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace mirovex {

namespace {

const QString FormatoData = QStringLiteral("dd/MM/yyyy");

QLineEdit* campo(QWidget* pai, const char* nome) {
    auto* edit = new QLineEdit(pai);
    edit->setObjectName(QLatin1String(nome));
    edit->setFixedWidth(90);
    return edit;
}

} // namespace

PainelMFD::PainelMFD(Tipo tipo, const Services& services, QWidget* parent) : QFrame(parent) {
    const bool espelho = tipo == Tipo::Espelho;
    setObjectName(espelho ? QStringLiteral("pnlEspelhoMFD") : QStringLiteral("pnlArquivoMFD"));
    auto* grade = new QGridLayout;

    auto* lblArquivo =
        new QLabel(espelho ? QStringLiteral("Arquivo de saída") : QStringLiteral("Arquivo"), this);
    edtArquivo_ = new QLineEdit(this);
    edtArquivo_->setObjectName(espelho ? QStringLiteral("edtArquivoSaida") : QStringLiteral("edtArquivo"));
    // The operator cannot edit the name; it is what prepara() last put there.
    edtArquivo_->setEnabled(false);

    auto* grupo = new QGroupBox(espelho ? QStringLiteral("Tipo") : QString(), this);
    rbData_ = new QRadioButton(espelho ? QStringLiteral("Data") : QStringLiteral("Por data"), grupo);
    rbCOO_ = new QRadioButton(espelho ? QStringLiteral("COO") : QStringLiteral("Por COO"), grupo);
    rbData_->setObjectName(QStringLiteral("rbData"));
    rbCOO_->setObjectName(QStringLiteral("rbCOO"));
    auto* tipos = new QHBoxLayout(grupo);
    tipos->addWidget(rbData_);
    tipos->addWidget(rbCOO_);
    tipos->addStretch();
    auto* botoes = new QButtonGroup(this);
    botoes->addButton(rbData_);
    botoes->addButton(rbCOO_);
    rbData_->setChecked(true);

    edtDataInicial_ = campo(this, "edtDataInicial");
    edtDataFinal_ = campo(this, "edtDataFinal");
    edtCOOInicial_ = campo(this, "edtCOOInicial");
    edtCOOFinal_ = campo(this, "edtCOOFinal");
    for (QLineEdit* data : {edtDataInicial_, edtDataFinal_}) {
        data->setInputMask(QStringLiteral("99/99/9999"));
        // The lambda and the CampoPeriodo keep references into services, which must therefore
        // outlive this panel.
        new CampoPeriodo(data, *services.messages,
                         [&services](const QString& digitado) { return CompletaData(digitado, services); });
    }
    for (QLineEdit* coo : {edtCOOInicial_, edtCOOFinal_}) {
        // Nine digits at most, so the number fits an int when cooInicial() and cooFinal() convert
        // it.
        coo->setMaxLength(9);
        new CampoPeriodo(coo, *services.messages);
    }

    // linha advances with the last widget of a row. The file row is first for Espelho (file 0,
    // type 1, dates 2, COO 3) and last for Arquivo (type 0, dates 1, COO 2, file 3).
    int linha = 0;
    if (espelho) {
        grade->addWidget(lblArquivo, linha, 0);
        grade->addWidget(edtArquivo_, linha++, 1, 1, 4);
    }
    grade->addWidget(grupo, linha++, 0, 1, 5);
    grade->addWidget(new QLabel(QStringLiteral("Data inicial"), this), linha, 0);
    grade->addWidget(edtDataInicial_, linha, 1);
    grade->addWidget(new QLabel(QStringLiteral("Data final"), this), linha, 2);
    grade->addWidget(edtDataFinal_, linha++, 3);
    grade->addWidget(new QLabel(QStringLiteral("COO inicial"), this), linha, 0);
    grade->addWidget(edtCOOInicial_, linha, 1);
    grade->addWidget(new QLabel(QStringLiteral("COO final"), this), linha, 2);
    grade->addWidget(edtCOOFinal_, linha++, 3);
    if (!espelho) {
        grade->addWidget(lblArquivo, linha, 0);
        grade->addWidget(edtArquivo_, linha++, 1, 1, 4);
    }
    // The empty fifth column takes the spare width, keeping labels and fields together on the
    // left.
    grade->setColumnStretch(4, 1);
    auto* centro = new QVBoxLayout(this);
    centro->addStretch();
    centro->addLayout(grade);
    centro->addStretch();

    // Connected after the first setChecked(), so building the panel does not run trocaTipo(). One
    // button is enough: rbData_ toggles on a switch in either direction, and connecting both would
    // run the slot twice.
    connect(rbData_, &QRadioButton::toggled, this, &PainelMFD::trocaTipo);
    habilitaCampos();
}

void PainelMFD::prepara(const QDate& inicio, const QDate& fim, const QString& arquivo) {
    {
        // If COO was chosen last time, checking rbData_ would fire trocaTipo() and move the focus.
        // With the signal blocked, habilitaCampos() has to be called by hand.
        const QSignalBlocker semTroca(rbData_);
        rbData_->setChecked(true);
    }
    habilitaCampos();
    edtDataInicial_->setText(inicio.toString(FormatoData));
    edtDataFinal_->setText(fim.toString(FormatoData));
    edtCOOInicial_->clear();
    edtCOOFinal_->clear();
    edtArquivo_->setText(arquivo);
}

// Clears all four fields, so going to COO and back leaves the dates blank, not as prepara() set
// them. Enabling comes before setFocus() because a disabled field cannot take the focus.
void PainelMFD::trocaTipo() {
    for (QLineEdit* campo : {edtDataInicial_, edtDataFinal_, edtCOOInicial_, edtCOOFinal_})
        campo->clear();
    habilitaCampos();
    (porCOO() ? edtCOOInicial_ : edtDataInicial_)->setFocus(Qt::OtherFocusReason);
}

void PainelMFD::habilitaCampos() {
    edtDataInicial_->setEnabled(!porCOO());
    edtDataFinal_->setEnabled(!porCOO());
    edtCOOInicial_->setEnabled(porCOO());
    edtCOOFinal_->setEnabled(porCOO());
}

bool PainelMFD::porCOO() const {
    return rbCOO_->isChecked();
}

// Invalid when the date is blank or does not exist, as in COO mode, where the date fields are
// empty.
QDate PainelMFD::dataInicial() const {
    return QDate::fromString(edtDataInicial_->text(), FormatoData);
}

QDate PainelMFD::dataFinal() const {
    return QDate::fromString(edtDataFinal_->text(), FormatoData);
}

// Gives 0 for an empty field, so 0 stands for "nothing typed" as well as a typed zero.
int PainelMFD::cooInicial() const {
    return edtCOOInicial_->text().trimmed().toInt();
}

int PainelMFD::cooFinal() const {
    return edtCOOFinal_->text().trimmed().toInt();
}

QString PainelMFD::arquivo() const {
    return edtArquivo_->text();
}

} // namespace mirovex
