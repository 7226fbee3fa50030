/*
 * Tests a lookup edit that searches a table for the text typed in it, then puts the chosen row's
 * description in itself and the row's code in a companion box found by name. The fixture fills the
 * tables and sets up one such control; tests press keys or call its two searches directly, then
 * compare texts, messages, events and the statement that was run. A modal list holds up the key
 * press that opened it, so a ModalDriver has to be in place beforehand, and its callback has to
 * close the list.
 */
#include "registration/ModalDriver.h"
#include "registration/ui/TDBZLookUpEdit.h"
#include "registration/ui/TfrmDbzLookupEditForm.h"
#include "support/FakeSystem.h"
#include "support/TestDatabase.h"

#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableView>
#include <gtest/gtest.h>

using namespace mirovex;
using namespace mirovex::registration;
using mirovex::testing::FakeSystem;
using mirovex::testing::ModalDriver;
using mirovex::testing::pressKey;
using mirovex::testing::TestDatabase;

namespace {

TfrmDbzLookupEditForm* asList(QWidget* modal) {
    auto* list = qobject_cast<TfrmDbzLookupEditForm*>(modal);
    // EXPECT and not ASSERT, because a fatal assertion cannot stand in a function that returns a
    // value.
    EXPECT_NE(list, nullptr);
    return list;
}

class DbzLookupEditTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The rows are chosen in groups: two names share the prefix ACME, so it finds several;
        // "100% NACIONAL" and "C_D METAIS" each have a neighbour that would match as well if % or
        // _ were taken as a wildcard. Unidades has a text code where Fabricantes has a number.
        db.connection().executeScript(QStringLiteral("INSERT INTO Fabricantes VALUES (1, 'ACME FERRAMENTAS');"
                                                     "INSERT INTO Fabricantes VALUES (2, 'ACME INDUSTRIAL');"
                                                     "INSERT INTO Fabricantes VALUES (3, 'BETA LTDA');"
                                                     "INSERT INTO Fabricantes VALUES (4, 'O''BRIEN TOOLS');"
                                                     "INSERT INTO Fabricantes VALUES (5, '100% NACIONAL');"
                                                     "INSERT INTO Fabricantes VALUES (6, '100 PECAS');"
                                                     "INSERT INTO Fabricantes VALUES (7, 'C_D METAIS');"
                                                     "INSERT INTO Fabricantes VALUES (8, 'CXD METAIS');"
                                                     "INSERT INTO Unidades VALUES ('UN', 'UNIDADE');"
                                                     "INSERT INTO Unidades VALUES ('CX', 'CAIXA');"));
        companion = new QLineEdit(&window);
        // The control finds its companion by this object name, given to it below with setEditName,
        // and both sit in the same window.
        companion->setObjectName(QStringLiteral("edtCodFabr"));
        edit = new TDBZLookUpEdit(system.messages, &window);
        edit->setObjectName(QStringLiteral("dbleDesFabr"));
        edit->setTableName(QStringLiteral("Fabricantes"));
        edit->setLookUpField(QStringLiteral("DesFabr"));
        edit->setReturnField(QStringLiteral("CodFabr"));
        edit->setEditName(QStringLiteral("edtCodFabr"));
        // Set last, because setting the connection already probes the table: table and field names
        // have to be in place by then.
        edit->setZConection(&db.connection());
    }

    // Types the text and presses Enter, as the operator does.
    void typeAndEnter(const QString& text) {
        // Setting the text starts no search in the default mode, mdSearchOnEnterKey; the Enter key
        // does. If the search opens a modal list, this call returns after the list is closed.
        edit->setText(text);
        pressKey(edit, Qt::Key_Return);
    }

    // Database and messages stand before the window, so they outlive the controls that use them.
    // The edit and its companion are children of the window, which deletes them.
    TestDatabase db{TestDatabase::Content::Schema};
    FakeSystem system;
    QWidget window;
    TDBZLookUpEdit* edit = nullptr;
    QLineEdit* companion = nullptr;
};

} // namespace

TEST_F(DbzLookupEditTest, StartsWithTheDefaultsAndListsTheColumnsItIsGiven) {
    TDBZLookUpEdit fresh(system.messages);
    EXPECT_FALSE(fresh.AlwaysShowWindow());
    EXPECT_EQ(fresh.ZConection(), nullptr);
    EXPECT_EQ(fresh.FilterOption(), foBeginWith);
    EXPECT_EQ(fresh.Style(), stLookUpWindow);
    EXPECT_EQ(fresh.Mode(), mdSearchOnEnterKey);
    EXPECT_EQ(fresh.LookUpWindowOptions(), lwoShowButtons | lwoShowLookUpEdit);
    EXPECT_EQ(fresh.GridOptions(), TGridOptions(goRowSelect));
    EXPECT_EQ(fresh.LookUpWindowHeight(), 105);
    EXPECT_EQ(fresh.LookUpWindowWidth(), 400);
    EXPECT_TRUE(fresh.ListFields().isEmpty());
    EXPECT_TRUE(fresh.MessageNotFound().isEmpty());

    // each field set joins the list once; an entry with an alias counts as the column
    fresh.setListFields({QStringLiteral("CodFabr Codigo")});
    fresh.setLookUpField(QStringLiteral("DesFabr"));
    fresh.setReturnField(QStringLiteral("codfabr"));
    fresh.setSortField(QStringLiteral("DesFabr"));
    fresh.setSortField(QStringLiteral("CodFabrica"));
    // Columns are compared without regard to case or alias, so "codfabr" is already there as
    // "CodFabr Codigo". The whole name counts, though: "CodFabrica" joins the list although it
    // begins like CodFabr.
    EXPECT_EQ(fresh.ListFields(), QStringList({"CodFabr Codigo", "DesFabr", "CodFabrica"}));
    // No caption was given, so the lookup field's name stands in for it.
    EXPECT_EQ(fresh.LookUpWindowCaption(), "DesFabr");
}

TEST_F(DbzLookupEditTest, APrefixOfOneRowIsTakenAtOnceAndOneOfSeveralOpensTheList) {
    bool listShown = false;
    {
        // This driver should find nothing to do, as "ACME I" fits one row. Its own block ends it
        // before the next driver is made.
        ModalDriver driver([&](QWidget*) { listShown = true; });
        typeAndEnter(QStringLiteral("ACME I"));
    }
    EXPECT_FALSE(listShown);
    EXPECT_EQ(edit->text(), "ACME INDUSTRIAL");
    EXPECT_EQ(companion->text(), "2");
    EXPECT_TRUE(system.messages.shown().isEmpty());

    QStringList listed;
    ModalDriver driver([&](QWidget* modal) {
        TfrmDbzLookupEditForm* list = asList(modal);
        for (int row = 0; row < list->dbgrList->model()->rowCount(); ++row)
            listed.append(list->dbgrList->model()->index(row, 0).data().toString());
        EXPECT_EQ(list->windowTitle(), "DesFabr");
        EXPECT_EQ(list->focusWidget(), list->edLookUp);
        // The first Down leaves the edit bar for the grid, which stands on its first row; the
        // second moves to ACME INDUSTRIAL, and Return takes that row.
        pressKey(list->edLookUp, Qt::Key_Down);
        pressKey(list->dbgrList, Qt::Key_Down);
        pressKey(list->dbgrList, Qt::Key_Return);
    });
    typeAndEnter(QStringLiteral("ACM"));
    ASSERT_TRUE(driver.ran());
    EXPECT_EQ(listed, QStringList({"ACME FERRAMENTAS", "ACME INDUSTRIAL"}));
    EXPECT_EQ(edit->text(), "ACME INDUSTRIAL");
    EXPECT_EQ(companion->text(), "2");
    // Once a row is chosen the result is closed again.
    EXPECT_FALSE(edit->LookUpDataSet().isActive());
}

TEST_F(DbzLookupEditTest, TheEditBarOfTheListSearchesAgain) {
    int rowsAfterSearch = -1;
    ModalDriver driver([&](QWidget* modal) {
        TfrmDbzLookupEditForm* list = asList(modal);
        list->edLookUp->setText(QStringLiteral("B"));
        pressKey(list->edLookUp, Qt::Key_Return);
        rowsAfterSearch = list->dbgrList->model()->rowCount();
        list->btnOk->click();
    });
    // An empty text matches every row, which opens the list with something left to narrow down.
    // "B" then leaves BETA LTDA alone, since O'BRIEN only contains the letter.
    typeAndEnter(QStringLiteral(""));
    ASSERT_TRUE(driver.ran());
    // one row found from the edit bar is taken, and Ok confirms it
    EXPECT_EQ(rowsAfterSearch, 1);
    EXPECT_EQ(edit->text(), "BETA LTDA");
    EXPECT_EQ(companion->text(), "3");
}

TEST_F(DbzLookupEditTest, CancellingTheListLeavesTextAndCompanionAndCallsOnAbort) {
    // The three ways out of the list: Esc in the grid, Esc in the edit bar and the cancel button.
    // All must end alike.
    const std::vector<std::function<void(TfrmDbzLookupEditForm*)>> cancels = {
        [](TfrmDbzLookupEditForm* list) { pressKey(list->dbgrList, Qt::Key_Escape); },
        [](TfrmDbzLookupEditForm* list) { pressKey(list->edLookUp, Qt::Key_Escape); },
        [](TfrmDbzLookupEditForm* list) { list->btnCancelar->click(); },
    };
    for (const auto& cancel : cancels) {
        // No row has code 99, so a code written in spite of the cancelling would show.
        companion->setText(QStringLiteral("99"));
        int aborts = 0;
        int selects = 0;
        // The handlers are set anew on each pass because they refer to counters that live for that
        // pass alone.
        edit->OnAbort = [&](TDBZLookUpEdit* sender) {
            EXPECT_EQ(sender, edit);
            ++aborts;
        };
        edit->OnSelect = [&](TDBZLookUpEdit*, const QString&, QVariant&, QVariant&) { ++selects; };
        ModalDriver driver([&](QWidget* modal) { cancel(asList(modal)); });
        typeAndEnter(QStringLiteral("ACM"));
        ASSERT_TRUE(driver.ran());
        EXPECT_EQ(edit->text(), "ACM");
        EXPECT_EQ(companion->text(), "99");
        EXPECT_EQ(aborts, 1);
        EXPECT_EQ(selects, 0);
        EXPECT_TRUE(edit->Aborted());
    }
}

TEST_F(DbzLookupEditTest, RemovesALeadingDboPrefixInAnyCase) {
    const struct {
        const char* given;
        const char* used;
    } cases[] = {
        {"dbo.Fabricantes", "Fabricantes"},
        {"DBO.Fabricantes", "Fabricantes"},
        {"Dbo.Fabricantes", "Fabricantes"},
        {"Fabricantes", "Fabricantes"},
    };
    for (const auto& c : cases) {
        edit->setTableName(QString::fromLatin1(c.given));
        EXPECT_EQ(edit->TableName(), c.used) << c.given;
        // Called directly, so no list is involved. Finding BETA proves that the table name works
        // in a statement, and QueryLines shows the name as it was used.
        edit->DoLookUp(QStringLiteral("BETA"));
        EXPECT_TRUE(edit->Found()) << c.given;
        EXPECT_TRUE(edit->QueryLines().first().endsWith(QStringLiteral(" from Fabricantes where DesFabr")))
            << edit->QueryLines().first().toStdString();
    }
    EXPECT_TRUE(system.messages.shown().isEmpty());
}

TEST_F(DbzLookupEditTest, SelectsTheReturnAndSortColumnsMissingFromTheList) {
    edit->setSortField(QStringLiteral("DesFabr"));
    edit->setListFields({QStringLiteral("DesFabr")});
    edit->DoLookUp(QStringLiteral("BETA"));
    // CodFabr is added to the columns because the companion needs its value, while DesFabr,
    // already listed, is not repeated as sort column. The statement is kept in parts: columns and
    // field, comparison, order.
    EXPECT_EQ(edit->QueryLines(), QStringList({"Select DesFabr, CodFabr from Fabricantes where DesFabr",
                                               " like :StrParam escape '\\' ", " order by DesFabr"}));
    EXPECT_EQ(companion->text(), "3");

    // an entry carrying an alias counts as the column, and its value is read by the alias
    edit->setListFields({QStringLiteral("DesFabr Nome"), QStringLiteral("CodFabr Codigo")});
    edit->setSortField({});
    // Emptied so that the 3 expected below must come from this search and not from the one before.
    companion->clear();
    edit->DoLookUp(QStringLiteral("BETA"));
    EXPECT_EQ(edit->QueryLines().first(),
              "Select DesFabr Nome, CodFabr Codigo from Fabricantes where DesFabr");
    EXPECT_EQ(edit->text(), "BETA LTDA");
    EXPECT_EQ(companion->text(), "3");
}

TEST_F(DbzLookupEditTest, BuildsThePatternFromTheFilterOption) {
    // The filter option decides where the wildcard % goes: after the text, before it or on both
    // sides, and an empty text gives a single %. In "100\%%" the first % is the typed sign,
    // escaped, and the second is the wildcard; unescaped, the pattern would also fit "100 PECAS"
    // and find 2 rows. In the same way "C_D%" would also fit "CXD METAIS".
    const struct {
        TFilterOption option;
        const char* typed;
        const char* pattern;
        int rows;
    } cases[] = {
        {foBeginWith, "ACME", "ACME%", 2},
        {foEndWith, "METAIS", "%METAIS", 2},
        {foBetween, "LTD", "%LTD%", 1},
        {foBetween, "", "%", 8},
        // what the operator types is text: a quote, a percent sign, an underscore
        {foBeginWith, "O'BRIEN", "O'BRIEN%", 1},
        {foBeginWith, "100%", "100\\%%", 1},
        {foBeginWith, "C_D", "C\\_D%", 1},
    };
    edit->setAlwaysShowWindow(true); // keeps the text as typed
    for (const auto& c : cases) {
        edit->setFilterOption(c.option);
        QVariant sent;
        // The event sees the pattern as it is about to be sent, which makes it the place to read
        // the escaped text.
        edit->OnSendQuery = [&](TDBZLookUpEdit*, const QString&, QStringList&, QVariant& pattern) {
            sent = pattern;
        };
        // A direct call runs the search without opening the list, even when several rows match, so
        // no driver is needed and the result can be counted afterwards.
        edit->DoLookUp(QString::fromUtf8(c.typed));
        EXPECT_EQ(sent.toString(), QString::fromUtf8(c.pattern)) << c.typed;
        EXPECT_EQ(edit->LookUpDataSet().recordCount(), c.rows) << c.typed;
    }
    EXPECT_TRUE(system.messages.shown().isEmpty());
}

TEST_F(DbzLookupEditTest, AnOnSendQueryStatementWithoutStrParamRunsUnchanged) {
    QStringList methods;
    edit->OnSendQuery = [&](TDBZLookUpEdit*, const QString& method, QStringList& query, QVariant&) {
        methods.append(method);
        // Nothing in this statement takes the search text, so ACME has no effect and the row with
        // code 3 comes back.
        query = QStringList{QStringLiteral("Select CodFabr, DesFabr from Fabricantes"),
                            QStringLiteral("where CodFabr = 3")};
    };
    edit->DoLookUp(QStringLiteral("ACME"));
    EXPECT_EQ(edit->QueryLines(),
              QStringList({"Select CodFabr, DesFabr from Fabricantes", "where CodFabr = 3"}));
    EXPECT_EQ(edit->text(), "BETA LTDA");
    EXPECT_EQ(companion->text(), "3");

    // a rewritten statement that keeps StrParam receives the changed pattern
    edit->OnSendQuery = [&](TDBZLookUpEdit*, const QString& method, QStringList& query, QVariant& pattern) {
        methods.append(method);
        // The comparison is the last line here because no sort field is set, so a further
        // condition can simply be appended.
        query.append(QStringLiteral(" and CodFabr > :pMinimo"));
        pattern = QStringLiteral("ACME%");
    };
    // Values for the parameters that the event added. "ACME%" fits codes 1 and 2, and "greater
    // than 1" leaves ACME INDUSTRIAL, although the typed ZZZ fits no row.
    edit->QueryParams = {{QStringLiteral("pMinimo"), 1}};
    edit->DoLookUp(QStringLiteral("ZZZ"));
    EXPECT_EQ(edit->text(), "ACME INDUSTRIAL");
    EXPECT_EQ(methods, QStringList({"DoLookUp", "DoLookUp"}));
    EXPECT_TRUE(system.messages.shown().isEmpty());
}

// Both searches raise the events in the same order: start, open, select, end. The method name
// tells a handler which search it serves, and what OnSelect writes to its arguments replaces the
// values of the row.
TEST_F(DbzLookupEditTest, PassesTheMethodNamesAndLetsTheEventsChangeTheChoice) {
    QStringList calls;
    edit->OnStart = [&](TDBZLookUpEdit*, const QString& method, bool&) { calls.append("start " + method); };
    edit->AfterOpen = [&](db::RecordTable& result) {
        calls.append(QStringLiteral("open %1").arg(result.recordCount()));
    };
    edit->OnSelect = [&](TDBZLookUpEdit* sender, const QString& method, QVariant& lookUp, QVariant& code) {
        calls.append("select " + method);
        // the result stands on the chosen row for further columns
        EXPECT_EQ(sender->LookUpDataSet().value(QStringLiteral("DESFABR")), lookUp);
        lookUp = lookUp.toString() + QStringLiteral(" *");
        code = 42;
    };
    edit->OnEndQuery = [&](TDBZLookUpEdit*, db::RecordTable&) { calls.append(QStringLiteral("end")); };

    edit->DoLookUp(QStringLiteral("BETA"));
    EXPECT_EQ(edit->text(), "BETA LTDA *");
    EXPECT_EQ(companion->text(), "42");

    // The blanks around the code are ignored for the search, which finds row 4.
    companion->setText(QStringLiteral(" 4 "));
    EXPECT_TRUE(edit->SearchByReturnField());
    EXPECT_EQ(edit->text(), "O'BRIEN TOOLS *");
    // A search by code leaves the companion as typed: neither the trimmed 4 nor the 42 set by the
    // event is written back.
    EXPECT_EQ(companion->text(), " 4 ");
    EXPECT_FALSE(edit->LookUpDataSet().isActive());
    EXPECT_EQ(calls,
              QStringList({"start DoLookUp", "open 1", "select DoLookUp", "end", "start SearchByReturnField",
                           "open 1", "select SearchByReturnField", "end"}));
}

TEST_F(DbzLookupEditTest, OnStartMayVetoEitherSearch) {
    edit->OnStart = [](TDBZLookUpEdit*, const QString&, bool& execute) { execute = false; };
    edit->setText(QStringLiteral("x"));
    edit->DoLookUp(QStringLiteral("BETA"));
    // The veto comes before the statement is built, so there is none to see.
    EXPECT_TRUE(edit->QueryLines().isEmpty());
    companion->setText(QStringLiteral("3"));
    EXPECT_FALSE(edit->SearchByReturnField());
    // A vetoed code search also leaves the text alone, unlike one that finds nothing, which
    // empties it.
    EXPECT_EQ(edit->text(), "x");

    // with AlwaysShowWindow a vetoed search opens no list either
    edit->setAlwaysShowWindow(true);
    // Would close the list if it opened, so that a failure shows in ran() and does not leave the
    // test waiting.
    ModalDriver driver([](QWidget* modal) { asList(modal)->reject(); });
    typeAndEnter(QStringLiteral("BETA"));
    EXPECT_FALSE(driver.ran());
    EXPECT_TRUE(system.messages.shown().isEmpty());
}

TEST_F(DbzLookupEditTest, AlwaysShowWindowOpensTheListForOneRow) {
    edit->setAlwaysShowWindow(true);
    // "BET" fits one row, which would be taken at once without AlwaysShowWindow. Here it waits in
    // the list until Return confirms it.
    ModalDriver driver([](QWidget* modal) { pressKey(asList(modal)->dbgrList, Qt::Key_Return); });
    typeAndEnter(QStringLiteral("BET"));
    ASSERT_TRUE(driver.ran());
    EXPECT_EQ(edit->text(), "BETA LTDA");
    EXPECT_EQ(companion->text(), "3");
}

TEST_F(DbzLookupEditTest, ReportsNotFoundWithTheMessageOrTheEvent) {
    // An empty message falls back to the standard text. When OnNotFound is set it takes the place
    // of the message, even of one given; a null "shown" marks that case.
    const struct {
        const char* message;
        bool event;
        const char* shown;
    } cases[] = {
        {"", false, "Registro não encontrado!"},
        {"Fabricante não encontrado!", false, "Fabricante não encontrado!"},
        {"Fabricante não encontrado!", true, nullptr},
    };
    for (const auto& c : cases) {
        system.messages.clear();
        edit->setMessageNotFound(QString::fromUtf8(c.message));
        int notFound = 0;
        edit->OnNotFound = c.event ? TDBZLookUpEdit::TNotifyEvent([&](TDBZLookUpEdit*) { ++notFound; })
                                   : TDBZLookUpEdit::TNotifyEvent();
        // No row has code 55. It shows first that a failed text search leaves the companion alone,
        // and then serves as the code that the second search cannot find.
        companion->setText(QStringLiteral("55"));
        typeAndEnter(QStringLiteral("ZZZ"));
        EXPECT_EQ(edit->text(), "ZZZ");
        EXPECT_EQ(companion->text(), "55");
        // the code search also empties the control
        EXPECT_FALSE(edit->SearchByReturnField());
        EXPECT_EQ(edit->text(), "");
        if (c.shown) {
            // One report from the text search and one from the code search.
            ASSERT_EQ(system.messages.shown().size(), 2);
            EXPECT_EQ(system.messages.shown().first().kind, MessageKind::Information);
            EXPECT_EQ(system.messages.texts(), QStringList(2, QString::fromUtf8(c.shown)));
        } else {
            EXPECT_TRUE(system.messages.shown().isEmpty());
            EXPECT_EQ(notFound, 2);
        }
    }
}

TEST_F(DbzLookupEditTest, SearchesByTheCodeInTheCompanionAsItsColumnTypeAsks) {
    companion->setText(QStringLiteral(""));
    // An empty code is not a failed search: the result is false, but with no message and no
    // statement.
    EXPECT_FALSE(edit->SearchByReturnField());
    EXPECT_TRUE(system.messages.shown().isEmpty());
    EXPECT_TRUE(edit->QueryLines().isEmpty());

    companion->setText(QStringLiteral("2"));
    EXPECT_TRUE(edit->SearchByReturnField());
    // A code is compared with = and not with LIKE, so it has to match in full and needs no escape.
    EXPECT_EQ(edit->QueryLines(),
              QStringList({"Select DesFabr, CodFabr from Fabricantes where CodFabr = :StrParam "}));
    EXPECT_EQ(edit->text(), "ACME INDUSTRIAL");

    // a numeric return column refuses a code that is not a number, before any statement
    companion->setText(QStringLiteral("2A"));
    // Tells the refusal from a search that finds nothing: the exception leaves this text standing,
    // where "not found" would empty it.
    edit->setText(QStringLiteral("kept"));
    EXPECT_THROW(edit->SearchByReturnField(), Error);
    EXPECT_EQ(edit->text(), "kept");

    // a text return column takes the code as typed
    TDBZLookUpEdit unit(system.messages, &window);
    auto* codUn = new QLineEdit(&window);
    codUn->setObjectName(QStringLiteral("edtCodUn"));
    unit.setTableName(QStringLiteral("Unidades"));
    unit.setLookUpField(QStringLiteral("DesUn"));
    unit.setReturnField(QStringLiteral("CodUn"));
    unit.setEditName(QStringLiteral("edtCodUn"));
    unit.setZConection(&db.connection());
    codUn->setText(QStringLiteral("CX"));
    EXPECT_TRUE(unit.SearchByReturnField());
    EXPECT_EQ(unit.text(), "CAIXA");
    EXPECT_TRUE(system.messages.shown().isEmpty());
}

TEST_F(DbzLookupEditTest, ShowsDatabaseFailuresOrHandsThemToOnError) {
    // the probe of a missing table is shown when the connection is set
    TDBZLookUpEdit missing(system.messages, &window);
    missing.setTableName(QStringLiteral("NaoExiste"));
    missing.setLookUpField(QStringLiteral("Nome"));
    missing.setReturnField(QStringLiteral("Codigo"));
    // The table name is first tried here and not at the first search, so a wrong name is reported
    // before the operator types anything.
    missing.setZConection(&db.connection());
    ASSERT_EQ(system.messages.shown().size(), 1);
    EXPECT_EQ(system.messages.shown().first().kind, MessageKind::Error);
    // in the operator's words: the server's text (naming the table) is for the log
    EXPECT_EQ(system.messages.last(), db::MensagemBancoRecusou);

    system.messages.clear();
    missing.setText(QStringLiteral("abc"));
    // The search fails with an error of its own. It is shown once, the text stays as typed and
    // Found is false.
    missing.DoLookUp(missing.text());
    ASSERT_EQ(system.messages.shown().size(), 1);
    EXPECT_EQ(system.messages.shown().first().kind, MessageKind::Error);
    EXPECT_EQ(missing.text(), "abc");
    EXPECT_FALSE(missing.Found());

    system.messages.clear();
    QString handled;
    // With OnError set the exception goes to the handler instead of the message box, so the
    // message list stays empty.
    missing.OnError = [&](TDBZLookUpEdit*, const std::exception& error) {
        handled = QString::fromUtf8(error.what());
    };
    missing.DoLookUp(missing.text());
    EXPECT_TRUE(system.messages.shown().isEmpty());
    EXPECT_FALSE(handled.isEmpty());
}

TEST_F(DbzLookupEditTest, AppliesDisplayFormatsAndTitlesByColumnPosition) {
    db.connection().executeScript(QStringLiteral(
        "CREATE TABLE Precos (Codigo INTEGER NOT NULL PRIMARY KEY, Nome VARCHAR(20), Valor DOUBLE PRECISION,"
        " Dia DATE);"
        "INSERT INTO Precos VALUES (7, 'PARAFUSO', 1234.5, '2026-12-15');"
        "INSERT INTO Precos VALUES (8, 'PORCA', 0.125, NULL);"));
    TDBZLookUpEdit prices(system.messages, &window);
    prices.setTableName(QStringLiteral("Precos"));
    prices.setListFields(
        {QStringLiteral("Codigo"), QStringLiteral("Nome"), QStringLiteral("Valor"), QStringLiteral("Dia")});
    prices.setLookUpField(QStringLiteral("Nome"));
    prices.setReturnField(QStringLiteral("Codigo"));
    prices.setSortField(QStringLiteral("Codigo"));
    // Formats and titles are matched to the columns by position. Nome is text, so its "#0.00" has
    // no effect; the entry is there to keep the formats after it in step.
    prices.setDisplayFormats({QStringLiteral("000000"), QStringLiteral("#0.00"), QStringLiteral("#,##0.00"),
                              QStringLiteral("dd/MM/yyyy")});
    // The third title is empty and the fourth is missing; in both cases the label falls back to
    // the column's name in capitals.
    prices.setColTitles({QStringLiteral("Código"), QStringLiteral("Nome"), QString()});
    prices.setZConection(&db.connection());
    prices.setAlwaysShowWindow(true);
    // "P" fits both rows, and sorting by Codigo puts PARAFUSO, code 7, in row 0 and PORCA, code 8,
    // in row 1.
    prices.DoLookUp(QStringLiteral("P"));

    const db::RecordTable& result = prices.LookUpDataSet();
    auto cell = [&](int row, int column) { return result.displayTextAt(row, column); };
    // a text column ignores its format
    EXPECT_EQ(QStringList({cell(0, 0), cell(0, 1), cell(0, 2), cell(0, 3)}),
              QStringList({"000007", "PARAFUSO", "1.234,50", "15/12/2026"}));
    // 0.125 is rounded up to two places, and a NULL date shows as empty text.
    EXPECT_EQ(QStringList({cell(1, 2), cell(1, 3)}), QStringList({"0,13", ""}));
    EXPECT_EQ(result.field(0).displayLabel(), "Código");
    EXPECT_EQ(result.field(2).displayLabel(), "VALOR");
    EXPECT_EQ(result.field(3).displayLabel(), "DIA");
}

TEST_F(DbzLookupEditTest, SizesTheListWindowAndTheDropDown) {
    // Narrower than the button bar needs, so that the lower limit of the width shows in the
    // result.
    edit->setLookUpWindowWidth(150);
    edit->setLookUpWindowHeight(120);
    edit->setLookUpWindowCaption(QStringLiteral("Fabricantes"));
    // columns narrower than the window given
    edit->setColChars({{QStringLiteral("DESFABR"), 4}});
    QSize windowSize;
    bool barsShown = false;
    {
        ModalDriver driver([&](QWidget* modal) {
            TfrmDbzLookupEditForm* list = asList(modal);
            windowSize = list->size();
            barsShown = list->pnButtons->isVisible() && list->pnEdit->isVisible();
            EXPECT_EQ(list->windowTitle(), "Fabricantes");
            EXPECT_EQ(list->edLookUp->text(), "ACME");
            list->reject();
        });
        typeAndEnter(QStringLiteral("ACME"));
        ASSERT_TRUE(driver.ran());
    }
    // the button bar keeps the window at least 225 wide
    EXPECT_EQ(windowSize, QSize(225, 200));
    EXPECT_TRUE(barsShown);

    // columns wider than the window given widen it: the names show whole
    edit->setColChars({});
    int wideWidth = 0;
    int columnsWidth = 0;
    int namesWidth = 0;
    {
        ModalDriver driver([&](QWidget* modal) {
            TfrmDbzLookupEditForm* list = asList(modal);
            wideWidth = list->width();
            columnsWidth = list->columnsWidth();
            namesWidth = list->dbgrList->columnWidth(0);
            list->reject();
        });
        typeAndEnter(QStringLiteral("ACME"));
        ASSERT_TRUE(driver.ran());
    }
    // Makes sure that the columns really are wider than the lower limit; otherwise the next check
    // could pass without the window having been widened.
    EXPECT_GT(columnsWidth, 225);
    EXPECT_EQ(wideWidth, columnsWidth);
    EXPECT_GT(namesWidth, edit->fontMetrics().horizontalAdvance(QStringLiteral("ACME FERRAMENTAS")));

    // auto-sized: as wide as the columns, indicator and borders included, even when
    // narrower than the width given
    edit->setLookUpWindowWidth(900);
    edit->setLookUpWindowOptions(lwoShowButtons | lwoAutoSize);
    edit->setGridOptions(goIndicator | goRowSelect);
    int autoWidth = 0;
    int expectedWidth = 0;
    {
        ModalDriver driver([&](QWidget* modal) {
            TfrmDbzLookupEditForm* list = asList(modal);
            EXPECT_FALSE(list->pnEdit->isVisible());
            autoWidth = list->width();
            expectedWidth = list->columnsWidth();
            list->reject();
        });
        typeAndEnter(QStringLiteral("ACME"));
        ASSERT_TRUE(driver.ran());
    }
    // The same columns as before with goIndicator added, so the increase comes from the indicator.
    EXPECT_GT(expectedWidth, columnsWidth) << "the indicator column";
    EXPECT_LT(expectedWidth, 900);
    EXPECT_EQ(autoWidth, expectedWidth);
    // Both bars are asked for again, so their absence below is the doing of the drop-down style
    // and not of the options.
    edit->setLookUpWindowOptions(lwoShowButtons | lwoShowLookUpEdit);

    // The control gets a known place and size in a visible window, because the drop-down is placed
    // by the control's position on the screen.
    window.resize(400, 100);
    edit->setGeometry(10, 20, 180, 24);
    window.show();
    edit->setStyle(stDropDown);
    QRect dropDown;
    ModalDriver driver([&](QWidget* modal) {
        TfrmDbzLookupEditForm* list = asList(modal);
        dropDown = list->geometry();
        EXPECT_FALSE(list->pnButtons->isVisible());
        EXPECT_FALSE(list->pnEdit->isVisible());
        list->reject();
    });
    typeAndEnter(QStringLiteral("ACME"));
    ASSERT_TRUE(driver.ran());
    // The width is the control's own 180 and not the 900 set above; the height is the 120 given,
    // with no bars added.
    EXPECT_EQ(dropDown.size(), QSize(180, 120));
    // The list starts one pixel to the left of the control and overlaps its bottom edge by one.
    EXPECT_EQ(dropDown.topLeft(), edit->mapToGlobal(QPoint(-1, edit->height() - 1)));
}

TEST_F(DbzLookupEditTest, TypingOpensAFreeDropDownThatEscCancels) {
    edit->setMode(mdSearchOnChange);
    edit->setStyle(stDropDown);
    window.show();
    edit->setFocus();
    int aborts = 0;
    edit->OnAbort = [&](TDBZLookUpEdit*) { ++aborts; };

    // "A" fits the two ACME rows, so the list opens. It is not modal: the key press returns at
    // once and the test goes on without a driver.
    pressKey(edit, Qt::Key_A, QStringLiteral("A"));
    ASSERT_NE(edit->LookUpWindow(), nullptr);
    EXPECT_TRUE(edit->LookUpWindow()->isVisible());
    EXPECT_EQ(edit->LookUpWindow()->dbgrList->model()->rowCount(), 2);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    pressKey(edit, Qt::Key_Escape);
    EXPECT_FALSE(edit->LookUpWindow()->isVisible());
    EXPECT_EQ(aborts, 1);
    // Esc gives up the list but not the typing: the letter stays, and the companion is still
    // empty.
    EXPECT_EQ(edit->text(), "A");
    EXPECT_EQ(companion->text(), "");

    // a further letter narrows the search to one row, taken at once
    pressKey(edit, Qt::Key_C, QStringLiteral("C"));
    pressKey(edit, Qt::Key_M, QStringLiteral("M"));
    pressKey(edit, Qt::Key_E, QStringLiteral("E"));
    pressKey(edit, Qt::Key_Space, QStringLiteral(" "));
    pressKey(edit, Qt::Key_F, QStringLiteral("F"));
    EXPECT_EQ(edit->text(), "ACME FERRAMENTAS");
    EXPECT_EQ(companion->text(), "1");
}

TEST_F(DbzLookupEditTest, OpensTheListOnDoubleClickAndOnLeavingWhenSoConfigured) {
    // The events are built by hand and delivered with sendEvent, which returns after they are
    // handled, so the outcome can be checked on the next line.
    auto doubleClick = [this] {
        QMouseEvent click(QEvent::MouseButtonDblClick, QPointF(2, 2), edit->mapToGlobal(QPointF(2, 2)),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(edit, &click);
    };
    auto leave = [this] {
        QFocusEvent focusOut(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(edit, &focusOut);
    };
    // A double click opens the list although the mode waits for Enter, but not on a read-only
    // control. Leaving the control searches just in the mode made for it.
    const struct {
        const char* name;
        TLookUpMode mode;
        bool readOnly;
        std::function<void()> action;
        bool opens;
    } cases[] = {
        {"double click", mdSearchOnEnterKey, false, doubleClick, true},
        {"double click on a read-only control", mdSearchOnEnterKey, true, doubleClick, false},
        {"leaving, searching on exit", mdSearchOnExit, false, leave, true},
        {"leaving, searching on Enter", mdSearchOnEnterKey, false, leave, false},
    };
    for (const auto& c : cases) {
        edit->setMode(c.mode);
        edit->setReadOnly(c.readOnly);
        // Two rows fit ACME, so a search that starts has to open the list. Return then takes the
        // first row, and an unchanged "ACME" shows that no search took place.
        edit->setText(QStringLiteral("ACME"));
        ModalDriver driver([](QWidget* modal) { pressKey(asList(modal)->dbgrList, Qt::Key_Return); });
        c.action();
        EXPECT_EQ(driver.ran(), c.opens) << c.name;
        EXPECT_EQ(edit->text(), c.opens ? "ACME FERRAMENTAS" : "ACME") << c.name;
    }
}
