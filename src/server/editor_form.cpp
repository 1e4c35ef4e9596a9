#include "server/editor_form.h"

#include "dialogs/window_pos.h"
#include "ui/application.h"

#include <exception>
#include <utility>

namespace tarvolino {

TEditorForm::TEditorForm(Clipboard& clipboard, Registry& registry) : TForm("EditorForm"), clipboard_(clipboard)
{
    SetCaption("Inhalt der Zwischenablage");
    SetClientSize(400, 300);
    SetBounds(0, 0, 408, 327);
    Editor.SetBounds(0, 0, 400, 300);
    Editor.SetReadOnly(true);
    Editor.SetScrollBars(TScrollStyle::Both);
    OnShow = [this, &registry](TComponent&) { TransferWindowPos(registry, "ClipboardForm", *this, false); };
    OnHide = [this, &registry](TComponent&) { TransferWindowPos(registry, "ClipboardForm", *this, true); };

    ClipboardBusy = true;
    ClipboardViewerHandlers handlers;
    // The system calls these: nothing may be thrown back into it.
    handlers.onDraw = [this] {
        DispatchScope scope;
        try {
            HandleDrawClipboard();
        } catch (...) {
            Application().HandleException(std::current_exception());
        }
    };
    handlers.onChangeChain = [this](WindowHandle leaving, WindowHandle next) {
        DispatchScope scope;
        try {
            HandleChangeChain(leaving, next);
        } catch (...) {
            Application().HandleException(std::current_exception());
        }
    };
    const ClipboardViewerJoin join = clipboard_.JoinViewerChain(std::move(handlers));
    self_ = join.self;
    NextClipboardViewer = join.next;
    handledChange_ = clipboard_.ChangeNumber();  // the notice of joining may come late
    ClipboardBusy = false;
}

TEditorForm::~TEditorForm()
{
    clipboard_.LeaveViewerChain(self_, NextClipboardViewer);
}

void TEditorForm::NoteOwnWrite(std::string text)
{
    handledChange_ = clipboard_.ChangeNumber();
    ownWrite_ = std::move(text);
}

bool TEditorForm::IsOwnWrite(std::uint32_t change)
{
    // Some systems tell the chain only after the writer's call has returned, when the
    // busy flag is down again; the change number still tells the program's own write.
    if (change != 0 && change == handledChange_) return true;
    handledChange_ = change;
    if (!ownWrite_) return false;
    const bool busy = std::exchange(ClipboardBusy, true);
    const std::optional<std::string> text = clipboard_.GetText();
    ClipboardBusy = busy;
    if (text == ownWrite_) return true;
    // A change without text leaves the own write pending: a copy between desktops empties
    // the clipboard before it puts the same text back.
    if (text && !text->empty()) ownWrite_.reset();
    return false;
}

void TEditorForm::HandleDrawClipboard()
{
    const bool own = !ClipboardBusy && IsOwnWrite(clipboard_.ChangeNumber());
    if (!own && !ClipboardBusy && !SkipNextClipboardChange) Fire(OnClipboardChange);
    SkipNextClipboardChange = false;
    if (NextClipboardViewer != WindowHandle::None) clipboard_.ForwardDraw(NextClipboardViewer);
}

void TEditorForm::HandleChangeChain(WindowHandle leaving, WindowHandle next)
{
    if (leaving == NextClipboardViewer)
        NextClipboardViewer = next;
    else if (NextClipboardViewer != WindowHandle::None)
        clipboard_.ForwardChangeChain(NextClipboardViewer, leaving, next);
}

}  // namespace tarvolino
