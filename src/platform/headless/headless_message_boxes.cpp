#include "platform/headless/headless_message_boxes.h"

#include "i18n/text_utils.h"
#include "platform/text_encoding.h"

#include <cstdio>

namespace tarvolino {
namespace {

std::string Utf8(std::string_view cp1252)
{
    std::string out;
    for (char16_t unit : Cp1252ToUtf16(cp1252)) {
        if (unit < 0x80) {
            out += static_cast<char>(unit);
        } else if (unit < 0x800) {
            out += static_cast<char>(0xC0 | (unit >> 6));
            out += static_cast<char>(0x80 | (unit & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (unit >> 12));
            out += static_cast<char>(0x80 | ((unit >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (unit & 0x3F));
        }
    }
    return out;
}

std::string Describe(const MessageBoxRecord& box)
{
    return "message box \"" + box.caption + "\": \"" + box.text + "\" (flags " +
           IntToStr(box.flags) + ")";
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

int HeadlessMessageBoxes::Show(WindowHandle owner, std::string_view text, std::string_view caption,
                               unsigned flags)
{
    shown_.push_back({owner, std::string(text), std::string(caption), flags, 0});
    MessageBoxRecord& box = shown_.back();

    if (mode_ == Mode::Native) {
        box.answer = DefaultButton(flags);
        std::fprintf(stderr, "%s: %s\n", Utf8(caption).c_str(), Utf8(text).c_str());
        return box.answer;
    }
    if (script_.empty()) Fail("unscripted " + Describe(box));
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
