/*
 * Drives forms with simulated keys and focus changes and checks which handlers run, in what order,
 * and what they leave behind. Each test creates a HeadlessApp, builds forms inside it, shows them
 * and then acts through the user:: helpers or the controls' own calls. Handlers mostly append to a
 * string, so one comparison checks both the set of events and their sequence. Text, selection and
 * focus carry over from step to step inside a test, so its steps cannot be reordered.
 */
#include "support/headless_app.h"
#include "ui/buttons.h"
#include "ui/containers.h"
#include "ui/edits.h"
#include "ui/simulate.h"

#include <gtest/gtest.h>

#include <string>

namespace tarvolino {
namespace {

struct KeyForm : TForm {
    // The member initialisers below run before this body, so log, Edit and Ok already exist when
    // the handlers are attached.
    KeyForm() : TForm("KeyForm")
    {
        SetKeyPreview(true);
        OnKeyDown = [this](TComponent&, TKey& key, TShiftState) {
            log += "form-down:" + std::to_string(key) + " ";
            // The key comes by reference, so the 0 written here is what the later stages see. For
            // 113 the edit's handler is then never called.
            if (key == vk::F1 + 1) key = 0;  // the form keeps F2
        };
        OnKeyPress = [this](TComponent&, char& ch) {
            log += std::string("form-press:") + ch + " ";
            // The same works for characters: '#' becomes 0, so it reaches neither the edit's
            // handler nor its text.
            if (ch == '#') ch = 0;
        };
        Edit.OnKeyDown = [this](TComponent&, TKey& key, TShiftState) {
            log += "edit-down:" + std::to_string(key) + " ";
        };
        Edit.OnKeyPress = [this](TComponent&, char& ch) {
            log += std::string("edit-press:") + ch + " ";
            // The log line is written before the replacement, so the log shows "edit-press:."
            // while the text receives ",".
            if (ch == '.') ch = ',';  // a key filter replaces the character
        };
        Ok.SetDefault(true);
        Ok.OnClick = [this](TComponent&) { log += "ok "; };
    }
    std::string log;
    // Added before Ok, so showing the form puts the focus here and typed text lands in it.
    TEdit& Edit = Add<TEdit>("Edit");
    TButton& Ok = Add<TButton>("Ok");
};

TEST(KeyPreview, FormSeesKeysFirstAndCanConsumeOrFilterThem)
{
    testing::HeadlessApp app;
    KeyForm form;
    form.Show();

    // Each character arrives as a key-down followed by a key-press, with the form ahead of the
    // edit both times. Key-down carries the key's number, which for "." is 190 and not the
    // character code 46.
    user::TypeText(form, "1.");
    EXPECT_EQ(form.log, "form-down:49 edit-down:49 form-press:1 edit-press:1 "
                        "form-down:190 edit-down:190 form-press:. edit-press:. ");
    EXPECT_EQ(form.Edit.Text(), "1,");

    form.log.clear();
    user::PressKey(form, vk::F1 + 1);
    EXPECT_EQ(form.log, "form-down:113 ") << "a consumed key does not reach the control";

    form.log.clear();
    // Only the absence of an edit-press entry is checked, because the form still logs the key
    // before discarding the character.
    user::TypeText(form, "#");
    EXPECT_EQ(form.Edit.Text(), "1,") << "a discarded character is not typed";
    EXPECT_EQ(form.log.find("edit-press"), std::string::npos);

    form.log.clear();
    // Return clicks the default button before the preview runs, so not even "form-down" is logged.
    user::PressKey(form, vk::Return);
    EXPECT_EQ(form.log, "ok ") << "a dialog key that clicked a button goes no further";

    form.log.clear();
    form.SetKeyPreview(false);
    user::TypeText(form, "2");
    EXPECT_EQ(form.log, "edit-down:50 edit-press:2 ");
}

TEST(KeyPreview, EnterStaysInAMemoAndCtrlLettersArriveAsControlCodes)
{
    testing::HeadlessApp app;
    TForm form("F");
    auto& memo = form.Add<TMemo>("Memo");
    auto& ok = form.Add<TButton>("Ok");
    ok.SetDefault(true);
    int ok_clicks = 0;
    ok.OnClick = [&](TComponent&) { ++ok_clicks; };
    std::string codes;
    memo.OnKeyPress = [&](TComponent&, char& ch) { codes += std::to_string(static_cast<int>(ch)) + " "; };
    form.Show();

    user::TypeText(form, "a");
    // The memo takes Return as a line break although Ok is the default button, hence two lines and
    // no click.
    user::PressKey(form, vk::Return);
    user::TypeText(form, "b");
    // Ctrl+C reaches the handler as 3, C being the third letter, just as Return came as 13. It
    // adds nothing to the text.
    user::PressKey(form, 'C', ssCtrl);
    EXPECT_EQ(ok_clicks, 0);
    EXPECT_EQ(memo.Lines(), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(codes, "97 13 98 3 ");
}

TEST(Editing, TypingReplacesTheSelectionAndKeepsToMaxLengthAndReadOnly)
{
    testing::HeadlessApp app;
    TForm form("F");
    auto& edit = form.Add<TEdit>("Edit");
    form.Show();
    edit.SetText("12345");
    edit.SetMaxLength(6);
    // Three characters from index 1 are "234". Typing "ab" replaces them and leaves the caret
    // behind the b, at 3.
    user::SelectText(edit, 1, 3);
    user::TypeText(form, "ab");
    EXPECT_EQ(edit.Text(), "1ab5");
    EXPECT_EQ(edit.SelStart(), 3u);
    // The text holds 4 of 6 characters, so only c and d fit. They go in at the caret, before the
    // 5.
    user::TypeText(form, "cdef");
    EXPECT_EQ(edit.Text(), "1abcd5") << "typing stops at the maximum length";
    // The caret stands behind the d: Back gives "1abc5", Home moves to the front and Delete
    // removes the 1.
    user::PressKey(form, vk::Back);
    user::PressKey(form, vk::Home);
    user::PressKey(form, vk::Delete);
    EXPECT_EQ(edit.Text(), "abc5");
    edit.SetReadOnly(true);
    user::TypeText(form, "x");
    user::PressKey(form, vk::Delete);
    EXPECT_EQ(edit.Text(), "abc5");
    edit.SetText("new");
    EXPECT_EQ(edit.SelStart(), 0u) << "setting the text puts the caret at the start";
}

TEST(Focus, ExitAndEnterRunUpAndDownTheContainersBetweenOldAndNewControl)
{
    testing::HeadlessApp app;
    TForm form("F");
    std::string log;
    auto track = [&](TControl& c) {
        c.OnEnter = [&log](TComponent& s) { log += "enter:" + s.Name() + " "; };
        c.OnExit = [&log](TComponent& s) { log += "exit:" + s.Name() + " "; };
    };
    auto& group = form.Add<TGroupBox>("Group");
    auto& panel = group.Add<TPanel>("Panel");
    auto& inner = panel.Add<TEdit>("Inner");
    auto& sibling = group.Add<TEdit>("Sibling");
    auto& outside = form.Add<TEdit>("Outside");
    // The casts give the list a single element type, which the differing control classes would not
    // provide by themselves.
    for (TControl* c : {static_cast<TControl*>(&group), static_cast<TControl*>(&panel), static_cast<TControl*>(&inner),
                        static_cast<TControl*>(&sibling), static_cast<TControl*>(&outside)})
        track(*c);

    form.Show();
    EXPECT_EQ(log, "enter:Group enter:Panel enter:Inner ") << "showing focuses the first control";
    log.clear();
    // Both edits sit in Group, so Group itself gets no event. Exits run from the inside out,
    // enters from the outside in.
    user::Focus(sibling);
    EXPECT_EQ(log, "exit:Inner exit:Panel enter:Sibling ");
    log.clear();
    outside.SetFocus();  // the program moving the focus fires the same events
    EXPECT_EQ(log, "exit:Sibling exit:Group enter:Outside ");
    log.clear();
    user::PressKey(form, vk::Tab);
    EXPECT_EQ(log, "exit:Outside enter:Group enter:Panel enter:Inner ") << "Tab wraps to the first";
    log.clear();
    user::PressKey(form, vk::Tab, ssShift);
    EXPECT_EQ(log, "exit:Inner exit:Panel exit:Group enter:Outside ");
    log.clear();
    // An exit without a matching enter: the focus goes to no control at all, and the refused
    // SetFocus below adds no event.
    outside.SetEnabled(false);
    EXPECT_EQ(form.ActiveControl(), nullptr) << "a disabled control loses the focus";
    EXPECT_FALSE(outside.SetFocus());
    EXPECT_EQ(log, "exit:Outside ") << "the focus left it";
}

TEST(Focus, HiddenFormActivatesTheOneBelowAndFiresDeactivate)
{
    testing::HeadlessApp app;
    TForm first("First"), second("Second");
    std::string log;
    for (TForm* f : {&first, &second}) {
        f->OnActivate = [&log](TComponent& s) { log += "activate:" + s.Name() + " "; };
        f->OnDeactivate = [&log](TComponent& s) { log += "deactivate:" + s.Name() + " "; };
    }
    first.Show();
    second.Show();
    EXPECT_EQ(Application().ActiveForm(), &second);
    // Second is active here, so this logs "deactivate:Second activate:First". Hiding Second
    // afterwards logs nothing because it is no longer the active form.
    user::Activate(first);
    second.Hide();
    first.Hide();
    EXPECT_EQ(log, "activate:First deactivate:First activate:Second deactivate:Second activate:First "
                   "deactivate:First ");
    EXPECT_EQ(Application().ActiveForm(), nullptr);
}

}  // namespace
}  // namespace tarvolino
