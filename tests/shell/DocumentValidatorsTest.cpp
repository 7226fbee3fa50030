/*
 * Exercises the check digit functions on bare digit strings and the two field validators on a real
 * QLineEdit. The field cases share one routine, check, which fills the field, moves the focus
 * away, paints the field red, calls the validator and compares what it left behind with the
 * expected outcome. The last test repeats a few cases under input masks, since a mask changes what
 * the field's text holds.
 */
#include "shell/ui/DocumentValidators.h"
#include "platform/Error.h"
#include "shell/CheckDigits.h"

#include <QApplication>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace mirovex;

// Each wrong number misses for one reason: the last digit (82, 36), the digit before it (91, 45),
// the length, or a letter in last place. As an example of the rule, 111444777 weighted 10 down to
// 2 adds up to 162, which leaves 8 when divided by 11, so the first check digit is 11 - 8 = 3.
TEST(CheckDigits, PublishedModulo11Rules) {
    const struct {
        const char* digits;
        bool cnpj;
        bool valid;
    } cases[] = {
        {"11222333000181", true, true},  {"00000000000191", true, true}, {"11222333000182", true, false},
        {"11222333000191", true, false}, {"1122233300018", true, false}, {"112223330001810", true, false},
        {"1122233300018a", true, false}, {"11144477735", false, true},   {"52998224725", false, true},
        {"12345678909", false, true},    {"11144477736", false, false},  {"11144477745", false, false},
        {"1114447773", false, false},    {"111444777350", false, false}, {"1114447773a", false, false},
    };
    for (const auto& c : cases) {
        const QString digits = QString::fromUtf8(c.digits);
        EXPECT_EQ(c.cnpj ? CNPJConfere(digits) : CPFConfere(digits), c.valid) << c.digits;
    }
}

namespace {

// FalseSilently is a false result with no error raised and the focus left where it was.
enum class Outcome { Valid, FalseSilently, Raises };

struct ValidatorCase {
    const char* text;
    Outcome outcome;
    const char* message;
    // Looked at only when an error is expected: whether the field then holds nothing but mask
    // characters.
    bool cleared;
};

// A shown window with the field under test and another one holding the focus.
class ValidatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The fields are created without a parent; adding them to this layout hands them to
        // window, which then deletes them.
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(edit);
        layout->addWidget(other);
        window.show();
    }

    void check(bool (*validate)(QLineEdit*), const ValidatorCase& c) {
        SCOPED_TRACE(c.text);
        edit->setText(QString::fromUtf8(c.text));
        // With the focus starting elsewhere, its place afterwards tells whether the validator
        // pulled it back to the refused field.
        other->setFocus();
        // Red has to be undone by the validator: a field with a valid number must end in the
        // application's own base colour.
        QPalette painted = edit->palette();
        painted.setColor(QPalette::Base, Qt::red);
        edit->setPalette(painted);
        try {
            const bool result = validate(edit);
            EXPECT_NE(c.outcome, Outcome::Raises) << "no error raised";
            EXPECT_EQ(result, c.outcome == Outcome::Valid);
            EXPECT_EQ(window.focusWidget(), other);
            static const QRegularExpression digit(QStringLiteral("\\d"));
            // Blank fields are valid too, but their colour is not compared, hence the search for a
            // digit.
            if (c.outcome == Outcome::Valid && QString::fromUtf8(c.text).contains(digit)) {
                EXPECT_EQ(edit->palette().color(QPalette::Base),
                          QApplication::palette(edit).color(QPalette::Base));
            }
        } catch (const Error& error) {
            EXPECT_EQ(c.outcome, Outcome::Raises) << error.message().toStdString();
            EXPECT_EQ(error.message(), QString::fromUtf8(c.message));
            EXPECT_EQ(window.focusWidget(), edit);
            static const QRegularExpression mask(QStringLiteral("[./\\-_ ]"));
            EXPECT_EQ(edit->text().remove(mask).isEmpty(), c.cleared);
        }
    }

    QWidget window;
    QLineEdit* edit = new QLineEdit;
    QLineEdit* other = new QLineEdit;
};

} // namespace

TEST_F(ValidatorTest, CNPJ) {
    // An incomplete CNPJ is cleared, while a complete one with wrong digits stays to be corrected.
    const ValidatorCase cases[] = {
        {"11.222.333/0001-81", Outcome::Valid, "", false},
        {"11222333000181", Outcome::Valid, "", false},
        {"", Outcome::Valid, "", false},
        {"__.___.___/____-__", Outcome::Valid, "", false},
        {"  .   .   /    -  ", Outcome::Valid, "", false},
        {"11.222.333/0001-82", Outcome::Raises, "Cnpj não confere!", false},
        {"11.222.333/0001-8", Outcome::Raises, "CNPJ inválido!", true},
        {"11.222.333/0001-__", Outcome::Raises, "CNPJ inválido!", true},
        {"11.222.333/0001-8A", Outcome::FalseSilently, "", false},
    };
    for (const ValidatorCase& c : cases)
        check(ValidaCNPJ, c);
}

TEST_F(ValidatorTest, CPF) {
    // Unlike a CNPJ, a CPF with digits missing gets the same message as one with wrong digits, and
    // stays in the field.
    const ValidatorCase cases[] = {
        {"111.444.777-35", Outcome::Valid, "", false},
        {"11144477735", Outcome::Valid, "", false},
        {"", Outcome::Valid, "", false},
        {"   .   .   -  ", Outcome::Valid, "", false},
        {"___.___.___-__", Outcome::Valid, "", false},
        {"111.444.777-3", Outcome::Raises, "CPF não confere!", false},
        {"111.444.777-36", Outcome::Raises, "CPF não confere!", false},
        {"111.444.7  -  ", Outcome::Raises, "CPF não confere!", false},
    };
    for (const ValidatorCase& c : cases)
        check(ValidaCPF, c);
}

TEST_F(ValidatorTest, MaskedEditsAsTheOperatorLeavesThem) {
    // Under a mask, text() drops the blanks but keeps the separators: an empty field reads "../-"
    // and 112223 reads "11.222.3/-".
    edit->setInputMask(QStringLiteral("99.999.999/9999-99;_"));
    check(ValidaCNPJ, {"", Outcome::Valid, "", false});
    check(ValidaCNPJ, {"11222333000181", Outcome::Valid, "", false});
    check(ValidaCNPJ, {"112223", Outcome::Raises, "CNPJ inválido!", true});

    edit->setInputMask(QStringLiteral("999.999.999-99;_"));
    check(ValidaCPF, {"", Outcome::Valid, "", false});
    check(ValidaCPF, {"11144477735", Outcome::Valid, "", false});
    check(ValidaCPF, {"1114447773", Outcome::Raises, "CPF não confere!", false});
}
