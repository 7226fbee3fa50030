/*
 * Sets a grid's column widths from field definitions, titles and, on request, the rows. aplica()
 * runs at construction and after each model reset, reusing the widths saved in larguras_ just
 * before the reset. ajustaElastica() closes each pass by giving one column what the viewport has
 * left, and the event filter repeats it when the viewport is resized. After segueConteudo(),
 * widths follow the rows instead.
 */
#include "shell/ui/ColunasDaGrade.h"

#include "database/ui/RecordTableModel.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>

namespace mirovex {

namespace {

// Room around a cell's text: the item's text margins, the grid line and a pixel to spare.
int margemDaCelula(const QTableView* grade) {
    return 2 * (grade->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grade) + 1) + 2;
}

// The widest text a numeric field shows: its mask with every digit a 9 (a money mask
// "#0.00" holds up to 99999,99).
QString amostraNumerica(const db::FieldDef& campo) {
    QString mascara = campo.format;
    if (mascara.isEmpty())
        return campo.type == QMetaType::Double || campo.type == QMetaType::Float ? QStringLiteral("9999,99")
                                                                                 : QStringLiteral("999999");
    // The three extra nines leave room for larger numbers: "#0.00" becomes "999#0.00" and then
    // "99999,99". A mask that starts with "0" has a fixed number of digits and gets no extra room.
    if (mascara.startsWith(u'#'))
        mascara = QStringLiteral("999") + mascara;
    mascara.replace(u'#', u'9').replace(u'0', u'9').replace(u'.', u',');
    return mascara;
}

// A mask that starts with anything else, such as a currency sign, is not taken as numeric, and its
// field is measured by characters.
bool mascaraNumerica(const QString& mascara) {
    return !mascara.isEmpty() && (mascara.startsWith(u'#') || mascara.startsWith(u'0'));
}

} // namespace

// The grid is the parent and deletes this object; the model is held by reference and has to
// outlive its use here. The grid must already show the model, because Qt ignores a width set for a
// section the header does not have yet.
ColunasDaGrade::ColunasDaGrade(QTableView* grade, QAbstractItemModel& modelo, CampoDaColuna campoDaColuna,
                               const QString& campoElastico, QHash<QString, int> caracteres)
    : QObject(grade), grade_(grade), modelo_(modelo), campoDaColuna_(std::move(campoDaColuna)),
      campoElastico_(campoElastico), caracteres_(std::move(caracteres)) {
    // A stretched last section would take the free width that belongs to the elastic column.
    grade_->horizontalHeader()->setStretchLastSection(false);
    grade_->viewport()->installEventFilter(this);
    // A reset of the model rebuilds the grid's sections at their default width: the
    // widths they had come back.
    connect(&modelo_, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
        // Saved by field name and not by position, so that a width follows its field if the reset
        // changes the order of the columns.
        for (int coluna = 0; coluna < modelo_.columnCount(); ++coluna)
            larguras_.insert(nomeDaColuna(coluna), grade_->columnWidth(coluna));
    });
    connect(&modelo_, &QAbstractItemModel::modelReset, this, &ColunasDaGrade::aplica);
    aplica();
}

// The lambda keeps a reference to the record model, which therefore has the same lifetime rule as
// modelo_.
ColunasDaGrade::ColunasDaGrade(QTableView* grade, db::RecordTableModel& modelo, const QString& campoElastico,
                               QHash<QString, int> caracteres)
    : ColunasDaGrade(
          grade, modelo, [&modelo](int coluna) { return modelo.table().field(modelo.fieldAt(coluna)); },
          campoElastico, std::move(caracteres)) {}

QString ColunasDaGrade::nomeDaColuna(int coluna) const {
    return campoDaColuna_(coluna).name;
}

int ColunasDaGrade::colunaDoCampo(const QString& nome) const {
    for (int coluna = 0; coluna < modelo_.columnCount(); ++coluna) {
        if (nomeDaColuna(coluna) == nome)
            return coluna;
    }
    // ajustaElastica() takes -1 as a grid without an elastic column and does nothing.
    return -1;
}

int ColunasDaGrade::larguraDoCampo(const db::FieldDef& campo) const {
    const QFontMetrics medida = grade_->fontMetrics();
    QString amostra;
    if (mascaraNumerica(campo.format) || (campo.isNumeric() && campo.format.isEmpty())) {
        amostra = amostraNumerica(campo);
    } else {
        // upper-case text, as the program keeps it: the average of the capitals
        static const QString maiusculas = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ ");
        // The width given for the field wins, then its declared size, then 10 characters. The
        // product comes before the division to round down just once: if the 27 sample characters
        // take 270 pixels, a field of 20 gets 200 plus the margin.
        const int caracteres = caracteres_.value(campo.name, campo.size > 0 ? campo.size : 10);
        return medida.horizontalAdvance(maiusculas) * caracteres / int(maiusculas.size()) +
               margemDaCelula(grade_);
    }
    return medida.horizontalAdvance(amostra) + margemDaCelula(grade_);
}

// The title whole in bold too, as a sorted column shows it, within the header's margins.
int ColunasDaGrade::larguraDoTitulo(int coluna) const {
    const QHeaderView* cabecalho = grade_->horizontalHeader();
    const QString titulo = modelo_.headerData(coluna, Qt::Horizontal).toString();
    QFont negrito = cabecalho->font();
    negrito.setBold(true);
    // Both fonts are measured and the wider result wins, so that the title fits whether or not the
    // column is sorted.
    const int texto = qMax(cabecalho->fontMetrics().horizontalAdvance(titulo),
                           QFontMetrics(negrito).horizontalAdvance(titulo));
    return texto + 2 * cabecalho->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, cabecalho) + 2;
}

void ColunasDaGrade::aplica() {
    // Stays 0 if the model no longer has the elastic field.
    larguraElastica_ = 0;
    for (int coluna = 0; coluna < modelo_.columnCount(); ++coluna) {
        const db::FieldDef campo = campoDaColuna_(coluna);
        const QString& nome = campo.name;
        const auto anterior = larguras_.constFind(nome);
        // Measuring the texts is the costly part: a column that had a width keeps it,
        // so only the elastic one is measured again.
        if (anterior != larguras_.cend() && nome != campoElastico_) {
            grade_->setColumnWidth(coluna, *anterior);
            continue;
        }
        const int largura = qMax(larguraDoCampo(campo), larguraDoTitulo(coluna));
        // Kept apart from the width on screen, which depends on the current size of the grid;
        // larguraNecessaria() needs what the values ask for.
        if (nome == campoElastico_)
            larguraElastica_ = largura;
        // For the elastic column this width is provisional: ajustaElastica() replaces it below.
        grade_->setColumnWidth(coluna, anterior != larguras_.cend() ? *anterior : largura);
    }
    ajustaElastica();
}

// These connections are made after the constructor's, so on a reset aplica() runs first and the
// content widths replace its own. One call is enough; another would connect the slots again.
void ColunasDaGrade::segueConteudo() {
    connect(&modelo_, &QAbstractItemModel::modelReset, this, &ColunasDaGrade::ajustaAoConteudo);
    connect(&modelo_, &QAbstractItemModel::layoutChanged, this, &ColunasDaGrade::ajustaAoConteudo);
    connect(&modelo_, &QAbstractItemModel::rowsInserted, this, &ColunasDaGrade::ajustaAoConteudo);
    connect(&modelo_, &QAbstractItemModel::rowsRemoved, this, &ColunasDaGrade::ajustaAoConteudo);
    connect(&modelo_, &QAbstractItemModel::dataChanged, this, &ColunasDaGrade::ajustaAoConteudo);
    ajustaAoConteudo();
}

void ColunasDaGrade::ajustaAoConteudo() {
    // sizeHintForColumn is protected in QTableView but public in its base class, hence the base
    // pointer.
    const QAbstractItemView* vista = grade_;
    for (int coluna = 0; coluna < modelo_.columnCount(); ++coluna) {
        // The title sets the minimum, which also covers a list without rows.
        if (nomeDaColuna(coluna) != campoElastico_)
            grade_->setColumnWidth(coluna, qMax(vista->sizeHintForColumn(coluna), larguraDoTitulo(coluna)));
    }
    ajustaElastica();
}

int ColunasDaGrade::larguraNecessaria() const {
    // The elastic column counts with the width its values need: with the others at 300, a need of
    // 200 and 50 on screen, the sum is 500. The scroll bar is added even when it is not showing.
    int soma = 0;
    for (int coluna = 0; coluna < modelo_.columnCount(); ++coluna)
        soma += nomeDaColuna(coluna) == campoElastico_ ? larguraElastica_ : grade_->columnWidth(coluna);
    const int barra = grade_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, grade_);
    // measured before the grid shows too: the indicator column as it will be
    const QHeaderView* indicador = grade_->verticalHeader();
    return soma + 2 * grade_->frameWidth() + barra +
           (indicador->isHidden() ? 0 : indicador->sizeHint().width());
}

void ColunasDaGrade::ajustaElastica() {
    const int elastica = colunaDoCampo(campoElastico_);
    if (elastica < 0)
        return;
    int outras = 0;
    for (int coluna = 0; coluna < modelo_.columnCount(); ++coluna) {
        if (coluna != elastica)
            outras += grade_->columnWidth(coluna);
    }
    // With a viewport of 600 and the others at 450, the elastic column gets 150. With the others
    // at 580 and a title of 60 it gets 60, and the columns then exceed the viewport.
    const int livre = grade_->viewport()->width() - outras;
    grade_->setColumnWidth(elastica, qMax(larguraDoTitulo(elastica), livre));
}

bool ColunasDaGrade::eventFilter(QObject* objeto, QEvent* evento) {
    // The viewport already has its new width when this event arrives. Returning false lets the
    // grid handle the event as usual.
    if (objeto == grade_->viewport() && evento->type() == QEvent::Resize)
        ajustaElastica();
    return false;
}

} // namespace mirovex
