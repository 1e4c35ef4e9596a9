/*
 * Turns a found amount into the text pieces that replace it. DefaultReplacement runs the whole
 * path: it converts through the euro, has the unrounded result written in the target's output
 * format or in the scale of a scale word, and passes that text to ComposeReplacement, which adds
 * symbols and, in add mode, the old amount. FormatNewAmount stops after the writing and hands back
 * the unrounded fractions too. The settings are only read.
 */
#include "core/planned_change.h"

#include <algorithm>

#include "config/settings.h"
#include "money/regional.h"
#include "money/rounding.h"

namespace tarvolino {

AmountFormat OutputAmountFormat(const TSettings& settings, TCurrencyId target)
{
    const TWaehrungsAusgabeFormat& f = settings.Output.at(target);
    // The units are filled in whatever the strategy is, so a caller can start from this format and
    // change the strategy, as ScaledAmountText does.
    return {.UseThousandSymbol = f.UseThousandSymbol,
            .ThousandSymbol = f.ThousandSymbol,
            .DecimalSymbol = f.DecimalSymbol,
            .Decimals = f.Decimals,
            .MinusFirst = f.MinusFirst,
            .Strategy = f.RoundingStrategy,
            .Step = UnitOfDouble(f.RoundToMultipleOf),
            .Coin = ExactSmallestCoin(target),
            .TransferUnit = ExactSmallestTransferUnit(target),
            .Direction = f.RoundingDirection,
            .SignificantDigits = f.RoundToSignificantDigits};
}

AmountFormat EuroLineFormat()
{
    // Decimals and Step belong together: four decimals, steps of 0.0001. Parse's result is used
    // unchecked, so the literal must stay a valid number.
    return {.UseThousandSymbol = false,
            .ThousandSymbol = SystemThousandSymbol(),
            .DecimalSymbol = SystemDecimalSymbol(),
            .Decimals = 4,
            .MinusFirst = true,
            .Strategy = rounding_strategy::MultipleOfStep,
            .Step = *Decimal::Parse("0.0001")};
}

std::optional<TNewAmount> FormatNewAmount(const TSettings& settings, const Decimal& value, TCurrencyId source,
                                          TCurrencyId target)
{
    std::optional<Conversion> conversion = ConvertThroughEuro(value, source, target);
    if (!conversion) return std::nullopt;
    TNewAmount result;
    // The text has to be made first, because the result is moved away below.
    result.Text = RoundAndFormat(OutputAmountFormat(settings, target), conversion->Result);
    result.Euro = std::move(conversion->Euro);
    result.Amount = std::move(conversion->Result);
    return result;
}

TReplacement ComposeReplacement(const TSettings& settings, std::string_view new_amount_text,
                                std::string_view found_text, bool symbol_found, TCurrencyId source, TCurrencyId target,
                                std::optional<bool> amount_first)
{
    TReplacement r;
    const TWaehrungsAusgabeFormat& to = settings.Output.at(target);
    // Built in one string: this runs for every amount of a document.
    std::string new_text;
    new_text.reserve(new_amount_text.size() + to.CurrencySymbol.size() + 1);
    // An empty symbol counts as none, so no separating blank is left beside the amount.
    const bool with_symbol = to.UseCurrencySymbol && !to.CurrencySymbol.empty();
    const std::string_view separator = with_symbol && to.UseSeparatingSpace ? " " : "";
    const bool symbol_last = amount_first.value_or(to.AmountFirst);
    if (with_symbol && !symbol_last) new_text.append(to.CurrencySymbol).append(separator);
    new_text.append(new_amount_text);
    if (with_symbol && symbol_last) new_text.append(separator).append(to.CurrencySymbol);
    // In replace mode the pieces before and after stay empty, and the old text is gone.
    if (settings.OutputReplace) {
        r.AusgabeBetrag = std::move(new_text);
        return r;
    }

    r.AusgabeBetrag = found_text;
    // The old amount gets its currency's symbol when the text had none, unless the user
    // switched that off.
    if (!symbol_found && settings.OutputInsertOldCurrencySymbol && source < currency::Count) {
        // The old symbol goes on the side its own currency's format puts it: a found "10" gets "
        // DM" after it or "DM " before it, with the blank only if that format asks for one.
        const TWaehrungsAusgabeFormat& from = settings.Output[source];
        if (!from.AmountFirst)
            r.AusgabeVorher = from.CurrencySymbol + (from.UseSeparatingSpace ? " " : "");
        else
            r.AusgabeNachher = (from.UseSeparatingSpace ? " " : "") + from.CurrencySymbol;
    }
    const bool alternative = settings.OutputUseAlternativeBrackets;
    const std::string_view open = alternative ? std::string_view(settings.OutputLeftBracket) : "(";
    const std::string_view close = alternative ? std::string_view(settings.OutputRightBracket) : ")";
    if (!settings.OutputNewAmountInBrackets) {
        // The old symbol in AusgabeVorher must be added to the new text before that field is
        // overwritten. A found "10" with its symbol in front then reads "5,11 € (DM 10)".
        new_text.append(" ").append(open).append(r.AusgabeVorher);
        r.AusgabeVorher = std::move(new_text);
        r.AusgabeNachher.append(close);
    } else {
        // Appending keeps an old symbol next to the old amount: "10", then " DM (5,11 €)".
        r.AusgabeNachher.append(" ").append(open).append(new_text).append(close);
    }
    return r;
}

std::string ScaledAmountText(const TSettings& settings, const TGeplanteAenderung& change, TCurrencyId target,
                             const Fraction& amount)
{
    // From here on the amount is in units of the scale word: with a power of 6, 1533875.64 becomes
    // 1.53387564.
    const Fraction scaled = Divide(amount, Decimal::One().TimesPowerOfTen(change.ScalePower));
    AmountFormat format = OutputAmountFormat(settings, target);
    std::int64_t decimals = std::max<std::int64_t>(change.Decimals, 2);
    // Two significant digits need 1 minus the leading position: 0.00153 leads at -3, so four
    // decimals give 0.0015. Zero has no leading digit and keeps the decimals it has.
    if (!scaled.IsZero()) decimals = std::max<std::int64_t>(decimals, 1 - LeadingPosition(scaled));
    // The cap comes last, so it wins over both minimums. With a power of 3 and two output decimals
    // it is five, which is 0.01 in the main unit. It must read format.Decimals before the next
    // line replaces it.
    decimals = std::min<std::int64_t>(decimals, std::int64_t{change.ScalePower} + std::max(format.Decimals, 0));
    format.Decimals = static_cast<int>(decimals);
    format.Strategy = rounding_strategy::MultipleOfStep;
    format.Step = Decimal();
    format.Direction = rounding_direction::Commercial;
    std::string text = RoundAndFormat(format, scaled);
    const std::string_view found = change.FoundText;
    // The start is held to the text's length because substr throws beyond it; a length that runs
    // too far is cut by substr itself.
    const std::string_view word = found.substr(std::min<std::size_t>(change.ScaleStart, found.size()), change.ScaleLength);
    // Joined to the number it stays joined ("153,39m"); otherwise one blank apart.
    const bool joined = change.ScaleStart > 0 && change.ScaleStart <= found.size() &&
                        static_cast<unsigned char>(found[change.ScaleStart - 1]) > ' ';
    // Blanks and control characters before the word count as a gap. The unsigned comparison keeps
    // characters above 127 from passing for one.
    if (!joined) text += ' ';
    text.append(word);
    return text;
}

bool CanConvert(TCurrencyId source, TCurrencyId target)
{
    // Both rates are needed, the euro being the middle step of each conversion.
    return ExactEuroRate(source).has_value() && ExactEuroRate(target).has_value();
}

TReplacement DefaultReplacement(const TSettings& settings, const TGeplanteAenderung& change)
{
    const TCurrencyId target = ItemToCurrency(settings.OutputDefaultCurrency);
    // Only the text is needed here: the euro and the result stay where they are made.
    const std::optional<Conversion> conversion = ConvertThroughEuro(change.Value, change.Currency, target);
    if (!conversion) {
        // With the outer pieces empty, Joined() gives back exactly the found text.
        TReplacement unchanged;
        unchanged.AusgabeBetrag = change.FoundText;
        return unchanged;
    }
    if (change.ScalePower > 0) {
        // The scale word stays between number and symbol, so the new symbol stands on
        // the side the found one stood.
        return ComposeReplacement(settings, ScaledAmountText(settings, change, target, conversion->Result),
                                  change.FoundText, change.SymbolFound, change.Currency, target, !change.SymbolBefore);
    }
    // Without a scale word no side is passed on, so the target's AmountFirst decides where the
    // symbol goes.
    return ComposeReplacement(settings, RoundAndFormat(OutputAmountFormat(settings, target), conversion->Result),
                              change.FoundText, change.SymbolFound, change.Currency, target);
}

}  // namespace tarvolino
