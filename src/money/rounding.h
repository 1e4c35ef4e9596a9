// Rounding and writing of every amount the program shows or writes.
#pragma once

#include <cstdint>
#include <string>

#include "money/decimal.h"
#include "money/fraction.h"

namespace tarvolino {

namespace rounding_strategy {
inline constexpr std::uint8_t SmallestCoin = 0;
inline constexpr std::uint8_t SmallestTransferUnit = 1;  // also every unknown value
inline constexpr std::uint8_t MultipleOfStep = 2;
inline constexpr std::uint8_t SignificantDigits = 3;
}  // namespace rounding_strategy

namespace rounding_direction {
inline constexpr std::uint8_t Commercial = 0;  // also every unknown value
inline constexpr std::uint8_t Up = 1;
inline constexpr std::uint8_t Down = 2;
}  // namespace rounding_direction

// How an amount is rounded and written: the output format of one currency, or a fixed
// set of a caller's own.
struct AmountFormat {
    bool UseThousandSymbol = false;
    char ThousandSymbol = '.';
    char DecimalSymbol = ',';
    int Decimals = 2;
    bool MinusFirst = true;
    std::uint8_t Strategy = rounding_strategy::SmallestTransferUnit;
    Decimal Step{};        // MultipleOfStep; zero stands for 10 to the power of -Decimals
    Decimal Coin{};        // SmallestCoin
    Decimal TransferUnit{};  // SmallestTransferUnit
    std::uint8_t Direction = rounding_direction::Commercial;
    std::int32_t SignificantDigits = 0;
};

// Rounds |value| exactly by the strategy and direction, then writes it with `Decimals`
// decimals, optionally grouped in threes, and the minus sign of a negative value in front
// of or behind the number.
//
// - The rounded amount is an exact multiple of the unit; the text shows it rounded half
//   away from zero at the last shown digit, with every integer digit.
// - Negative Decimals round to tens, hundreds ... (10 to the power of -Decimals), with
//   no decimal symbol; Decimals are limited to -400..255.
// - A ThousandSymbol of code 0 groups nothing.
// - A unit that is not positive, or a power of ten beyond 10^+-400, leaves the amount
//   unrounded before it is written.
std::string RoundAndFormat(const AmountFormat& format, const Fraction& value);
std::string RoundAndFormat(const AmountFormat& format, const Decimal& value);

// The same for a value and units known only as doubles: each enters as the shortest
// decimal that reads back as it (2.675 is 2.675). Infinite values are written "INF" (with
// the minus sign when negative), NaN "NAN"; a unit that is no finite number rounds nothing.
std::string RoundAndFormat(bool UseThousandSymbol, char ThousandSymbol, char DecimalSymbol, double Value, int Decimals,
                           bool MinusFirst, std::uint8_t Strategy, double Step, double Coin, double TransferUnit,
                           std::uint8_t Direction, std::int32_t SignificantDigits);

// A unit known only as a double (a stored step): its shortest decimal; zero stays zero,
// anything that is no positive finite number becomes a unit that rounds nothing.
Decimal UnitOfDouble(double unit);

// x to the power y as e^(y ln x), for x > 0 (NaN otherwise). Integral powers of ten up to
// 22 are the exact (nearest) doubles, so that 10 to the power -2 equals the literal 0.01.
double Power(double x, double y) noexcept;

}  // namespace tarvolino
