#pragma once

#include "database/Connection.h"
#include "database/RecordTable.h"
#include "registration/LookUpOptions.h"
#include "registration/ui/TfrmDbzLookupEditForm.h"

#include <QHash>
#include <QLineEdit>
#include <QMetaType>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <memory>

namespace mirovex {
class MessageService;
}

namespace mirovex::registration {

// A text edit for choosing a row of a table by typing the start (or any part) of a
// descriptive column. Enter runs a LIKE search: one row is taken at once, several open a
// list window to pick from. The chosen row's descriptive value becomes the text and its
// code goes to a companion edit of the same window, from which SearchByReturnField finds
// the row again.
//
// Table and column names come from the properties, which the developer sets; what the
// operator types only ever reaches the statement as the bound parameter StrParam, its
// "%", "_" and "\" escaped so that LIKE matches them literally (the statement says
// "like :StrParam escape '\'").
class TDBZLookUpEdit : public QLineEdit {
    Q_OBJECT
public:
    // The method names handed to the events.
    static inline const QString DoLookUpMethod = QStringLiteral("DoLookUp");
    static inline const QString SearchByReturnFieldMethod = QStringLiteral("SearchByReturnField");
    static inline const QString DefaultMessageNotFound = QStringLiteral("Registro não encontrado!");

    using TStartEvent = std::function<void(TDBZLookUpEdit* sender, const QString& method, bool& execute)>;
    // May rewrite the statement lines and the value bound to StrParam (a LIKE pattern
    // escaped as LikePattern.h describes, or the code of SearchByReturnField).
    using TSendQueryEvent = std::function<void(TDBZLookUpEdit* sender, const QString& method,
                                               QStringList& query, QVariant& pattern)>;
    using TEndQueryEvent = std::function<void(TDBZLookUpEdit* sender, db::RecordTable& query)>;
    using TNotifyEvent = std::function<void(TDBZLookUpEdit* sender)>;
    using TErrorEvent = std::function<void(TDBZLookUpEdit* sender, const std::exception& error)>;
    using TSelectEvent = std::function<void(TDBZLookUpEdit* sender, const QString& method,
                                            QVariant& lookUpValue, QVariant& returnValue)>;
    using TDataSetEvent = std::function<void(db::RecordTable& dataSet)>;

    explicit TDBZLookUpEdit(MessageService& messages, QWidget* parent = nullptr);

    bool AlwaysShowWindow() const { return alwaysShowWindow_; }
    void setAlwaysShowWindow(bool value) { alwaysShowWindow_ = value; }
    db::Connection* ZConection() const { return connection_; }
    // Probes the table (when TableName is set) to learn the return column's type.
    void setZConection(db::Connection* connection);
    QString TableName() const { return tableName_; }
    void setTableName(const QString& value);
    QString LookUpField() const { return lookUpField_; }
    void setLookUpField(const QString& value);
    QStringList ListFields() const { return listFields_; }
    void setListFields(const QStringList& value) { listFields_ = value; }
    QString ReturnField() const { return returnField_; }
    void setReturnField(const QString& value);
    QString SortField() const { return sortField_; }
    void setSortField(const QString& value);
    QString EditName() const { return editName_; }
    void setEditName(const QString& value) { editName_ = value; }
    TFilterOption FilterOption() const { return filterOption_; }
    void setFilterOption(TFilterOption value) { filterOption_ = value; }
    TLookUpStyle Style() const { return style_; }
    void setStyle(TLookUpStyle value) { style_ = value; }
    TLookUpMode Mode() const { return mode_; }
    void setMode(TLookUpMode value) { mode_ = value; }
    TLookUpWindowOptions LookUpWindowOptions() const { return windowOptions_; }
    void setLookUpWindowOptions(TLookUpWindowOptions value) { windowOptions_ = value; }
    TGridOptions GridOptions() const { return gridOptions_; }
    void setGridOptions(TGridOptions value) { gridOptions_ = value; }
    int LookUpWindowHeight() const { return windowHeight_; }
    void setLookUpWindowHeight(int value) { windowHeight_ = value; }
    int LookUpWindowWidth() const { return windowWidth_; }
    void setLookUpWindowWidth(int value) { windowWidth_ = value; }
    QString LookUpWindowCaption() const { return windowCaption_; }
    void setLookUpWindowCaption(const QString& value) { windowCaption_ = value; }
    QStringList DisplayFormats() const { return displayFormats_; }
    void setDisplayFormats(const QStringList& value) { displayFormats_ = value; }
    QStringList ColTitles() const { return colTitles_; }
    void setColTitles(const QStringList& value) { colTitles_ = value; }
    // The width in characters of the named result columns in the list, in place of
    // their size (ColunasDaGrade).
    QHash<QString, int> ColChars() const { return colChars_; }
    void setColChars(const QHash<QString, int>& value) { colChars_ = value; }
    // The result column that takes what the list window leaves; empty: the widest text
    // column.
    QString ElasticCol() const { return elasticCol_; }
    void setElasticCol(const QString& value) { elasticCol_ = value; }
    QString MessageNotFound() const { return messageNotFound_; }
    void setMessageNotFound(const QString& value) { messageNotFound_ = value; }
    // Further named parameters bound with StrParam, for statements an OnSendQuery handler
    // writes with conditions of its own.
    db::Params QueryParams;

    TStartEvent OnStart;
    TSendQueryEvent OnSendQuery;
    TEndQueryEvent OnEndQuery;
    TNotifyEvent OnNotFound;
    TErrorEvent OnError;
    TSelectEvent OnSelect;
    TNotifyEvent OnAbort;
    TDataSetEvent AfterOpen;

    // The text search: LookUpField LIKE the pattern made of the text.
    void DoLookUp(const QString& text);
    // Finds the row whose ReturnField equals the companion edit's text; true when found.
    // A code that is not a number for a numeric return column raises an Error.
    bool SearchByReturnField();
    // Empties the text without searching.
    void Clear();
    // Searches with the text and opens the list when the rows call for it, as Enter does.
    void OpenLookUp();

    // The rows found; during OnSelect its current record is the chosen row.
    db::RecordTable& LookUpDataSet() { return *dataSet_; }
    QStringList QueryLines() const { return query_; }
    bool Found() const { return found_; }
    bool Aborted() const { return aborted_; }
    // The list window while it exists.
    TfrmDbzLookupEditForm* LookUpWindow() const { return list_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    // Entered from the keyboard or by the program, the box selects its text: what is
    // typed replaces the code or name it holds.
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    bool startAllowed(const QString& method);
    QString columnList() const;
    QString pattern(const QString& text) const;
    QVariant codeParameter(const QString& code) const;
    void runQuery(const QString& method, QVariant pattern);
    void takeCurrentRow(const QString& method);
    void showNotFound();
    void showFailure(const std::exception& error);
    QString resultColumn(const QString& field) const;
    QWidget* companion() const;
    void setCompanionText(const QVariant& value);
    void probeReturnField();
    void configureList();
    void applyColumnSettings();
    void listClosed(bool accepted, bool modal);
    void cancelDropDown();

    MessageService& messages_;
    bool alwaysShowWindow_ = false;
    db::Connection* connection_ = nullptr;
    QString tableName_;
    QString lookUpField_;
    QStringList listFields_;
    QString returnField_;
    QString sortField_;
    QString editName_;
    TFilterOption filterOption_ = foBeginWith;
    TLookUpStyle style_ = stLookUpWindow;
    TLookUpMode mode_ = mdSearchOnEnterKey;
    TLookUpWindowOptions windowOptions_{lwoShowButtons | lwoShowLookUpEdit};
    TGridOptions gridOptions_{goRowSelect};
    int windowHeight_ = 105;
    int windowWidth_ = 400;
    QString windowCaption_;
    QStringList displayFormats_;
    QStringList colTitles_;
    QHash<QString, int> colChars_;
    QString elasticCol_;
    QString messageNotFound_;

    std::unique_ptr<db::RecordTable> dataSet_;
    QStringList query_;
    bool found_ = false;
    bool aborted_ = false;
    bool executed_ = true;
    QMetaType::Type returnType_ = QMetaType::LongLong;
    bool returnTypeKnown_ = false;
    bool opening_ = false;
    QPointer<TfrmDbzLookupEditForm> list_;
};

} // namespace mirovex::registration
