// Decides for one word of a session text whether it is the number of a currency amount.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "money/char_set.h"
#include "core/number_parser.h"
#include "money/symbols.h"
#include "core/token_buffer.h"

namespace tarvolino {

using TCurrencyId = std::uint8_t;

// What the recognizer needs to know of a symbol definition found by its text.
struct TSymbolTraits {
    TCurrencyId Currency = 14;  // 14: a unit of the non-currency list
    bool AfterAmount = true;
    bool BeforeAmount = true;
    bool NoSpace = true;
    TDot Dot = TDot::DotSometimes;
    bool Subunit = false;  // the symbol names the hundredth part of the currency
};

// The lookup of a symbol text in all symbol lists: the first definition that equals the
// text, or nothing.
class TSymbolFinder {
public:
    virtual ~TSymbolFinder() = default;
    virtual std::optional<TSymbolTraits> Find(std::string_view text) const = 0;
};

// FindSymbol of the configured symbol lists.
class TSymbolListsFinder final : public TSymbolFinder {
public:
    // The lists must stay as they are while the finder lives.
    explicit TSymbolListsFinder(const TSymbolLists& lists) : lists_(lists) { lists_.PrepareIndex(); }
    std::optional<TSymbolTraits> Find(std::string_view text) const override;

private:
    const TSymbolLists& lists_;
};

// The configuration values the recognizer reads, with the character sets derived from them.
struct TRecognizerOptions {
    TNumberSettings Number;
    bool AcceptZero = false;
    bool NumbersWithoutSymbols = true;
    bool CheckForDecimalsActive = true;
    int CheckForDecimals = 2;
    TCurrencyId DefaultCurrency = 14;  // of bare numbers; 14 for none
};

struct TRecognizerSettings {
    explicit TRecognizerSettings(const TRecognizerOptions& options) noexcept;

    TRecognizerOptions Options;
    TCharSet FirstChars;
    TCharSet InnerChars;
    TCharSet LastChars;
    TCharSet FirstOrInnerChars;
    TCharSet InnerOrLastChars;
};

enum class TSymbolPosition { Before, After };

// Candidate symbol texts of one side of a number, in the order they are tried.
class TCandidateList {
public:
    void Clear() noexcept;
    void Add(std::string_view text, int words, int stripped);
    // Adds the words first .. first + count - 1 joined by single blanks, then the versions
    // from which trailing characters of the shedding set are removed one by one.
    void AddJoined(const TTokenBuffer& buffer, std::size_t first, std::size_t count, const TCharSet& shedding);
    std::size_t Size() const noexcept { return entries_.size(); }
    std::string_view At(std::size_t i) const noexcept;
    int Words(std::size_t i) const noexcept { return entries_[i].words; }
    int Stripped(std::size_t i) const noexcept { return entries_[i].stripped; }

private:
    struct Entry {
        std::size_t offset, length;
        int words, stripped;
        bool in_text;  // a stretch of the words' own text, else of storage_
    };
    std::string_view text_;  // the text of the words joined last
    std::string storage_;
    std::vector<Entry> entries_;
};

struct TSymbolCandidateMatch {
    bool Found = false;
    int Index = -1;
    TCurrencyId Currency = 14;
    TDot Dot = TDot::DotNever;
    bool Subunit = false;
};

TSymbolCandidateMatch MatchSymbolCandidates(const TCandidateList& candidates, TSymbolPosition position,
                                            const TSymbolFinder& finder);
TSymbolCandidateMatch MatchSymbolCandidates(std::span<const std::string_view> candidates, TSymbolPosition position,
                                            const TSymbolFinder& finder);

struct TRecognition {
    bool Recognised = false;
    Decimal Value;
    TCurrencyId Currency = 14;
    bool SymbolFound = false;
    int Decimals = 0;
    int WordsBefore = 0;
    int WordsAfter = 0;
    // Characters at the end of the amount's last word that are punctuation of the
    // sentence, not of the amount ("20 DM," / "10DM."), and stay outside its range.
    int TrailingExcluded = 0;
    // The currency symbol stands before the number (joined or as words of its own).
    bool SymbolBefore = false;
    // The symbol names the currency's hundredth part: Value is in the main unit.
    bool Subunit = false;
    // A scale word of the amount ("Mio." in "3 Mio. DM", "m" in "DM 300m"): Value is
    // scaled by it already; the word lies at ScaleStart in the text. ScalePower is 0
    // when there is none, and when a subunit's amount is better written in full.
    int ScalePower = 0;
    std::size_t ScaleStart = 0;
    std::size_t ScaleLength = 0;
};

// Reusable scratch space, so that examining a word allocates nothing once warmed up.
class TRecognizer {
public:
    TRecognizer() = default;

    // Words before first_candidate belong to an amount found before: none of them is a
    // symbol of this one.
    TRecognition RecognizeAmount(const TTokenBuffer& words, std::size_t index, const TRecognizerSettings& settings,
                                 const TSymbolFinder& finder, std::size_t first_candidate = 0);

private:
    TRecognition Classify(const TTokenBuffer& words, std::size_t index, std::string_view w, std::size_t tail,
                          std::size_t first_candidate, const TRecognizerSettings& settings,
                          const TSymbolFinder& finder, int joined_scale);
    // joined_scale: the power of a scale word joined to the end of the number, or 0.
    TRecognition PureNumber(const TTokenBuffer& words, std::size_t index, std::string_view word, std::size_t tail,
                            std::size_t first_candidate, const TRecognizerSettings& settings,
                            const TSymbolFinder& finder, int joined_scale);
    TRecognition JoinedSymbol(std::string_view word, std::string_view tail, const TRecognizerSettings& settings,
                              const TSymbolFinder& finder) const;
    // A symbol of `symbol_words` words after the number at `index` that stands before
    // another number belongs to exactly one of them: whether that is the next one.
    bool SymbolGoesToTheNextNumber(const TTokenBuffer& words, std::size_t index, std::size_t symbol_words,
                                   const TRecognizerSettings& settings, const TSymbolFinder& finder);
    // The currency symbol right after word `index`: its words (0 for none) and whether
    // punctuation closes it.
    struct TSymbolAfter {
        std::size_t Words = 0;
        bool Closed = false;
    };
    TSymbolAfter SymbolAfter(const TTokenBuffer& words, std::size_t index, const TSymbolFinder& finder);

    TCandidateList before_;
    TCandidateList after_;
    TCandidateList run_;
};

}  // namespace tarvolino
