// The numeric field's typing rules, and the clipboard keys every edit shares.
#include "platform/headless/headless_clipboard.h"
#include "platform/headless/headless_windows.h"
#include "support/headless_app.h"
#include "ui/edits.h"
#include "ui/numeric_edit.h"
#include "ui/simulate.h"

#include <gtest/gtest.h>

#include <string>

namespace tarvolino {
namespace {

class NumericEditTest : public ::testing::Test {
protected:
    NumericEditTest()
    {
        field.SetText("");
        form.Show();
        user::Focus(field);
    }

    testing::HeadlessApp app;
    TForm form{"F"};
    TNumericEdit& field = form.Add<TNumericEdit>("Betrag");
};

TEST_F(NumericEditTest, TypingKeepsOnlyWhatMakesANumber)
{
    struct Case {
        const char* before;  // text before typing; the caret at '|', a selection between '[' and ']'
        const char* typed;
        const char* after;
    } const cases[] = {
        {"|", "12a3 x", "123"},
        {"|", "-5", "-5"},
        {"|", "5-", "5"},        // the sign only in front
        {"|5", "-", "-5"},       // the caret at the start
        {"|-5", "-", "-5"},      // one sign
        {"[-]5", "-", "-5"},     // replacing the sign
        {"|", "1,5,3", "1,53"},  // one separator
        {"|", "1.5", "1,5"},     // "." enters the decimal symbol
        {"|", "2.5,", "2,5"},
        {"1[,]5", ".", "1,5"},                         // replacing the separator
        {"|", "1234567890123456", "123456789012345"},  // 15 digits
        {"-12345678,90123|45", "6", "-12345678,90123|45"},
        {"[123456789012345]", "7", "7"},  // a selection is replaced
        {"12[34]56789012345", "9", "12956789012345"},
        {"123|", "\b\b", "1"},
        {"12|", "\r\x1b\t", "12"},  // Enter and the like never type
    };
    for (const Case& c : cases) {
        std::string text = c.before;
        std::size_t start = text.find_first_of("|[");
        std::size_t length = 0;
        if (text[start] == '[') {
            length = text.find(']') - start - 1;
            text.erase(text.find(']'), 1);
        }
        text.erase(start, 1);
        field.SetText(text);
        field.Select(start, length);
        user::TypeText(form, c.typed);
        std::string expected = c.after;
        if (const std::size_t caret = expected.find('|'); caret != std::string::npos) expected.erase(caret, 1);
        EXPECT_EQ(field.Text(), expected) << c.before << " + \"" << c.typed << "\"";
    }
}

TEST_F(NumericEditTest, TheDecimalSymbolIsTheFieldsOwn)
{
    field.SetDecimalSymbol('.');
    user::TypeText(form, "3,25");
    EXPECT_EQ(field.Text(), "3.25");
    EXPECT_EQ(field.Alignment(), TAlignment::RightJustify);
}

TEST_F(NumericEditTest, ClipboardKeysCopyCutAndPasteTheSelection)
{
    HeadlessWindows windows;
    HeadlessClipboard clipboard(windows);
    app.app.SetClipboardService(&clipboard);
    TEdit& plain = form.Add<TEdit>("Text");
    struct Case {
        const char* how;
        TKey key;
        TShiftState shift;
        const char* clipboard_after;
        const char* text_after;
    } const cases[] = {
        {"Ctrl+C", 'C', ssCtrl, "234", "12345"},       {"Ctrl+Insert", vk::Insert, ssCtrl, "234", "12345"},
        {"Ctrl+X", 'X', ssCtrl, "234", "15"},          {"Shift+Delete", vk::Delete, ssShift, "234", "15"},
        {"Ctrl+V", 'V', ssCtrl, "vorher", "1vorher5"}, {"Shift+Insert", vk::Insert, ssShift, "vorher", "1vorher5"},
    };
    for (const Case& c : cases) {
        clipboard.SetText("vorher");
        plain.SetText("12345");
        ASSERT_TRUE(user::SelectText(plain, 1, 3));
        user::PressKey(form, c.key, c.shift);
        EXPECT_EQ(clipboard.GetText(), c.clipboard_after) << c.how;
        EXPECT_EQ(plain.Text(), c.text_after) << c.how;
    }
    // A one-line field takes a pasted text up to its first line break.
    clipboard.SetText("zwei\r\nZeilen");
    plain.SetText("");
    user::Focus(plain);
    user::PressKey(form, 'V', ssCtrl);
    EXPECT_EQ(plain.Text(), "zwei");
}

}  // namespace
}  // namespace tarvolino
