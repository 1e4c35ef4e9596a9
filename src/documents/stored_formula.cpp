/*
 * Finds the numeric constants of a stored formula that may be amounts and writes the formula back
 * with replacements. Read decodes the text, has it searched for constants and drops those that
 * belong to references, strings, row ranges or exponents. IsFactor tells a caller which of the
 * rest only scale another value, and Written splices in the constants that were given an Ersatz.
 * Their positions refer to the decoded text, which must stay unchanged in between.
 */
#include "documents/stored_formula.h"

#include <algorithm>

namespace tarvolino {
namespace {

// Characters of string literals, bracketed references and quoted sheet names, whose
// digits are no constants.
std::vector<bool> GuardedCharacters(std::string_view text)
{
    std::vector<bool> guarded(text.size(), false);
    bool in_string = false, in_name = false;
    std::size_t brackets = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const bool was_inside = in_string || in_name || brackets > 0;
        if (c == '"' && !in_name) {
            // A doubled quote inside a string switches off and at once on again, so the characters
            // after it are still guarded.
            in_string = !in_string;
        } else if (!in_string) {
            if (c == '\'') in_name = !in_name;
            else if (c == '[' && !in_name) ++brackets;
            else if (c == ']' && !in_name && brackets > 0) --brackets;
        }
        // The state before and after the character both count, so the opening and closing marks
        // are guarded along with what they enclose.
        guarded[i] = was_inside || in_string || in_name || brackets > 0;
    }
    return guarded;
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The 5 of 1E-5 or 1e+5: the walk offers it, but it is the exponent of one number.
bool IsExponent(std::string_view text, std::size_t start)
{
    // In "1E-5" the 5 starts at 3, with "-", "E" and "1" before it. In "2*E-5" a "*" stands before
    // the E, so E is no part of a number and the 5 stays a constant.
    return start >= 3 && (text[start - 1] == '-' || text[start - 1] == '+') &&
           (text[start - 2] == 'E' || text[start - 2] == 'e') && (IsDigit(text[start - 3]) || text[start - 3] == '.');
}

}  // namespace

std::optional<TStoredFormula> TStoredFormula::Read(std::string_view utf8)
{
    std::optional<TDecodedText> decoded = DecodeUtf8(utf8);
    if (!decoded) return std::nullopt;
    TStoredFormula formula;
    formula.decoded_ = std::move(*decoded);
    // A character Windows-1252 lacks stands in names only (sheets, ranges): a letter.
    std::string scanned = formula.decoded_.Text;
    // One character replaces one, so positions found in the scanned copy are valid in the decoded
    // text too.
    for (const TDecodedText::Kept& kept : formula.decoded_.KeptCharacters) scanned[kept.Offset] = 'X';
    const std::vector<bool> guarded = GuardedCharacters(scanned);
    for (TFormelKonstante& k : KonstantenSuchen(scanned, '.')) {
        const std::size_t end = k.Start + k.Laenge;
        const bool in_reference = std::any_of(guarded.begin() + static_cast<std::ptrdiff_t>(k.Start),
                                              guarded.begin() + static_cast<std::ptrdiff_t>(end),
                                              [](bool g) { return g; });
        // 1:3 are rows, not numbers.
        const bool row_range = (k.Start > 0 && scanned[k.Start - 1] == ':') || (end < scanned.size() && scanned[end] == ':');
        if (!in_reference && !row_range && !IsExponent(scanned, k.Start)) formula.constants_.push_back(std::move(k));
    }
    return formula;
}

bool TStoredFormula::IsFactor(const TFormelKonstante& constant) const noexcept
{
    // In "A1 * 1.19" the constant is a factor because "*" precedes it across the space; in
    // "A1*19%" the percent sign alone would be enough.
    const std::string& text = decoded_.Text;
    std::size_t before = constant.Start;
    while (before > 0 && text[before - 1] == ' ') --before;
    std::size_t after = constant.Start + constant.Laenge;
    while (after < text.size() && text[after] == ' ') ++after;
    // "100*A1" is a price times a quantity: a constant before "*" stays an amount.
    const bool multiplies = before > 0 && (text[before - 1] == '*' || text[before - 1] == '/' || text[before - 1] == '^');
    const bool percent = after < text.size() && text[after] == '%';
    return multiplies || percent;
}

std::string TStoredFormula::Written() const
{
    std::string out;
    std::size_t copied = 0;
    for (const TFormelKonstante& k : constants_) {
        // A constant without a replacement does not move copied, so it goes out unchanged with the
        // next stretch. "100+A1" with "51.13" for the 100 becomes "51.13+A1". The constants must
        // be in text order.
        if (k.Ersatz.empty()) continue;
        AppendUtf8Span(decoded_, copied, k.Start, out);
        out += k.Ersatz;
        copied = k.Start + k.Laenge;
    }
    AppendUtf8Span(decoded_, copied, decoded_.Text.size(), out);
    return out;
}

}  // namespace tarvolino
