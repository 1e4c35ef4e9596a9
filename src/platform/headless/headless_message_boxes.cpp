/*
 * Answers message boxes without showing them and keeps a record of each. Show records the box
 * first, then takes the default button in native mode or the next scripted answer otherwise. A
 * scripted answer must fit the box's text and buttons, or Fail notes the message and throws.
 */
#include "platform/headless/headless_message_boxes.h"

#include "base/text_utils.h"
#include "platform/headless/kept_records.h"
#include "platform/text_encoding.h"

#include <cstdio>

namespace tarvolino {
namespace {

std::string Describe(const MessageBoxRecord& box)
{
    return "message box \"" + box.caption + "\": \"" + box.text + "\" (flags " + IntToStr(box.flags) + ")";
}

}  // namespace

void HeadlessMessageBoxes::Expect(int button, std::string textContains)
{
    script_.push_back({button, std::move(textContains)});
}

void HeadlessMessageBoxes::Fail(std::string message)
{
    failures_.push_back(message);
    throw UnscriptedMessageBox(message);
}

int HeadlessMessageBoxes::Show(WindowHandle owner, std::string_view text, std::string_view caption, unsigned flags)
{
    // Recorded before any check, so a box that fails stays in the list with answer 0.
    KeepRecord(shown_, {owner, std::string(text), std::string(caption), flags, 0});
    MessageBoxRecord& box = shown_.back();

    if (mode_ == Mode::Native) {
        box.answer = DefaultButton(flags);
        std::fprintf(stderr, "%s: %s\n", Cp1252ToUtf8(caption).c_str(), Cp1252ToUtf8(text).c_str());
        return box.answer;
    }
    if (script_.empty()) Fail("unscripted " + Describe(box));
    // A copy, because pop_front destroys the element. The answer is used up even when a check
    // below fails, so the next box meets the next answer.
    const Answer answer = script_.front();
    script_.pop_front();
    if (text.find(answer.textContains) == std::string_view::npos)
        Fail("expected a message box containing \"" + answer.textContains + "\", got " + Describe(box));
    if (!HasButton(flags, answer.button))
        Fail("scripted answer " + IntToStr(answer.button) + " is no button of " + Describe(box));
    box.answer = answer.button;
    return box.answer;
}

}  // namespace tarvolino
