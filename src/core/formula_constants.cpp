/*
 * Finds the numeric constants in a formula's text, splices replacements back in, and builds the
 * formats converted constants are rounded with. KonstantenSuchen returns its records in text order
 * with offsets into that formula; once Ersatz is filled in, FormelZusammensetzen needs the same
 * formula and the same order. The two format functions do not touch the text.
 */
#include "core/formula_constants.h"

#include "config/settings.h"
#include "core/planned_change.h"
#include "money/regional.h"
#include "money/regional_number.h"

namespace tarvolino {
namespace {

bool IsNameCharacter(unsigned char c) noexcept
{
    // Digits are not name characters, but the scan skips them after one of these, as the 1 in
    // $A$1. The Latin-1 letters count from 192 up, without the multiplication (215) and division
    // (247) signs.
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == '\\' || c == '$' ||
           (c >= 192 && c != 215 && c != 247);
}

Decimal TenToThePower(int exponent)
{
    return Decimal::FromDigits(false, "1", -exponent);
}

}  // namespace

std::vector<TFormelKonstante> KonstantenSuchen(std::string_view formula, char decimal_symbol)
{
    std::vector<TFormelKonstante> constants;
    bool in_string = false;
    bool in_name = false;
    constexpr std::size_t none = std::string_view::npos;
    std::size_t start = none;
    auto close = [&](std::size_t end) {
        if (start == none) return;
        const std::string_view text = formula.substr(start, end - start);
        // Ersatz is left empty, so the constant stays until a replacement is set. In =A1*1.95 with
        // '.' as decimal symbol the record has offset 4 and length 4.
        if (const std::optional<Decimal> value = ParseDecimal(text, decimal_symbol); value && !value->IsZero())
            constants.push_back({start, end - start, {}, *value});
        start = none;
    };
    for (std::size_t i = 0; i < formula.size(); ++i) {
        const auto c = static_cast<unsigned char>(formula[i]);
        if (c == '"') {
            in_string = !in_string;
            in_name = false;
        } else if (IsNameCharacter(c)) {
            // An open candidate runs on over letters, so 1E5 reaches ParseDecimal as one text.
            if (!in_string) in_name = true;
        } else if (c >= '0' && c <= '9') {
            if (!in_string && !in_name && start == none) start = i;
        } else if ((c == '.' || c == ',') && static_cast<char>(c) == decimal_symbol) {
            if (start == none) start = i;
        } else if (!in_string) {
            in_name = false;
            close(i);
        }
    }
    close(formula.size());
    return constants;
}

std::string FormelZusammensetzen(std::string_view formula, const std::vector<TFormelKonstante>& constants,
                                 std::vector<TFormelStueck>* pieces)
{
    std::string result;
    if (pieces) pieces->clear();
    std::size_t copied = 0;
    for (const TFormelKonstante& k : constants) {
        // The constants must be ascending and must not overlap, or this unsigned difference wraps.
        result.append(formula.substr(copied, k.Start - copied));
        const bool replaced = !k.Ersatz.empty();
        const std::string_view piece = replaced ? std::string_view(k.Ersatz) : formula.substr(k.Start, k.Laenge);
        // Recorded before the append, while the size is still the piece's offset. With =2*3 and 2
        // replaced by 10, the pieces stand at 1 and 4 of =10*3.
        if (pieces) pieces->push_back({result.size(), piece.size(), replaced});
        result.append(piece);
        copied = k.Start + k.Laenge;
    }
    result.append(formula.substr(copied));
    return result;
}

AmountFormat GenauigkeitsFormat(const TSettings& settings, TCurrencyId c, int genauigkeit)
{
    AmountFormat f{.UseThousandSymbol = false,
                   .ThousandSymbol = SystemThousandSymbol(),
                   .DecimalSymbol = SystemDecimalSymbol(),
                   .Decimals = StandardDecimals(c),
                   .MinusFirst = true,
                   .Strategy = rounding_strategy::SmallestTransferUnit,
                   .Coin = ExactSmallestCoin(c),
                   .TransferUnit = ExactSmallestTransferUnit(c),
                   .SignificantDigits = 6};
    f.Step = TenToThePower(-f.Decimals);
    if (genauigkeit == 2) {
        f.Strategy = rounding_strategy::SmallestCoin;
    } else if (genauigkeit == 3) {
        // Only the rounding is taken over; separators, grouping and minus sign stay as set above.
        // Coin and TransferUnit already come from the same functions.
        const AmountFormat ausgabe = OutputAmountFormat(settings, c);
        f.Decimals = ausgabe.Decimals;
        f.Strategy = ausgabe.Strategy;
        f.Step = ausgabe.Step;
        f.Direction = ausgabe.Direction;
        f.SignificantDigits = ausgabe.SignificantDigits;
    }
    return f;
}

AmountFormat FormelKonstantenFormat(const TSettings& settings, TCurrencyId c)
{
    const int genauigkeit = settings.ExcelPrecision_ConstantInFormula;
    AmountFormat f = GenauigkeitsFormat(settings, c, genauigkeit);
    if (genauigkeit == 0) {
        // With two standard decimals mode 0 gets six, and Step has to follow as 0.000001.
        f.Decimals += 4;
        f.Strategy = rounding_strategy::MultipleOfStep;
        f.Step = TenToThePower(-f.Decimals);
    }
    return f;
}

}  // namespace tarvolino
