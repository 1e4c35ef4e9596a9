// The system clipboard (text) and its viewer chain, through which the system announces
// every change to the windows that joined it.
#pragma once

#include "platform/window_handle.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace tarvolino {

// What a member of the viewer chain receives. Each member passes every notice on to the
// next member itself (ForwardDraw, ForwardChangeChain), as the chain protocol demands.
struct ClipboardViewerHandlers {
    // The clipboard changed.
    std::function<void()> onDraw;
    // The member `leaving` leaves the chain; `next` is the member after it.
    std::function<void(WindowHandle leaving, WindowHandle next)> onChangeChain;
};

struct ClipboardViewerJoin {
    WindowHandle self = WindowHandle::None;  // the member's own window
    WindowHandle next = WindowHandle::None;  // the member that was first before it joined
};

class Clipboard {
public:
    virtual ~Clipboard() = default;

    virtual bool HasText() const = 0;
    // The text in the clipboard; nothing when it holds no text or cannot be opened.
    virtual std::optional<std::string> GetText() = 0;
    // Replaces the whole clipboard by the text; the chain is told at once, before the
    // call returns. A text ends at its first NUL byte.
    virtual bool SetText(std::string_view text) = 0;
    // A number that changes with every change of the clipboard's content, by any
    // program; 0 when the system cannot tell.
    virtual std::uint32_t ChangeNumber() const = 0;

    // Joins the front of the chain; the system sends a change notice to the new member.
    virtual ClipboardViewerJoin JoinViewerChain(ClipboardViewerHandlers handlers) = 0;
    // Leaves the chain, naming the member after it.
    virtual void LeaveViewerChain(WindowHandle self, WindowHandle next) = 0;
    // Pass a notice on to the next member (nothing happens for None).
    virtual void ForwardDraw(WindowHandle next) = 0;
    virtual void ForwardChangeChain(WindowHandle next, WindowHandle leaving, WindowHandle after) = 0;
};

}  // namespace tarvolino
