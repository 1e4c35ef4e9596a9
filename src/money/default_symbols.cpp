#include "money/default_symbols.h"

#include "money/currency.h"

#include <string>
#include <string_view>

namespace tarvolino {

namespace {

enum Currency : std::uint8_t { EUR, ATS, BEF, DEM, ESP, FIM, FRF, IEP, ITL, NLG, PTE };
enum Language : int { German = 0, English = 1, French = 2, Dutch = 3 };
constexpr int kLastNameLanguage = 26;

TCurrencySymbol Code(std::string_view text)
{
    TCurrencySymbol symbol;
    symbol.Symbol = std::string(text);
    symbol.Dot = TDot::DotNever;
    return symbol;
}

TCurrencySymbol Abbreviation(std::string_view text)
{
    TCurrencySymbol symbol;
    symbol.Symbol = std::string(text);
    return symbol;  // dot sometimes
}

TCurrencySymbol Name(std::string_view text)
{
    TCurrencySymbol symbol = Code(text);
    symbol.NoSpace = false;
    return symbol;
}

struct Extra {
    std::uint8_t currency;
    const char* symbol;
    bool dot_sometimes;
};

// Fixed additions, then additions by language.
constexpr Extra kFixed[] = {
    {EUR, "€", false},  {EUR, "€uro", false}, {BEF, "LUF", false}, {BEF, "bfr", true},
    {DEM, "DM", false}, {ESP, "pta", true},   {FIM, "FMK", true},  {IEP, "IR£", true},
    {ITL, "lit", true}, {NLG, "hfl", true},   {NLG, "ƒ", true},    {PTE, "esc", true},
};
constexpr Extra kGerman[] = {
    {ATS, "öS", false},      {ATS, "Schilling", false}, {BEF, "luxemburgische Franc", false},
    {DEM, "Mark", false},    {ESP, "Peseten", false},   {FIM, "Finnmark", false},
    {FRF, "Franc", false},   {ITL, "Lire", false},      {NLG, "Gulden", false},
    {PTE, "Escudos", false},
};
constexpr Extra kEnglish[] = {
    {ATS, "Shillings", false},
    {ATS, "Schillings", false},
    {ATS, "Austrian Schillings", false},
    {BEF, "Luxembourg Francs", false},
    {DEM, "Marks", false},
    {DEM, "Deutschmarks", false},
    {ESP, "Pesetas", false},
    {FIM, "Finnmarks", false},
    {FRF, "Francs", false},
    {ITL, "Lire", false},
    {NLG, "Guilders", false},
    {PTE, "Escudos", false},
};
constexpr Extra kFrench[] = {
    {FRF, "FF", true},
};
constexpr Extra kDutch[] = {
    {ATS, "Oostenrijkse schilling", false},
    {BEF, "Belgische frank", false},
    {BEF, "Luxemburgse franc", false},
    {BEF, "Luxemburgse frank", false},
    {DEM, "Duitse mark", false},
    {ESP, "pesetas", false},
    {FRF, "Franse frank", false},
    {FRF, "franc", false},
    {ITL, "Lire", false},
    {NLG, "Nederlandse gulden", false},
    {NLG, "gulden", false},
    {NLG, "guldens", false},
    {PTE, "Escudos", false},
};

template <std::size_t N>
void AddExtras(TSymbolList& list, std::uint8_t currency, const Extra (&extras)[N])
{
    for (const Extra& extra : extras)
        if (extra.currency == currency)
            AddSymbolIfNew(list, extra.dot_sometimes ? Abbreviation(extra.symbol) : Code(extra.symbol));
}

void AddCountrySymbols(TSymbolList& list, std::uint8_t currency, std::uint8_t country)
{
    switch (country) {
    case 0:  // Austria
        if (currency == ATS) AddSymbolIfNew(list, Code("S"));
        break;
    case 2:  // Netherlands
        if (currency == NLG) {
            AddSymbolIfNew(list, Abbreviation("f"));
            AddSymbolIfNew(list, Abbreviation("fl"));
        }
        break;
    case 3:  // Belgium
    case 4:  // Luxembourg
        if (currency == BEF) AddSymbolIfNew(list, Abbreviation("fr"));
        break;
    case 5:  // Ireland
        if (currency == IEP) AddSymbolIfNew(list, Code("£"));
        break;
    case 6:  // France: appended even when "fr" is there already
        if (currency == FRF) list.Add(Abbreviation("fr"));
        break;
    case 8:  // Portugal: the escudo sign between units and centavos
        if (currency == PTE) {
            TCurrencySymbol cifrao = Code("$");
            cifrao.AfterAmount = false;
            cifrao.BeforeAmount = false;
            cifrao.AsDecimalSymbol = true;
            AddSymbolIfNew(list, cifrao);
        }
        break;
    case 9:  // Finland
        if (currency == FIM) AddSymbolIfNew(list, Abbreviation("mk"));
        break;
    default:
        break;
    }
}

}  // namespace

void DefaultCurrencySymbols(TSymbolList& list, std::uint8_t currency, const TLanguageSet& languages,
                            std::uint8_t country)
{
    const auto id = static_cast<TCurrencyId>(currency);
    AddSymbolIfNew(list, Code(CurrencyCode(id)));
    for (int language = 0; language <= kLastNameLanguage; ++language) {
        if (!languages.Contains(language)) continue;
        const std::string name(CurrencyName(id, static_cast<std::uint8_t>(language)));
        // A custom currency without a name would otherwise get a symbol that matches nothing
        // but the empty text.
        if (!name.empty()) AddSymbolIfNew(list, Name(name));
    }
    if (currency > PTE) return;  // the custom currencies have only code and name

    AddExtras(list, currency, kFixed);
    if (languages.Contains(German)) AddExtras(list, currency, kGerman);
    if (languages.Contains(English)) AddExtras(list, currency, kEnglish);
    if (languages.Contains(French)) AddExtras(list, currency, kFrench);
    if (languages.Contains(Dutch)) AddExtras(list, currency, kDutch);
    AddCountrySymbols(list, currency, country);
}

void DefaultNonCurrencySymbols(TSymbolList& list, const TLanguageSet& languages)
{
    static constexpr const char* kUnits[] = {"%",   "§",  "°", "kg", "g",  "mg", "h", "min",
                                             "sec", "km", "m", "cm", "mm", "m²", "m³"};
    static constexpr const char* kGermanUnits[] = {"Liter", "Stück", "Stk"};
    for (const char* unit : kUnits) list.Add(Abbreviation(unit));
    if (languages.Contains(German))
        for (const char* unit : kGermanUnits) list.Add(Abbreviation(unit));
}

}  // namespace tarvolino
