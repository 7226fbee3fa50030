#pragma once

#include <QString>
#include <QtGlobal>
#include <compare>
#include <optional>

namespace mirovex::money {

// Values read from float columns and older code hold floating point. Every conversion to cents, to a fixed
// number of decimals or to text goes through these routines, which round the decimal value a person reads in
// the number (1,005 → 1,01), half away from zero.

// The value in units of 10^-decimals, rounded.
qint64 toUnits(double value, int decimals);
inline qint64 toCents(double value) {
    return toUnits(value, 2);
}
// The value rounded to the given decimals.
double round(double value, int decimals = 2);
// The "#0.00" text with a comma ("1234,50", "-0,05", "0,00").
QString format(double value, int decimals = 2);
// Values closer than 0,001 are the same amount.
inline bool equal(double a, double b) {
    return qAbs(a - b) < 0.001;
}

} // namespace mirovex::money

namespace mirovex::money {

// How a price times a quantity becomes cents: the product's IAT ("A" rounds, "T"
// truncates), as the fiscal printer does it.
enum class Rounding { Round, Truncate };

// A value held exactly as a whole number of units of 10^-Decimals. Amounts of money
// have four decimals (the store's money columns), quantities three (the printer's
// quantity field). Text uses the decimal comma of the operator.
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
    // "12,5", "1.234,56" (dots group thousands), "12.5" (a lone dot is the decimal
    // point); nothing when the text is not a number or has more decimals than the type.
    static std::optional<Fixed> parse(const QString& text);

    constexpr qint64 units() const { return units_; }
    // For a float column of the database and for the printer's interface.
    double toDouble() const { return double(units_) / double(scale); }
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

// Price × quantity in cents, rounded or truncated: the item total the printer prints.
Amount itemTotal(Amount unitPrice, Quantity quantity, Rounding rounding);

// The amount in cents, as the printer takes it (1,005 → 1,01).
inline Amount cents(Amount value) {
    return value.rounded(2);
}

} // namespace mirovex::money
