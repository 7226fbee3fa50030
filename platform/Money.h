#pragma once

#include <QString>
#include <QtGlobal>
#include <compare>
#include <optional>

namespace mirovex::money {

// The database's float columns hold floating point: every conversion of such a value to cents, to a fixed
// number of decimals or to text goes through these routines, which round the decimal value a person reads in
// the number (1,005 → 1,01), half away from zero. Everything else holds the exact types below.

// The value in units of 10^-decimals, rounded.
qint64 toUnits(double value, int decimals);
// The value rounded to the given decimals.
double round(double value, int decimals = 2);
// The "#0.00" text with a comma ("1234,50", "-0,05", "0,00").
QString format(double value, int decimals = 2);

// The one reading of a number typed or written in Brazilian form, in units of
// 10^-decimals: blanks around, an optional sign, digits with dots grouping thousands
// and at most one decimal comma ("1.234,56", "1234,56", ",5", "-3,5"); with no comma a
// single dot is a decimal point, as a machine writes it ("12.5"), and several dots group
// thousands ("1.234.567"). Nothing when the text is empty or anything else ("abc",
// "1,2,3", "1.23,4"), has more decimals than asked for (unless they are to be rounded, half
// away from zero), or more than 14 digits before them.
std::optional<qint64> parseUnits(const QString& text, int decimals, bool roundsExtraDecimals = false);

} // namespace mirovex::money

namespace mirovex::money {

// How a price times a quantity becomes cents: the IAT of the printer or of a product
// ("A" rounds, "T" truncates), as the fiscal printer does it.
enum class Rounding { Round, Truncate };

// The rule an IAT names: "T" (or "1", as the products table stores it) truncates, any
// other rounds.
Rounding roundingOfIat(const QString& iat);
// The IAT letter of a rule: "T" or "A".
QChar iatOf(Rounding rounding);

// A value held exactly as a whole number of units of 10^-Decimals. Amounts of money
// have four decimals (the store's money columns), quantities three (the printer's
// quantity field), rates two. Text uses the decimal comma of the operator.
template <int Decimals> class Fixed {
public:
    static constexpr int decimals = Decimals;
    static constexpr qint64 scale = Decimals == 4 ? 10000 : Decimals == 3 ? 1000 : Decimals == 2 ? 100 : 1;

    constexpr Fixed() = default;
    static constexpr Fixed fromUnits(qint64 units) { return Fixed(units); }
    // A whole number of units of the currency (or of the product).
    static constexpr Fixed whole(qint64 value) { return Fixed(value * scale); }
    // From a float column of the database, rounded to the type's decimals.
    static Fixed fromDouble(double value) { return Fixed(toUnits(value, Decimals)); }
    // The text read by parseUnits to the type's decimals ("12,5", "1.234,56", "12.5").
    static std::optional<Fixed> parse(const QString& text) {
        const std::optional<qint64> units = parseUnits(text, Decimals);
        return units ? std::optional<Fixed>(Fixed(*units)) : std::nullopt;
    }
    // The same, decimals beyond the type's rounded half away from zero (1,00005 → 1,0001).
    static std::optional<Fixed> parseRounded(const QString& text) {
        const std::optional<qint64> units = parseUnits(text, Decimals, true);
        return units ? std::optional<Fixed>(Fixed(*units)) : std::nullopt;
    }

    constexpr qint64 units() const { return units_; }
    // For a float column of the database and for the printer's interface.
    double toDouble() const { return double(units_) / double(scale); }
    // The same value with more decimals, exactly (a quantity beside a four-decimal balance).
    template <int More> constexpr Fixed<More> widened() const {
        static_assert(More >= Decimals);
        return Fixed<More>::fromUnits(units_ * (Fixed<More>::scale / scale));
    }
    // The value to the given decimals (fewer than the type's), half away from zero or cut.
    Fixed rounded(int places, Rounding rounding = Rounding::Round) const;
    // "1234,50" with the given decimals, rounded half away from zero.
    QString format(int places = 2) const;

    constexpr bool isZero() const { return units_ == 0; }
    constexpr Fixed abs() const { return Fixed(units_ < 0 ? -units_ : units_); }
    constexpr Fixed operator-() const { return Fixed(-units_); }
    constexpr Fixed operator+(Fixed other) const { return Fixed(units_ + other.units_); }
    constexpr Fixed operator-(Fixed other) const { return Fixed(units_ - other.units_); }
    constexpr Fixed& operator+=(Fixed other) {
        units_ += other.units_;
        return *this;
    }
    constexpr Fixed& operator-=(Fixed other) {
        units_ -= other.units_;
        return *this;
    }
    constexpr auto operator<=>(const Fixed&) const = default;

private:
    constexpr explicit Fixed(qint64 units) : units_(units) {}
    qint64 units_ = 0;
};

using Amount = Fixed<4>;
using Quantity = Fixed<3>;
// A tax rate in percent, to the hundredth the printer programs ("18,00").
using Percent = Fixed<2>;

namespace detail {
__extension__ using Wide = __int128;
// A value in units of 10^-decimals brought to `places` decimals (at most four) by the rule.
Amount scaled(Wide units, int decimals, int places, Rounding rounding);
} // namespace detail

// a × b (a quantity times a price), computed exactly and brought once to `places`
// decimals by the rule: 0,5 × 2,01 = 1,005 gives 1,01.
template <int A, int B>
Amount product(Fixed<A> a, Fixed<B> b, int places = 2, Rounding rounding = Rounding::Round) {
    return detail::scaled(detail::Wide(a.units()) * b.units(), A + B, places, rounding);
}
// `rate` percent of `value` (a tax, a margin), computed exactly and rounded once to `places`.
template <int D> Amount percentOf(Amount value, Fixed<D> rate, int places = 2) {
    return detail::scaled(detail::Wide(value.units()) * rate.units(), Amount::decimals + D + 2, places,
                          Rounding::Round);
}

// value × part ÷ whole (a share of a total), computed exactly and rounded once to
// `places`; nothing is shared out of a whole of zero.
Amount proportion(Amount value, Amount part, Amount whole, int places = 2);

// Price × quantity in cents, rounded or truncated: the item total the printer prints
// (the price taken in cents, as the printer takes it).
Amount itemTotal(Amount unitPrice, Quantity quantity, Rounding rounding);

// The amount in cents, as the printer takes it (1,005 → 1,01).
inline Amount cents(Amount value) {
    return value.rounded(2);
}

} // namespace mirovex::money

// Exact values written as numbers in the program's own tables: 24.90_rs, 0.755_qtd,
// 18_pct. The literal's characters are read at compile time (a point is the decimal
// point), never through a double; more decimals than the type holds do not compile.
namespace mirovex::money::literals {

namespace detail {
template <int Decimals> consteval qint64 unitsOfLiteral(const char* text) {
    qint64 units = 0;
    int decimals = -1;
    for (const char* c = text; *c != '\0'; ++c) {
        if (*c == '.' && decimals < 0) {
            decimals = 0;
            continue;
        }
        if (*c < '0' || *c > '9')
            throw "not a decimal literal";
        units = units * 10 + (*c - '0');
        if (decimals >= 0 && ++decimals > Decimals)
            throw "more decimals than the type holds";
    }
    for (int casa = decimals < 0 ? 0 : decimals; casa < Decimals; ++casa)
        units *= 10;
    return units;
}
} // namespace detail

consteval Amount operator""_rs(const char* text) {
    return Amount::fromUnits(detail::unitsOfLiteral<Amount::decimals>(text));
}
consteval Quantity operator""_qtd(const char* text) {
    return Quantity::fromUnits(detail::unitsOfLiteral<Quantity::decimals>(text));
}
consteval Percent operator""_pct(const char* text) {
    return Percent::fromUnits(detail::unitsOfLiteral<Percent::decimals>(text));
}

} // namespace mirovex::money::literals
