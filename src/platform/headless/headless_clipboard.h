// The clipboard in memory, with the viewer chain kept as the system keeps it: the system
// knows only the first member and tells only it; every member passes notices on itself.
// Tests act as other programs: they put text or a picture in, and join the chain.
#pragma once

#include "platform/clipboard.h"
#include "platform/top_level_windows.h"

#include <map>

namespace tarvolino {

class HeadlessClipboard final : public Clipboard {
public:
    // Each member of the chain gets a window of its own from `windows`.
    explicit HeadlessClipboard(TopLevelWindows& windows) : windows_(windows) {}

    bool HasText() const override { return text_.has_value(); }
    std::optional<std::string> GetText() override;
    bool SetText(std::string_view text) override;
    std::uint32_t ChangeNumber() const override { return changeNumber_; }

    ClipboardViewerJoin JoinViewerChain(ClipboardViewerHandlers handlers) override;
    void LeaveViewerChain(WindowHandle self, WindowHandle next) override;
    void ForwardDraw(WindowHandle next) override;
    void ForwardChangeChain(WindowHandle next, WindowHandle leaving, WindowHandle after) override;

    // Another program replaces the clipboard by something that is no text (a picture).
    void SetPicture();
    WindowHandle FirstViewer() const { return first_; }
    // How many change notices the system itself sent (not the ones members passed on).
    std::size_t NoticesSent() const { return noticesSent_; }
    // Holds the change notices back until DeliverNotices, as a system does that tells the
    // chain after the writer's call has returned.
    void DeferNotices(bool defer) { deferNotices_ = defer; }
    void DeliverNotices();
    // Another program holds the clipboard open: the next `count` reads of its text fail.
    void RefuseReads(int count) { refusedReads_ = count; }

private:
    void NotifyChain();

    TopLevelWindows& windows_;
    std::optional<std::string> text_;
    WindowHandle first_ = WindowHandle::None;
    std::map<WindowHandle, ClipboardViewerHandlers> members_;
    std::size_t noticesSent_ = 0;
    std::uint32_t changeNumber_ = 1;
    bool deferNotices_ = false;
    std::size_t deferredNotices_ = 0;
    int depth_ = 0;
    int refusedReads_ = 0;
};

}  // namespace tarvolino
