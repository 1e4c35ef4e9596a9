#include "core/recognizer.h"

#include <algorithm>

#include "base/text_utils.h"
#include "core/scale_words.h"

namespace tarvolino {
namespace {

constexpr TCharSet Digits = TCharSet::Range('0', '9');

constexpr TCharSet TrailingPunctuationSet = [] {
    TCharSet set{33, 34, 47, 123, 124, 125, 126, 130, 132, 133, 134, 135, 136, 155, 161, 191, 215, 247};
    set |= TCharSet::Range(37, 44);
    set |= TCharSet::Range(58, 64);
    set |= TCharSet::Range(91, 96);
    set |= TCharSet::Range(145, 153);
    set |= TCharSet::Range(166, 169);
    set |= TCharSet::Range(171, 187);
    return set;
}();

// After a number, a sentence's full stop is shed as well, so "20 DM." is an amount.
constexpr TCharSet FullStop{'.'};
constexpr TCharSet AfterSheddingSet = TrailingPunctuationSet | TCharSet{'.'};

// Punctuation that closes a sentence or clause and may stick to the end of a word: full
// stop, comma, semicolon, colon, "!", "?", closing brackets and quotation marks (straight,
// typographic and guillemets, which close either way round).
constexpr TCharSet SentencePunctuationSet{'.',  ',', ';', ':', '!', '?', ')', ']', '}', '"',
                                          '\'', 139, 145, 146, 147, 148, 155, 171, 187};

bool EqualsIgnoringCase(std::string_view a, std::string_view b) noexcept
{
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (LowerCaseLatin1(a[i]) != LowerCaseLatin1(b[i])) return false;
    return true;
}

bool HasDottedVersion(const TCandidateList& candidates, std::string_view candidate) noexcept
{
    for (std::size_t j = 0; j < candidates.Size(); ++j) {
        const std::string_view other = candidates.At(j);
        if (other.size() == candidate.size() + 1 && other.back() == '.' &&
            EqualsIgnoringCase(other.substr(0, candidate.size()), candidate))
            return true;
    }
    return false;
}

// "31.12." closing a sentence is a day and a month, not an amount.
bool IsDayAndMonth(std::string_view core, std::string_view tail) noexcept
{
    const std::size_t dot = core.find('.');
    if (tail.empty() || tail.front() != '.' || dot == std::string_view::npos) return false;
    // The value of one or two digits, or 0 for anything else.
    auto number = [](std::string_view part) {
        if (part.empty() || part.size() > 2) return 0;  // before reading: no overflow
        int value = 0;
        for (char c : part) value = c >= '0' && c <= '9' ? value * 10 + (c - '0') : 100;
        return value > 99 ? 0 : value;
    };
    const int day = number(core.substr(0, dot));
    const int month = number(core.substr(dot + 1));
    return day >= 1 && day <= 31 && month >= 1 && month <= 12;
}

// A scale word as the word after the number ("Mio." of "3 Mio. DM"): punctuation after it
// is the sentence's, unless it is the word's own abbreviation dot.
struct TScaleAfter {
    int Power = 0;  // 0: none
    std::string_view Word;
    std::size_t Excluded = 0;  // punctuation characters after it
};

TScaleAfter ScaleAfter(const TTokenBuffer& words, std::size_t index) noexcept
{
    if (index + 1 >= words.WordCount()) return {};
    std::string_view word = words.GetWord(index + 1);
    if (!MayBeScaleWord(word)) return {};  // most words: one look at the first letter
    std::size_t excluded = 0;
    int power = ScaleWordPower(word);
    while (power == 0 && word.size() > 1 && SentencePunctuationSet.Contains(word.back())) {
        word.remove_suffix(1);
        ++excluded;
        power = ScaleWordPower(word);
    }
    if (power == 0) return {};
    return {power, word, excluded};
}

}  // namespace

std::optional<TSymbolTraits> TSymbolListsFinder::Find(std::string_view text) const
{
    // A stored item ",A19" defines an empty symbol; nothing written is that symbol.
    if (text.empty() || !lists_.MayBeSymbol(text)) return std::nullopt;
    const TSymbolMatch match = lists_.FindIndexed(text);
    if (match.Definition == nullptr) return std::nullopt;
    const TCurrencySymbol& d = *match.Definition;
    return TSymbolTraits{match.List, d.AfterAmount, d.BeforeAmount, d.NoSpace, d.Dot, d.Subunit};
}

TRecognizerSettings::TRecognizerSettings(const TRecognizerOptions& options) noexcept : Options(options)
{
    const TNumberSettings& number = options.Number;
    FirstChars = Digits;
    if (options.AcceptZero) FirstChars |= number.DecimalSymbols;
    if (number.AcceptNegatives) FirstChars.Add('-');
    InnerChars = Digits | number.DecimalSymbols | number.ThousandSymbols;
    LastChars = Digits | number.DecimalSymbols;
    if (number.AcceptNegatives) LastChars.Add('-');
    FirstOrInnerChars = FirstChars | InnerChars;
    InnerOrLastChars = InnerChars | LastChars;
}

void TCandidateList::Clear() noexcept
{
    storage_.clear();
    entries_.clear();
}

void TCandidateList::Add(std::string_view text, int words, int stripped)
{
    entries_.push_back({storage_.size(), text.size(), words, stripped, false});
    storage_.append(text);
}

void TCandidateList::AddJoined(const TTokenBuffer& buffer, std::size_t first, std::size_t count,
                               const TCharSet& shedding)
{
    // Words are joined in text order either way: before a number the nearest word comes
    // last, after it first. Words the text already separates by one blank are taken from
    // it as they stand.
    text_ = buffer.Text();
    const std::size_t last = first + count - 1;
    bool as_written = !text_.empty();
    for (std::size_t j = first + 1; as_written && j <= last; ++j) {
        const std::size_t gap = buffer.WordStart(j - 1) + buffer.WordLength(j - 1);
        as_written = buffer.WordStart(j) == gap + 1 && text_[gap] == ' ';
    }
    std::size_t offset, length;
    std::string_view joined;
    if (as_written) {
        offset = buffer.WordStart(first);
        length = buffer.WordStart(last) + buffer.WordLength(last) - offset;
        joined = text_.substr(offset, length);
    } else {
        offset = storage_.size();
        for (std::size_t j = first; j <= last; ++j) {
            if (j != first) storage_.push_back(' ');
            storage_.append(buffer.GetWord(j));
        }
        length = storage_.size() - offset;
        joined = std::string_view(storage_).substr(offset, length);
    }
    const int words = static_cast<int>(count);
    entries_.push_back({offset, length, words, 0, as_written});
    // Shedding stops short of the last word's first character: a word shed whole would
    // leave the joining blank behind and count a word that is no part of the symbol.
    const std::size_t last_length = buffer.WordLength(last);
    for (std::size_t s = 1; s < last_length && shedding.Contains(joined[length - s]); ++s)
        entries_.push_back({offset, length - s, words, static_cast<int>(s), as_written});
}

std::string_view TCandidateList::At(std::size_t i) const noexcept
{
    const Entry& e = entries_[i];
    return (e.in_text ? text_ : std::string_view(storage_)).substr(e.offset, e.length);
}

TSymbolCandidateMatch MatchSymbolCandidates(const TCandidateList& candidates, TSymbolPosition position,
                                            const TSymbolFinder& finder)
{
    TSymbolCandidateMatch match;
    for (std::size_t i = 0; i < candidates.Size(); ++i) {
        const std::string_view candidate = candidates.At(i);
        const std::optional<TSymbolTraits> traits = finder.Find(candidate);
        if (!traits) continue;
        // A full stop after a symbol that is written without one ends its sentence
        // ("in DM. 20 Stück"): the symbol stays with that sentence.
        if (position == TSymbolPosition::Before && candidates.Stripped(i) > 0 &&
            (candidates.Stripped(i) > 1 || traits->Dot == TDot::DotNever))
            continue;
        if (traits->Currency != 14) {
            const bool allowed = position == TSymbolPosition::Before ? traits->BeforeAmount : traits->AfterAmount;
            if (!allowed) continue;
            if (traits->Dot == TDot::DotAlways && !HasDottedVersion(candidates, candidate)) continue;
        }
        match.Found = true;
        match.Index = static_cast<int>(i);
        match.Currency = traits->Currency;
        match.Dot = traits->Dot;
        match.Subunit = traits->Subunit;
        return match;
    }
    return match;
}

TSymbolCandidateMatch MatchSymbolCandidates(std::span<const std::string_view> candidates, TSymbolPosition position,
                                            const TSymbolFinder& finder)
{
    TCandidateList list;
    for (std::string_view candidate : candidates) list.Add(candidate, 1, 0);
    return MatchSymbolCandidates(list, position, finder);
}

TRecognition TRecognizer::RecognizeAmount(const TTokenBuffer& words, std::size_t index,
                                          const TRecognizerSettings& settings, const TSymbolFinder& finder,
                                          std::size_t first_candidate)
{
    const std::string_view word = words.GetWord(index);
    // Punctuation closing the word is the sentence's, never the amount's ("DM 10,50.",
    // "10DM," or "20 DM“"); the word is judged without it.
    std::size_t tail = 0;
    while (tail + 1 < word.size() && SentencePunctuationSet.Contains(word[word.size() - 1 - tail])) ++tail;
    const std::string_view w = word.substr(0, word.size() - tail);
    if (w.empty()) return {};
    TRecognition result = Classify(words, index, w, tail, first_candidate, settings, finder, 0);
    if (result.Recognised) return result;

    // A scale word joined to the number ("DM 300m", "€1.2bn") counts only beside a
    // currency symbol; alone "5m" stays five metres.
    const TJoinedScale joined = JoinedScaleSuffix(w);
    if (joined.Length == 0) return {};
    const std::string_view number = w.substr(0, w.size() - joined.Length);
    result = Classify(words, index, number, tail, first_candidate, settings, finder, joined.Power);
    if (!result.Recognised || !result.SymbolFound) return {};
    result.Value = result.Value.TimesPowerOfTen(joined.Power);
    if (result.Subunit) {
        result.Decimals = result.Value.Scale();  // written in full: no scale of hundredths
        return result;
    }
    result.ScalePower = joined.Power;
    result.ScaleStart = words.WordStart(index) + number.size();
    result.ScaleLength = joined.Length;
    return result;
}

TRecognition TRecognizer::Classify(const TTokenBuffer& words, std::size_t index, std::string_view w, std::size_t tail,
                                   std::size_t first_candidate, const TRecognizerSettings& settings,
                                   const TSymbolFinder& finder, int joined_scale)
{
    const std::size_t length = w.size();
    const bool a = length == 1 || settings.FirstChars.Contains(w.front());
    bool b = true;
    for (std::size_t i = 1; b && i + 1 < length; ++i) b = settings.InnerChars.Contains(w[i]);
    const bool c = settings.LastChars.Contains(w.back());
    if (a && b && c) return PureNumber(words, index, w, tail, first_candidate, settings, finder, joined_scale);
    const std::string_view word = words.GetWord(index);
    if (!(a || c) || length < 2) return {};
    TRecognition result = JoinedSymbol(w, word.substr(word.size() - tail), settings, finder);
    // "€2.3 billion": a scale word after a number with its symbol joined in front.
    if (!result.Recognised || !result.SymbolBefore || result.Subunit || tail != 0 || joined_scale != 0) return result;
    const TScaleAfter scale = ScaleAfter(words, index);
    if (scale.Power == 0) return result;
    result.Value = result.Value.TimesPowerOfTen(scale.Power);
    result.ScalePower = scale.Power;
    result.ScaleStart = words.WordStart(index + 1);
    result.ScaleLength = scale.Word.size();
    result.WordsAfter = 1;
    result.TrailingExcluded = static_cast<int>(scale.Excluded);
    return result;
}

TRecognition TRecognizer::PureNumber(const TTokenBuffer& words, std::size_t index, std::string_view w, std::size_t tail,
                                     std::size_t first_candidate, const TRecognizerSettings& settings,
                                     const TSymbolFinder& finder, int joined_scale)
{
    TRecognition result;
    // The value decides alone whether the word is recognised; symbols only qualify it.
    TParsedNumber number = ParseNumber(w, settings.Options.Number);
    if (!number.Ok) return result;

    // A scale word right after the number ("3 Mio. DM", "DM 1,2 Mrd.") belongs to the
    // amount; a symbol after the amount follows it. Punctuation after the scale word is
    // the sentence's, unless it is the word's own abbreviation dot.
    TScaleAfter scale_after;
    if (joined_scale == 0 && tail == 0) scale_after = ScaleAfter(words, index);
    const int scale = scale_after.Power;
    const std::size_t scale_excluded = scale_after.Excluded;
    const std::string_view scale_word = scale_after.Word;
    const std::size_t scale_words = scale != 0 ? 1 : 0;
    const std::size_t last_number_word = index + scale_words;

    // Longest candidates first, so that "finnische Mark" wins over "Mark". Words that
    // belong to an amount found before are no candidates.
    before_.Clear();
    const std::size_t free_before = index > first_candidate ? index - first_candidate : 0;
    for (std::size_t k = std::min<std::size_t>(3, free_before); k >= 1; --k)
        before_.AddJoined(words, index - k, k, FullStop);
    const TSymbolCandidateMatch found_before = MatchSymbolCandidates(before_, TSymbolPosition::Before, finder);

    // Punctuation after the number ends its clause: no symbol after it belongs to it.
    TSymbolCandidateMatch found_after;
    if (!(found_before.Found && found_before.Currency != 14) && tail == 0 && scale_excluded == 0) {
        after_.Clear();
        const std::size_t following = words.WordCount() - last_number_word - 1;
        for (std::size_t k = std::min<std::size_t>(3, following); k >= 1; --k)
            after_.AddJoined(words, last_number_word + 1, k, AfterSheddingSet);
        found_after = MatchSymbolCandidates(after_, TSymbolPosition::After, finder);
    }

    const bool symbol_before = found_before.Found && found_before.Currency != 14;
    bool symbol_after = found_after.Found && found_after.Currency != 14;
    if (symbol_after) {
        const auto i = static_cast<std::size_t>(found_after.Index);
        if (after_.Stripped(i) == 0 && SymbolGoesToTheNextNumber(words, last_number_word,
                                                                 static_cast<std::size_t>(after_.Words(i)), settings,
                                                                 finder))
            symbol_after = false;
    }
    result.SymbolFound = symbol_before || symbol_after;
    result.SymbolBefore = symbol_before;
    result.TrailingExcluded = static_cast<int>(tail);
    bool ok = number.Ok;
    bool subunit = false;
    if (symbol_before) {
        result.Currency = found_before.Currency;
        result.WordsBefore = before_.Words(static_cast<std::size_t>(found_before.Index));
        result.WordsAfter = static_cast<int>(scale_words);
        if (scale != 0) result.TrailingExcluded = static_cast<int>(scale_excluded);
        subunit = found_before.Subunit;
    } else if (symbol_after) {
        result.Currency = found_after.Currency;
        const auto i = static_cast<std::size_t>(found_after.Index);
        result.WordsAfter = after_.Words(i) + static_cast<int>(scale_words);
        int excluded = after_.Stripped(i);
        // A symbol that is always written with its dot keeps that dot.
        if (found_after.Dot == TDot::DotAlways && excluded > 0) --excluded;
        result.TrailingExcluded = excluded;
        subunit = found_after.Subunit;
    } else {
        // A scale word makes no amount of a number without a currency ("3 Mio. Einwohner").
        if (scale != 0) return TRecognition{};
        const bool unit =
            (found_before.Found && found_before.Currency == 14) || (found_after.Found && found_after.Currency == 14);
        if (!settings.Options.NumbersWithoutSymbols || unit) return TRecognition{};
        const std::string_view word = words.GetWord(index);
        if (IsDayAndMonth(w, word.substr(w.size()))) return TRecognition{};
        if (settings.Options.CheckForDecimalsActive) ok = number.Decimals == settings.Options.CheckForDecimals;
        result.Currency = settings.Options.DefaultCurrency;
    }
    if (!ok) return {};

    result.Recognised = true;
    result.Subunit = subunit;
    const int power = scale - (subunit ? 2 : 0);
    result.Value = power == 0 ? std::move(number.Value) : number.Value.TimesPowerOfTen(power);
    result.Decimals = subunit ? result.Value.Scale() : number.Decimals;
    // Hundredths are written in full, without their scale ("3 Mio. Pfennig").
    if (scale != 0 && !subunit) {
        result.ScalePower = scale;
        result.ScaleStart = words.WordStart(index + 1);
        result.ScaleLength = scale_word.size();
    }
    return result;
}

namespace {

// How far apart two neighbouring words stand: a tab or a line break separates more than
// blanks, as between the columns or rows of a table.
int GapWeight(const TTokenBuffer& words, std::size_t left)
{
    const std::size_t from = words.WordStart(left) + words.WordLength(left);
    const std::string_view gap = words.Text().substr(from, words.WordStart(left + 1) - from);
    for (char c : gap)
        if (c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f') return 2;
    return gap.empty() ? 0 : 1;
}

bool IsNumberWord(const TTokenBuffer& words, std::size_t index, const TRecognizerSettings& settings)
{
    std::string_view word = words.GetWord(index);
    while (word.size() > 1 && SentencePunctuationSet.Contains(word.back())) word.remove_suffix(1);
    return !word.empty() && ParseNumber(word, settings.Options.Number).Ok;
}

}  // namespace

TRecognizer::TSymbolAfter TRecognizer::SymbolAfter(const TTokenBuffer& words, std::size_t index,
                                                   const TSymbolFinder& finder)
{
    run_.Clear();
    const std::size_t following = words.WordCount() - index - 1;
    for (std::size_t k = std::min<std::size_t>(3, following); k >= 1; --k)
        run_.AddJoined(words, index + 1, k, AfterSheddingSet);
    const TSymbolCandidateMatch match = MatchSymbolCandidates(run_, TSymbolPosition::After, finder);
    if (!match.Found || match.Currency == 14) return {};
    const auto i = static_cast<std::size_t>(match.Index);
    return {static_cast<std::size_t>(run_.Words(i)), run_.Stripped(i) > 0};
}

bool TRecognizer::SymbolGoesToTheNextNumber(const TTokenBuffer& words, std::size_t index, std::size_t symbol_words,
                                            const TRecognizerSettings& settings, const TSymbolFinder& finder)
{
    const std::size_t last_symbol_word = index + symbol_words;
    const std::size_t next = last_symbol_word + 1;
    if (next >= words.WordCount() || !IsNumberWord(words, next, settings)) return false;
    // The symbol must be one that may stand before an amount, too.
    std::string symbol(words.GetWord(index + 1));
    for (std::size_t j = index + 2; j <= last_symbol_word; ++j) {
        symbol += ' ';
        symbol += words.GetWord(j);
    }
    const std::optional<TSymbolTraits> traits = finder.Find(symbol);
    if (!traits || !traits->BeforeAmount) return false;

    // The closer number takes it.
    const int before = GapWeight(words, index);
    const int after = GapWeight(words, last_symbol_word);
    if (before != after) return after < before;

    // Otherwise the direction of the run: one that ends with a symbol ("10 DM 20 DM")
    // gives each symbol to the number before it; any other to the number after it.
    std::size_t number = next;
    for (std::size_t steps = 0; steps < TTokenBuffer::MaxWords; ++steps) {
        const TSymbolAfter s = SymbolAfter(words, number, finder);
        if (s.Words == 0) return true;  // the run ends with a number
        const std::size_t following = number + s.Words + 1;
        if (s.Closed || following >= words.WordCount() || !IsNumberWord(words, following, settings)) return false;
        number = following;
    }
    return true;
}

TRecognition TRecognizer::JoinedSymbol(std::string_view w, std::string_view tail, const TRecognizerSettings& settings,
                                       const TSymbolFinder& finder) const
{
    const std::size_t length = w.size();
    std::size_t lead = 0;
    if (settings.FirstChars.Contains(w.front())) {
        lead = 1;
        while (lead < length - 1 && settings.InnerOrLastChars.Contains(w[lead])) ++lead;
    }
    std::size_t trail = 0;
    if (settings.LastChars.Contains(w.back())) {
        std::size_t j = length - 1;
        while (j >= 2 && settings.FirstOrInnerChars.Contains(w[j - 1])) --j;
        trail = length - j;
    }

    std::string_view number_text, symbol;
    TSymbolPosition position;
    if (lead > 0) {
        number_text = w.substr(0, lead);
        symbol = w.substr(lead);
        position = TSymbolPosition::After;
    } else {
        number_text = w.substr(length - trail);
        symbol = w.substr(0, length - trail);
        position = TSymbolPosition::Before;
    }
    // A symbol after the number may carry its abbreviation dot at the end of the word
    // ("25Fr."); before the number the dot lies between symbol and number ("Fr.25").
    bool dot_at_end;
    if (position == TSymbolPosition::After) {
        dot_at_end = !tail.empty() && tail.front() == '.';
    } else {
        dot_at_end = !symbol.empty() && symbol.back() == '.';
        if (dot_at_end) symbol.remove_suffix(1);
    }

    const std::optional<TSymbolTraits> traits = finder.Find(symbol);
    if (!traits || traits->Currency == 14) return {};
    const bool position_allowed =
        traits->NoSpace && (position == TSymbolPosition::After ? traits->AfterAmount : traits->BeforeAmount);
    const TNumberSettings& number_settings = settings.Options.Number;
    const bool dot_is_separator =
        number_settings.DecimalSymbols.Contains('.') || number_settings.ThousandSymbols.Contains('.');
    bool holds = position_allowed;
    bool keeps_dot = false;
    if (traits->Dot == TDot::DotAlways) {
        if (position == TSymbolPosition::Before && dot_is_separator) {
            const bool leading_dot = !number_text.empty() && number_text.front() == '.';
            if (leading_dot) number_text.remove_prefix(1);
            holds = holds && leading_dot;
        } else {
            holds = holds && dot_at_end;
            keeps_dot = position == TSymbolPosition::After;
        }
    } else if (traits->Dot == TDot::DotSometimes) {
        if (position == TSymbolPosition::Before && dot_is_separator && !number_text.empty() &&
            number_text.front() == '.')
            number_text.remove_prefix(1);
    }
    if (!holds) return {};

    const TParsedNumber number = ParseNumber(number_text, number_settings);
    if (!number.Ok) return {};
    TRecognition result;
    result.Recognised = true;
    result.SymbolFound = true;
    result.Value = number.Value;
    result.Decimals = number.Decimals;
    result.Currency = traits->Currency;
    result.TrailingExcluded = static_cast<int>(tail.size()) - (keeps_dot ? 1 : 0);
    result.SymbolBefore = position == TSymbolPosition::Before;
    if (traits->Subunit) {
        result.Subunit = true;
        result.Value = number.Value.TimesPowerOfTen(-2);
        result.Decimals = result.Value.Scale();
    }
    return result;
}

}  // namespace tarvolino
