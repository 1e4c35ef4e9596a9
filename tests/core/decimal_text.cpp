/*
 * Helpers for tests: D turns a literal into a Decimal, and the PrintTo overloads, which GoogleTest
 * finds through the arguments' namespace, make failures readable.
 */
#include "core/decimal_text.h"

#include <stdexcept>
#include <string>

namespace tarvolino {

Decimal D(std::string_view text)
{
    const std::optional<Decimal> d = Decimal::Parse(text);
    if (!d) throw std::invalid_argument("not a decimal: " + std::string(text));
    return *d;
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
