// Currency symbol definitions and the fifteen symbol lists (one per currency, one of units).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tarvolino {

enum class TDot : std::uint8_t { DotAlways = 0, DotSometimes = 1, DotNever = 2 };

// Where a symbol may stand and how it may be written.
struct TCurrencySymbol {
    std::string Symbol;
    bool AfterAmount = true;
    bool BeforeAmount = true;
    bool AsDecimalSymbol = false;
    bool CaseSensitive = false;
    bool NoSpace = true;
    TDot Dot = TDot::DotSometimes;
    // The symbol names the hundredth part of the currency ("Pfennig", "cents"): an amount
    // written with it is worth a hundredth of its number in the currency.
    bool Subunit = false;

    bool operator==(const TCurrencySymbol&) const = default;
};

// Flag bits of the stored text form ("DEM,A19").
namespace symbol_flags {
inline constexpr int kAfterAmount = 1;
inline constexpr int kBeforeAmount = 2;
inline constexpr int kAsDecimalSymbol = 4;
inline constexpr int kCaseSensitive = 8;
inline constexpr int kNoSpace = 16;
inline constexpr int kDotAlways = 32;
inline constexpr int kDotSometimes = 64;
inline constexpr int kSubunit = 128;
}  // namespace symbol_flags

int SymbolFlags(const TCurrencySymbol& symbol) noexcept;
void SetSymbolFlags(TCurrencySymbol& symbol, long long flags) noexcept;

// An ordered list of definitions; order matters for lookup and duplicates are allowed.
// Elements are changed only through the list so that every change bumps Version(),
// which lets lookup indexes notice a stale state without comparing contents.
class TSymbolList {
public:
    TSymbolList() = default;
    TSymbolList(const TSymbolList& other) : items_(other.items_) {}
    TSymbolList& operator=(const TSymbolList& other);
    TSymbolList(TSymbolList&& other) noexcept : items_(std::move(other.items_)) { other.Touch(); }
    TSymbolList& operator=(TSymbolList&& other) noexcept;

    std::size_t Count() const noexcept { return items_.size(); }
    bool Empty() const noexcept { return items_.empty(); }
    const TCurrencySymbol& operator[](std::size_t i) const { return items_.at(i); }
    auto begin() const noexcept { return items_.cbegin(); }
    auto end() const noexcept { return items_.cend(); }

    void Add(TCurrencySymbol symbol);
    void Insert(std::size_t index, TCurrencySymbol symbol);
    void Replace(std::size_t index, TCurrencySymbol symbol);
    void Delete(std::size_t index);
    void Move(std::size_t from, std::size_t to);
    void Clear();

    bool Contains(std::string_view exact_symbol) const noexcept;
    std::uint64_t Version() const noexcept { return version_; }

    bool operator==(const TSymbolList& other) const { return items_ == other.items_; }

private:
    void Touch() noexcept { ++version_; }

    std::vector<TCurrencySymbol> items_;
    std::uint64_t version_ = 0;
};

// Appends the definition unless the list holds one with exactly the same Symbol.
void AddSymbolIfNew(TSymbolList& list, TCurrencySymbol symbol);

inline constexpr std::size_t kSymbolListCount = 15;
inline constexpr std::uint8_t kNonCurrencyList = 14;

struct TSymbolMatch {
    const TCurrencySymbol* Definition = nullptr;  // valid until the lists change
    std::uint8_t List = kNonCurrencyList;
};

// The fifteen lists, addressed by list number (= currency id; 14 the units), with a
// lookup index that is rebuilt lazily after any list changed.
class TSymbolLists {
public:
    TSymbolLists() = default;
    TSymbolLists(const TSymbolLists& other) : lists_(other.lists_) {}
    TSymbolLists& operator=(const TSymbolLists& other);

    TSymbolList& operator[](std::size_t list) { return lists_.at(list); }
    const TSymbolList& operator[](std::size_t list) const { return lists_.at(list); }

    // The first definition in list order 0..14 whose Symbol equals the text (byte for byte
    // when case sensitive, else after LowerCaseLatin1 of both). No allocation once indexed.
    TSymbolMatch FindSymbol(std::string_view text) const;
    // For a run of look-ups while the lists stay as they are: the index brought up to date
    // once, then FindIndexed without that check (a look at all fifteen lists each time).
    void PrepareIndex() const;
    TSymbolMatch FindIndexed(std::string_view text) const;
    // After PrepareIndex: false when no symbol can equal the text, by its length and its
    // first and last character. Most texts asked for end here, unhashed.
    bool MayBeSymbol(std::string_view text) const noexcept
    {
        if (text.empty()) return true;
        const std::uint64_t bit = LengthBit(text.size());
        return (lengths_by_first_[fold_[static_cast<unsigned char>(text.front())]] & bit) != 0 &&
               (lengths_by_last_[fold_[static_cast<unsigned char>(text.back())]] & bit) != 0;
    }

    bool operator==(const TSymbolLists& other) const { return lists_ == other.lists_; }

private:
    struct Entry {
        std::uint8_t list;
        std::uint32_t position;
        bool case_sensitive;
    };
    struct FoldedHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const noexcept;
    };
    struct FoldedEqual {
        using is_transparent = void;
        bool operator()(std::string_view a, std::string_view b) const noexcept;
    };

    static constexpr std::uint64_t LengthBit(std::size_t length) noexcept
    {
        return std::uint64_t{1} << (length < 63 ? length : 63);
    }
    bool IndexStale() const noexcept;
    void RebuildIndex() const;

    std::array<TSymbolList, kSymbolListCount> lists_;
    // Keyed by the lower-cased symbol; entries in list order.
    mutable std::unordered_map<std::string, std::vector<Entry>, FoldedHash, FoldedEqual> index_;
    // Lengths (bit 63: 63 or more) of the symbols by their folded first and by their folded
    // last character, and the folding (LowerCaseLatin1) of every byte.
    mutable std::array<unsigned char, 256> fold_{};
    mutable std::array<std::uint64_t, 256> lengths_by_first_{};
    mutable std::array<std::uint64_t, 256> lengths_by_last_{};
    mutable std::array<std::uint64_t, kSymbolListCount> indexed_versions_{};
    mutable bool indexed_ = false;
};

// The obvious linear scan, the reference the index is checked against.
TSymbolMatch FindSymbolLinear(const TSymbolLists& lists, std::string_view text);

}  // namespace tarvolino
