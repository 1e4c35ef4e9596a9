// A small symbol table for recognizer tests: first match in order, letter case folded
// unless the entry is case sensitive.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/recognizer.h"
#include "base/text_utils.h"

namespace tarvolino::testing {

struct TTestSymbol {
    std::string Text;
    TSymbolTraits Traits;
    bool CaseSensitive = false;
};

class TTestSymbols : public TSymbolFinder {
public:
    TTestSymbols& Add(std::string text, TCurrencyId currency, TDot dot = TDot::DotNever, bool no_space = true,
                      bool before = true, bool after = true, bool case_sensitive = false)
    {
        symbols_.push_back({std::move(text), {currency, after, before, no_space, dot}, case_sensitive});
        return *this;
    }

    // A subunit name, written after the number only, never joined to it.
    TTestSymbols& AddSubunit(std::string text, TCurrencyId currency)
    {
        symbols_.push_back({std::move(text), {currency, true, false, false, TDot::DotNever, true}, false});
        return *this;
    }

    std::optional<TSymbolTraits> Find(std::string_view text) const override
    {
        for (const TTestSymbol& s : symbols_) {
            const bool equal = s.CaseSensitive ? s.Text == text : LowerCaseLatin1(s.Text) == LowerCaseLatin1(text);
            if (equal) return s.Traits;
        }
        return std::nullopt;
    }

private:
    std::vector<TTestSymbol> symbols_;
};

// DEM, EUR and FRF symbols and the usual units, as a German user has them.
inline TTestSymbols GermanTestSymbols()
{
    TTestSymbols symbols;
    symbols.Add("EUR", 0)
        .Add("€", 0)
        .Add("DEM", 3)
        .Add("deutsche Mark", 3, TDot::DotNever, false)
        .Add("DM", 3)
        .Add("Mark", 3, TDot::DotNever, false)
        .Add("German Marks", 3, TDot::DotNever, false)
        .Add("FRF", 6)
        .Add("Fr", 6, TDot::DotAlways)
        .Add("bfr", 2, TDot::DotSometimes)
        .Add("%", 14)
        .Add("§", 14)
        .Add("kg", 14)
        .Add("m", 14);
    return symbols;
}

}  // namespace tarvolino::testing
