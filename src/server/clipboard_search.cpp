// The clipboard search of the server window: an amount found in the clipboard text is
// shown in the calculator and may replace the clipboard text by its conversion.
#include "server/dde_form.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "dialogs/settings/einstellungen2_form.h"
#include "core/engine.h"
#include "i18n/translation.h"
#include "platform/platform.h"
#include "server/editor_form.h"

namespace tarvolino {

namespace {

// Blanks, tabs, line breaks and other control characters do not count. The cast keeps bytes from
// 128 up visible where char is signed and they would compare as negative.
bool HasVisibleCharacter(std::string_view text)
{
    return std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) > 32; });
}

// Sets the watcher's busy flag for the program's own clipboard access, restoring it after.
class ClipboardBusyScope {
public:
    explicit ClipboardBusyScope(TEditorForm* watcher) : watcher_(watcher)
    {
        // The former value is kept rather than assumed false, so an inner scope does not clear the
        // flag of an outer one.
        if (watcher_) previous_ = std::exchange(watcher_->ClipboardBusy, true);
    }
    ~ClipboardBusyScope()
    {
        if (watcher_) watcher_->ClipboardBusy = previous_;
    }
    ClipboardBusyScope(const ClipboardBusyScope&) = delete;
    ClipboardBusyScope& operator=(const ClipboardBusyScope&) = delete;

private:
    TEditorForm* watcher_;
    bool previous_ = false;
};

}  // namespace

void TDDEForm::SearchClipboard(bool interactive)
{
    Clipboard& clipboard = context_.platform.clipboard;
    const auto message = [&](std::string_view key) {
        if (interactive) Inform(key);
    };
    if (!clipboard.HasText()) {
        message("KeineTextdatenInDerZwischenablage");
        return;
    }
    std::optional<std::string> read;
    {
        ClipboardBusyScope busy(watcher_);
        read = clipboard.GetText();
    }
    // The clipboard can change between HasText and GetText, so a failed read is answered like a
    // clipboard without text.
    if (!read) {
        message("KeineTextdatenInDerZwischenablage");
        return;
    }
    const std::string text = std::move(*read);
    // Keeps the automatic search from converting its own replacement again. A search the user
    // asked for runs even on that text.
    if (!interactive && watcher_ && watcher_->HoldsOwnWrite(text)) return;
    // The length counts bytes: 65535 are still searched, 65536 are refused.
    if (text.size() > kMaxClipboardSearchLength) {
        message("MehrAls64KbInDerZwischenablage");
        return;
    }

    TConversionEngine& engine = context_.engine;
    const std::int32_t handle = filter_.EngineHandle;
    const int session = engine.OpenSession(handle, Translate("Zwischenablage"), false);
    // No session was opened, so there is none to close.
    if (session == -1) return;
    engine.TransferText(handle, session, text);
    const TFoundChange found = engine.FindNextChange(handle, session);
    // Read after the search: the settings may change while it dispatches messages.
    const TSettings& settings = context_.settings.Config().Settings;
    // An automatic search in whole-clipboard mode accepts an amount only if nothing visible stands
    // around it: blanks before and a line break after it pass, a word before it does not. The end
    // is clamped to the text size because substr throws when its start lies beyond the text.
    if (found.Found == 0) {
        message("DieZwischenablageEnthaeltKeineWaehrungsangaben");
    } else if (interactive || !settings.ClipboardAsAWhole ||
               (!HasVisibleCharacter(std::string_view(text).substr(0, found.Start)) &&
                !HasVisibleCharacter(std::string_view(text).substr(std::min<std::size_t>(found.End, text.size()))))) {
        if (settings.ClipboardDisplayInCalculator) {
            ShowCalculator();
            if (context_.calculator.Access.WertSetzen)
                context_.calculator.Access.WertSetzen(found.Currency, true, found.Value);
        }
        // The settings are fetched anew here, as the calculator's callbacks have run since the
        // reference above was taken.
        if (context_.settings.Config().Settings.ClipboardReplace) {
            const TConfirmResult result =
                engine.ConfirmChange(handle, session, context_.settings.Config().Settings.ClipboardConfirmChanges);
            if (result.Status == TConfirmStatus::Accepted) {
                // Covers the write alone, not the confirmation before it. The text is noted as the
                // program's own only after SetText succeeded, and is moved away only then because
                // SetText still needs it.
                ClipboardBusyScope busy(watcher_);
                std::string replacement = result.Pieces.Joined();
                if (clipboard.SetText(replacement) && watcher_) watcher_->NoteOwnWrite(std::move(replacement));
            }
        }
    }
    // Reached with or without an amount found, so the opened session is closed in both cases.
    engine.CloseSession(handle, session);
}

}  // namespace tarvolino
