/*
 * Drives the product search window through its boxes, keys and buttons, then checks the result
 * table, the grid, the focus and the messages shown. The fixture's tests share a hand-made
 * catalogue of seven products, while the demo store test runs on the content a default
 * TestDatabase brings. A typical test opens the window, fills boxes with typeInto, sends a key
 * with press to whichever control has the focus, and compares the codes left in cdsConsulta. Where
 * a key or call opens a modal window, a ModalDriver has to exist beforehand, because control does
 * not come back until that window closes.
 */
#include "database/ui/RecordTableModel.h"
#include "registration/ui/TfrmPesquisaProduto.h"

#include "registration/ModalDriver.h"
#include "registration/ProductTables.h"
#include "registration/ui/TDBZLookUpEdit.h"
#include "support/FakeSystem.h"
#include "support/TestDatabase.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <gtest/gtest.h>

using namespace mirovex;
using namespace mirovex::registration;
using mirovex::testing::FakeSystem;
using mirovex::testing::ModalDriver;
using mirovex::testing::pressKey;
using mirovex::testing::TestDatabase;

namespace {

const QString nothingFound = QStringLiteral("Nenhum produto encontrado com os parâmetros informados!");

// Walks the records from position 0 to the last, so the list keeps the result's order and its
// repeated products. Checks on which product comes first use it without sorted().
QList<qlonglong> codesOf(const db::RecordTable& table) {
    QList<qlonglong> codes;
    for (int position = 0; position < table.recordCount(); ++position)
        codes.append(table.valueAt(position, QStringLiteral("CODPRO")).toLongLong());
    return codes;
}

// Takes the list by value and sorts that copy, so the caller's list keeps its order. It serves
// checks where only the products found matter; duplicates stay in.
QList<qlonglong> sorted(QList<qlonglong> codes) {
    std::sort(codes.begin(), codes.end());
    return codes;
}

// GoogleTest builds a new fixture for each test, so SetUp inserts the catalogue anew and changes
// made by one test do not reach the next. The context only points at the connection and takes its
// services from the fake system, so db and system are declared before it and outlive it. Forms are
// locals of the tests and are gone before any of these members.
class PesquisaProdutoTest : public ::testing::Test {
protected:
    void SetUp() override {
        mirovex::testing::insertProductCatalogue(db.connection());
        context.services = system.services();
        context.connection = &db.connection();
    }

    // The focus is set after show() and put in the internal code box, so a test that presses F4
    // without typing sends it from there.
    std::unique_ptr<TfrmPesquisaProduto> openForm() {
        auto form = std::make_unique<TfrmPesquisaProduto>(context);
        form->show();
        form->edtCodPro->setFocus();
        return form;
    }

    // The key goes to the control with the focus, as the keyboard sends it.
    static void press(TfrmPesquisaProduto& form, int key) {
        // focusWidget() names the child that last took the focus inside the form even if the
        // window is not the active one, so the tests do not depend on window activation. With no
        // such child the form itself gets the key.
        pressKey(form.focusWidget() ? form.focusWidget() : &form, key);
    }

    // Replaces the whole text in one step, with no key events. Moving the focus first matters: the
    // next press() goes to this box, and Return acts according to the box it is pressed in.
    static void typeInto(QLineEdit* edit, const QString& text) {
        edit->setFocus();
        edit->setText(text);
    }

    TestDatabase db{TestDatabase::Content::Schema};
    FakeSystem system;
    AppContext context;
};

} // namespace

// Five of the seven products are expected: 6 points to a description that does not exist and 7 has
// no manufacturer. The grid starts disabled, and a search that finds something enables it and
// moves the focus into it.
TEST_F(PesquisaProdutoTest, ListsEveryProductWithDescriptionAndManufacturerWhenNoParameterIsGiven) {
    auto form = openForm();
    EXPECT_EQ(form->windowTitle(), "Pesquisa de produtos");
    EXPECT_FALSE(form->dbgProdutos->isEnabled());
    press(*form, Qt::Key_F4);
    EXPECT_EQ(sorted(codesOf(form->cdsConsulta)), QList<qlonglong>({1, 2, 3, 4, 5}));
    EXPECT_TRUE(form->dbgProdutos->isEnabled());
    EXPECT_EQ(form->focusWidget(), form->dbgProdutos);
    EXPECT_TRUE(system.messages.shown().isEmpty());

    // the grid shows the named columns with their titles and masks
    auto* model = form->dbgProdutos->model();
    QStringList titles;
    for (int column = 0; column < model->columnCount(); ++column)
        titles.append(model->headerData(column, Qt::Horizontal).toString());
    EXPECT_EQ(titles, QStringList({"Cód.Int", "Cód.Fornecedor", "Descrição", "Marca", "Estoque", "Preço",
                                   "Unidade", "IAT", "IPPT", "ST", "ICMS(%)"}));
    // The order of the rows is not fixed here, so product 1 is located first and its record
    // position serves as the grid row. Its code 1 is shown padded to 14 digits and its price 1.5
    // as 1,50.
    ASSERT_TRUE(form->cdsConsulta.locate(QStringLiteral("CODPRO"), 1));
    const int row = form->cdsConsulta.position();
    EXPECT_EQ(model->index(row, 0).data().toString(), "00000000000001");
    EXPECT_EQ(model->index(row, 5).data().toString(), "1,50");
}

TEST_F(PesquisaProdutoTest, FiltersByEachCriterionTakingTypedTextLiterally) {
    // Products 4 (50%OFF) and 5 (50XOFF), like the texts NYLON 100% and NYLON 100X, differ only
    // where a percent sign stands. If the typed sign acted as a LIKE wildcard, 50% would find both
    // 4 and 5 instead of 4 alone. The O'NEIL case does the same for a quote, which must reach the
    // database as plain text.
    const struct {
        const char* name;
        std::function<void(TfrmPesquisaProduto&)> fill;
        QList<qlonglong> codes;
    } cases[] = {
        {"internal code", [](auto& f) { typeInto(f.edtCodPro, "2"); }, {2}},
        {"manufacturer code prefix", [](auto& f) { typeInto(f.dbleCodProFabr, "AB"); }, {1, 2}},
        {"percent in manufacturer code", [](auto& f) { typeInto(f.dbleCodProFabr, "50%"); }, {4}},
        {"description", [](auto& f) { typeInto(f.edtCodDescPro, "10"); }, {1, 4}},
        {"manufacturer", [](auto& f) { typeInto(f.edtCodFabr, "2"); }, {3, 4, 5}},
        {"second information", [](auto& f) { typeInto(f.edtInfCompl[1], "AZUL"); }, {1, 4}},
        {"percent in information", [](auto& f) { typeInto(f.edtInfCompl[2], "100%"); }, {3}},
        {"quote in information", [](auto& f) { typeInto(f.edtInfCompl[3], "O'NEIL"); }, {4}},
        {"first information is no criterion",
         [](auto& f) { typeInto(f.edtInfCompl[0], "AZUL"); },
         {1, 2, 3, 4, 5}},
        {"fifth information is no criterion",
         [](auto& f) { typeInto(f.edtInfCompl[4], "AZUL"); },
         {1, 2, 3, 4, 5}},
        {"criteria together",
         [](auto& f) {
             // Manufacturer 2 alone gives 3, 4 and 5; NYLON then drops 4, whose text is O'NEIL
             // AZUL. The criteria narrow each other rather than add up.
             typeInto(f.edtCodFabr, "2");
             typeInto(f.edtInfCompl[1], "NYLON");
         },
         {3, 5}},
    };
    // Each case gets a new form, so text from one criterion cannot narrow the next. The case name
    // is printed on failure.
    for (const auto& c : cases) {
        auto form = openForm();
        c.fill(*form);
        press(*form, Qt::Key_F4);
        EXPECT_EQ(sorted(codesOf(form->cdsConsulta)), c.codes) << c.name;
    }
    EXPECT_TRUE(system.messages.shown().isEmpty());
}

// Product 1 lists 2, 3 and itself as similar, so four rows come back: 1 as the product searched
// for, then 1, 2 and 3 as similar ones. Only the first place is fixed; the rest are compared
// sorted.
TEST_F(PesquisaProdutoTest, AProductCodeBringsItsSimilarProductsAfterItKeepingDuplicates) {
    auto form = openForm();
    typeInto(form->edtCodPro, QStringLiteral("1"));
    press(*form, Qt::Key_Return);
    const QList<qlonglong> codes = codesOf(form->cdsConsulta);
    ASSERT_EQ(codes.size(), 4);
    EXPECT_EQ(codes.first(), 1);
    EXPECT_EQ(sorted(codes.mid(1)), QList<qlonglong>({1, 2, 3}));

    // the other criteria do not narrow the similar products
    form = openForm();
    // Product 1 is made by manufacturer 1, so asking for manufacturer 2 removes its own row. The
    // three similar rows remain, and the 1 among them comes from its link to itself, which is why
    // there are three rows and not four.
    typeInto(form->edtCodPro, QStringLiteral("1"));
    typeInto(form->edtCodFabr, QStringLiteral("2"));
    press(*form, Qt::Key_F4);
    EXPECT_EQ(sorted(codesOf(form->cdsConsulta)), QList<qlonglong>({1, 2, 3}));
}

// Product 6 is in the table, but its description code 99 has no row in DescProd, so even its own
// code finds nothing. One warning is expected, and the grid stays disabled because there is
// nothing to move in.
TEST_F(PesquisaProdutoTest, WarnsWhenNothingIsFound) {
    auto form = openForm();
    typeInto(form->edtCodPro, QStringLiteral("6")); // no description
    press(*form, Qt::Key_Return);
    EXPECT_TRUE(form->cdsConsulta.isEmpty());
    EXPECT_FALSE(form->dbgProdutos->isEnabled());
    ASSERT_EQ(system.messages.shown().size(), 1);
    EXPECT_EQ(system.messages.shown().first().kind, MessageKind::Warning);
    EXPECT_EQ(system.messages.last(), nothingFound);
}

TEST_F(PesquisaProdutoTest, ShowsTheRoundingAndOwnProductionLetters) {
    auto form = openForm();
    press(*form, Qt::Key_F4);
    // Stored 0 and 1 become A and T for IAT, but P and T for own production. Product 3 holds an
    // IAT of 2, which has no letter, and products 4 and 5 hold none at all; both situations give
    // an empty text.
    const struct {
        int code;
        const char* iat;
        const char* ownProduction;
    } cases[] = {{1, "A", "P"}, {2, "T", "T"}, {3, "", ""}, {4, "", "T"}, {5, "", ""}};
    for (const auto& c : cases) {
        ASSERT_TRUE(form->cdsConsulta.locate(QStringLiteral("CODPRO"), c.code));
        EXPECT_EQ(form->cdsConsulta.text(QStringLiteral("IAT")), c.iat) << c.code;
        EXPECT_EQ(form->cdsConsulta.text(QStringLiteral("PRODPROPRIA")), c.ownProduction) << c.code;
    }
}

// BRANCO finds 3 and 5, in an order the test does not assume. It moves to whichever of the two is
// not current, and the expected values then depend on the code found there.
TEST_F(PesquisaProdutoTest, MovingInTheResultRefillsTheParameters) {
    auto form = openForm();
    typeInto(form->edtInfCompl[1], QStringLiteral("BRANCO"));
    press(*form, Qt::Key_F4);
    ASSERT_EQ(sorted(codesOf(form->cdsConsulta)), QList<qlonglong>({3, 5}));
    const int other = form->cdsConsulta.position() == 0 ? 1 : 0;
    const qlonglong code = form->cdsConsulta.valueAt(other, QStringLiteral("CODPRO")).toLongLong();
    // Selecting a cell in the grid must move the table's current record too; the next check
    // confirms it before the boxes are compared.
    form->dbgProdutos->setCurrentIndex(form->dbgProdutos->model()->index(other, 0));
    ASSERT_EQ(form->cdsConsulta.integer(QStringLiteral("CODPRO")), code);

    const bool arruela = code == 3;
    EXPECT_EQ(form->edtCodPro->text(), QStringLiteral("0000000000000%1").arg(code));
    EXPECT_EQ(form->dbleCodProFabr->text(), arruela ? "CD-300" : "50XOFF");
    EXPECT_EQ(form->edtCodDescPro->text(), arruela ? "12" : "11");
    EXPECT_EQ(form->dbleDescDescPro->text(), arruela ? "ARRUELA" : "PORCA");
    EXPECT_EQ(form->edtCodFabr->text(), "2");
    EXPECT_EQ(form->dbleDesFabr->text(), "BETA");
    // The typed BRANCO has to go. The product's full text appears in the memo and in cdsParametros
    // instead, so the box does not keep a criterion from the earlier search.
    EXPECT_EQ(form->edtInfCompl[1]->text(), "");
    const QString information = arruela ? "NYLON 100% BRANCO" : "NYLON 100X BRANCO";
    EXPECT_EQ(form->memInfCompl->toPlainText(), information);
    EXPECT_EQ(form->cdsParametros.text(QStringLiteral("InfCompl")), information);

    // a further search finds the product now current
    press(*form, Qt::Key_F4);
    // The boxes now hold the current product's own code, so the same key that found two rows finds
    // one. Neither 3 nor 5 has similar products that would add rows.
    EXPECT_EQ(codesOf(form->cdsConsulta), QList<qlonglong>({code}));
}

// Esc works in two stages. With something typed or found it clears the window and keeps it open,
// and a second Esc closes it as rejected; on an untouched window the first Esc already closes it.
// The last setup covers a search that found nothing, where the typed code still counts as
// something to clear.
TEST_F(PesquisaProdutoTest, EscClearsWhatWasTypedOrFoundAndThenCancels) {
    const std::function<void(TfrmPesquisaProduto&)> before[] = {
        [](TfrmPesquisaProduto&) {},
        [](TfrmPesquisaProduto& f) { typeInto(f.edtInfCompl[0], "X"); },
        [](TfrmPesquisaProduto& f) { press(f, Qt::Key_F4); },
        [](TfrmPesquisaProduto& f) {
            typeInto(f.edtCodPro, "6");
            press(f, Qt::Key_F4);
        },
    };
    for (int i = 0; i < int(std::size(before)); ++i) {
        auto form = openForm();
        before[i](*form);
        // Index 0 is the setup that does nothing, so it is the one case where the window must be
        // gone after a single Esc. Keep it first if setups are added.
        const bool somethingToClear = i > 0;
        press(*form, Qt::Key_Escape);
        EXPECT_EQ(form->isVisible(), somethingToClear) << i;
        if (!somethingToClear) {
            EXPECT_EQ(form->result(), QDialog::Rejected);
            continue;
        }
        EXPECT_FALSE(form->cdsConsulta.isActive()) << i;
        EXPECT_FALSE(form->dbgProdutos->isEnabled()) << i;
        EXPECT_EQ(form->edtCodPro->text(), "") << i;
        EXPECT_EQ(form->edtInfCompl[0]->text(), "") << i;
        EXPECT_EQ(form->focusWidget(), form->dbleCodProFabr) << i;
        press(*form, Qt::Key_Escape);
        EXPECT_FALSE(form->isVisible()) << i;
        EXPECT_EQ(form->result(), QDialog::Rejected) << i;
    }
}

TEST_F(PesquisaProdutoTest, TitleClickSortsAndClearingOrSearchingDropsTheOrder) {
    auto form = openForm();
    press(*form, Qt::Key_F4);
    auto* model = form->dbgProdutos->model();
    const int description = 2;
    // Emits the header's signal directly, without a mouse event. Sorting by description puts
    // product 3 first, then 1 and 4, then 2 and 5, and the bold font marks the sorted column.
    form->dbgProdutos->horizontalHeader()->sectionClicked(description);
    QStringList descriptions;
    for (int position = 0; position < form->cdsConsulta.recordCount(); ++position)
        descriptions.append(form->cdsConsulta.valueAt(position, QStringLiteral("DESCDESCPRO")).toString());
    EXPECT_EQ(descriptions, QStringList({"ARRUELA", "PARAFUSO", "PARAFUSO", "PORCA", "PORCA"}));
    EXPECT_TRUE(model->headerData(description, Qt::Horizontal, Qt::FontRole).value<QFont>().bold());

    // Besides emptying the code, this takes the focus off the grid, so F4 is pressed in a box.
    // After the new search an invalid font value means that no title is marked any more.
    typeInto(form->edtCodPro, QString());
    press(*form, Qt::Key_F4);
    EXPECT_FALSE(model->headerData(description, Qt::Horizontal, Qt::FontRole).isValid());
    EXPECT_EQ(form->cdsConsulta.indexName(), db::RecordTable::DefaultOrder);

    // Sorts again so that the clear button has an order to drop; the search above already removed
    // the first one.
    form->dbgProdutos->horizontalHeader()->sectionClicked(description);
    form->dbleDesFabr->setText(QStringLiteral("ACME"));
    form->btnLimpar->click();
    EXPECT_FALSE(model->headerData(description, Qt::Horizontal, Qt::FontRole).isValid());
    EXPECT_EQ(form->dbleDesFabr->text(), "");
    EXPECT_FALSE(form->dbgProdutos->isEnabled());
    EXPECT_EQ(form->focusWidget(), form->dbleCodProFabr);
}

// PORC is the start of one description only, so Return completes it to PORCA and its code 11
// without opening a list. The code boxes work the other way round, from code to name. In each case
// the focus moves on to the next box to fill.
TEST_F(PesquisaProdutoTest, CodesAndLookupsFillTheDescriptionAndManufacturer) {
    auto form = openForm();
    typeInto(form->dbleDescDescPro, QStringLiteral("PORC"));
    press(*form, Qt::Key_Return);
    EXPECT_EQ(form->dbleDescDescPro->text(), "PORCA");
    EXPECT_EQ(form->edtCodDescPro->text(), "11");
    EXPECT_EQ(form->focusWidget(), form->edtCodFabr);
    press(*form, Qt::Key_F4);
    EXPECT_EQ(sorted(codesOf(form->cdsConsulta)), QList<qlonglong>({2, 5}));

    form = openForm();
    typeInto(form->edtCodDescPro, QStringLiteral("12"));
    press(*form, Qt::Key_Return);
    EXPECT_EQ(form->dbleDescDescPro->text(), "ARRUELA");
    EXPECT_EQ(form->focusWidget(), form->edtCodFabr);
    typeInto(form->edtCodFabr, QStringLiteral("1"));
    press(*form, Qt::Key_Return);
    EXPECT_EQ(form->dbleDesFabr->text(), "ACME");
    EXPECT_EQ(form->focusWidget(), form->edtInfCompl[0]);
    EXPECT_TRUE(system.messages.shown().isEmpty());

    // Code 99 exists in neither DescProd nor Fabricantes, although product 6 refers to it as its
    // description. The focus has to stay in the box so the code can be corrected. The pointers
    // belong to the form opened last, which must not be replaced before the loop ends.
    const struct {
        QLineEdit* code;
        const char* message;
    } unknown[] = {{form->edtCodDescPro, "Descrição do produto não encontrada!"},
                   {form->edtCodFabr, "Fabricante não encontrado!"}};
    for (const auto& c : unknown) {
        system.messages.clear();
        typeInto(c.code, QStringLiteral("99"));
        press(*form, Qt::Key_Return);
        EXPECT_EQ(system.messages.texts(), QStringList({QString::fromUtf8(c.message)}));
        EXPECT_EQ(form->focusWidget(), c.code);
    }
}

// AB fits two codes, so Return opens a list. Picking AB-200 puts that code in the box, yet the
// search still runs with the typed AB and finds products 1 and 2; a search with the picked code
// would find only 2.
TEST_F(PesquisaProdutoTest, PickingAManufacturerCodeSearchesWithTheTypedStart) {
    auto form = openForm();
    typeInto(form->dbleCodProFabr, QStringLiteral("AB"));
    QStringList listed;
    ModalDriver driver([&](QWidget* modal) {
        auto* list = qobject_cast<TfrmDbzLookupEditForm*>(modal);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->windowTitle(), "Produtos");
        for (int row = 0; row < list->dbgrList->model()->rowCount(); ++row)
            listed.append(list->dbgrList->model()->index(row, 0).data().toString());
        // Row 1 is the second entry, AB-200. Choosing it rather than the first shows that the
        // selection reaches the box.
        list->dbgrList->setCurrentIndex(list->dbgrList->model()->index(1, 0));
        pressKey(list->dbgrList, Qt::Key_Return);
    });
    press(*form, Qt::Key_Return);
    ASSERT_TRUE(driver.ran());
    EXPECT_EQ(listed, QStringList({"AB-100", "AB-200"}));
    EXPECT_EQ(sorted(codesOf(form->cdsConsulta)), QList<qlonglong>({1, 2}));
    EXPECT_EQ(form->dbleCodProFabr->text(), "AB-200");
    EXPECT_EQ(form->focusWidget(), form->dbgProdutos);
}

TEST_F(PesquisaProdutoTest, CopiesThePickedProductIntoTheTargetByItsFieldTypes) {
    db::RecordTable target;
    // The types differ from the text the product holds on purpose. CodUn is a number here while
    // the product's unit is UN, and Extra has no counterpart in the search result.
    const struct {
        const char* name;
        QMetaType::Type type;
    } targetFields[] = {
        {"CodPro", QMetaType::Int},          {"CodProFabr", QMetaType::QString},
        {"DescDescPro", QMetaType::QString}, {"PreVenda", QMetaType::Double},
        {"PercIcms", QMetaType::Double},     {"CodSitTrib", QMetaType::QString},
        {"Estoque", QMetaType::Double},      {"Ncm", QMetaType::QString},
        {"Origem", QMetaType::Short},        {"CodUn", QMetaType::LongLong},
        {"Extra", QMetaType::QString},
    };
    for (const auto& field : targetFields)
        target.defineField(db::FieldDef::of(QString::fromLatin1(field.name), field.type));
    target.createTable();
    target.append();
    // Inexistente is asked for but is not a field of the target, so the copy must pass over it
    // without failing or showing a message.
    const QStringList fields = {"CodPro",   "CodProFabr", "DescDescPro", "PreVenda",
                                "PercIcms", "CodSitTrib", "Estoque",     "Ncm",
                                "Origem",   "CodUn",      "Extra",       "Inexistente"};

    auto pickProduct = [&](const QString& code) {
        // The returned action runs later, inside the modal window's own event loop. It therefore
        // copies the code, as the reference parameter is no longer valid by then.
        return [code](QWidget* modal) {
            auto* form = qobject_cast<TfrmPesquisaProduto*>(modal);
            ASSERT_NE(form, nullptr);
            typeInto(form->edtCodPro, code);
            // The first Return searches and leaves the focus in the grid; the second, now sent to
            // the grid, picks the current product and closes the window.
            press(*form, Qt::Key_Return);
            press(*form, Qt::Key_Return);
        };
    };
    {
        ModalDriver driver(pickProduct(QStringLiteral("2")));
        EXPECT_TRUE(AbrePesquisaProduto(context, &target, fields));
        ASSERT_TRUE(driver.ran());
    }
    EXPECT_EQ(target.value(QStringLiteral("CodPro")).toInt(), 2);
    EXPECT_EQ(target.text(QStringLiteral("CodProFabr")), "AB-200");
    EXPECT_EQ(target.text(QStringLiteral("DescDescPro")), "PORCA");
    EXPECT_DOUBLE_EQ(target.number(QStringLiteral("PreVenda")), 0.35);
    EXPECT_EQ(target.value(QStringLiteral("PercIcms")), QVariant(0.0)); // empty in the product
    // Origin 0 followed by taxation 60 gives 060.
    EXPECT_EQ(target.text(QStringLiteral("CodSitTrib")), "060");
    EXPECT_DOUBLE_EQ(target.number(QStringLiteral("Estoque")), 250);
    EXPECT_EQ(target.integer(QStringLiteral("Origem")), 0);
    // a unit that is no number and a field the result lacks are left alone
    EXPECT_TRUE(target.isNull(QStringLiteral("CodUn")));
    EXPECT_TRUE(target.isNull(QStringLiteral("Extra")));
    EXPECT_TRUE(system.messages.shown().isEmpty());

    // cancelled, or with nowhere to copy to
    {
        ModalDriver driver(
            [](QWidget* modal) { press(*qobject_cast<TfrmPesquisaProduto*>(modal), Qt::Key_Escape); });
        // Nothing was typed, so one Esc closes the window. The call reports false and the target
        // keeps product 2 from the earlier pick.
        EXPECT_FALSE(AbrePesquisaProduto(context, &target, fields));
        ASSERT_TRUE(driver.ran());
    }
    EXPECT_EQ(target.value(QStringLiteral("CodPro")).toInt(), 2);
    {
        ModalDriver driver(pickProduct(QStringLiteral("3")));
        // Product 3 is really picked here, but without a target nothing can be copied, so the
        // result is false as well.
        EXPECT_FALSE(AbrePesquisaProduto(context, nullptr, fields));
        ASSERT_TRUE(driver.ran());
    }
}

// Origin 1 with taxation 10 gives 110, and origin 2 with taxation 0 gives 200, so a one-digit
// taxation needs its leading zero. Product 2 is changed in the database before each window opens,
// and each round appends its own target record.
TEST_F(PesquisaProdutoTest, TheCstIsTheOriginDigitAndTheTaxationInTwoDigits) {
    db::RecordTable target;
    target.defineField(db::FieldDef::of(QStringLiteral("CodSitTrib"), QMetaType::QString));
    target.createTable();
    for (const auto& [origem, tributacao, cst] :
         {std::tuple{0, 0, "000"}, std::tuple{1, 10, "110"}, std::tuple{2, 0, "200"}}) {
        db.connection().execute(
            QStringLiteral("UPDATE PRODUTOS SET ORIGEM = :o, TRIBUTACAO = :t WHERE CODPRO = 2"),
            {{QStringLiteral("o"), origem}, {QStringLiteral("t"), tributacao}});
        target.append();
        ModalDriver driver([](QWidget* modal) {
            auto* form = qobject_cast<TfrmPesquisaProduto*>(modal);
            typeInto(form->edtCodPro, QStringLiteral("2"));
            press(*form, Qt::Key_Return);
            press(*form, Qt::Key_Return);
        });
        EXPECT_TRUE(AbrePesquisaProduto(context, &target, {QStringLiteral("CodSitTrib")}));
        EXPECT_EQ(target.text(QStringLiteral("CodSitTrib")), cst);
    }
}

TEST_F(PesquisaProdutoTest, ARightClickOpensTheFiscalMenuWhereTheMouseIs) {
    QPoint opened;
    TfrmPesquisaProduto::AbreMenuFiscal = [&](const QPoint& position) { opened = position; };
    auto form = openForm();
    // The first point is relative to the box and the second is the screen position. Only the
    // screen position may reach the menu, hence 300, 200 and not 5, 5.
    QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(5, 5), QPoint(300, 200));
    QApplication::sendEvent(form->edtInfCompl[2], &click);
    // The handler is shared by the whole class and holds a reference to the local variable opened,
    // so it is removed before the test ends.
    TfrmPesquisaProduto::AbreMenuFiscal = nullptr;
    EXPECT_EQ(opened, QPoint(300, 200));
}

TEST(PesquisaProdutoDemoStoreTest, FindsTheWholeCatalogueAndTheRegisteredSimilarProducts) {
    TestDatabase db;
    FakeSystem system;
    AppContext context{system.services(), &db.connection(), nullptr};
    db::Connection& connection = db.connection();
    // Inner joins leave out products lacking a description or manufacturer, as the search does, so
    // this count is what an unrestricted search must return.
    const qlonglong complete = connection
                                   .scalar(QStringLiteral("SELECT COUNT(*) FROM PRODUTOS P"
                                                          " JOIN DESCPROD D ON D.CODDESCPRO = P.CODDESCPRO"
                                                          " JOIN FABRICANTES F ON F.CODFABR = P.CODFABR"))
                                   .toLongLong();
    ASSERT_GT(complete, 0);

    TfrmPesquisaProduto form(context);
    form.show();
    // the first screen reaches the grid before the rest of the catalogue is read
    QList<int> shown;
    QList<int> gridRows;
    // The slot runs while the search is still going on. Recording the grid's row count beside the
    // announced one shows that the rows were already in the model at each signal.
    QObject::connect(&form, &TfrmPesquisaProduto::linhasMostradas, &form, [&](int rows) {
        shown.append(rows);
        gridRows.append(form.dbgProdutos->model()->rowCount());
    });
    form.btnPesquisar->click();
    EXPECT_EQ(form.cdsConsulta.recordCount(), complete);
    ASSERT_GE(shown.size(), 2);
    EXPECT_LT(shown.first(), complete);
    // Viewport height divided by row height is the number of full rows in view; a 300-pixel
    // viewport with 30-pixel rows would need at least 10. The first batch must fill that and still
    // be smaller than the catalogue.
    EXPECT_GE(shown.first(), form.dbgProdutos->viewport()->height() /
                                 form.dbgProdutos->verticalHeader()->defaultSectionSize());
    EXPECT_EQ(shown.last(), complete);
    EXPECT_EQ(gridRows, shown);
    EXPECT_EQ(form.cdsConsulta.position(), 0);

    QList<qlonglong> similar;
    for (const db::Record& row :
         connection.select(QStringLiteral("SELECT CODSIM FROM SIMILARES WHERE CODPRO = 1 ORDER BY CODSIM")))
        similar.append(row.integer(QStringLiteral("CODSIM")));
    ASSERT_FALSE(similar.isEmpty());
    form.btnLimpar->click();
    form.edtCodPro->setText(QStringLiteral("1"));
    form.btnPesquisar->click();
    const QList<qlonglong> codes = codesOf(form.cdsConsulta);
    // One row more than the registered links: the product itself comes first, then one row for
    // each similar product. The query is ordered by code, so it can be compared with the sorted
    // remainder.
    ASSERT_EQ(codes.size(), similar.size() + 1);
    EXPECT_EQ(codes.first(), 1);
    EXPECT_EQ(sorted(codes.mid(1)), similar);
    EXPECT_TRUE(system.messages.shown().isEmpty());
}

// As the grid paints a cell: its text is cut short when wider than the cell less the
// grid line and the item's text margins.
bool cellShowsWhole(const QTableView* grid, int column, const QString& text) {
    // With a style metric of 2 the margin is 3, so a 100-pixel column leaves 100 - 1 - 6 = 93
    // pixels for text.
    const int margin = grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1;
    return grid->fontMetrics().horizontalAdvance(text) <= grid->columnWidth(column) - 1 - 2 * margin;
}

// As the header paints a title, in bold when its column is the sorted one.
bool titleShowsWhole(const QTableView* grid, int column, const QString& title) {
    const QHeaderView* header = grid->horizontalHeader();
    // Measured in bold even for unsorted columns, because a click can make any of them the sorted
    // one. With a header margin of 4, a 100-pixel section leaves 92 pixels.
    QFont bold = header->font();
    bold.setBold(true);
    const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    return QFontMetrics(bold).horizontalAdvance(title) <= header->sectionSize(column) - 2 * margin;
}

TEST_F(PesquisaProdutoTest, ColumnsFitWhatTheyHoldAndAThirteenDigitCodeIsShownWhole) {
    // Product 8 brings wide values: a 13-digit manufacturer code, a 40-character description and
    // five-digit price and stock. It has no similar products, so it is the only row and row 0 can
    // be measured directly.
    db.connection().executeScript(QStringLiteral(R"(
INSERT INTO Fabricantes VALUES (3, 'CEREALISTA SAO');
INSERT INTO DescProd VALUES (13, 'ARROZ AGULHINHA TIPO 1 LONGO FINO 5KG XW');
INSERT INTO Produtos (CodPro, CodProFabr, CodDescPro, CodFabr, CodUn, PreVenda, Estoque, SitTribut, PerICMS,
    IAT, ProdPropria) VALUES (8, '7891234567895', 13, 3, 'UN', 12345.67, 98765.43, '18,00', 18, '0', '0');
)"));
    auto form = openForm();
    typeInto(form->edtCodPro, QStringLiteral("8"));
    press(*form, Qt::Key_F4);
    ASSERT_EQ(form->cdsConsulta.recordCount(), 1);

    // every column in view on a 1024-pixel screen, each value whole but the brand's, which
    // takes what is left; on a wider screen the brand too
    QTableView* grid = form->dbgProdutos;
    const QAbstractItemModel* model = grid->model();
    const int brand = 3;
    for (const int width : {1024, 1280}) {
        form->resize(width, 700);
        // Lets pending resize and layout events run, as the column widths are measured right
        // after. A scroll bar maximum of 0 means that all columns fit in the viewport.
        QCoreApplication::processEvents();
        EXPECT_EQ(grid->horizontalScrollBar()->maximum(), 0) << width;
        for (int column = 0; column < model->columnCount(); ++column) {
            const QString text = model->index(0, column).data().toString();
            // At 1024 pixels only the brand's value may be cut; at 1280 it has to fit as well.
            // Titles are checked for every column at both widths.
            if (column != brand || width == 1280) {
                EXPECT_TRUE(cellShowsWhole(grid, column, text)) << width << " " << text.toStdString();
            }
            const QString title = model->headerData(column, Qt::Horizontal).toString();
            EXPECT_TRUE(titleShowsWhole(grid, column, title)) << width << " " << title.toStdString();
        }
    }
    // the current product's manufacturer code in its box, all 13 digits
    EXPECT_EQ(form->dbleCodProFabr->text(), QStringLiteral("7891234567895"));
}

// Each list of the window's lookups, opened on the empty window: a title over each
// column saying what it holds, and every value whole, a long description too.
TEST_F(PesquisaProdutoTest, TheLookupListsTitleEachColumnAndShowTheirValuesWhole) {
    db.connection().executeScript(QStringLiteral(R"(
INSERT INTO DescProd VALUES (13, 'ARROZ AGULHINHA TIPO 1 LONGO FINO 5KG XW');
INSERT INTO Produtos (CodPro, CodProFabr, CodDescPro, CodFabr, CodUn, PreVenda, Estoque)
    VALUES (8, 'AB-7891234567', 13, 1, 'UN', 12345.67, 98765.43);
)"));
    auto form = openForm();
    using Titles = QList<std::pair<QString, QString>>; // column, title
    // The typed starts must each match more than one row, or no list would open: AB fits three
    // products, A fits ARRUELA and ARROZ, and an empty manufacturer box lists both manufacturers.
    // Titles are compared exactly, including the trailing space in one of them.
    const struct {
        TDBZLookUpEdit* lookup;
        const char* typed;
        Titles titles;
    } lists[] = {
        {form->dbleCodProFabr,
         "AB",
         {{"CODPROFABR", "Código"},
          {"DESCDESCPRO", "Descr. Produto"},
          {"DESFABR", "Desc. Fabricante"},
          {"PREVENDA", "Preço"},
          {"ESTOQUE", "Estoque"},
          {"CODPRO", "Cod. Produto"}}},
        {form->dbleDescDescPro, "A", {{"CODDESCPRO", "Cod. Produto"}, {"DESCDESCPRO", "Desc. Produto"}}},
        {form->dbleDesFabr, "", {{"CODFABR", "Código "}, {"DESFABR", "Descrição"}}},
    };
    for (const auto& list : lists) {
        SCOPED_TRACE(list.lookup->objectName().toStdString());
        Titles titles;
        QStringList cut;
        int rows = 0;
        // Texts that do not fit are collected instead of checked one by one, so a failure names
        // them all together. The variables captured by reference are declared before the driver
        // and are read only after the window has closed.
        ModalDriver driver([&](QWidget* modal) {
            auto* window = qobject_cast<TfrmDbzLookupEditForm*>(modal);
            ASSERT_NE(window, nullptr);
            const QTableView* grid = window->dbgrList;
            const auto* model = qobject_cast<const db::RecordTableModel*>(grid->model());
            ASSERT_NE(model, nullptr);
            EXPECT_TRUE(grid->horizontalHeader()->isVisible());
            // on the test's 800-pixel screen too, the window within it
            EXPECT_LE(window->frameGeometry().width(), window->screen()->availableGeometry().width());
            rows = model->rowCount();
            for (int column = 0; column < model->columnCount(); ++column) {
                const QString title = model->headerData(column, Qt::Horizontal).toString();
                titles.append({model->fieldAt(column), title});
                if (!titleShowsWhole(grid, column, title))
                    cut.append(title);
                for (int row = 0; row < rows; ++row) {
                    const QString text = model->index(row, column).data().toString();
                    if (!cellShowsWhole(grid, column, text))
                        cut.append(text);
                }
            }
            // Closes the list without picking anything, which lets the Return press below come
            // back.
            window->reject();
        });
        typeInto(list.lookup, QString::fromLatin1(list.typed));
        press(*form, Qt::Key_Return);
        ASSERT_TRUE(driver.ran());
        EXPECT_GT(rows, 1);
        EXPECT_EQ(titles, list.titles);
        EXPECT_TRUE(cut.isEmpty()) << cut.join(" | ").toStdString();
    }
}
