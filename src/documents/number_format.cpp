/*
 * Finds the currency symbol in a spreadsheet number format code and rewrites the code for another
 * symbol and number of decimals. Both public functions rest on Scan, which walks the code once and
 * reports places in it rather than copies. FormatCurrencySymbol offers the symbols found to the
 * caller's test, and RetargetFormat turns symbols and number patterns into patches and copies
 * everything between them untouched.
 */
#include "documents/number_format.h"

#include <algorithm>
#include <vector>

namespace tarvolino {
namespace {

std::string_view Trimmed(std::string_view text)
{
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

// A symbol written in the code: where it stands and its text.
struct TSymbolPlace {
    // Counted from the start of the code and covering only the text inside the quotes or between
    // "[$" and the dash.
    std::size_t Offset = 0;
    std::size_t Length = 0;
    std::optional<unsigned> Locale;
};

std::optional<unsigned> ParseLocale(std::string_view hex)
{
    // Eight hex digits are the most that fit a 32-bit value; "407" gives 0x407, which is 1031.
    if (hex.empty() || hex.size() > 8) return std::nullopt;
    unsigned value = 0;
    for (char c : hex) {
        const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
        if (digit < 0) return std::nullopt;
        value = value * 16 + static_cast<unsigned>(digit);
    }
    return value;
}

// Every candidate symbol of the code in order, and the places of the number patterns.
void Scan(std::string_view code, std::vector<TSymbolPlace>& symbols, std::vector<std::pair<std::size_t, std::size_t>>* numbers)
{
    // Only the first pattern of a section counts, so the digits behind the slash in "# ?/?" are
    // not taken for another number.
    bool number_seen = false;  // in the current section
    for (std::size_t i = 0; i < code.size();) {
        const char c = code[i];
        if (c == '"') {
            const std::size_t end = code.find('"', i + 1);
            // An unclosed quote runs to the end of the code.
            const std::size_t stop = end == std::string_view::npos ? code.size() : end;
            symbols.push_back({i + 1, stop - i - 1, std::nullopt});
            i = stop + 1;
        } else if (c == '[') {
            const std::size_t end = code.find(']', i + 1);
            const std::size_t stop = end == std::string_view::npos ? code.size() : end;
            // Other brackets, such as "[Red]" or "[>100]", are skipped whole, so digits in a
            // condition are not taken for a number pattern.
            if (i + 1 < code.size() && code[i + 1] == '$') {
                const std::size_t dash = code.find('-', i + 2);
                // In "[$DM-407]" the dash stands at 4, which gives the symbol offset 2 and length
                // 2, and "407" as locale. A dash beyond the bracket belongs to something else and
                // is ignored.
                const std::size_t symbol_end = dash != std::string_view::npos && dash < stop ? dash : stop;
                symbols.push_back({i + 2, symbol_end - i - 2,
                                   symbol_end < stop ? ParseLocale(code.substr(symbol_end + 1, stop - symbol_end - 1))
                                                     : std::nullopt});
            }
            i = stop + 1;
        } else if (c == '\\' || c == '_' || c == '*') {
            // Skipping the following character too keeps an escaped quote or "0" from being read
            // as syntax.
            i += 2;  // an escaped character, a space as wide as one, a fill
        } else if (c == ';') {
            number_seen = false;
            ++i;
        } else if (!number_seen && (c == '0' || c == '#' || c == '?')) {
            std::size_t j = i;
            while (j < code.size() && (code[j] == '0' || code[j] == '#' || code[j] == '?' || code[j] == ',' || code[j] == '.'))
                ++j;
            if (numbers) numbers->emplace_back(i, j);
            number_seen = true;
            i = j;
        } else {
            ++i;
        }
    }
}

}  // namespace

std::optional<TFormatSymbol> FormatCurrencySymbol(
    std::string_view code, const std::function<bool(const TFormatSymbol&)>& is_currency)
{
    std::vector<TSymbolPlace> symbols;
    Scan(code, symbols, nullptr);
    for (const TSymbolPlace& place : symbols) {
        const TFormatSymbol symbol{std::string(Trimmed(code.substr(place.Offset, place.Length))), place.Locale};
        // Empty symbols, as in "[$-407]", are not offered to the caller's test.
        if (!symbol.Symbol.empty() && is_currency(symbol)) return symbol;
    }
    return std::nullopt;
}

// With symbol "DM", new symbol "EUR" and no decimals, "#,##0.00 [$DM-407]" becomes "#,##0
// [$EUR-407]"; the locale stays.
std::string RetargetFormat(std::string_view code, std::string_view symbol, std::string_view new_symbol, int decimals)
{
    std::vector<TSymbolPlace> symbols;
    std::vector<std::pair<std::size_t, std::size_t>> numbers;
    Scan(code, symbols, &numbers);
    // Replacements in code order: symbols equal to the old one, and each number pattern.
    struct TPatch {
        std::size_t From, To;
        std::string Text;
    };
    std::vector<TPatch> patches;
    for (const TSymbolPlace& place : symbols) {
        const std::string_view text = code.substr(place.Offset, place.Length);
        const std::string_view trimmed = Trimmed(text);
        if (trimmed != symbol) continue;
        // Steps over leading spaces, so those inside a quoted literal such as " DM" are kept.
        const std::size_t from = place.Offset + static_cast<std::size_t>(trimmed.data() - text.data());
        patches.push_back({from, from + trimmed.size(), std::string(new_symbol)});
    }
    for (const auto& [from, to] : numbers) {
        std::string_view pattern = code.substr(from, to - from);
        // Scaling commas after the digits stay behind the decimals.
        std::string scaling;
        // "#,##0.00,," with no decimals becomes "#,##0,,": the trailing commas are set aside
        // first, or they would be cut off with the old decimals.
        while (!pattern.empty() && pattern.back() == ',') {
            scaling += ',';
            pattern.remove_suffix(1);
        }
        std::string text(pattern.substr(0, pattern.find('.')));
        // Old decimals are replaced by zeros whatever their signs were, so "0.0#" with two
        // decimals becomes "0.00".
        if (decimals > 0) text += "." + std::string(static_cast<std::size_t>(decimals), '0');
        patches.push_back({from, to, text + scaling});
    }
    // Symbols and numbers were gathered in separate lists, but the copying below needs them in the
    // order of the code.
    std::sort(patches.begin(), patches.end(), [](const TPatch& a, const TPatch& b) { return a.From < b.From; });
    std::string out;
    std::size_t at = 0;
    for (const TPatch& patch : patches) {
        if (patch.From < at) continue;
        out.append(code.substr(at, patch.From - at));
        out += patch.Text;
        at = patch.To;
    }
    out.append(code.substr(at));
    return out;
}

}  // namespace tarvolino
