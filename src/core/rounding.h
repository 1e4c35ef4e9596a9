// Rounding and writing of every amount the program shows or writes.
#pragma once

#include <cstdint>
#include <string>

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

// Rounds |Value| by the strategy and direction, then writes it with `Decimals` decimals,
// optionally grouped in threes, and the minus sign of a negative `Value` in front of or
// behind the number.
//
// - A unit given as a double stands for the decimal it was written as (0.01, not the
//   double nearest to it). Commercial rounding judges the half on the exact value of the
//   amount: exact halves go away from zero, a double below the half stays below.
//   Rounding up or down ignores a fraction within a few units in the last place of the
//   amount (the error of its conversion) and counts every larger one.
// - The text is the rounded amount's decimal form of at most 15 significant digits,
//   rounded half away from zero at the last shown digit; further digits are shown as 0.
// - Negative Decimals round to tens, hundreds ... (10 to the power of -Decimals), with
//   no decimal symbol; Decimals are limited to -400..255.
// - Amounts of 1e15 and more are written with all their integer digits, the digits
//   after the fifteenth significant one being 0.
// - A ThousandSymbol of code 0 groups nothing.
// - A unit that is not a positive finite number, or a power of ten beyond the range of a
//   double, leaves the amount unrounded before it is written.
// - Infinite values are written "INF" (with the minus sign when negative), NaN "NAN".
std::string RoundAndFormat(bool UseThousandSymbol, char ThousandSymbol, char DecimalSymbol, double Value, int Decimals,
                           bool MinusFirst, std::uint8_t Strategy, double Step, double Coin, double TransferUnit,
                           std::uint8_t Direction, std::int32_t SignificantDigits);

// x to the power y as e^(y ln x), for x > 0 (NaN otherwise). Integral powers of ten up to
// 22 are the exact (nearest) doubles, so that 10 to the power -2 equals the literal 0.01.
double Power(double x, double y) noexcept;

}  // namespace tarvolino
