#include "platform/headless/headless_clipboard.h"

namespace tarvolino {
namespace {

// A chain whose members pass notices round in a circle would never end; the system's
// own messages would overflow the stack the same way, so the headless chain stops there.
constexpr int MaxChainDepth = 256;

}  // namespace

std::optional<std::string> HeadlessClipboard::GetText()
{
    if (refusedReads_ > 0) {
        --refusedReads_;
        return std::nullopt;
    }
    return text_;
}

bool HeadlessClipboard::SetText(std::string_view text)
{
    text_ = std::string(text.substr(0, text.find('\0')));
    NotifyChain();
    return true;
}

void HeadlessClipboard::SetPicture()
{
    text_.reset();
    NotifyChain();
}

void HeadlessClipboard::NotifyChain()
{
    ++changeNumber_;
    if (deferNotices_) {
        ++deferredNotices_;
        return;
    }
    ++noticesSent_;
    ForwardDraw(first_);
}

void HeadlessClipboard::DeliverNotices()
{
    for (; deferredNotices_ > 0; --deferredNotices_) {
        ++noticesSent_;
        ForwardDraw(first_);
    }
}

ClipboardViewerJoin HeadlessClipboard::JoinViewerChain(ClipboardViewerHandlers handlers)
{
    const WindowHandle self = windows_.Create("ClipboardViewer", "", {});
    members_[self] = std::move(handlers);
    const WindowHandle next = first_;
    first_ = self;
    ++noticesSent_;
    ForwardDraw(self);
    return {self, next};
}

void HeadlessClipboard::LeaveViewerChain(WindowHandle self, WindowHandle next)
{
    if (!members_.contains(self)) return;
    const WindowHandle first = first_;
    if (first_ == self) first_ = next;
    // The system tells the first member, which passes it down to the one before `self`.
    if (first != self) ForwardChangeChain(first, self, next);
    members_.erase(self);
    windows_.Destroy(self);
}

void HeadlessClipboard::ForwardDraw(WindowHandle next)
{
    const auto member = members_.find(next);
    if (member == members_.end() || !member->second.onDraw || depth_ >= MaxChainDepth) return;
    const auto onDraw = member->second.onDraw;  // the member may leave meanwhile
    ++depth_;
    onDraw();
    --depth_;
}

void HeadlessClipboard::ForwardChangeChain(WindowHandle next, WindowHandle leaving, WindowHandle after)
{
    const auto member = members_.find(next);
    if (member == members_.end() || !member->second.onChangeChain || depth_ >= MaxChainDepth) return;
    const auto onChangeChain = member->second.onChangeChain;
    ++depth_;
    onChangeChain(leaving, after);
    --depth_;
}

}  // namespace tarvolino
