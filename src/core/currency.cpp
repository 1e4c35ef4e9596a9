/*
 * Keeps a table of currencies with their euro rates, coins and names, and converts amounts between
 * them by way of the euro. The number texts of the table are parsed once into exact decimals;
 * lookups by id then go through Row for texts and Exact for numbers. The three custom currencies
 * take rate and name from an installed source, asked at each call rather than cached here. A
 * currency without a positive rate yields no rate, and a conversion that involves it yields no
 * result.
 */
#include "core/currency.h"

#include <array>

#include "core/fraction.h"
#include "core/regional.h"
#include "core/regional_number.h"

namespace tarvolino {
namespace {

struct CurrencyRow {
    std::string_view code;
    std::string_view rate;  // units per euro, exact; custom rows read theirs from the settings
    std::string_view coin;
    std::string_view transferUnit;
    int decimals;
    std::string_view german;
    std::string_view dutch;
    std::string_view english;
};

// A row's position is its currency id, because Row and Exact index by id. Reordering rows without
// the id constants would give currencies each other's rates.
constexpr std::array<CurrencyRow, currency::Count + 1> kCurrencies{{
    {"EUR", "1", "0.01", "0.01", 2, "Euro", "Euro", "Euro"},
    {"ATS", "13.7603", "0.1", "0.01", 2, "österreichische Schilling", "Oostenrijkse schilling", "Austrian Shillings"},
    {"BEF", "40.3399", "0.5", "1", 0, "belgische Franc", "Belgische franc", "Belgian Francs"},
    {"DEM", "1.95583", "0.01", "0.01", 2, "deutsche Mark", "Duitse mark", "German Marks"},
    {"ESP", "166.386", "1", "1", 0, "spanische Peseten", "Spaanse pesetas", "Spanish Pesetas"},
    {"FIM", "5.94573", "0.1", "0.01", 2, "finnische Mark", "Finse mark", "Finnish Marks"},
    {"FRF", "6.55957", "0.05", "0.01", 2, "französische Franc", "Franse franc", "French Francs"},
    {"IEP", "0.787564", "0.01", "0.01", 2, "irische Pfund", "Ierse pond", "Irish Pounds"},
    {"ITL", "1936.27", "50", "1", 0, "italienische Lire", "Italiaanse lire", "Italian Lire"},
    {"NLG", "2.20371", "0.05", "0.01", 2, "niederländische Gulden", "Nederlandse guldens", "Dutch Guilders"},
    {"PTE", "200.482", "1", "0.1", 2, "portugiesische Escudos", "Portugese escudos", "Portuguese Escudos"},
    {"CUS1", "0", "0.01", "0.01", 2, "", "", ""},
    {"CUS2", "0", "0.01", "0.01", 2, "", "", ""},
    {"CUS3", "0", "0.01", "0.01", 2, "", "", ""},
    {"UNDEF", "0", "0.01", "0.01", 2, "", "", ""},
}};

// Ids from UNDEF upwards share the UNDEF row, so an id out of range does not read past the table.
const CurrencyRow& Row(TCurrencyId id) noexcept
{
    return kCurrencies[id < currency::UNDEF ? id : currency::UNDEF];
}

// The table's numbers as exact decimals, read once.
struct ExactRow {
    Decimal rate, coin, transferUnit;
};

const ExactRow& Exact(TCurrencyId id)
{
    static const std::array<ExactRow, currency::Count + 1> rows = [] {
        std::array<ExactRow, currency::Count + 1> r;
        // The parse results are dereferenced unchecked, so each number text in the table must be a
        // valid decimal, also in rows whose rate is "0".
        for (std::size_t i = 0; i < r.size(); ++i)
            r[i] = {*Decimal::Parse(kCurrencies[i].rate), *Decimal::Parse(kCurrencies[i].coin),
                    *Decimal::Parse(kCurrencies[i].transferUnit)};
        return r;
    }();
    return rows[id < currency::UNDEF ? id : currency::UNDEF];
}

bool IsCustom(TCurrencyId id) noexcept
{
    return id >= currency::CUS1 && id <= currency::CUS3;
}

// Returns the pointer by reference so that SetCustomCurrencySource can assign through it. The
// source is not owned and must live as long as it is installed.
const CustomCurrencySource*& InstalledSource() noexcept
{
    static const CustomCurrencySource* source = nullptr;
    return source;
}

}  // namespace

// Hands back the source it replaces, so a caller can reinstall that one later; nullptr uninstalls.
const CustomCurrencySource* SetCustomCurrencySource(const CustomCurrencySource* source) noexcept
{
    const CustomCurrencySource* previous = InstalledSource();
    InstalledSource() = source;
    return previous;
}

std::string_view CurrencyCode(TCurrencyId id) noexcept
{
    return Row(id).code;
}

std::optional<Decimal> ExactEuroRate(TCurrencyId id)
{
    std::optional<Decimal> rate;
    if (!IsCustom(id)) {
        rate = Exact(id).rate;
    } else if (const CustomCurrencySource* source = InstalledSource()) {
        // Custom slots are numbered from 1: CUS1 asks for 1, CUS3 for 3.
        rate = ParseDecimal(source->CustomCurrencyRateText(id - currency::CUS1 + 1));
    }
    // A zero rate would make ConvertThroughEuro divide by zero. The check also turns away UNDEF,
    // whose row has the rate 0, and custom text that did not parse.
    if (!rate || rate->IsZero() || rate->IsNegative()) return std::nullopt;
    return rate;
}

// The usable rate of the currency: a fixed one where it lies, a custom one parsed into
// `custom`; none without a usable rate.
const Decimal* UsableRate(TCurrencyId id, std::optional<Decimal>& custom)
{
    // A fixed rate is a pointer into the static rows, without a copy. A custom one points into the
    // caller's `custom`, which must therefore outlive the returned pointer.
    if (id < currency::CUS1) return &Exact(id).rate;
    custom = ExactEuroRate(id);
    return custom ? &*custom : nullptr;
}

Decimal ExactSmallestCoin(TCurrencyId id)
{
    return Exact(id).coin;
}

Decimal ExactSmallestTransferUnit(TCurrencyId id)
{
    return Exact(id).transferUnit;
}

int StandardDecimals(TCurrencyId id) noexcept
{
    return Row(id).decimals;
}

// Items outside 0 to Count - 1, such as -1, become UNDEF.
TCurrencyId ItemToCurrency(int item) noexcept
{
    return item >= 0 && item < currency::Count ? static_cast<TCurrencyId>(item) : currency::UNDEF;
}

int CurrencyToItem(TCurrencyId id) noexcept
{
    return id < currency::Count ? id : -1;
}

// The euro value goes into the second step as a fraction, with no rounding applied here in
// between. 1.95583 DEM divided by 1.95583 is 1 euro, and times 13.7603 that is 13.7603 ATS.
std::optional<Conversion> ConvertThroughEuro(const Decimal& amount, TCurrencyId source, TCurrencyId target)
{
    std::optional<Decimal> customSource, customTarget;
    const Decimal* sourceRate = UsableRate(source, customSource);
    const Decimal* targetRate = UsableRate(target, customTarget);
    if (!sourceRate || !targetRate) return std::nullopt;
    // Braces: clang 14 builds the fuzz targets and has no aggregate initialisation in parentheses.
    std::optional<Conversion> c(Conversion{Divide(amount, *sourceRate), Fraction{}});
    c->Result = Multiply(c->Euro, *targetRate);
    return c;
}

TCurrencyId NationalCurrency(std::uint8_t country) noexcept
{
    switch (country) {
    case country_index::Austria:
        return currency::ATS;
    case country_index::Germany:
        return currency::DEM;
    case country_index::Netherlands:
        return currency::NLG;
    case country_index::Belgium:
        return currency::BEF;
    case country_index::Luxembourg:
        // The Luxembourg franc stood at par with the Belgian one and had the same euro rate, so
        // the BEF row serves both.
        return currency::BEF;
    case country_index::Ireland:
        return currency::IEP;
    case country_index::France:
        return currency::FRF;
    case country_index::Spain:
        return currency::ESP;
    case country_index::Portugal:
        return currency::PTE;
    case country_index::Finland:
        return currency::FIM;
    case country_index::Italy:
        return currency::ITL;
    default:
        return currency::UNDEF;
    }
}

std::string CurrencyName(TCurrencyId id, std::uint8_t language)
{
    if (IsCustom(id)) {
        const CustomCurrencySource* source = InstalledSource();
        return source ? std::string(source->CustomCurrencyName(id - currency::CUS1 + 1)) : std::string();
    }
    const CurrencyRow& row = Row(id);
    switch (language) {
    case language_index::German:
        return std::string(row.german);
    case language_index::Dutch:
        return std::string(row.dutch);
    default:
        return std::string(row.english);
    }
}

}  // namespace tarvolino
