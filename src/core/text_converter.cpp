#include "core/text_converter.h"

#include <algorithm>

namespace tarvolino {
namespace {

// Whether a word ends before text[p] (p > 0).
bool IsWordBoundary(std::string_view text, std::size_t p) noexcept
{
    return IsBreakBefore(static_cast<unsigned char>(text[p])) || IsBreakAfter(static_cast<unsigned char>(text[p - 1]));
}

}  // namespace

THeadlessConfirmation::THeadlessConfirmation(std::function<const TSettings&()> settings, TAsker asker)
    : settings_(std::move(settings)), asker_(std::move(asker))
{}

void THeadlessConfirmation::PrepareForSession(bool)
{
    stopp_ = TStoppzustand::Keiner;
}

bool THeadlessConfirmation::AenderungAnzeigen(const TGeplanteAenderung& aenderung, bool warten, std::string_view)
{
    pieces_ = DefaultReplacement(settings_(), aenderung);
    if (!warten || !asker_) return true;
    waiting_ = true;
    const TAntwort answer = asker_(aenderung, pieces_);
    waiting_ = false;
    if (answer == TAntwort::Abbrechen) stopp_ = TStoppzustand::Abgebrochen;
    return answer == TAntwort::Ja;
}

TPieceEnd TTextConverter::PieceEnd(std::string_view text, std::size_t from, std::size_t max_length)
{
    const std::size_t limit = std::min(text.size(), from + std::min(max_length, TTokenBuffer::MaxTextLength));
    const std::string_view window = text.substr(from, limit - from);
    std::size_t end = window.find('\0');
    if (end == std::string_view::npos) end = window.size();
    // An empty line ends the paragraph: no amount spans it.
    for (std::size_t line = window.find('\n'); line < end; line = window.find('\n', line + 1)) {
        std::size_t next = line + 1;
        while (next < end && (window[next] == ' ' || window[next] == '\t' || window[next] == '\r')) ++next;
        if (next < end && window[next] == '\n') return {from + line + 1, true};
    }
    if (end < window.size() || limit == text.size()) return {from + end, true};

    // Cut between the last two words that fit.
    auto boundary = [&](std::size_t p) { return IsWordBoundary(text, p); };
    for (std::size_t p = limit; p > from; --p)
        if (boundary(p)) return {p, false};
    // One word longer than a piece: passed over whole when it is too long for the engine.
    std::size_t p = limit;
    while (p < text.size() && !boundary(p)) ++p;
    return {p, p - from > TTokenBuffer::MaxTextLength};
}

TTextConversion TTextConverter::Convert(std::string_view text, bool ask)
{
    TConvertOptions options;
    options.Ask = ask;
    return Convert(text, options);
}

TTextConversion TTextConverter::Convert(std::string_view text, const TConvertOptions& options)
{
    TTextConversion result;
    result.Amounts.reserve(text.size() / 64);
    result.Cancelled =
        Convert(text, options, [&](TConvertedAmount&& amount) { result.Amounts.push_back(std::move(amount)); });
    return result;
}

bool TTextConverter::Convert(std::string_view text, const TConvertOptions& options, const TAmountSink& sink)
{
    TTextWindow window(text);
    return Convert(window, options, sink, nullptr);
}

namespace {

// Closes the session however the run ends.
class TSessionGuard {
public:
    TSessionGuard(TConversionEngine& engine, std::int32_t handle, int session) noexcept
        : engine_(engine), handle_(handle), session_(session)
    {}
    ~TSessionGuard() { engine_.CloseSession(handle_, session_); }
    TSessionGuard(const TSessionGuard&) = delete;
    TSessionGuard& operator=(const TSessionGuard&) = delete;

private:
    TConversionEngine& engine_;
    std::int32_t handle_;
    int session_;
};

}  // namespace

bool TTextConverter::Convert(TTextWindow& text, const TConvertOptions& options, const TAmountSink& sink,
                             const TSettledSink& settled)
{
    bool cancelled = false;
    const int session = engine_.OpenSession(handle_, "tarvoln-convert", false);
    if (session < 0) return true;
    const TSessionGuard guard(engine_, handle_, session);
    auto release = [&](std::size_t until) {
        if (until <= text.Base()) return;
        if (settled) settled(until);
        text.Release(until);
    };
    // A number's symbols lie at most three words before it, or four after it (a scale
    // word, then three). A piece cut in the middle of a paragraph settles only the
    // numbers with all four words after them in it; the next piece begins after the last
    // amount found, or four words before the first unsettled number, those serving only
    // as symbols. A word too long to be a symbol bounds the words around it the same way.
    constexpr std::size_t kContext = 4;
    constexpr std::size_t kLongestSymbol = 255;
    std::size_t applied_until = 0;
    std::size_t from = 0;
    std::size_t skip = 0;
    // The engine tables 1024 words; handing it much more text than they take only costs
    // copying. The budget follows the length of the words seen.
    std::size_t budget = 16384;
    while (!cancelled) {
        while (text.Reach(from + 1) && static_cast<unsigned char>(text.Slice(from, from + 1)[0]) <= 32) ++from;
        if (from >= text.End()) break;
        release(from);
        // Read on until the piece's end is certain: it ends before the text read so far (at
        // an empty line, a NUL or a cut between words), or the text has ended, or more is
        // read than the engine takes (then a word reaching the end is too long for it). A
        // pipe's paragraph is converted while the next one is being written.
        std::string_view held;
        TPieceEnd piece;
        for (;;) {
            held = text.Slice(from, text.End());
            piece = PieceEnd(held, 0, budget);
            if (text.Ended() || held.size() > TTokenBuffer::MaxTextLength || piece.End < held.size()) break;
            text.Reach(text.End() + 1);
        }
        if (piece.End > TTokenBuffer::MaxTextLength) {
            // One word too long to hold an amount, passed over without holding it whole.
            std::size_t p = from + piece.End;
            while (p == text.End() && text.Reach(p + 1)) {
                release(p - 1);  // the last character read decides the boundary with the next
                const std::string_view rest = text.Slice(p - 1, text.End());
                std::size_t q = 1;
                while (q < rest.size() && !IsWordBoundary(rest, q)) ++q;
                p += q - 1;
            }
            from = p;
            skip = 0;
            continue;
        }
        const std::string_view piece_text = held.substr(0, piece.End);
        engine_.TransferText(handle_, session, piece_text);
        if (skip > 0) engine_.SkipWords(handle_, session, skip);
        const TTokenBuffer& words = *engine_.Words(session);
        const std::size_t count = words.WordCount();
        const std::size_t words_end = count == 0 ? 0 : words.WordStart(count - 1) + words.WordLength(count - 1);
        bool complete = piece.Complete;
        if (count == TTokenBuffer::MaxWords) {
            std::size_t p = words_end;
            while (p < piece_text.size() && static_cast<unsigned char>(piece_text[p]) <= 32 && piece_text[p] != '\0')
                ++p;
            if (p < piece_text.size() && piece_text[p] != '\0') complete = false;
            budget = words_end + words_end / 4 + 64;
        } else if (!complete) {
            budget *= 2;
        }
        std::size_t settled_words = count;
        std::size_t next_word = count;
        if (!complete) {
            std::size_t after_barrier = 0;
            for (std::size_t i = 0; i < count; ++i)
                if (words.WordLength(i) > kLongestSymbol) after_barrier = i + 1;
            settled_words = std::max(count > kContext ? count - kContext : 0, after_barrier);
            next_word =
                std::max({settled_words > kContext ? settled_words - kContext : 0, after_barrier, std::size_t{1}});
        }

        for (;;) {
            const TFoundChange found = engine_.FindNextChange(handle_, session);
            if (found.Found == 0 || found.Word >= settled_words) break;
            std::size_t last = found.Word;
            while (last + 1 < count && words.WordStart(last + 1) < found.End) ++last;
            next_word = std::max(next_word, last + 1);

            TConvertedAmount amount;
            amount.Offset = from + found.Start;
            amount.Length = static_cast<std::size_t>(found.End - found.Start);
            amount.Currency = found.Currency;
            amount.Value = found.Value;
            if (found.Currency == options.KeepCurrency) {
                amount.Pieces.AusgabeBetrag = std::string(piece_text.substr(found.Start, amount.Length));
                amount.Applied = amount.Offset >= applied_until;
            } else {
                TConfirmResult confirmed = engine_.ConfirmChange(handle_, session, options.Ask);
                if (confirmed.Status == TConfirmStatus::Stopped) {
                    cancelled = true;
                    break;
                }
                amount.Pieces = std::move(confirmed.Pieces);
                // Overlapping ranges cannot both be replaced; the engine reports none.
                amount.Applied = confirmed.Status == TConfirmStatus::Accepted && amount.Offset >= applied_until;
            }
            if (amount.Applied) applied_until = amount.Offset + amount.Length;
            sink(std::move(amount));
        }
        if (next_word >= count) {
            from = complete ? from + piece.End : from + words_end;
            skip = 0;
        } else {
            skip = settled_words > next_word ? settled_words - next_word : 0;
            from += words.WordStart(next_word);
        }
    }
    return cancelled;
}

std::string ApplyAmounts(std::string_view text, const std::vector<TConvertedAmount>& amounts)
{
    std::string out;
    out.reserve(text.size() + text.size() / 4);
    std::size_t copied = 0;
    for (const TConvertedAmount& a : amounts) {
        if (!a.Applied) continue;
        out.append(text.substr(copied, a.Offset - copied));
        out += a.Pieces.AusgabeVorher;
        out += a.Pieces.AusgabeBetrag;
        out += a.Pieces.AusgabeNachher;
        copied = a.Offset + a.Length;
    }
    out.append(text.substr(copied));
    return out;
}

}  // namespace tarvolino
