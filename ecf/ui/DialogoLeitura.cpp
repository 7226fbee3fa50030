/*
 * Asks for the two ends of a range, as masked dates or as whole numbers, plus an output file when
 * one is proposed. The constructor fixes the kind of field, and the getters parse the text when
 * they are called, so a caller reads them after exec() through the pair that matches the Tipo it
 * gave. "&Confirmar" goes straight to accept(), so an unfinished date or an empty number reaches
 * the getters as it stands.
 */
#include "ecf/ui/DialogoLeitura.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLineEdit>
#include <QPushButton>

namespace mirovex {

namespace {

const QString FormatoData = QStringLiteral("dd/MM/yyyy");

} // namespace

DialogoLeitura::DialogoLeitura(const QString& titulo, Tipo tipo, const QString& inicial, const QString& final,
                               const QString& arquivo, QWidget* parent)
    : QDialog(parent), edtInicial_(new QLineEdit(this)), edtFinal_(new QLineEdit(this)) {
    setWindowTitle(titulo);
    auto* campos = new QFormLayout;
    for (QLineEdit* campo : {edtInicial_, edtFinal_}) {
        // The upper limit keeps a number to nine digits, which an int holds: 999999999 is below
        // 2147483647.
        if (tipo == Tipo::Datas)
            campo->setInputMask(QStringLiteral("99/99/9999"));
        else
            campo->setValidator(new QIntValidator(1, 999999999, campo));
    }
    edtInicial_->setObjectName(tipo == Tipo::Datas ? QStringLiteral("edtDataIni")
                                                   : QStringLiteral("edtReducaoIni"));
    edtFinal_->setObjectName(tipo == Tipo::Datas ? QStringLiteral("edtDataFin")
                                                 : QStringLiteral("edtReducaoFin"));
    campos->addRow(inicial, edtInicial_);
    campos->addRow(final, edtFinal_);
    // Without a proposed file the row is not built and edtArquivo_ stays null, which arquivo()
    // answers with an empty text.
    if (!arquivo.isEmpty()) {
        edtArquivo_ = new QLineEdit(arquivo, this);
        edtArquivo_->setObjectName(QStringLiteral("edtArquivo"));
        campos->addRow(QStringLiteral("Arquivo"), edtArquivo_);
    }
    auto* confirmar = new QPushButton(QStringLiteral("&Confirmar"), this);
    auto* cancelar = new QPushButton(QStringLiteral("Ca&ncelar"), this);
    confirmar->setDefault(true);
    connect(confirmar, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(confirmar);
    botoes->addWidget(cancelar);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(campos);
    layout->addLayout(botoes);
}

void DialogoLeitura::definePeriodo(const QDate& inicio, const QDate& fim) {
    edtInicial_->setText(inicio.toString(FormatoData));
    edtFinal_->setText(fim.toString(FormatoData));
}

// Text that is not a whole, real date gives an invalid QDate: a blank mask reads "//", and
// 31/02/2024 does not exist.
QDate DialogoLeitura::dataInicial() const {
    return QDate::fromString(edtInicial_->text(), FormatoData);
}
QDate DialogoLeitura::dataFinal() const {
    return QDate::fromString(edtFinal_->text(), FormatoData);
}
// An empty field gives 0, below the validator's minimum of 1.
int DialogoLeitura::numeroInicial() const {
    return edtInicial_->text().toInt();
}
int DialogoLeitura::numeroFinal() const {
    return edtFinal_->text().toInt();
}
QString DialogoLeitura::arquivo() const {
    return edtArquivo_ ? edtArquivo_->text().trimmed() : QString();
}

} // namespace mirovex
