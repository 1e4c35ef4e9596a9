// The default symbol definitions of each currency and the default units.
#pragma once

#include "money/symbols.h"

#include <bitset>
#include <cstdint>
#include <initializer_list>

namespace tarvolino {

// A set of language indexes 0..27 (0 German, 1 English, 2 French, 3 Dutch, ...).
class TLanguageSet {
public:
    TLanguageSet() = default;
    TLanguageSet(std::initializer_list<int> languages)
    {
        for (int language : languages) Add(language);
    }
    void Add(int language) noexcept
    {
        if (language >= 0 && language < kCount) bits_.set(static_cast<std::size_t>(language));
    }
    bool Contains(int language) const noexcept
    {
        return language >= 0 && language < kCount && bits_.test(static_cast<std::size_t>(language));
    }
    static constexpr int kCount = 28;

private:
    std::bitset<kCount> bits_;
};

// Appends the default definitions of the currency (0..13) for the languages and country.
void DefaultCurrencySymbols(TSymbolList& list, std::uint8_t currency, const TLanguageSet& languages,
                            std::uint8_t country);

// Appends the forms writers use beside those defaults, where they are missing: plurals,
// inflected forms and the names of the hundredth parts (subunits) of the currencies.
// Called after DefaultCurrencySymbols wherever defaults fill a list.
void DefaultWrittenForms(TSymbolList& list, std::uint8_t currency, const TLanguageSet& languages,
                         std::uint8_t country);

// Appends the default units (list 14).
void DefaultNonCurrencySymbols(TSymbolList& list, const TLanguageSet& languages);

}  // namespace tarvolino
