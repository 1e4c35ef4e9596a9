/*
 * Converts symbol lists to their stored text and back. Writing joins quoted items, each with its
 * flags packed into one number. Reading splits the text at quotes, blanks and commas and then
 * checks each item on its own, so a bad one is dropped without stopping the rest.
 */
#include "money/symbol_list_text.h"

#include <charconv>
#include <climits>
#include <optional>

namespace tarvolino {

namespace {

bool IsBlankOrControl(char c) noexcept
{
    return static_cast<unsigned char>(c) <= ' ';
}

// Optional sign and decimal digits, nothing else, within 32 bits.
std::optional<long long> ParseFlagNumber(std::string_view text) noexcept
{
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // from_chars accepts a minus sign itself, so without this digit test "+-5" would pass as a
    // number.
    if (text.empty() || text.front() < '0' || text.front() > '9') return std::nullopt;
    long long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    if (negative) value = -value;
    if (value < INT_MIN || value > INT_MAX) return std::nullopt;
    return value;
}

std::optional<TCurrencySymbol> ParseItem(std::string_view item)
{
    // The last comma separates the flags, so a symbol may contain commas itself: a,b,A19 gives the
    // symbol a,b and the flags 19.
    const std::size_t comma = item.rfind(',');
    if (comma == std::string_view::npos) return std::nullopt;
    const std::string_view flag_text = item.substr(comma + 1);
    if (flag_text.empty() || flag_text.front() != 'A') return std::nullopt;
    const std::optional<long long> flags = ParseFlagNumber(flag_text.substr(1));
    if (!flags) return std::nullopt;
    TCurrencySymbol symbol;
    symbol.Symbol = std::string(item.substr(0, comma));
    SetSymbolFlags(symbol, *flags);
    return symbol;
}

}  // namespace

std::string SymbolItemText(const TCurrencySymbol& symbol)
{
    return symbol.Symbol + ",A" + std::to_string(SymbolFlags(symbol));
}

std::string SymbolListToText(const TSymbolList& list)
{
    std::string text;
    bool first = true;
    for (const TCurrencySymbol& symbol : list) {
        if (!first) text += ',';
        first = false;
        text += '"';
        for (char c : SymbolItemText(symbol)) {
            if (c == '"') text += '"';
            text += c;
        }
        text += '"';
    }
    return text;
}

void SymbolListFromText(std::string_view text, TSymbolList& list)
{
    std::size_t pos = 0;
    std::string item;
    while (true) {
        while (pos < text.size() && IsBlankOrControl(text[pos])) ++pos;
        if (pos >= text.size()) break;
        item.clear();
        // An unquoted item ends at a comma or blank, so it cannot hold the comma ParseItem asks
        // for: DEM,A19 without quotes splits into DEM and A19, and both are dropped.
        if (text[pos] == '"') {
            ++pos;
            // Without a closing quote the item runs to the end of the text and is still parsed.
            while (pos < text.size()) {
                if (text[pos] == '"') {
                    if (pos + 1 < text.size() && text[pos + 1] == '"') {
                        item += '"';
                        pos += 2;
                        continue;
                    }
                    ++pos;  // closing quote
                    break;
                }
                item += text[pos++];
            }
        } else {
            while (pos < text.size() && !IsBlankOrControl(text[pos]) && text[pos] != ',') item += text[pos++];
        }
        while (pos < text.size() && text[pos] == ' ') ++pos;
        // Consuming the comma also guarantees progress when the item before it is empty, as
        // between two commas in a row.
        if (pos < text.size() && text[pos] == ',') {
            ++pos;
            while (pos < text.size() && text[pos] == ' ') ++pos;
        }
        if (std::optional<TCurrencySymbol> symbol = ParseItem(item)) list.Add(std::move(*symbol));
    }
}

}  // namespace tarvolino
