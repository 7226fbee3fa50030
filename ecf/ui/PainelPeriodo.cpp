/*
 * Builds a two-field period editor for dates or reduction numbers, with one class serving both
 * kinds. The constructor picks the parameter names once from the kind; the same names label the
 * edits, load the stored values in prepara and direct each typed value back to the parameter
 * record. The file is not kept in that record: prepara receives it and arquivo hands back what the
 * edit then holds.
 */
#include "ecf/ui/PainelPeriodo.h"

#include "ecf/ParametrosLeitura.h"
#include "ecf/ui/CampoPeriodo.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace mirovex {

PainelPeriodo::PainelPeriodo(Tipo tipo, ParametrosLeitura& parametros, MessageService& mensagens,
                             QWidget* parent)
    : QFrame(parent), parametros_(parametros), edtInicial_(new QLineEdit(this)),
      edtFinal_(new QLineEdit(this)), lblArquivo_(new QLabel(QStringLiteral("Arquivo"), this)),
      edtArquivo_(new QLineEdit(this)) {
    const bool porData = tipo == Tipo::Data;
    setObjectName(porData ? QStringLiteral("pnlData") : QStringLiteral("pnlReducao"));
    campoInicial_ = porData ? QStringLiteral("DataIni") : QStringLiteral("ReducaoIni");
    campoFinal_ = porData ? QStringLiteral("DataFin") : QStringLiteral("ReducaoFin");
    edtInicial_->setObjectName(QStringLiteral("edt") + campoInicial_);
    edtFinal_->setObjectName(QStringLiteral("edt") + campoFinal_);
    edtArquivo_->setObjectName(porData ? QStringLiteral("edtArquivo") : QStringLiteral("edtCaminho"));

    for (const auto& [campo, nome] : {std::pair{edtInicial_, campoInicial_}, {edtFinal_, campoFinal_}}) {
        if (porData)
            campo->setInputMask(QStringLiteral("99/99/9999"));
        else
            campo->setMaxLength(6);
        campo->setFixedWidth(porData ? 90 : 70);
        // The name is captured by value because the pairs of the braced list are gone after the
        // loop, while this callback runs later. It also uses the panel's parameter record, so that
        // record must outlive the panel.
        new CampoPeriodo(campo, mensagens, [this, porData, nome](const QString& digitado) {
            return porData ? parametros_.gravaData(nome, digitado) : parametros_.gravaReducao(nome, digitado);
        });
    }

    auto* grade = new QGridLayout;
    grade->addWidget(
        new QLabel(porData ? QStringLiteral("Data inicial") : QStringLiteral("Redução inicial"), this), 0, 0);
    grade->addWidget(edtInicial_, 0, 1);
    grade->addWidget(
        new QLabel(porData ? QStringLiteral("Data final") : QStringLiteral("Redução final"), this), 1, 0);
    grade->addWidget(edtFinal_, 1, 1);
    grade->addWidget(lblArquivo_, 2, 0);
    grade->addWidget(edtArquivo_, 2, 1);
    grade->setColumnStretch(1, 1);
    auto* centro = new QVBoxLayout(this);
    centro->addStretch();
    centro->addLayout(grade);
    centro->addStretch();
}

void PainelPeriodo::prepara(const QString& arquivo) {
    edtInicial_->setText(parametros_.texto(campoInicial_));
    edtFinal_->setText(parametros_.texto(campoFinal_));
    edtArquivo_->setText(arquivo);
    lblArquivo_->setVisible(!arquivo.isEmpty());
    edtArquivo_->setVisible(!arquivo.isEmpty());
}

QString PainelPeriodo::arquivo() const {
    // isHidden tells whether prepara hid the edit itself; isVisible would also be false while the
    // dialog around it is closed, and the typed file would be lost.
    return edtArquivo_->isHidden() ? QString() : edtArquivo_->text().trimmed();
}

} // namespace mirovex
