// Exact decimals in tests: written as plain text, printed as text in failure messages.
#pragma once

#include <ostream>
#include <string_view>

#include "money/decimal.h"
#include "money/fraction.h"

namespace tarvolino {

// A C-locale number ("-12.50", "1e-3"); the test fails at once on a typo.
Decimal D(std::string_view text);

// The nearest double of a decimal, and a fraction to double precision: for comparing
// with expectations written as doubles.
double Approximately(const Decimal& value);
double Approximately(const Fraction& value);

void PrintTo(const Decimal& value, std::ostream* out);
void PrintTo(const Fraction& value, std::ostream* out);

}  // namespace tarvolino
