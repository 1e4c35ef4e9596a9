/*
 * Builds the default lists of texts recognised next to a number, chosen by currency, language set
 * and country. DefaultCurrencySymbols adds the code, the names, the table extras and the country's
 * own signs; DefaultWrittenForms adds inflected words and subunits; DefaultNonCurrencySymbols adds
 * units of measure. Tables hold the texts, small factories turn each into a symbol with its flags,
 * and the AddExtras and AddWrittenForms templates pick the rows of one currency. The functions
 * extend the list they are given and do not clear it.
 */
#include "money/default_symbols.h"

#include "money/currency.h"

#include <string>
#include <string_view>

namespace tarvolino {

namespace {

// These values must equal the ids in currency.h, because the currency parameters are compared with
// them directly. PTE has to stay the highest, as the test for ids above it is what singles out the
// custom currencies.
enum Currency : std::uint8_t { EUR, ATS, BEF, DEM, ESP, FIM, FRF, IEP, ITL, NLG, PTE };
// The same numbers serve as members of the language set and, in the name loop, as the language
// passed to CurrencyName.
enum Language : int { German = 0, English = 1, French = 2, Dutch = 3, Finnish = 8 };
// The last language number asked for a name, itself included.
constexpr int kLastNameLanguage = 26;

// Sets only the text and the dot rule; spacing and position keep their defaults.
TCurrencySymbol Code(std::string_view text)
{
    TCurrencySymbol symbol;
    symbol.Symbol = std::string(text);
    symbol.Dot = TDot::DotNever;
    return symbol;
}

// Differs from Code only in leaving the dot rule at its default, for short forms such as "bfr"
// that may end in a dot.
TCurrencySymbol Abbreviation(std::string_view text)
{
    TCurrencySymbol symbol;
    symbol.Symbol = std::string(text);
    return symbol;  // dot sometimes
}

// Builds on Code, so it takes no dot either, and clears NoSpace. Subunit starts from this, so a
// flag changed here changes the subunits too.
TCurrencySymbol Name(std::string_view text)
{
    TCurrencySymbol symbol = Code(text);
    symbol.NoSpace = false;
    return symbol;
}

// One symbol of one currency; a currency with several symbols has several rows. The flag chooses
// between Abbreviation and Code.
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
// Full words in this table still go through Code and not Name, so their NoSpace flag stays at its
// default.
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

// The table size is deduced, so rows can be added without keeping a count in step.
template <std::size_t N>
void AddExtras(TSymbolList& list, std::uint8_t currency, const Extra (&extras)[N])
{
    for (const Extra& extra : extras)
        if (extra.currency == currency)
            AddSymbolIfNew(list, extra.dot_sometimes ? Abbreviation(extra.symbol) : Code(extra.symbol));
}

// Country numbers are a numbering of their own: 0 is Austria here but the euro among currencies.
// Each case adds symbols only for that country's currency, so a mark in Austria gains nothing.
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
            // With both position flags off, the sign counts only in place of the decimal symbol,
            // as in 12$50.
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

// Written after a number only, never joined to it: "50 Pfennig".
TCurrencySymbol Subunit(std::string_view text)
{
    TCurrencySymbol symbol = Name(text);
    symbol.BeforeAmount = false;
    symbol.Subunit = true;
    return symbol;
}

enum class Form : std::uint8_t { Name, Subunit };

// The counterpart of Extra for written forms: here the last field chooses between Name and
// Subunit.
struct WrittenForm {
    std::uint8_t currency;
    const char* symbol;
    Form form;
};

// Each is a currency word of its language that nothing but money stands after a number
// as: plurals and inflected forms of the names above, and the subunits that belong to
// one currency whatever the country. Lower-case forms need no entry of their own: the
// lookup ignores case unless a definition asks for it.
constexpr WrittenForm kWrittenEverywhere[] = {
    {ESP, "ptas", Form::Name},
    {FIM, "penniä", Form::Subunit},
    {FIM, "penni", Form::Subunit},
};
// Nothing derives endings, so every inflected form needs its own row, as Pfennig, Pfennige and
// Pfennigen show.
constexpr WrittenForm kWrittenGerman[] = {
    {EUR, "Euros", Form::Name},
    {ATS, "Schillinge", Form::Name},
    {ATS, "österreichischen Schilling", Form::Name},
    {ATS, "Groschen", Form::Subunit},
    {BEF, "belgischen Franc", Form::Name},
    {BEF, "belgische Francs", Form::Name},
    {BEF, "belgischen Francs", Form::Name},
    {DEM, "D-Mark", Form::Name},
    {DEM, "Deutschen Mark", Form::Name},
    {DEM, "Pfennig", Form::Subunit},
    {DEM, "Pfennige", Form::Subunit},
    {DEM, "Pfennigen", Form::Subunit},
    {ESP, "spanischen Peseten", Form::Name},
    {ESP, "Pesetas", Form::Name},
    {ESP, "Peseta", Form::Name},
    {FIM, "finnischen Mark", Form::Name},
    {FRF, "Francs", Form::Name},
    {FRF, "französischen Franc", Form::Name},
    {FRF, "französische Francs", Form::Name},
    {FRF, "französischen Francs", Form::Name},
    {IEP, "irischen Pfund", Form::Name},
    {ITL, "Lira", Form::Name},
    {ITL, "italienischen Lire", Form::Name},
    {NLG, "niederländischen Gulden", Form::Name},
    {PTE, "Escudo", Form::Name},
    {PTE, "portugiesischen Escudos", Form::Name},
};
constexpr WrittenForm kWrittenEnglish[] = {
    {EUR, "euros", Form::Name},
    {DEM, "Deutsche marks", Form::Name},
    {DEM, "Deutschemarks", Form::Name},
    {DEM, "Deutschmark", Form::Name},
    {DEM, "D-marks", Form::Name},
    {ESP, "peseta", Form::Name},
    {FIM, "markkas", Form::Name},
    {FIM, "markka", Form::Name},
    {FIM, "Finnish markkas", Form::Name},
    {IEP, "punts", Form::Name},
    {IEP, "Irish punts", Form::Name},
    {ITL, "liras", Form::Name},
    {ITL, "lira", Form::Name},
    {NLG, "guilder", Form::Name},
    {PTE, "escudo", Form::Name},
};
// Plain "franc" and "francs" are left out because their currency depends on the country;
// DefaultWrittenForms adds them.
constexpr WrittenForm kWrittenFrench[] = {
    {EUR, "euros", Form::Name},
    {BEF, "francs belges", Form::Name},
    {FRF, "francs français", Form::Name},
};
// The guilder claims "cent" and "cents" here. DefaultWrittenForms withholds the euro's cents
// whenever Dutch is in the set, and the two rules must change together.
constexpr WrittenForm kWrittenDutch[] = {
    {EUR, "euro's", Form::Name},
    {BEF, "Belgische franken", Form::Name},
    {NLG, "cent", Form::Subunit},
    {NLG, "cents", Form::Subunit},
};
constexpr WrittenForm kWrittenFinnish[] = {
    {FIM, "markkaa", Form::Name},
};

// Any form other than Subunit is built as a Name, so a new Form value needs its own branch here.
template <std::size_t N>
void AddWrittenForms(TSymbolList& list, std::uint8_t currency, const WrittenForm (&forms)[N])
{
    for (const WrittenForm& f : forms)
        if (f.currency == currency) AddSymbolIfNew(list, f.form == Form::Subunit ? Subunit(f.symbol) : Name(f.symbol));
}

bool IsBelgiumOrLuxembourg(std::uint8_t country)
{
    return country == 3 || country == 4;
}

// Where a dollar has cents, "cents" are no euro cents.
bool IsDollarCountry(std::uint8_t country)
{
    return country >= 29 && country <= 32;
}

}  // namespace

void DefaultWrittenForms(TSymbolList& list, std::uint8_t currency, const TLanguageSet& languages,
                         std::uint8_t country)
{
    // The custom currencies and the undefined id have no written forms.
    if (currency > PTE) return;
    AddWrittenForms(list, currency, kWrittenEverywhere);
    // The language tests are independent, so a set with several languages collects the forms of
    // each.
    if (languages.Contains(German)) AddWrittenForms(list, currency, kWrittenGerman);
    if (languages.Contains(English)) AddWrittenForms(list, currency, kWrittenEnglish);
    if (languages.Contains(French)) AddWrittenForms(list, currency, kWrittenFrench);
    if (languages.Contains(Dutch)) AddWrittenForms(list, currency, kWrittenDutch);
    if (languages.Contains(Finnish)) AddWrittenForms(list, currency, kWrittenFinnish);

    // The franc and its centimes of the country: the Belgian one in Belgium and
    // Luxembourg, the French one elsewhere.
    const bool speaks_franc = languages.Contains(German) || languages.Contains(English) || languages.Contains(French);
    // Only one of the two francs gets the words below, so they never stand for both: in country 3
    // the Belgian franc receives them and the French one does not.
    const std::uint8_t local_franc = IsBelgiumOrLuxembourg(country) ? BEF : FRF;
    if (currency == local_franc) {
        // The plain words need French itself, while the centimes below also come with German or
        // English.
        if (languages.Contains(French)) {
            AddSymbolIfNew(list, Name("francs"));
            AddSymbolIfNew(list, Name("franc"));
        }
        if (speaks_franc) {
            AddSymbolIfNew(list, Subunit("Centimes"));
            AddSymbolIfNew(list, Subunit("Centime"));
        }
    }
    // A Dutch writer's cents are the guilder's; otherwise the euro's, as German and
    // English write them.
    const bool euro_cents =
        !languages.Contains(Dutch) && (languages.Contains(German) || languages.Contains(English)) &&
        !IsDollarCountry(country);
    // German alone in country 0 adds both words; German with Dutch, or German in country 30, adds
    // neither.
    if (currency == EUR && euro_cents) {
        AddSymbolIfNew(list, Subunit("Cent"));
        AddSymbolIfNew(list, Subunit("Cents"));
    }
    // Pence are Irish only in Ireland; elsewhere they are sterling.
    if (currency == IEP && country == 5) {
        // The country alone decides here, whatever the languages.
        AddSymbolIfNew(list, Subunit("pence"));
        AddSymbolIfNew(list, Subunit("penny"));
    }
}

void DefaultCurrencySymbols(TSymbolList& list, std::uint8_t currency, const TLanguageSet& languages,
                            std::uint8_t country)
{
    const auto id = static_cast<TCurrencyId>(currency);
    AddSymbolIfNew(list, Code(CurrencyCode(id)));
    // CurrencyName answers in English for languages other than German and Dutch, so French and
    // Finnish together produce the same name twice. Adding only new symbols matters here.
    for (int language = 0; language <= kLastNameLanguage; ++language) {
        if (!languages.Contains(language)) continue;
        const std::string name(CurrencyName(id, static_cast<std::uint8_t>(language)));
        // A custom currency without a name would otherwise get a symbol that matches nothing
        // but the empty text.
        if (!name.empty()) AddSymbolIfNew(list, Name(name));
    }
    if (currency > PTE) return;  // the custom currencies have only code and name

    AddExtras(list, currency, kFixed);
    // Finnish has no table of extras; its additional word comes from DefaultWrittenForms.
    if (languages.Contains(German)) AddExtras(list, currency, kGerman);
    if (languages.Contains(English)) AddExtras(list, currency, kEnglish);
    if (languages.Contains(French)) AddExtras(list, currency, kFrench);
    if (languages.Contains(Dutch)) AddExtras(list, currency, kDutch);
    AddCountrySymbols(list, currency, country);
}

// Uses Add, which does not look for an existing entry, so a second call on the same list would
// repeat the units.
void DefaultNonCurrencySymbols(TSymbolList& list, const TLanguageSet& languages)
{
    // All units are built as abbreviations, so the dot rule stays at its default for each, even
    // for signs like "%".
    static constexpr const char* kUnits[] = {"%",   "§",  "°", "kg", "g",  "mg", "h", "min",
                                             "sec", "km", "m", "cm", "mm", "m²", "m³"};
    static constexpr const char* kGermanUnits[] = {"Liter", "Stück", "Stk"};
    for (const char* unit : kUnits) list.Add(Abbreviation(unit));
    if (languages.Contains(German))
        for (const char* unit : kGermanUnits) list.Add(Abbreviation(unit));
}

}  // namespace tarvolino
