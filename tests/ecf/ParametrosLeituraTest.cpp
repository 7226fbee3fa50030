/*
 * Checks how the bounds of a period, given as dates or as reduction numbers, are filtered while
 * typed, completed and stored. The key filter is a free function, tested from a table of keys. The
 * other tests run on a table with one row that the fixture builds and shares with the object under
 * test, so what one writes the other can read. A fake system supplies the current date and
 * collects the messages.
 */
#include "ecf/ParametrosLeitura.h"
#include "database/RecordTable.h"
#include "platform/Error.h"
#include "support/FakeSystem.h"

#include <gtest/gtest.h>

using namespace mirovex;
using namespace mirovex::testing;

namespace {

class ParametrosLeituraTest : public ::testing::Test {
protected:
    void SetUp() override {
        using db::FieldDef;
        for (const char* data : {"DataIni", "DataFin"})
            cdsParam.defineField(FieldDef::of(QLatin1String(data), QMetaType::QDate));
        for (const char* reducao : {"ReducaoIni", "ReducaoFin"})
            cdsParam.defineField(FieldDef::of(QLatin1String(reducao), QMetaType::Int));
        cdsParam.defineField(FieldDef::of(QStringLiteral("Tipo"), QMetaType::QString, 1));
        cdsParam.createTable();
        // The row is posted with no field filled in, so each test begins with empty parameters.
        cdsParam.append();
        cdsParam.post();
    }

    FakeSystem system; // 15/12/2026
    Services services = system.services();
    db::RecordTable cdsParam;
    // Members are built in declaration order, so cdsParam and services must stay above this one.
    // It is also built before SetUp runs, when cdsParam has no fields yet.
    ParametrosLeitura parametros{cdsParam, services};
};

} // namespace

TEST(FiltraTeclaPeriodo, TakesDigitsEnterArrowsAndCombinationsAndEmptiesOnAnyOtherKey) {
    struct Caso {
        int tecla;
        Qt::KeyboardModifiers modificadores;
        TeclaPeriodo efeito;
    };
    // The modifier counts as well as the key: a plain A empties the field, while C with Alt and V
    // with Ctrl are accepted.
    const Caso casos[] = {
        {Qt::Key_0, Qt::NoModifier, TeclaPeriodo::Aceita},
        {Qt::Key_7, Qt::KeypadModifier, TeclaPeriodo::Aceita},
        {Qt::Key_Return, Qt::NoModifier, TeclaPeriodo::Aceita},
        {Qt::Key_Enter, Qt::KeypadModifier, TeclaPeriodo::Aceita},
        {Qt::Key_Left, Qt::NoModifier, TeclaPeriodo::Aceita},
        {Qt::Key_Down, Qt::NoModifier, TeclaPeriodo::Aceita},
        {Qt::Key_Alt, Qt::AltModifier, TeclaPeriodo::Aceita},
        {Qt::Key_C, Qt::AltModifier, TeclaPeriodo::Aceita},
        {Qt::Key_V, Qt::ControlModifier, TeclaPeriodo::Aceita},
        {Qt::Key_Tab, Qt::NoModifier, TeclaPeriodo::Aceita},
        {Qt::Key_Shift, Qt::ShiftModifier, TeclaPeriodo::Aceita},
        {Qt::Key_Backspace, Qt::NoModifier, TeclaPeriodo::Esvazia},
        {Qt::Key_A, Qt::NoModifier, TeclaPeriodo::Esvazia},
        {Qt::Key_Slash, Qt::NoModifier, TeclaPeriodo::Esvazia},
        {Qt::Key_Space, Qt::NoModifier, TeclaPeriodo::Esvazia},
        {Qt::Key_Delete, Qt::NoModifier, TeclaPeriodo::Esvazia},
    };
    for (const Caso& caso : casos)
        EXPECT_EQ(FiltraTeclaPeriodo(caso.tecla, caso.modificadores), caso.efeito) << std::hex << caso.tecla;
}

TEST_F(ParametrosLeituraTest, APanelOpensWithTipoSOnTheCurrentMonth) {
    parametros.abrePainel();
    EXPECT_EQ(cdsParam.text("Tipo"), "S");
    EXPECT_EQ(parametros.data("DataIni"), QDate(2026, 12, 1));
    EXPECT_EQ(parametros.data("DataFin"), QDate(2026, 12, 31));
    EXPECT_EQ(parametros.texto("DataFin"), "31/12/2026");
}

TEST_F(ParametrosLeituraTest, ATypedDateIsCompletedWhenStoredAndABlankOneRefused) {
    // The typed year is blank and is completed to 2026, the year of the fake clock; the day comes
    // first, giving 5 March.
    EXPECT_EQ(parametros.gravaData("DataIni", "05/03/    "), "05/03/2026");
    EXPECT_EQ(parametros.data("DataIni"), QDate(2026, 3, 5));

    try {
        parametros.gravaData("DataFin", "  /  /    ");
        FAIL() << "a blank date was stored";
    } catch (const Error& erro) {
        EXPECT_EQ(erro.message(), "Informe a data final!");
    }
    // An impossible date shows its message and throws Abort, unlike a blank one, whose text
    // travels in the Error. The value stored earlier must survive.
    EXPECT_THROW(parametros.gravaData("DataIni", "31/02/2026"), Abort);
    EXPECT_EQ(system.messages.last(), "Data inválida");
    EXPECT_EQ(parametros.data("DataIni"), QDate(2026, 3, 5));
}

TEST_F(ParametrosLeituraTest, AReductionIsStoredAsANumberAndABlankOneAsNone) {
    EXPECT_EQ(parametros.gravaReducao("ReducaoIni", " 12"), "12");
    EXPECT_EQ(parametros.reducao("ReducaoIni"), 12);
    // Empty text replaces the 12 stored above with null, not with 0.
    EXPECT_EQ(parametros.gravaReducao("ReducaoIni", ""), "");
    EXPECT_TRUE(cdsParam.isNull("ReducaoIni"));
}
