// The clipboard watcher: a hidden window that is a member of the system's clipboard
// viewer chain from its creation to its destruction, and tells the program when the
// clipboard changed.
#pragma once

#include "platform/clipboard.h"
#include "ui/edits.h"
#include "ui/form.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace tarvolino {

class Registry;

class TEditorForm : public TForm {
public:
    // Joins the viewer chain; the notice that joining produces is ignored.
    TEditorForm(Clipboard& clipboard, Registry& registry);
    // Leaves the chain, naming the next member as successor.
    ~TEditorForm() override;

    TRichEdit& Editor = Add<TRichEdit>("Editor");

    WindowHandle NextClipboardViewer = WindowHandle::None;
    // Set while the program itself reads or writes the clipboard: notices are ignored.
    bool ClipboardBusy = false;
    // Set before the program's own copy: the next notice is ignored and clears it.
    bool SkipNextClipboardChange = false;

    // The program has just put this text into the clipboard: the notice of that change,
    // however late it comes, and the same text coming back through a clipboard the
    // system mirrors (the X selection under Wine) start nothing.
    void NoteOwnWrite(std::string text);
    // Whether `text` is the program's own write, still the clipboard's last text: a search
    // that a notice started reads it, when the notice itself could not.
    bool HoldsOwnWrite(std::string_view text) const { return ownWrite_ && *ownWrite_ == text; }

    // Runs on a change notice that is neither busy nor skipped (the server runs the
    // automatic clipboard search here when that setting is on).
    std::function<void()> OnClipboardChange;

    // Notices of the chain (the platform's handlers call these).
    void HandleDrawClipboard();
    void HandleChangeChain(WindowHandle leaving, WindowHandle next);
    WindowHandle Self() const { return self_; }

private:
    Clipboard& clipboard_;
    WindowHandle self_ = WindowHandle::None;
    bool IsOwnWrite(std::uint32_t change);

    // The clipboard's change number last seen or written by the program itself.
    std::uint32_t handledChange_ = 0;
    // The text of the program's last write, until the clipboard holds another.
    std::optional<std::string> ownWrite_;
};

}  // namespace tarvolino
