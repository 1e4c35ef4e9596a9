/*
 * Runs the sessions in which a client hands over a text, has its amounts found one by one and gets
 * each change confirmed. A client needs the handle from InitEngine and a slot number from
 * OpenSession; TransferText then fills the session, FindNextChange moves its NextWord forward and
 * leaves the amount found in its Change, and ConfirmChange passes that change to the dialog. All
 * sessions share the one dialog. Dispatching messages can re-enter the engine, so a running
 * operation holds its own reference to the session and checks after each dispatch whether session
 * and text are still the same.
 */
#include "core/engine.h"

#include <algorithm>
#include <cassert>
#include <chrono>

#include "config/settings.h"
#include "core/recognizer_settings.h"
#include "base/text_utils.h"
#include "i18n/translation.h"
#include "platform/message_box.h"

namespace tarvolino {

TConversionEngine::TConversionEngine(TEngineServices services, IConfirmation& dialog)
    : services_(std::move(services)), dialog_(dialog)
{
    // ReportFault is left out on purpose of this check: it is optional, and ConfirmChange rethrows
    // without it. The dialog is held by reference and must outlive the engine.
    assert(services_.Settings && services_.ProcessMessages && services_.ShowMessage && services_.AskYesNoCancel &&
           services_.CloseHelp && "every engine service must be set");
}

std::int32_t TConversionEngine::InitEngine()
{
    // Each call drops the open sessions, but the handle is drawn only once, so clients that
    // already hold it can go on using it.
    for (auto& slot : slots_) slot.reset();
    if (handle_ != 0) return handle_;
    random_.seed(static_cast<std::uint32_t>(std::chrono::system_clock::now().time_since_epoch().count()));
    // The largest handle is 32767 x 65536 + 65534 = 2147483646, so it is positive and fits 32
    // bits. 0 means not initialised, which is why a drawn 0 is drawn again.
    std::uniform_int_distribution<std::int32_t> high(0, 32767), low(0, 65534);
    while (handle_ == 0) handle_ = high(random_) * 65536 + low(random_);
    return handle_;
}

void TConversionEngine::Message(TEngineMessage kind, std::string_view key) const
{
    services_.ShowMessage(kind, Translate(key));
}

// Tests handle, range and slot in this order, so the array is indexed only with a number in range.
// The shared pointer returned keeps the session alive for the caller even when its slot is cleared
// meanwhile.
std::shared_ptr<TSession> TConversionEngine::Validated(std::int32_t handle, int session, bool silent) const
{
    const char* failure = nullptr;
    if (handle_ == 0 || handle != handle_)
        failure = "TarvolinoLibInitError";
    else if (session < 0 || session >= SessionCount)
        failure = "UngueltigeSession";
    else if (!slots_[static_cast<std::size_t>(session)])
        failure = "TarvolinoSessionInitError";
    if (failure == nullptr) return slots_[static_cast<std::size_t>(session)];
    if (!silent) Message(TEngineMessage::Exclamation, failure);
    return nullptr;
}

// Compares identity, not just occupancy: a slot closed and opened again holds another session. The
// caller's reference keeps the old object allocated, so the new one cannot have its address.
bool TConversionEngine::StillOpen(int session, const std::shared_ptr<TSession>& s) const
{
    return slots_[static_cast<std::size_t>(session)] == s;
}

bool TConversionEngine::SessionIsValid(std::int32_t handle, int session) const
{
    return Validated(handle, session, true) != nullptr;
}

int TConversionEngine::OpenSession(std::int32_t handle, std::string_view client_name, bool show_dialog)
{
    if (handle_ == 0 || handle != handle_) {
        Message(TEngineMessage::Exclamation, "TarvolinoLibInitError");
        return -1;
    }
    int free_slot = -1;
    for (int i = 0; i < SessionCount && free_slot < 0; ++i)
        if (!slots_[static_cast<std::size_t>(i)]) free_slot = i;
    if (free_slot < 0) {
        services_.ShowMessage(TEngineMessage::Warning,
                              Translate("ZuVieleSessions1") + IntToStr(SessionCount) + Translate("ZuVieleSessions2"));
        return -1;
    }
    auto session = std::make_shared<TSession>();
    session->ClientName = client_name;
    slots_[static_cast<std::size_t>(free_slot)] = std::move(session);
    dialog_.PrepareForSession(show_dialog);
    return free_slot;
}

bool TConversionEngine::TransferText(std::int32_t handle, int session, std::string_view text)
{
    // Dispatched before the validation, because a handler may close the session.
    services_.ProcessMessages();
    const std::shared_ptr<TSession> s = Validated(handle, session, false);
    if (!s) return false;
    s->NextWord = 0;
    s->FirstCandidateWord = 0;
    // Tells a FindNextChange further down the call stack that its word index belongs to an older
    // text. It is raised even when the new text is refused below.
    ++s->Generation;
    if (!s->Words.Assign(text)) {
        // 16-bit offsets cannot address such a text; reporting amounts in it would
        // corrupt the client's document.
        Message(TEngineMessage::Exclamation, "TextZuLang");
        return false;
    }
    return true;
}

bool TConversionEngine::ExamineToken(TSession& session, std::size_t index)
{
    // Only a true result makes the change usable. An amount recognised but turned down below
    // leaves its currency and value here, while StartPos and EndPos stay 0.
    TGeplanteAenderung& change = session.Change;
    change.StartPos = 0;
    change.EndPos = 0;
    change.Currency = currency::UNDEF;
    change.Value = Decimal();
    change.ScalePower = 0;
    const std::string_view word = session.Words.GetWord(index);
    if (word.empty() || word.size() > MaxExaminedWordLength) return false;
    // Every amount has a digit; most words have none and need no further look.
    if (session.Words.NextWordWithDigit(index) != index) {
        change.SymbolFound = false;
        change.Decimals = 0;
        return false;
    }

    const TSettings& settings = services_.Settings();
    const TRecognizerSettings recognizer_settings(RecognizerOptionsFrom(settings));
    const TSymbolListsFinder finder(settings.SymbolLists);
    const TRecognition r =
        recognizer_.RecognizeAmount(session.Words, index, recognizer_settings, finder, session.FirstCandidateWord);
    change.Currency = r.Currency;
    change.Value = r.Value;
    change.SymbolFound = r.SymbolFound;
    change.Decimals = r.Decimals;
    // The range test has to come before InputAccept, which is indexed by the currency.
    if (!r.Recognised || r.Currency >= currency::Count || !settings.InputAccept[r.Currency]) return false;

    const TTokenBuffer& words = session.Words;
    // The amount spans the number's word and the neighbours that belong to it. With index 5, one
    // word before and one after, it covers words 4 to 6; if word 4 starts at 20, word 6 at 30 with
    // length 4, and one trailing character is excluded, it runs from 20 to 33, the end not
    // included.
    const std::size_t first = index - static_cast<std::size_t>(r.WordsBefore);
    const std::size_t last = index + static_cast<std::size_t>(r.WordsAfter);
    const std::size_t start = words.WordStart(first);
    const std::size_t end =
        words.WordStart(last) + words.WordLength(last) - static_cast<std::size_t>(r.TrailingExcluded);
    // Fits 16 bits because TransferText refuses texts whose offsets would not.
    change.StartPos = static_cast<std::uint16_t>(start);
    change.EndPos = static_cast<std::uint16_t>(end);
    change.FoundText.assign(words.Text().substr(start, end - start));
    change.SymbolBefore = r.SymbolBefore;
    change.ScalePower = r.ScalePower;
    if (r.ScalePower != 0) {
        // Made relative to FoundText: a scale at 25 in a text whose amount starts at 20 is stored
        // as 5. Without a scale both fields keep old contents, so ScalePower must be tested first.
        change.ScaleStart = static_cast<std::uint16_t>(r.ScaleStart - start);
        change.ScaleLength = static_cast<std::uint16_t>(r.ScaleLength);
    }
    // One symbol, one amount: the symbol after this number is not the next one's too.
    session.FirstCandidateWord = static_cast<std::uint16_t>(last + 1);
    return true;
}

TFoundChange TConversionEngine::FindNextChange(std::int32_t handle, int session)
{
    services_.ProcessMessages();
    const std::shared_ptr<TSession> s = Validated(handle, session, false);
    if (!s) return {};
    services_.ProcessMessages();
    // Every dispatch may close the session or hand it a new text; both are checked
    // after it, and a word examined across a new transfer is not counted.
    while (StillOpen(session, s) && s->NextWord < s->Words.WordCount()) {
        const std::uint64_t generation = s->Generation;
        // Words without a digit hold no amount: passed over in one sweep, the last of them
        // examined alone for the state it leaves.
        const std::size_t candidate = s->Words.NextWordWithDigit(s->NextWord);
        // With NextWord 3 and the next digit in word 7, only word 6 is examined and the search
        // goes on at 7.
        if (candidate > s->NextWord) {
            ExamineToken(*s, candidate - 1);
            s->NextWord = static_cast<std::uint16_t>(candidate);
            continue;
        }
        const std::size_t index = s->NextWord;
        services_.ProcessMessages();
        // Back to the loop condition: a closed session ends the search with nothing found, and a
        // new text is searched from the NextWord that its transfer has set.
        if (!StillOpen(session, s) || s->Generation != generation) continue;
        const bool found = ExamineToken(*s, index);
        // Stored before returning, so the next call resumes behind this word whether or not it
        // held an amount.
        s->NextWord = static_cast<std::uint16_t>(index + 1);
        if (found)
            return {1,
                    s->Change.StartPos,
                    s->Change.EndPos,
                    s->Change.Currency,
                    s->Change.Value,
                    static_cast<std::uint16_t>(index)};
    }
    return {};
}

// Must follow TransferText, which sets NextWord back to 0. A count beyond the text is cut to the
// word count, and the next search then finds nothing.
void TConversionEngine::SkipWords(std::int32_t handle, int session, std::size_t count)
{
    const std::shared_ptr<TSession> s = Validated(handle, session, false);
    if (!s) return;
    s->NextWord = static_cast<std::uint16_t>(std::min(count, s->Words.WordCount()));
}

TConfirmResult TConversionEngine::ConfirmChange(std::int32_t handle, int session, bool show_dialog)
{
    const std::shared_ptr<TSession> s = Validated(handle, session, false);
    if (!s) return {};
    // A stop holds until PrepareForSession lifts it, so later changes are refused without showing
    // the dialog.
    if (dialog_.Stoppzustand() == TStoppzustand::Abgebrochen) return {TConfirmStatus::Stopped, {}};
    // The dialog gets copies: the session may be closed or re-fed while it waits.
    const TGeplanteAenderung shown = s->Change;
    const std::string client = s->ClientName;
    if (dialog_.IsWaiting()) {
        // Another question is open below us; showing this change would replace it and
        // hand its answer the wrong pieces. Without asking, the pieces are computed
        // aside; a question is declined.
        if (show_dialog) return {TConfirmStatus::Declined, {}};
        return {TConfirmStatus::Accepted, DefaultReplacement(services_.Settings(), shown)};
    }
    // The client gets a reply whatever happens: a confirmation that failed is reported
    // and declines the change, which leaves the amount as it is.
    try {
        const bool accepted = dialog_.AenderungAnzeigen(shown, show_dialog, client);
        TConfirmResult result;
        result.Status = accepted ? TConfirmStatus::Accepted : TConfirmStatus::Declined;
        // Read right after the call, since the dialog keeps only the pieces of the change shown
        // last.
        result.Pieces = dialog_.Ausgabe();
        return result;
    } catch (...) {
        if (!services_.ReportFault) throw;
        services_.ReportFault(std::current_exception());
        // The found text goes back unchanged as the middle piece, with nothing around it.
        return {TConfirmStatus::Declined, {"", shown.FoundText, ""}};
    }
}

void TConversionEngine::CloseSession(std::int32_t handle, int session)
{
    if (!Validated(handle, session, false)) return;
    if (dialog_.IsVisible()) dialog_.Hide();
    // Drops only the slot's reference; an operation still running on the session keeps it until it
    // returns.
    slots_[static_cast<std::size_t>(session)].reset();
}

bool TConversionEngine::ConfirmQuit()
{
    std::string names;
    bool any = false;
    for (const auto& slot : slots_) {
        if (!slot) continue;
        if (any) names += ", ";
        names += slot->ClientName;
        any = true;
    }
    if (any) {
        const std::string text =
            Translate("NochAktiveVerbindungen") + names + ". " + Translate("TarvolinoBeendenBestaetigung");
        // No, Cancel and a failed question alike keep the program running, with sessions, help and
        // dialog untouched.
        if (services_.AskYesNoCancel(text) != IdYes) return false;
    }
    PrepareQuit();
    return true;
}

void TConversionEngine::PrepareQuit()
{
    services_.CloseHelp();
    if (dialog_.IsVisible()) dialog_.Hide();
}

// The pointer is borrowed: it ends with the session, and the next search overwrites what it points
// to. No handle is asked for, but range and slot are checked.
const TGeplanteAenderung* TConversionEngine::Change(int session) const
{
    if (session < 0 || session >= SessionCount || !slots_[static_cast<std::size_t>(session)]) return nullptr;
    return &slots_[static_cast<std::size_t>(session)]->Change;
}

const TTokenBuffer* TConversionEngine::Words(int session) const
{
    if (session < 0 || session >= SessionCount || !slots_[static_cast<std::size_t>(session)]) return nullptr;
    return &slots_[static_cast<std::size_t>(session)]->Words;
}

}  // namespace tarvolino
