// Converts a whole text through the engine the way a client does: open a session, hand
// over the text piece by piece, find each change, confirm it, apply the pieces.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/confirmation.h"
#include "core/engine.h"
#include "core/text_window.h"

namespace tarvolino {

// The confirmation without a window: computes the pieces for the configured default
// target currency; when it has to wait, an asker answers.
class THeadlessConfirmation final : public IConfirmation {
public:
    using TAsker = std::function<TAntwort(const TGeplanteAenderung&, const TReplacement&)>;

    THeadlessConfirmation(std::function<const TSettings&()> settings, TAsker asker = nullptr);

    void PrepareForSession(bool show) override;
    bool AenderungAnzeigen(const TGeplanteAenderung& aenderung, bool warten, std::string_view klient) override;
    TReplacement Ausgabe() const override { return pieces_; }
    TStoppzustand Stoppzustand() const override { return stopp_; }
    bool IsWaiting() const override { return waiting_; }
    bool IsVisible() const override { return false; }
    void Hide() override {}

private:
    std::function<const TSettings&()> settings_;
    TAsker asker_;
    TReplacement pieces_;
    TStoppzustand stopp_ = TStoppzustand::Keiner;
    bool waiting_ = false;
};

struct TConvertedAmount {
    std::size_t Offset = 0;  // in the whole text
    std::size_t Length = 0;
    TCurrencyId Currency = currency::UNDEF;
    Decimal Value;
    TReplacement Pieces;
    bool Applied = false;  // accepted, and not overlapping an amount replaced before it
};

struct TTextConversion {
    std::vector<TConvertedAmount> Amounts;  // every amount found, in text order
    bool Cancelled = false;
};

struct TConvertOptions {
    bool Ask = false;  // each change goes to the confirmation's wait
    // Amounts of this currency stay as written, unasked, with their found text as the
    // replacement: converting into the currency they are in helps nobody. UNDEF: none.
    TCurrencyId KeepCurrency = currency::UNDEF;
};

// Where a piece handed to the engine ends. A complete piece ends with its paragraph (an
// empty line), at a NUL or with the text; otherwise it was cut at the engine's length
// limit, between words.
struct TPieceEnd {
    std::size_t End = 0;
    bool Complete = true;
};

class TTextConverter {
public:
    TTextConverter(TConversionEngine& engine, std::int32_t handle) noexcept : engine_(engine), handle_(handle) {}

    // Finds and confirms every amount of the text (Windows-1252). With ask, each change
    // goes to the confirmation's wait; otherwise every change is accepted.
    TTextConversion Convert(std::string_view text, bool ask);
    TTextConversion Convert(std::string_view text, const TConvertOptions& options);
    // The same, handing each amount to the sink as soon as it is settled, in text order;
    // true when the run was cancelled.
    using TAmountSink = std::function<void(TConvertedAmount&&)>;
    bool Convert(std::string_view text, const TConvertOptions& options, const TAmountSink& sink);
    // The same over a text read as it is needed. Before text is released, settled is told
    // that no amount begins before that offset any more, so the caller can write it out.
    // The text after a cancel is left unread.
    using TSettledSink = std::function<void(std::size_t until)>;
    bool Convert(TTextWindow& text, const TConvertOptions& options, const TAmountSink& sink,
                 const TSettledSink& settled);

    // The piece that begins at from (the start of a word), at most max_length characters
    // long. A single word longer than that is a piece of its own, longer than the limit.
    static TPieceEnd PieceEnd(std::string_view text, std::size_t from,
                              std::size_t max_length = TTokenBuffer::MaxTextLength);

private:
    TConversionEngine& engine_;
    std::int32_t handle_;
};

// The text with every applied amount replaced by its pieces.
std::string ApplyAmounts(std::string_view text, const std::vector<TConvertedAmount>& amounts);

}  // namespace tarvolino
