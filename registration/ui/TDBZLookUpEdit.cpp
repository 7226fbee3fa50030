/*
 * Builds a parameterised SELECT from the table and column properties and turns its rows into a
 * text and a code. Enter, a double-click and, depending on the mode, typing or leaving the box
 * lead to OpenLookUp, which runs DoLookUp and opens the list window when the rows call for it.
 * SearchByReturnField goes the other way, from the companion's code to the text. Both searches run
 * through runQuery and share dataSet_, query_ and found_, so a new search replaces the former
 * rows. setZConection creates dataSet_ and has to be called before a search.
 */
#include "registration/ui/TDBZLookUpEdit.h"

#include "platform/MessageService.h"
#include "registration/LikePattern.h"
#include "shell/ui/KeyNavigation.h"

#include <QDateTime>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QTableView>
#include <algorithm>

namespace mirovex::registration {

namespace {

const QString strParam = QStringLiteral("StrParam");

// An entry of ListFields names the column when it is the column or the column
// followed by a blank and an alias.
bool namesColumn(const QString& entry, const QString& column) {
    // For the column nome, the entries " Nome " and "nome cliente" match, while "nomeFantasia"
    // does not, because the blank after the name is part of the comparison.
    const QString trimmed = entry.trimmed();
    return trimmed.compare(column, Qt::CaseInsensitive) == 0 ||
           trimmed.startsWith(column + QLatin1Char(' '), Qt::CaseInsensitive);
}

bool listsColumn(const QStringList& entries, const QString& column) {
    return std::any_of(entries.cbegin(), entries.cend(),
                       [&](const QString& entry) { return namesColumn(entry, column); });
}

bool isDateOrTime(QMetaType::Type type) {
    return type == QMetaType::QDate || type == QMetaType::QTime || type == QMetaType::QDateTime;
}

// A date or time typed as the operator sees it; the text itself when it is neither.
QVariant dateTimeParameter(const QString& text) {
    // The formats must match the whole text, so "25/12/2023 10:30" fails the one with seconds and
    // is taken by the second; a date alone falls through to the next step.
    for (const char* format : {"dd/MM/yyyy hh:mm:ss", "dd/MM/yyyy hh:mm"}) {
        const QDateTime moment = QDateTime::fromString(text, QLatin1String(format));
        if (moment.isValid())
            return moment;
    }
    const QDate date = QDate::fromString(text, QStringLiteral("dd/MM/yyyy"));
    if (date.isValid())
        return date;
    for (const char* format : {"hh:mm:ss", "hh:mm"}) {
        const QTime time = QTime::fromString(text, QLatin1String(format));
        if (time.isValid())
            return time;
    }
    // A text that fits no format is bound unchanged, as a string.
    return text;
}

// A value as the control and its companion show it: unformatted, with the decimal comma.
QString plainText(const QVariant& value) {
    return db::FieldDef::of(QString(), QMetaType::Type(value.typeId())).displayText(value);
}

} // namespace

TDBZLookUpEdit::TDBZLookUpEdit(MessageService& messages, QWidget* parent)
    : QLineEdit(parent), messages_(messages) {
    // textEdited comes from the operator's typing and not from setText, so writing a chosen row's
    // text does not start another search.
    connect(this, &QLineEdit::textEdited, this, [this] {
        if (mode_ == mdSearchOnChange)
            OpenLookUp();
    });
}

// Replaces dataSet_, so a reference obtained earlier from LookUpDataSet is no longer valid. With
// no table name yet the probe does nothing and is left to the first SearchByReturnField.
void TDBZLookUpEdit::setZConection(db::Connection* connection) {
    connection_ = connection;
    dataSet_ =
        connection ? std::make_unique<db::RecordTable>(*connection) : std::make_unique<db::RecordTable>();
    probeReturnField();
}

// "dbo.Cliente" is kept as "Cliente". The return column's type belongs to the former table, so it
// is forgotten and probed again when needed.
void TDBZLookUpEdit::setTableName(const QString& value) {
    const QString owner = QStringLiteral("dbo.");
    tableName_ = value.startsWith(owner, Qt::CaseInsensitive) ? value.mid(owner.size()) : value;
    returnTypeKnown_ = false;
}

void TDBZLookUpEdit::setLookUpField(const QString& value) {
    lookUpField_ = value;
    // The caption is overwritten here, so a caption of its own has to be set after the field.
    windowCaption_ = value;
    if (!value.isEmpty() && !listsColumn(listFields_, value))
        listFields_.append(value);
}

void TDBZLookUpEdit::setReturnField(const QString& value) {
    returnField_ = value;
    returnTypeKnown_ = false;
    if (!value.isEmpty() && !listsColumn(listFields_, value))
        listFields_.append(value);
}

void TDBZLookUpEdit::setSortField(const QString& value) {
    sortField_ = value;
    if (!value.isEmpty() && !listsColumn(listFields_, value))
        listFields_.append(value);
}

void TDBZLookUpEdit::probeReturnField() {
    if (!connection_ || tableName_.isEmpty())
        return;
    // Set before the query runs, so a failing probe is reported once and not repeated at each
    // search; LongLong then stands as the type until the table, return field or connection
    // changes.
    returnTypeKnown_ = true;
    returnType_ = QMetaType::LongLong;
    try {
        // One row is enough, since the loop reads the column types and not the data.
        const db::ResultSet probe =
            connection_->select(QStringLiteral("select first 1 * from ") + tableName_);
        for (const db::ColumnInfo& column : probe.columns()) {
            if (column.name.compare(resultColumn(returnField_), Qt::CaseInsensitive) == 0)
                returnType_ = column.type;
        }
    } catch (const std::exception& error) {
        messages_.showError(error);
    }
}

QString TDBZLookUpEdit::columnList() const {
    // setListFields may have replaced the entries the other setters added, so the return and sort
    // columns are put back here. They go at the end, which keeps the positions that DisplayFormats
    // and ColTitles refer to.
    QStringList columns = listFields_;
    for (const QString& extra : {returnField_, sortField_}) {
        if (!extra.isEmpty() && !listsColumn(columns, extra))
            columns.append(extra);
    }
    return columns.join(QStringLiteral(", "));
}

QString TDBZLookUpEdit::resultColumn(const QString& field) const {
    // Gives the name a column has in the result: with the entry "c.nome cliente", the field
    // "c.nome" is read as "cliente"; without an alias it is read as "nome".
    for (const QString& entry : listFields_) {
        if (namesColumn(entry, field) && entry.trimmed().contains(QLatin1Char(' ')))
            return entry.trimmed().section(QLatin1Char(' '), -1);
    }
    return field.section(QLatin1Char('.'), -1);
}

QString TDBZLookUpEdit::pattern(const QString& text) const {
    const QString wildcard = QStringLiteral("%");
    // The typed text is escaped before the wildcards are added, so just the added ones act as
    // such. For "jo" the three options give "jo%", "%jo" and "%jo%".
    const QString literal = likeLiteral(text);
    switch (filterOption_) {
    case foBeginWith:
        return literal + wildcard;
    case foEndWith:
        return wildcard + literal;
    case foBetween:
        return literal.isEmpty() ? wildcard : wildcard + literal + wildcard;
    }
    // Without a wildcard, LIKE matches the whole value.
    return literal;
}

// Binds the code in the type of the return column, as probeReturnField left it in returnType_.
// Neither text nor date, it is tried as a whole number first and then as an Amount, bound as a
// double.
QVariant TDBZLookUpEdit::codeParameter(const QString& code) const {
    if (returnType_ == QMetaType::QString)
        return code;
    if (isDateOrTime(returnType_))
        return dateTimeParameter(code);
    bool ok = false;
    const qlonglong integer = code.toLongLong(&ok);
    if (ok)
        return integer;
    if (const std::optional<money::Amount> number = money::Amount::parse(code))
        return number->toDouble();
    throw Error(QStringLiteral("'%1' não é um número válido!").arg(code));
}

bool TDBZLookUpEdit::startAllowed(const QString& method) {
    // Allowed unless the handler clears the flag. The flag stays in executed_, where OpenLookUp
    // reads it to decide whether an always-shown window opens.
    executed_ = true;
    if (OnStart)
        OnStart(this, method, executed_);
    return executed_;
}

void TDBZLookUpEdit::runQuery(const QString& method, QVariant pattern) {
    // The handler receives query_ itself and this method's own copy of the pattern, so what it
    // changes is what runs, and QueryLines returns the changed lines.
    if (OnSendQuery)
        OnSendQuery(this, method, query_, pattern);
    db::Params params = QueryParams;
    params.insert(strParam, pattern);
    dataSet_->close();
    dataSet_->setStatement(query_.join(QLatin1Char('\n')), params);
    dataSet_->open();
    // The settings go on the fields of the opened result, so they are applied again after each
    // open and before AfterOpen sees the rows.
    applyColumnSettings();
    found_ = !dataSet_->isEmpty();
    if (AfterOpen)
        AfterOpen(*dataSet_);
}

// DisplayFormats and ColTitles by column position; formats only for numbers, dates and times.
void TDBZLookUpEdit::applyColumnSettings() {
    // Lists shorter than the result leave the remaining columns with their own format and label.
    for (int column = 0; column < dataSet_->fieldCount(); ++column) {
        db::FieldDef& field = dataSet_->field(column);
        if (column < displayFormats_.size() && (field.isNumeric() || isDateOrTime(field.type)))
            field.format = displayFormats_.at(column);
        if (column < colTitles_.size())
            field.label = colTitles_.at(column);
    }
}

// Also answers the list window's lookUpRequested, so a search made there refills the same
// dataSet_.
void TDBZLookUpEdit::DoLookUp(const QString& text) {
    if (!startAllowed(DoLookUpMethod))
        return;
    found_ = false;
    // With the table cliente this gives "Select codigo, nome from cliente where nome", then the
    // LIKE line and, with a sort field, " order by nome". Being separate lines, they can be
    // changed one by one in OnSendQuery.
    query_ = QStringList{QStringLiteral("Select ") + columnList() + QStringLiteral(" from ") + tableName_ +
                             QStringLiteral(" where ") + lookUpField_,
                         QStringLiteral(" like :StrParam") + LikeEscape + QLatin1Char(' ')};
    if (!sortField_.isEmpty())
        query_.append(QStringLiteral(" order by ") + sortField_);
    try {
        runQuery(DoLookUpMethod, pattern(text));
        // A single row is taken without a window; OpenLookUp then counts one row and leaves the
        // list closed.
        if (!alwaysShowWindow_ && dataSet_->recordCount() == 1)
            takeCurrentRow(DoLookUpMethod);
        if (OnEndQuery)
            OnEndQuery(this, *dataSet_);
        if (!found_)
            showNotFound();
    } catch (const std::exception& error) {
        found_ = false;
        showFailure(error);
    }
}

bool TDBZLookUpEdit::SearchByReturnField() {
    if (!startAllowed(SearchByReturnFieldMethod))
        return false;
    QWidget* edit = companion();
    const QString code = edit ? edit->property("text").toString().trimmed() : QString();
    // A blank or absent companion ends the search without a query or a message.
    if (code.isEmpty())
        return false;
    if (!returnTypeKnown_)
        probeReturnField();
    // Converted outside the try, so the Error for an invalid number reaches the caller instead of
    // OnError.
    const QVariant parameter = codeParameter(code);
    found_ = false;
    query_ = QStringList{QStringLiteral("Select ") + columnList() + QStringLiteral(" from ") + tableName_ +
                         QStringLiteral(" where ") + returnField_ + QStringLiteral(" = :StrParam ")};
    try {
        runQuery(SearchByReturnFieldMethod, parameter);
        QVariant lookUpValue;
        if (found_) {
            lookUpValue = dataSet_->value(resultColumn(lookUpField_));
            QVariant returnValue = dataSet_->value(resultColumn(returnField_));
            // The handler may change lookUpValue before it becomes the text; returnValue is not
            // written back, as the companion already holds the code.
            if (OnSelect)
                OnSelect(this, SearchByReturnFieldMethod, lookUpValue, returnValue);
        }
        if (OnEndQuery)
            OnEndQuery(this, *dataSet_);
        if (!found_)
            showNotFound();
        // Runs without a match too, with a null value, so the former row's text is replaced.
        setText(plainText(lookUpValue));
    } catch (const std::exception& error) {
        found_ = false;
        showFailure(error);
    }
    // The rows are released after the handlers have read them; found_ keeps the outcome.
    dataSet_->close();
    return found_;
}

// OnSelect gets both values by reference before they are shown, so its changes reach the text and
// the companion. The table stays open for OpenLookUp to count its rows.
void TDBZLookUpEdit::takeCurrentRow(const QString& method) {
    QVariant lookUpValue = dataSet_->value(resultColumn(lookUpField_));
    QVariant returnValue = returnField_.isEmpty() ? QVariant() : dataSet_->value(resultColumn(returnField_));
    if (OnSelect)
        OnSelect(this, method, lookUpValue, returnValue);
    setText(plainText(lookUpValue));
    if (!returnField_.isEmpty())
        setCompanionText(returnValue);
}

void TDBZLookUpEdit::showNotFound() {
    if (OnNotFound)
        OnNotFound(this);
    else
        messages_.information(messageNotFound_.isEmpty() ? DefaultMessageNotFound : messageNotFound_);
}

void TDBZLookUpEdit::showFailure(const std::exception& error) {
    if (OnError)
        OnError(this, error);
    else
        messages_.showError(error);
}

void TDBZLookUpEdit::Clear() {
    setText(QString());
}

QWidget* TDBZLookUpEdit::companion() const {
    if (editName_.isEmpty())
        return nullptr;
    // The edit may be its own companion, in which case the code is written last and replaces the
    // descriptive text.
    if (editName_ == objectName())
        return const_cast<TDBZLookUpEdit*>(this);
    return window()->findChild<QWidget*>(editName_);
}

void TDBZLookUpEdit::setCompanionText(const QVariant& value) {
    if (QWidget* edit = companion())
        edit->setProperty("text", plainText(value));
}

void TDBZLookUpEdit::OpenLookUp() {
    // exec runs an event loop of its own and showing the list moves the focus, so the edit's
    // events can call this again before it ends; opening_ turns those calls away.
    if (opening_)
        return;
    opening_ = true;
    list_ = TfrmDbzLookupEditForm::recreate(window());
    list_->setDataSet(*dataSet_);
    list_->setSearchMode(mode_);
    // A drop-down that follows the typing must not block the edit, so it is shown without exec and
    // the focus comes back to the box.
    const bool modal = !(mode_ == mdSearchOnChange && style_ == stDropDown);
    connect(list_, &QDialog::finished, this,
            [this, modal](int result) { listClosed(result == QDialog::Accepted, modal); });
    connect(list_, &TfrmDbzLookupEditForm::lookUpRequested, this, &TDBZLookUpEdit::DoLookUp);

    if (!tableName_.isEmpty() && !lookUpField_.isEmpty() && !returnField_.isEmpty() &&
        !listFields_.isEmpty()) {
        aborted_ = false;
        list_->setWindowTitle(windowCaption_);
        DoLookUp(text());
        // An always-shown window opens even with no rows, unless OnStart refused the search;
        // otherwise it takes two rows or more.
        const bool opens = alwaysShowWindow_ ? executed_ : dataSet_->recordCount() > 1;
        if (opens) {
            configureList();
            if (modal) {
                list_->exec();
            } else {
                list_->show();
                setFocus();
            }
        }
    }
    opening_ = false;
}

void TDBZLookUpEdit::configureList() {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    list_->setGridOptions(gridOptions_);
    list_->dbgrList->setFont(font());
    list_->fitColumns(elasticCol_, colChars_);
    // The drop-down is as wide as the edit and overlaps its lower edge by one pixel.
    if (style_ == stDropDown) {
        list_->setDropDown(true);
        list_->showBars(false, false, QString());
        list_->resize(width(), windowHeight_);
        list_->move(mapToGlobal(QPoint(-1, height() - 1)));
        return;
    }
    list_->setDropDown(false);
    list_->showBars(windowOptions_.testFlag(lwoShowButtons), windowOptions_.testFlag(lwoShowLookUpEdit),
                    text());
    // as wide as its columns (as far as the screen goes); without lwoAutoSize never
    // narrower than LookUpWindowWidth
    const int columns = qMin(list_->columnsWidth(), screen.width() - 10);
    // With a window width of 400, columns of 250 give 400, or 250 with lwoAutoSize; columns of 600
    // give 600 in both cases, screen permitting.
    const int width = windowOptions_.testFlag(lwoAutoSize) ? columns : qMax(windowWidth_, columns);
    list_->resize(qMax(width, list_->minimumWidth()), windowHeight_ + 80);
    list_->move(screen.center() - QPoint(list_->width() / 2, list_->height() / 2));
}

void TDBZLookUpEdit::listClosed(bool accepted, bool modal) {
    try {
        if (accepted) {
            QVariant lookUpValue = dataSet_->value(resultColumn(lookUpField_));
            QVariant returnValue =
                returnField_.isEmpty() ? QVariant() : dataSet_->value(resultColumn(returnField_));
            // An accepted list whose last search found nothing does not reach OnSelect.
            if (found_ && OnSelect)
                OnSelect(this, DoLookUpMethod, lookUpValue, returnValue);
            setText(plainText(lookUpValue));
            if (!returnField_.isEmpty())
                setCompanionText(returnValue);
        } else {
            aborted_ = true;
        }
    } catch (const std::exception& error) {
        showFailure(error);
    }
    dataSet_->close();
    // A non-modal list is left out because cancelDropDown calls OnAbort itself, which avoids a
    // second call.
    if (!accepted && modal && OnAbort)
        OnAbort(this);
}

void TDBZLookUpEdit::cancelDropDown() {
    // reject emits finished, so listClosed has set aborted_ and closed the rows before OnAbort
    // runs.
    list_->reject();
    if (OnAbort)
        OnAbort(this);
}

void TDBZLookUpEdit::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        OpenLookUp();
        break;
    case Qt::Key_Escape:
        if (list_ && list_->isVisible()) {
            cancelDropDown();
            // Escape is used up by closing the list and does not go on to the line edit.
            return;
        }
        break;
    default:
        break;
    }
    QLineEdit::keyPressEvent(event);
}

void TDBZLookUpEdit::mouseDoubleClickEvent(QMouseEvent* event) {
    QLineEdit::mouseDoubleClickEvent(event);
    if (!isReadOnly())
        OpenLookUp();
}

void TDBZLookUpEdit::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    SelecionaAoEntrar(this, event);
}

void TDBZLookUpEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    // Going to another window or opening a popup is not leaving the box, so mdSearchOnExit does
    // not search then.
    const bool leftWindow =
        event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason;
    if (mode_ == mdSearchOnExit && !leftWindow)
        OpenLookUp();
}

} // namespace mirovex::registration
