// Message boxes without a screen: answered from a script that the test writes, or, in a
// native program, printed to stderr and answered with the default button. A box that
// nobody scripted fails at once with its text instead of waiting for a user.
#pragma once

#include "platform/message_box.h"

#include <deque>
#include <stdexcept>
#include <string>
#include <vector>

namespace tarvolino {

// Thrown by a box that the script did not expect (none left, wrong text, or an answer the
// box does not offer). A test sees it as an error naming the box.
class UnscriptedMessageBox : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

struct MessageBoxRecord {
    WindowHandle owner = WindowHandle::None;
    std::string text;
    std::string caption;
    unsigned flags = 0;
    int answer = 0;
};

class HeadlessMessageBoxes final : public MessageBoxService {
public:
    enum class Mode {
        Scripted,  // answers come from Expect; none left is an error
        Native,    // the box goes to stderr (UTF-8) and its default button answers
    };
    explicit HeadlessMessageBoxes(Mode mode = Mode::Scripted) : mode_(mode) {}

    // The next box is answered with `button`; when `textContains` is not empty, that box's
    // text must contain it.
    void Expect(int button, std::string textContains = {});
    std::size_t PendingAnswers() const { return script_.size(); }
    // The boxes shown so far, answered or not (the newest ones, kept_records.h).
    const std::vector<MessageBoxRecord>& Shown() const { return shown_; }
    // The messages of every failure so far, in case a caller swallowed the exception.
    const std::vector<std::string>& Failures() const { return failures_; }

    int Show(WindowHandle owner, std::string_view text, std::string_view caption, unsigned flags) override;

private:
    struct Answer {
        int button;
        std::string textContains;
    };
    [[noreturn]] void Fail(std::string message);

    Mode mode_;
    std::deque<Answer> script_;
    std::vector<MessageBoxRecord> shown_;
    std::vector<std::string> failures_;
};

}  // namespace tarvolino
