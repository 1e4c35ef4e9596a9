#include "core/number_parser.h"

#include <algorithm>
#include <string>

namespace tarvolino {
namespace {

bool IsDigit(char c) noexcept
{
    return c >= '0' && c <= '9';
}

}  // namespace

TParsedNumber ParseNumber(std::string_view s, const TNumberSettings& settings)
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
    // Every digit read, in order; the scale places the decimal point.
    std::string digits;
    digits.reserve(s.size());
    int digits_read = 0;
    char separator = 0;
    int group_digits = 0;  // digits since the last thousands separator
    int groups = 0;        // thousands separators read

    while (!s.empty() && IsDigit(s.front())) {
        std::size_t run = 0;
        while (run < s.size() && IsDigit(s[run])) ++run;
        digits.append(s.data(), run);
        digits_read += static_cast<int>(run);
        group_digits += static_cast<int>(run);
        s.remove_prefix(run);
        if (s.empty() || !grouping || !settings.ThousandSymbols.Contains(s.front())) break;
        // A first group "0" takes no thousands separator: "0,125" is a fraction.
        const bool position_ok = separator == 0 ? total - s.size() <= 3 && digits.front() != '0'
                                                : s.front() == separator && group_digits == 3;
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
    } else if (separator == 0 && settings.Grouping == TThousandsGrouping::Always &&
               digits.size() - std::min(digits.size(), digits.find_first_not_of('0')) >= 4) {
        return result;
    } else if (separator != 0 && s.size() > 1 && s.front() == separator) {
        // The grouping character cannot be the decimal point too: "1.234.56" has a last
        // group of two digits.
        return result;
    }

    int decimals = reread_decimals;
    if (!s.empty()) {
        if (!settings.DecimalSymbols.Contains(s.front())) return result;
        s.remove_prefix(1);
        for (char c : s)
            if (!IsDigit(c)) return result;
        digits.append(s);
        decimals = static_cast<int>(s.size());
        digits_read += decimals;
    }
    if (digits_read == 0) return result;

    result.Ok = true;
    result.Value = Decimal::FromDigitString(negate, std::move(digits), decimals);
    result.Decimals = decimals;
    return result;
}

}  // namespace tarvolino
