#include "core/text_converter.h"

#include <algorithm>

namespace tarvolino {
namespace {

bool HasDigit(std::string_view word) noexcept
{
    return std::any_of(word.begin(), word.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

THeadlessConfirmation::THeadlessConfirmation(std::function<const TSettings&()> settings, TAsker asker)
    : settings_(std::move(settings)), asker_(std::move(asker))
{
}

void THeadlessConfirmation::PrepareForSession(bool)
{
    stopp_ = 0;
}

bool THeadlessConfirmation::AenderungAnzeigen(const TGeplanteAenderung& aenderung, bool warten, std::string_view)
{
    pieces_ = DefaultReplacement(settings_(), aenderung);
    if (!warten || !asker_) return true;
    waiting_ = true;
    const int answer = asker_(aenderung, pieces_);
    waiting_ = false;
    if (answer == 2) stopp_ = 2;
    return answer == 6;
}

std::size_t TTextConverter::PieceEnd(std::string_view text, std::size_t from, TTokenBuffer& probe)
{
    std::size_t limit = std::min(text.size(), from + TTokenBuffer::MaxTextLength);
    const std::size_t nul = text.substr(from, limit - from).find('\0');
    if (nul != std::string_view::npos) limit = from + nul;
    const bool whole = limit == text.size() || text[limit] == '\0';

    probe.SplitOnly(text.substr(from, limit - from));
    const std::size_t count = probe.WordCount();
    if (count < TTokenBuffer::MaxWords && whole) return limit;
    // Only words the engine can table may be in the piece.
    if (count == TTokenBuffer::MaxWords) limit = from + probe.WordStart(count - 1) + probe.WordLength(count - 1);

    const std::size_t line_end = text.substr(from, limit - from).rfind('\n');
    if (line_end != std::string_view::npos) return from + line_end + 1;

    // One long line: cut before a word i such that no number lies within three words
    // on either side; then no amount reaches across the cut.
    for (std::size_t i = count >= 3 ? count - 3 : 0; i >= 4; --i) {
        bool quiet = true;
        for (std::size_t j = i - 3; quiet && j <= i + 2; ++j)
            quiet = !HasDigit(text.substr(from + probe.WordStart(j), probe.WordLength(j)));
        if (quiet) return from + probe.WordStart(i);
    }
    if (count >= 2) return from + probe.WordStart(count - 1);
    // A single word as long as a whole piece: too long to be examined, so it is passed
    // over whole.
    std::size_t end = limit;
    while (end < text.size() && static_cast<unsigned char>(text[end]) > 32) ++end;
    return end;
}

TTextConversion TTextConverter::Convert(std::string_view text, bool ask)
{
    TTextConversion result;
    const int session = engine_.OpenSession(handle_, "tarvoln-convert", false);
    if (session < 0) {
        result.Cancelled = true;
        return result;
    }
    std::size_t applied_until = 0;
    std::size_t from = 0;
    while (from < text.size() && !result.Cancelled) {
        if (text[from] == '\0') {
            ++from;
            continue;
        }
        const std::size_t end = PieceEnd(text, from, probe_);
        // A piece beyond the engine's limit is one word too long to hold an amount.
        const bool examinable = end - from <= TTokenBuffer::MaxTextLength;
        if (examinable) engine_.TransferText(handle_, session, text.substr(from, end - from));
        while (examinable) {
            const TFoundChange found = engine_.FindNextChange(handle_, session);
            if (found.Found == 0) break;
            const TConfirmResult confirmed = engine_.ConfirmChange(handle_, session, ask);
            if (confirmed.Status >= 2) {
                result.Cancelled = true;
                break;
            }
            TConvertedAmount amount;
            amount.Offset = from + found.Start;
            amount.Length = static_cast<std::size_t>(found.End - found.Start);
            amount.Currency = found.Currency;
            amount.Value = found.Value;
            amount.Pieces = confirmed.Pieces;
            // Two amounts may share a symbol ("10 DM 20"); the later one cannot be
            // replaced once the earlier one was.
            amount.Applied = confirmed.Status == 1 && amount.Offset >= applied_until;
            if (amount.Applied) applied_until = amount.Offset + amount.Length;
            result.Amounts.push_back(std::move(amount));
        }
        from = end;
    }
    engine_.CloseSession(handle_, session);
    return result;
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
