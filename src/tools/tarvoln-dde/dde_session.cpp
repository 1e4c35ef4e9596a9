/*
 * Runs the parsed commands in order over one DDE conversation and prints what comes back. Session
 * opens the conversation when the first command needs it; advise callbacks then print values as
 * they are delivered, during later commands or the final wait. Through links_ and values_seen_
 * those callbacks tell WaitForValues what is still due. A failing command or wait ends the run
 * with 1, after Fail has reported the reason.
 */
#include "tools/tarvoln-dde/dde_session.h"

#include <map>
#include <memory>
#include <string>

#include "base/text_utils.h"

namespace tarvolino {
namespace {

using Kind = DdeToolCommand::Kind;

// One advise command. The callback stops counting at wanted, so printed does not pass it.
struct Link {
    std::string item;
    unsigned wanted = 0;
    unsigned printed = 0;
};

class Session {
public:
    Session(const DdeInvocation& invocation, DdeClient& client, TopLevelWindows& windows, MessageLoop& loop,
            const DdeToolOutput& output)
        : invocation_(invocation), client_(client), windows_(windows), loop_(loop), output_(output)
    {}

    int Run()
    {
        for (const DdeToolCommand& command : invocation_.commands) {
            if (!RunCommand(command)) return 1;
        }
        if (!WaitForValues()) return 1;
        for (const Link& link : links_) {
            if (conversation_ && !conversation_->StopAdvise(link.item)) {
                return Fail("advise " + link.item, conversation_->LastError());
            }
        }
        return 0;
    }

private:
    bool RunCommand(const DdeToolCommand& command)
    {
        // Window messages need no DDE conversation, so a run with nothing else does not connect.
        if (command.kind == Kind::Message) return SendWindowMessage(command);
        if (!conversation_ && !Connect()) return false;
        DdeConversation& c = *conversation_;
        switch (command.kind) {
        case Kind::Request: {
            std::optional<std::string> data = c.Request(command.first);
            if (!data) return Fail("request " + command.first, c.LastError());
            output_.data(*data);
            return true;
        }
        case Kind::Poke:
            // Fail runs when the transaction did not succeed, and its false becomes the result.
            return c.Poke(command.first, command.second) || Fail("poke " + command.first, c.LastError());
        case Kind::Execute:
            return c.Execute(command.first) || Fail("execute " + command.first, c.LastError());
        case Kind::Advise: {
            // The link is in place before StartAdvise, so a value delivered during that call finds
            // it. The callback keeps the index, not a reference, because a later advise can make
            // links_ grow and move its elements.
            links_.push_back(Link{command.first, command.number, 0});
            const std::size_t index = links_.size() - 1;
            const bool started = c.StartAdvise(command.first, [this, index](std::string_view, std::string_view data) {
                Link& link = links_[index];
                // Values past the wanted number are dropped, since the link can still deliver
                // until Run stops it.
                if (link.printed >= link.wanted) return;
                ++link.printed;
                output_.data(data);
                if (data.empty() || data.back() != '\n') output_.data("\n");
                ++values_seen_;
            });
            if (!started) {
                links_.pop_back();
                return Fail("advise " + command.first, c.LastError());
            }
            return true;
        }
        case Kind::Message:
            break;
        }
        return true;
    }

    bool Connect()
    {
        std::string error;
        conversation_ =
            client_.Connect(invocation_.service, invocation_.topic, DdeConnectOptions{invocation_.timeout_ms}, &error);
        if (conversation_) return true;
        return Fail("connect to " + invocation_.service + "|" + invocation_.topic, error);
    }

    bool SendWindowMessage(const DdeToolCommand& command)
    {
        const WindowHandle window = windows_.Find(std::nullopt, command.first);
        if (window == WindowHandle::None) return Fail("message " + command.first, "no window has this title");
        if (!windows_.Send(window, WindowMessage{command.number, 0, 0})) {
            return Fail("message " + command.first, "the window did not take the message");
        }
        return true;
    }

    // Each link prints its values; every wait for the next one ends after the time-out.
    bool WaitForValues()
    {
        for (;;) {
            const Link* missing = nullptr;
            for (const Link& link : links_) {
                // With several links short of values, the last one is named if the wait fails.
                if (link.printed < link.wanted) missing = &link;
            }
            if (!missing) return true;
            // A value printed for one link ends this wait, and the next round starts a new timer.
            // Two links that want 2 values each can so take four waits, up to 120000 ms at the
            // default 30000.
            const std::size_t seen = values_seen_;
            bool late = false;
            const TimerId timer = loop_.StartTimer(Milliseconds(invocation_.timeout_ms), [&late] { late = true; });
            while (values_seen_ == seen && !late) loop_.WaitAndDispatch("the next value of an advise link");
            // The timer's callback refers to late, so the timer must be stopped before late leaves
            // scope.
            loop_.StopTimer(timer);
            // Tests the count and not late: a value that arrives together with the time-out still
            // counts.
            if (values_seen_ == seen) {
                return Fail("advise " + missing->item, "no new value within " + IntToStr(invocation_.timeout_ms) +
                                                           " ms (" + IntToStr(missing->printed) + " of " +
                                                           IntToStr(missing->wanted) + " printed)");
            }
        }
    }

    bool Fail(const std::string& what, std::string_view why)
    {
        output_.error(what + ": " + std::string(why.empty() ? "failed" : why));
        return false;
    }

    const DdeInvocation& invocation_;
    DdeClient& client_;
    TopLevelWindows& windows_;
    MessageLoop& loop_;
    const DdeToolOutput& output_;
    std::unique_ptr<DdeConversation> conversation_;
    std::vector<Link> links_;
    std::size_t values_seen_ = 0;
};

}  // namespace

int RunDdeInvocation(const DdeInvocation& invocation, DdeClient& client, TopLevelWindows& windows, MessageLoop& loop,
                     const DdeToolOutput& output)
{
    return Session(invocation, client, windows, loop, output).Run();
}

}  // namespace tarvolino
