/*
 * Keeps lists of currency symbols and finds the definition that fits a text. Each change to a list
 * raises its version; the set of lists remembers the versions it indexed and rebuilds its hash
 * index when one differs. A look-up passes a filter on length and outer characters, then a hash
 * search over folded bytes, then the case rule of the candidates. The index stores list numbers
 * and positions, so it holds only while the lists stay unchanged.
 */
#include "money/symbols.h"

#include "base/text_utils.h"

#include <cassert>
#include <utility>

namespace tarvolino {

// DotNever has no bit of its own: it is the absence of both dot bits. A definition left at its
// defaults gives 1 + 2 + 16 + 64 = 83.
int SymbolFlags(const TCurrencySymbol& symbol) noexcept
{
    using namespace symbol_flags;
    int flags = 0;
    if (symbol.AfterAmount) flags |= kAfterAmount;
    if (symbol.BeforeAmount) flags |= kBeforeAmount;
    if (symbol.AsDecimalSymbol) flags |= kAsDecimalSymbol;
    if (symbol.CaseSensitive) flags |= kCaseSensitive;
    if (symbol.NoSpace) flags |= kNoSpace;
    if (symbol.Dot == TDot::DotAlways) flags |= kDotAlways;
    if (symbol.Dot == TDot::DotSometimes) flags |= kDotSometimes;
    if (symbol.Subunit) flags |= kSubunit;
    return flags;
}

// Overwrites every field but Symbol and ignores unknown bits. 19 is 1 + 2 + 16: after, before and
// no space, with DotNever. If both dot bits are set, DotAlways wins.
void SetSymbolFlags(TCurrencySymbol& symbol, long long flags) noexcept
{
    using namespace symbol_flags;
    symbol.AfterAmount = (flags & kAfterAmount) != 0;
    symbol.BeforeAmount = (flags & kBeforeAmount) != 0;
    symbol.AsDecimalSymbol = (flags & kAsDecimalSymbol) != 0;
    symbol.CaseSensitive = (flags & kCaseSensitive) != 0;
    symbol.NoSpace = (flags & kNoSpace) != 0;
    symbol.Dot = (flags & kDotAlways) != 0      ? TDot::DotAlways
                 : (flags & kDotSometimes) != 0 ? TDot::DotSometimes
                                                : TDot::DotNever;
    symbol.Subunit = (flags & kSubunit) != 0;
}

TSymbolList& TSymbolList::operator=(const TSymbolList& other)
{
    if (this != &other) items_ = other.items_;
    // The version counts on from this list's own value; the other list's number might equal the
    // one an index recorded for the old items.
    Touch();
    return *this;
}

TSymbolList& TSymbolList::operator=(TSymbolList&& other) noexcept
{
    if (this != &other) {
        items_ = std::move(other.items_);
        // A moved-from vector has unspecified contents, so the source is emptied explicitly, and
        // its raised version makes an index over it stale.
        other.items_.clear();
        other.Touch();
    }
    Touch();
    return *this;
}

void TSymbolList::Add(TCurrencySymbol symbol)
{
    items_.push_back(std::move(symbol));
    Touch();
}

void TSymbolList::Insert(std::size_t index, TCurrencySymbol symbol)
{
    assert(index <= items_.size() && "symbol list insert position out of range");
    // With assertions off, a position past the end appends.
    if (index > items_.size()) index = items_.size();
    items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(index), std::move(symbol));
    Touch();
}

void TSymbolList::Replace(std::size_t index, TCurrencySymbol symbol)
{
    items_.at(index) = std::move(symbol);
    Touch();
}

void TSymbolList::Delete(std::size_t index)
{
    assert(index < items_.size() && "symbol list delete position out of range");
    if (index >= items_.size()) return;
    items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(index));
    Touch();
}

void TSymbolList::Move(std::size_t from, std::size_t to)
{
    assert(from < items_.size() && to < items_.size() && "symbol list move out of range");
    if (from >= items_.size() || to >= items_.size() || from == to) return;
    TCurrencySymbol moved = std::move(items_[from]);
    items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(from));
    // The target is the position after the removal: moving 0 to 2 in A B C D first leaves B C D,
    // then gives B C A D.
    items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(to), std::move(moved));
    Touch();
}

void TSymbolList::Clear()
{
    items_.clear();
    Touch();
}

bool TSymbolList::Contains(std::string_view exact_symbol) const noexcept
{
    for (const TCurrencySymbol& item : items_)
        if (item.Symbol == exact_symbol) return true;
    return false;
}

// Compares bytes even for symbols that ignore case, so DM and dm can both be added. An existing
// definition keeps its flags.
void AddSymbolIfNew(TSymbolList& list, TCurrencySymbol symbol)
{
    if (!list.Contains(symbol.Symbol)) list.Add(std::move(symbol));
}

TSymbolLists& TSymbolLists::operator=(const TSymbolLists& other)
{
    if (this != &other) {
        lists_ = other.lists_;
        indexed_ = false;
    }
    return *this;
}

namespace {

// LowerCaseLatin1 of every byte: the lookup folds each character it hashes or compares.
const std::array<unsigned char, 256>& FoldTable() noexcept
{
    static const std::array<unsigned char, 256> table = [] {
        std::array<unsigned char, 256> folded{};
        for (std::size_t c = 0; c < folded.size(); ++c)
            folded[c] = static_cast<unsigned char>(LowerCaseLatin1(static_cast<char>(c)));
        return folded;
    }();
    return table;
}

}  // namespace

std::size_t TSymbolLists::FoldedHash::operator()(std::string_view text) const noexcept
{
    // Over the lower-cased bytes, so that a word hashes like its folded key; eight bytes
    // to a step, as every candidate symbol of every number is hashed.
    const std::array<unsigned char, 256>& fold = FoldTable();
    // The size enters the seed because a short last word is filled up with zeros; otherwise a text
    // and the same text with a NUL appended could hash alike.
    std::uint64_t hash = 0x9E3779B97F4A7C15ull ^ text.size();
    std::size_t i = 0;
    while (i < text.size()) {
        std::uint64_t word = 0;
        for (unsigned shift = 0; shift < 64 && i < text.size(); shift += 8, ++i)
            word |= std::uint64_t{fold[static_cast<unsigned char>(text[i])]} << shift;
        hash = (hash ^ word) * 0xBF58476D1CE4E5B9ull;
        hash ^= hash >> 29;
    }
    return static_cast<std::size_t>(hash);
}

bool TSymbolLists::FoldedEqual::operator()(std::string_view a, std::string_view b) const noexcept
{
    if (a.size() != b.size()) return false;
    const std::array<unsigned char, 256>& fold = FoldTable();
    for (std::size_t i = 0; i < a.size(); ++i)
        if (fold[static_cast<unsigned char>(a[i])] != fold[static_cast<unsigned char>(b[i])]) return false;
    return true;
}

bool TSymbolLists::IndexStale() const noexcept
{
    if (!indexed_) return true;
    for (std::size_t l = 0; l < kSymbolListCount; ++l)
        if (lists_[l].Version() != indexed_versions_[l]) return true;
    return false;
}

void TSymbolLists::RebuildIndex() const
{
    index_.clear();
    lengths_by_first_.fill(0);
    lengths_by_last_.fill(0);
    fold_ = FoldTable();
    const std::array<unsigned char, 256>& fold = fold_;
    // Lists and positions are walked in ascending order, so the entries under one key stand in
    // look-up order and FindIndexed can return the first that fits.
    for (std::size_t l = 0; l < kSymbolListCount; ++l) {
        const TSymbolList& list = lists_[l];
        for (std::size_t p = 0; p < list.Count(); ++p) {
            const TCurrencySymbol& symbol = list[p];
            // An empty symbol has no outer characters to record. MayBeSymbol lets empty text
            // through, so the index alone decides about it.
            if (!symbol.Symbol.empty()) {
                // DEM sets bit 3 under both d and m. The filter can therefore let dam through,
                // which then fails in the hash search.
                const std::uint64_t bit = LengthBit(symbol.Symbol.size());
                lengths_by_first_[fold[static_cast<unsigned char>(symbol.Symbol.front())]] |= bit;
                lengths_by_last_[fold[static_cast<unsigned char>(symbol.Symbol.back())]] |= bit;
            }
            index_[LowerCaseLatin1(symbol.Symbol)].push_back(
                Entry{static_cast<std::uint8_t>(l), static_cast<std::uint32_t>(p), symbol.CaseSensitive});
        }
        indexed_versions_[l] = list.Version();
    }
    indexed_ = true;
}

TSymbolMatch TSymbolLists::FindSymbol(std::string_view text) const
{
    PrepareIndex();
    return FindIndexed(text);
}

// Although const, this may rewrite the mutable index, so threads sharing the object need a lock
// around it.
void TSymbolLists::PrepareIndex() const
{
    if (IndexStale()) RebuildIndex();
}

TSymbolMatch TSymbolLists::FindIndexed(std::string_view text) const
{
    assert(!IndexStale() && "PrepareIndex before FindIndexed");
    // A miss has a null Definition but List 14, the same number as a match among the units, so
    // callers must test Definition.
    if (!MayBeSymbol(text)) return {};
    const auto found = index_.find(text);
    if (found == index_.end()) return {};
    // A case mismatch moves on to the next entry: with a case-sensitive Fr before a
    // case-insensitive FR, the text fr skips the first and returns the second.
    for (const Entry& entry : found->second) {
        const TCurrencySymbol& symbol = lists_[entry.list][entry.position];
        if (!entry.case_sensitive || symbol.Symbol == text) return {&symbol, entry.list};
    }
    return {};
}

TSymbolMatch FindSymbolLinear(const TSymbolLists& lists, std::string_view text)
{
    // Uses neither index nor filter and needs no PrepareIndex, so its answer is independent of
    // both.
    const std::string folded_text = LowerCaseLatin1(text);
    for (std::size_t l = 0; l < kSymbolListCount; ++l) {
        for (const TCurrencySymbol& symbol : lists[l]) {
            const bool equal =
                symbol.CaseSensitive ? symbol.Symbol == text : LowerCaseLatin1(symbol.Symbol) == folded_text;
            if (equal) return {&symbol, static_cast<std::uint8_t>(l)};
        }
    }
    return {};
}

}  // namespace tarvolino
