#include "dialogs/rechner_werte.h"

#include <algorithm>
#include <cmath>

#include "config/setting_values.h"
#include "config/settings.h"
#include "core/regional.h"
#include "core/rounding.h"
#include "i18n/translation.h"

namespace tarvolino {
namespace {

constexpr double kKleinsterKurs = 0.00001;
constexpr double kUeberlaufGrenze = 1e15;
constexpr int kHoechstensZiffern = 15;

struct TRundung {
    int Decimals;
    std::uint8_t Strategy;
    double Step;
    std::uint8_t Direction;
    std::int32_t SignificantDigits;
};

TRundung RundungFuer(const TSettings& settings, TCurrencyId c, double betrag, int genauigkeit)
{
    switch (genauigkeit) {
    case 0: {
        // Fifteen significant digits, at most fourteen of them decimals.
        const int decimals = betrag < 10 ? 14 : 14 - static_cast<int>(std::log10(betrag));
        return {decimals, rounding_strategy::SignificantDigits, Power(10, -decimals), rounding_direction::Commercial,
                15};
    }
    case 2:
        return {StandardDecimals(c), rounding_strategy::SmallestCoin, Power(10, -StandardDecimals(c)),
                rounding_direction::Commercial, 6};
    case 3: {
        const TWaehrungsAusgabeFormat& format = settings.Output[c];
        return {format.Decimals, format.RoundingStrategy, format.RoundToMultipleOf, format.RoundingDirection,
                format.RoundToSignificantDigits};
    }
    default:
        return {StandardDecimals(c), rounding_strategy::SmallestTransferUnit, Power(10, -StandardDecimals(c)),
                rounding_direction::Commercial, 6};
    }
}

}  // namespace

TRechnerWerte RechnerUmrechnen(TCurrencyId waehrung, double betrag)
{
    TRechnerWerte werte{};
    const double kurs = EuroRate(waehrung);
    if (!(kurs >= kKleinsterKurs)) {
        werte.fill(-1);
        return werte;
    }
    const double euro = betrag / kurs;
    werte[currency::EUR] = euro;
    for (TCurrencyId c = 1; c < currency::Count; ++c) werte[c] = EuroRate(c) * euro;
    werte[waehrung] = betrag;
    return werte;
}

std::string RechnerBetragText(const TSettings& settings, TCurrencyId c, double wert, int genauigkeit)
{
    const double betrag = std::fabs(wert);
    // Not finite counts as too large: no text of digits can show it.
    if (!(betrag < kUeberlaufGrenze)) return FixedTranslation(FixedText::Overflow);
    const TRundung r = RundungFuer(settings, c, betrag, genauigkeit);
    std::string text =
        RoundAndFormat(false, SystemThousandSymbol(), SystemDecimalSymbol(), wert, r.Decimals, true, r.Strategy, r.Step,
                       SmallestCoin(c), SmallestTransferUnit(c), r.Direction, r.SignificantDigits);
    if (genauigkeit != 0 &&
        std::count_if(text.begin(), text.end(), [](char ch) { return ch >= '0' && ch <= '9'; }) >= kHoechstensZiffern)
        return FixedTranslation(FixedText::Overflow);
    return text;
}

std::string RechnerZahlText(double wert)
{
    return FloatToGeneralText(wert, SystemDecimalSymbol());
}

}  // namespace tarvolino
