/*
 * Implements the test helpers that read exact decimals, bring them to double and print them.
 */
#include "money/decimal_text.h"

#include <cstdlib>
#include <stdexcept>
#include <string>

namespace tarvolino {

Decimal D(std::string_view text)
{
    const std::optional<Decimal> d = Decimal::Parse(text);
    if (!d) throw std::invalid_argument("not a decimal: " + std::string(text));
    return *d;
}

double Approximately(const Decimal& value)
{
    return std::strtod(value.ToPlainText('.').c_str(), nullptr);
}

double Approximately(const Fraction& value)
{
    // Rounds three times, for each operand and for the quotient, so the last bits may differ from
    // the nearest double.
    return Approximately(value.Numerator) / Approximately(value.Denominator);
}

void PrintTo(const Decimal& value, std::ostream* out)
{
    *out << value.ToPlainText('.');
}

void PrintTo(const Fraction& value, std::ostream* out)
{
    *out << value.Numerator.ToPlainText('.') << " / " << value.Denominator.ToPlainText('.');
}

}  // namespace tarvolino
