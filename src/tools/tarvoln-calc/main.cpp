// Converts an amount into every currency with a fixed rate, written in the standard
// output format with the separators of the locale.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "core/currency.h"
#include "core/regional.h"
#include "core/regional_number.h"
#include "core/rounding.h"
#include "i18n/text_utils.h"
#include "platform/headless/locale_regional_settings.h"
#include "platform/text_encoding.h"

namespace tarvolino {
namespace {

constexpr int kExitBadInput = 2;
constexpr TCurrencyId kLastFixed = currency::PTE;

void PrintUsage(std::FILE* stream)
{
    std::fputs("Usage: tarvoln-calc AMOUNT CODE\n"
               "Converts AMOUNT in the currency CODE (EUR, ATS, BEF, DEM, ESP, FIM, FRF, IEP,\n"
               "ITL, NLG, PTE) through the euro into each of these currencies, rounded to\n"
               "the smallest transfer unit. AMOUNT uses the decimal separator of the locale\n"
               "(LC_ALL, LC_NUMERIC or LANG), without thousands separators.\n",
               stream);
}

std::size_t CharacterCount(std::string_view utf8)
{
    return static_cast<std::size_t>(std::count_if(utf8.begin(), utf8.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

std::optional<TCurrencyId> FixedCurrencyOfCode(std::string_view code)
{
    for (TCurrencyId id = 0; id <= kLastFixed; ++id) {
        if (LowerCaseLatin1(CurrencyCode(id)) == LowerCaseLatin1(code)) return id;
    }
    return std::nullopt;
}

int Run(int argc, char** argv)
{
    if (argc == 2 && (std::string_view(argv[1]) == "--help" || std::string_view(argv[1]) == "-h")) {
        PrintUsage(stdout);
        return 0;
    }
    if (argc != 3) {
        PrintUsage(stderr);
        return kExitBadInput;
    }
    const LocaleRegionalSettings regional(LocaleNameFromEnvironment());
    CaptureRegionalValues(regional, "");

    const std::string_view amountText = argv[1];
    const std::string_view code = argv[2];
    const std::optional<TCurrencyId> source = FixedCurrencyOfCode(code);
    if (!source) {
        std::fprintf(stderr, "tarvoln-calc: unknown currency code \"%s\" (use --help)\n", argv[2]);
        return kExitBadInput;
    }
    // NaN, which no text parses to, tells failure apart from every number.
    const double amount = ParseFloatDef(amountText, std::numeric_limits<double>::quiet_NaN());
    if (std::isnan(amount)) {
        std::fprintf(stderr,
                     "tarvoln-calc: \"%s\" is not a number (decimal separator \"%s\", no thousands "
                     "separators)\n",
                     argv[1], Cp1252ToUtf8(std::string(1, SystemDecimalSymbol())).c_str());
        return kExitBadInput;
    }

    std::string lines[kLastFixed + 1];
    std::size_t width = 0;
    for (TCurrencyId target = 0; target <= kLastFixed; ++target) {
        const double value = ConvertThroughEuro(amount, *source, target).Result;
        const int decimals = StandardDecimals(target);
        lines[target] = Cp1252ToUtf8(RoundAndFormat(
            true, SystemThousandSymbol(), SystemDecimalSymbol(), value, decimals, true,
            rounding_strategy::SmallestTransferUnit, Power(10, -decimals), SmallestCoin(target),
            SmallestTransferUnit(target), rounding_direction::Commercial, 6));
        width = std::max(width, CharacterCount(lines[target]));
    }
    for (TCurrencyId target = 0; target <= kLastFixed; ++target) {
        const std::string padding(width - CharacterCount(lines[target]), ' ');
        std::printf("%s %s%s\n", std::string(CurrencyCode(target)).c_str(), padding.c_str(),
                    lines[target].c_str());
    }
    return 0;
}

}  // namespace
}  // namespace tarvolino

int main(int argc, char** argv)
{
    return tarvolino::Run(argc, argv);
}
