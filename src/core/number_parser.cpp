#include "core/number_parser.h"

#include <cmath>

namespace tarvolino {
namespace {

bool IsDigit(char c) noexcept
{
    return c >= '0' && c <= '9';
}

double PowerOfTen(int exponent) noexcept
{
    // Exact for the exponents a price can have; divisions by it then round correctly.
    static constexpr double exact[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                       1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    if (exponent >= 0 && exponent <= 22) return exact[exponent];
    return std::pow(10.0, exponent);
}

}  // namespace

TParsedNumber ParseNumber(std::string_view s, const TNumberSettings& settings) noexcept
{
    TParsedNumber result;
    if (s.empty()) return result;

    bool negate = false;
    if (settings.AcceptNegatives) {
        if (s.front() == '-') {
            negate = true;
            s.remove_prefix(1);
        } else if (s.back() == '-') {
            s.remove_suffix(1);
            // "10,-" is the price form of a whole amount, not a negative one.
            const bool price_form =
                s.size() >= 2 && settings.DecimalSymbols.Contains(s.back()) && IsDigit(s[s.size() - 2]);
            negate = !price_form;
        }
    }

    const bool grouping = settings.Grouping != TThousandsGrouping::Never;
    const std::size_t total = s.size();
    // All digits read so far form one mantissa; the decimal point is placed at the end,
    // so that a price such as 0,07 is the double nearest to it.
    double mantissa = 0;
    int digits_read = 0;
    char separator = 0;
    int group_digits = 0;  // digits since the last thousands separator
    int groups = 0;        // thousands separators read

    while (!s.empty() && IsDigit(s.front())) {
        while (!s.empty() && IsDigit(s.front())) {
            mantissa = mantissa * 10 + (s.front() - '0');
            ++digits_read;
            ++group_digits;
            s.remove_prefix(1);
        }
        if (s.empty() || !grouping || !settings.ThousandSymbols.Contains(s.front())) break;
        const bool position_ok = separator == 0 ? total - s.size() <= 3 : s.front() == separator && group_digits == 3;
        const bool group_follows = s.size() >= 4 && IsDigit(s[1]) && IsDigit(s[2]) && IsDigit(s[3]);
        if (!position_ok || !group_follows) break;
        separator = s.front();
        group_digits = 0;
        ++groups;
        s.remove_prefix(1);
    }

    int reread_decimals = 0;
    if (separator != 0 && group_digits != 3) {
        // Only a single separator may turn out to be the decimal point ("1.2345"); after
        // two, the last group is a malformed one ("1.234.5678").
        if (groups > 1 || !settings.DecimalSymbols.Contains(separator)) return result;
        reread_decimals = group_digits;
        // Nothing may follow the decimals but a closing decimal symbol ("1.2345,6").
        if (!s.empty() && (s.size() > 1 || !settings.DecimalSymbols.Contains(s.front()))) return result;
        s = {};
    } else if (separator == 0 && settings.Grouping == TThousandsGrouping::Always && mantissa >= 1000) {
        return result;
    } else if (separator != 0 && s.size() > 1 && s.front() == separator) {
        // The grouping character cannot be the decimal point too: "1.234.56" has a last
        // group of two digits.
        return result;
    }

    double value = mantissa / PowerOfTen(reread_decimals);
    int decimals = reread_decimals;
    if (!s.empty()) {
        if (!settings.DecimalSymbols.Contains(s.front())) return result;
        s.remove_prefix(1);
        double fraction = 0;
        decimals = 0;
        for (char c : s) {
            if (!IsDigit(c)) return result;
            fraction = fraction * 10 + (c - '0');
            ++decimals;
            ++digits_read;
        }
        value = (mantissa * PowerOfTen(decimals) + fraction) / PowerOfTen(decimals);
    }
    if (digits_read == 0) return result;
    // Hundreds of digits overflow the double: no amount, rather than an infinite or NaN one.
    if (!std::isfinite(value)) return result;

    result.Ok = true;
    result.Value = negate ? -value : value;
    result.Decimals = decimals;
    return result;
}

}  // namespace tarvolino
