#include "platform/headless/headless_clipboard.h"

#include "platform/headless/headless_windows.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace tarvolino {
namespace {

// A member of the viewer chain that keeps the protocol, as a well-behaved program does.
class Viewer {
public:
    Viewer(Clipboard& clipboard, std::string name, std::vector<std::string>& log, bool passesOn = true)
        : clipboard_(clipboard), name_(std::move(name)), log_(log), passesOn_(passesOn)
    {
        const auto joined = clipboard_.JoinViewerChain({
            [this] {
                log_.push_back(name_);
                if (passesOn_) clipboard_.ForwardDraw(next_);
            },
            [this](WindowHandle leaving, WindowHandle after) {
                if (leaving == next_)
                    next_ = after;
                else
                    clipboard_.ForwardChangeChain(next_, leaving, after);
            },
        });
        self_ = joined.self;
        next_ = joined.next;
    }
    ~Viewer() { clipboard_.LeaveViewerChain(self_, next_); }

    WindowHandle self() const { return self_; }
    WindowHandle next() const { return next_; }

private:
    Clipboard& clipboard_;
    std::string name_;
    std::vector<std::string>& log_;
    bool passesOn_;
    WindowHandle self_{};
    WindowHandle next_{};
};

TEST(HeadlessClipboard, ChangeNoticesTravelTheChainAndItMendsWhenAMemberLeaves)
{
    HeadlessWindows windows;
    HeadlessClipboard clipboard(windows);
    std::vector<std::string> log;

    auto first = std::make_unique<Viewer>(clipboard, "first", log);
    auto middle = std::make_unique<Viewer>(clipboard, "middle", log);
    auto last = std::make_unique<Viewer>(clipboard, "last", log);
    // Joining notifies the new member only, before it knows its next member (as the
    // system does), so that notice goes no further.
    EXPECT_EQ(log, (std::vector<std::string>{"first", "middle", "last"}));
    EXPECT_EQ(clipboard.FirstViewer(), last->self());
    EXPECT_EQ(last->next(), middle->self());

    log.clear();
    ASSERT_TRUE(clipboard.SetText("100 DM"));
    EXPECT_EQ(log, (std::vector<std::string>{"last", "middle", "first"}));
    EXPECT_EQ(clipboard.GetText(), "100 DM");

    middle.reset();  // leaves; "last" learns its new next member
    EXPECT_EQ(last->next(), first->self());
    log.clear();
    clipboard.SetText("x");
    EXPECT_EQ(log, (std::vector<std::string>{"last", "first"}));

    last.reset();  // the first member leaves: the system now starts with the next one
    EXPECT_EQ(clipboard.FirstViewer(), first->self());
    log.clear();
    clipboard.SetPicture();
    EXPECT_FALSE(clipboard.HasText());
    EXPECT_EQ(clipboard.GetText(), std::nullopt);
    EXPECT_EQ(log, std::vector<std::string>{"first"});
    first.reset();
    EXPECT_EQ(clipboard.FirstViewer(), WindowHandle::None);
}

TEST(HeadlessClipboard, AMemberThatDoesNotPassOnHidesTheChangeFromTheRest)
{
    HeadlessWindows windows;
    HeadlessClipboard clipboard(windows);
    std::vector<std::string> log;
    Viewer ours(clipboard, "ours", log);
    Viewer rude(clipboard, "rude", log, false);
    log.clear();
    clipboard.SetText(std::string("a\0b", 3));
    EXPECT_EQ(log, std::vector<std::string>{"rude"});
    EXPECT_EQ(clipboard.GetText(), "a");  // clipboard text ends at a NUL byte
}

}  // namespace
}  // namespace tarvolino
