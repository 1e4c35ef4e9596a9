/*
 * Converts an entered amount into the other currencies by way of an unrounded euro fraction and
 * turns the results into row texts. RechnerUmrechnen keeps exact fractions; rounding waits until
 * RechnerBetragText, so a change of precision needs no new conversion.
 */
#include "dialogs/rechner_werte.h"

#include <algorithm>
#include <cmath>

#include "config/settings.h"
#include "core/planned_change.h"
#include "money/regional.h"
#include "money/regional_number.h"
#include "money/rounding.h"
#include "i18n/translation.h"

namespace tarvolino {
namespace {

// Rates below this make the typed row unusable.
const Decimal& KleinsterKurs()
{
    static const Decimal kurs = *Decimal::Parse("0.00001");
    return kurs;
}
constexpr std::int64_t kUeberlaufStelle = 15;  // 1e15 and more overflow
constexpr int kHoechstensZiffern = 15;

Decimal ZehnHoch(int exponent)
{
    return Decimal::FromDigits(false, "1", -exponent);
}

AmountFormat RundungFuer(const TSettings& settings, TCurrencyId c, const Fraction& betrag, int genauigkeit)
{
    AmountFormat f = GenauigkeitsFormat(settings, c, genauigkeit);
    if (genauigkeit == 0) {
        // Fifteen significant digits, at most fourteen of them decimals.
        const std::int64_t leading = betrag.IsZero() ? 0 : LeadingPosition(betrag);
        f.Decimals = leading < 1 ? 14 : 14 - static_cast<int>(leading);
        f.Strategy = rounding_strategy::SignificantDigits;
        f.Step = ZehnHoch(-f.Decimals);
        f.SignificantDigits = 15;
    }
    return f;
}

}  // namespace

bool RechnerKursBrauchbar(TCurrencyId c)
{
    const std::optional<Decimal> kurs = ExactEuroRate(c);
    return kurs && *kurs >= KleinsterKurs();
}

TRechnerWerte RechnerUmrechnen(TCurrencyId waehrung, const Decimal& betrag)
{
    TRechnerWerte werte{};
    const std::optional<Decimal> kurs = ExactEuroRate(waehrung);
    // Has to precede the division, which dereferences the rate and needs it not to be zero.
    if (!RechnerKursBrauchbar(waehrung)) {
        werte.fill(Fraction::Of(Decimal::FromInteger(-1)));
        return werte;
    }
    const Fraction euro = Divide(betrag, *kurs);
    werte[currency::EUR] = euro;
    for (TCurrencyId c = 1; c < currency::Count; ++c) {
        const std::optional<Decimal> zielkurs = ExactEuroRate(c);
        werte[c] = zielkurs ? Multiply(euro, *zielkurs) : Fraction{};
    }
    // Replaces the value the loop computed by way of the euro, so the entered amount stays exactly
    // as typed.
    werte[waehrung] = Fraction::Of(betrag);
    return werte;
}

std::string RechnerBetragText(const TSettings& settings, TCurrencyId c, const Fraction& wert, int genauigkeit)
{
    const Fraction betrag{wert.Numerator.Abs(), wert.Denominator};
    if (!betrag.IsZero() && LeadingPosition(betrag) >= kUeberlaufStelle)
        return FixedTranslation(FixedText::Overflow);
    std::string text = RoundAndFormat(RundungFuer(settings, c, betrag, genauigkeit), wert);
    // Decimals count too: 1234567890123.45 has 15 digits and overflows, 123456789012.34 has 14 and
    // fits. Mode 0 is exempt because fifteen digits are its normal length.
    if (genauigkeit != 0 &&
        std::count_if(text.begin(), text.end(), [](char ch) { return ch >= '0' && ch <= '9'; }) >= kHoechstensZiffern)
        return FixedTranslation(FixedText::Overflow);
    return text;
}

std::string RechnerZahlText(const Decimal& wert)
{
    return DecimalToStr(wert, SystemDecimalSymbol());
}

std::string RechnerKursText(TCurrencyId c)
{
    const std::optional<Decimal> kurs = ExactEuroRate(c);
    return kurs ? RechnerZahlText(*kurs) : std::string("0");
}

}  // namespace tarvolino
