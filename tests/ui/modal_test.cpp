/*
 * Runs dialogs to their end with no person at the screen. ShowModal blocks in a loop of its own,
 * so whatever should happen meanwhile is scripted beforehand with WhenModal or WhenVisible under
 * the form's name. The loop runs the fitting script, and a wait that has none throws
 * WaitWithoutInput instead of hanging. The tests then check the modal result, what is still
 * visible and which forms accept input.
 */
#include "support/headless_app.h"
#include "ui/buttons.h"
#include "ui/edits.h"
#include "ui/simulate.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace tarvolino {
namespace {

// The scripts find this form by the name "TestDialog", not by its caption. Edit is added first and
// so has the focus when the form appears, which the Enter cases rely on.
struct Dialog : TForm {
    Dialog() : TForm("TestDialog")
    {
        SetCaption("Frage");
        // Default and cancel decide which button Enter and Esc press. The modal result is a
        // separate setting and decides what ShowModal returns after the click.
        OkButton.SetDefault(true);
        OkButton.SetModalResult(mrOk);
        CancelButton.SetCancel(true);
        CancelButton.SetModalResult(mrCancel);
        // This button has neither key role, so Enter presses it only while it has the focus.
        YesButton.SetModalResult(mrYes);
    }
    TEdit& Edit = Add<TEdit>("Edit");
    TButton& OkButton = Add<TButton>("OkButton");
    TButton& CancelButton = Add<TButton>("CancelButton");
    TButton& YesButton = Add<TButton>("YesButton");
};

struct ModalCase {
    const char* how;
    std::function<void(Dialog&)> act;
    TModalResult expected;
};

TEST(ModalForm, EndsWithTheResultOfWhatTheUserDid)
{
    const ModalCase cases[] = {
        {"OK button", [](Dialog& d) { user::Click(d.OkButton); }, mrOk},
        {"cancel button", [](Dialog& d) { user::Click(d.CancelButton); }, mrCancel},
        {"button with mrYes", [](Dialog& d) { user::Click(d.YesButton); }, mrYes},
        {"Enter in the edit presses the default button", [](Dialog& d) { user::PressKey(d, vk::Return); }, mrOk},
        {"Enter on a focused button presses that one",
         [](Dialog& d) {
             // Without this step Enter would press the default button and the result would be
             // mrOk.
             user::Focus(d.YesButton);
             user::PressKey(d, vk::Return);
         },
         mrYes},
        {"Esc presses the cancel button", [](Dialog& d) { user::PressKey(d, vk::Escape); }, mrCancel},
        {"close box", [](Dialog& d) { user::CloseBox(d); }, mrCancel},
        {"the program hides it", [](Dialog& d) { d.Hide(); }, mrCancel},
    };
    for (const auto& c : cases) {
        // A fresh app and dialog for each case, so no script or modal result carries over to the
        // next one.
        testing::HeadlessApp app;
        Dialog dialog;
        // The script holds references to c and dialog. It runs inside the ShowModal call below,
        // while both are alive.
        app.WhenModal("TestDialog", [&](TForm&) { c.act(dialog); });
        EXPECT_EQ(dialog.ShowModal(), c.expected) << c.how;
        EXPECT_FALSE(dialog.Visible()) << c.how;
        // Shows that the script really ran, so the result did not come about in some other way.
        EXPECT_EQ(app.loop.ScriptedActionsLeft(), 0u) << c.how;
    }
}

TEST(ModalForm, WithNothingScriptedFailsAtOnceNamingTheForm)
{
    testing::HeadlessApp app;
    Dialog dialog;
    // Caught by hand because the message matters too: it must contain the form's name and its
    // caption.
    try {
        dialog.ShowModal();
        FAIL() << "the modal loop must not wait for a user that does not exist";
    } catch (const WaitWithoutInput& e) {
        const std::string message = e.what();
        EXPECT_NE(message.find("TestDialog"), std::string::npos) << message;
        EXPECT_NE(message.find("Frage"), std::string::npos) << message;
    }
    // Leaving through an exception has to undo the modal state as well, or the application would
    // still count this form as its modal one.
    EXPECT_FALSE(dialog.Visible());
    EXPECT_FALSE(dialog.Modal());
    EXPECT_EQ(Application().ModalForm(), nullptr);
}

TEST(ModalForm, ScriptForAnotherFormFailsTheWait)
{
    testing::HeadlessApp app;
    Dialog dialog;
    app.WhenModal("SomeOtherForm", [](TForm&) {});
    EXPECT_THROW(dialog.ShowModal(), WaitWithoutInput);
}

TEST(ModalForm, CloseQueryCanRefuseAndTheLoopWaitsOn)
{
    testing::HeadlessApp app;
    Dialog dialog;
    int queries = 0;
    // The first query gives 1 > 1, which refuses; the second gives 2 > 1, which allows.
    dialog.OnCloseQuery = [&](TComponent&, bool& can_close) { can_close = ++queries > 1; };
    // Scripts for the same form run in the order they were added. The refused mrOk leaves no
    // trace, since the second click ends the form with mrCancel.
    app.WhenModal("TestDialog", [&](TForm&) { user::Click(dialog.OkButton); });
    app.WhenModal("TestDialog", [&](TForm&) {
        EXPECT_TRUE(dialog.Visible()) << "a refused close leaves the form up";
        user::Click(dialog.CancelButton);
    });
    EXPECT_EQ(dialog.ShowModal(), mrCancel);
    EXPECT_EQ(queries, 2);
}

TEST(ModalForm, OtherFormsAreOutOfReachWhileItIsUpAndBackAfterwards)
{
    testing::HeadlessApp app;
    TForm main("MainForm");
    auto& main_button = main.Add<TButton>("Button");
    int main_clicks = 0;
    main_button.OnClick = [&](TComponent&) { ++main_clicks; };
    main.Show();
    Dialog dialog;
    app.WhenModal("TestDialog", [&](TForm&) {
        // Input aimed at a form below the modal one is turned away, and the helpers report that by
        // returning false.
        EXPECT_FALSE(user::Click(main_button));
        EXPECT_FALSE(user::PressKey(main, vk::Return));
        user::Click(dialog.OkButton);
    });
    EXPECT_EQ(dialog.ShowModal(), mrOk);
    EXPECT_EQ(main_clicks, 0);
    EXPECT_TRUE(user::Click(main_button));
    EXPECT_EQ(main_clicks, 1);
}

TEST(ModalForm, NestedModalFormsEndInsideOut)
{
    testing::HeadlessApp app;
    Dialog outer;
    TForm inner("InnerDialog");
    auto& inner_ok = inner.Add<TButton>("Ok");
    inner_ok.SetModalResult(mrOk);
    TModalResult inner_result = mrNone;
    // The inner loop runs inside this click, so the outer form can only end with mrYes after the
    // inner one has returned.
    outer.YesButton.OnClick = [&](TComponent&) { inner_result = inner.ShowModal(); };
    app.WhenModal("TestDialog", [&](TForm&) { user::Click(outer.YesButton); });
    app.WhenModal("InnerDialog", [&](TForm&) {
        EXPECT_FALSE(user::Click(outer.OkButton)) << "the outer dialog is disabled under the inner one";
        user::Click(inner_ok);
    });
    EXPECT_EQ(outer.ShowModal(), mrYes);
    EXPECT_EQ(inner_result, mrOk);
}

TEST(NestedLoop, AWaitForAnAnswerInAModelessFormIsScriptedByItsName)
{
    testing::HeadlessApp app;
    Dialog dialog;
    int answer = 0;
    // Any value other than 0 would do, as it only has to end the wait loop below.
    dialog.YesButton.OnClick = [&](TComponent&) { answer = 6; };
    app.WhenVisible("TestDialog", [&](TForm&) { user::Click(dialog.YesButton); });
    dialog.Show();
    while (answer == 0) Application().HandleMessage("the answer in TestDialog");
    EXPECT_EQ(answer, 6);

    answer = 0;
    // A script made with WhenVisible needs its form on screen. With the form hidden the wait
    // throws rather than running the click.
    dialog.Hide();
    app.WhenVisible("TestDialog", [&](TForm&) { user::Click(dialog.YesButton); });
    EXPECT_THROW(Application().HandleMessage("the answer in TestDialog"), WaitWithoutInput)
        << "the script expected the form on screen";
}

TEST(DialogKeys, EnterAndEscOnlyReachEnabledVisibleButtonsAndNotWithModifiers)
{
    testing::HeadlessApp app;
    Dialog dialog;
    std::string clicks;
    dialog.OkButton.OnClick = [&](TComponent&) { clicks += "ok "; };
    dialog.CancelButton.OnClick = [&](TComponent&) { clicks += "cancel "; };
    // Shown modelessly, so clicking OkButton does not end the dialog and Esc still finds it open
    // at the end.
    dialog.Show();
    ASSERT_TRUE(dialog.Edit.Focused());

    user::PressKey(dialog, vk::Return, ssCtrl);
    user::PressKey(dialog, vk::Escape, ssShift);
    EXPECT_EQ(clicks, "");
    // A disabled default button and a hidden cancel button keep their roles but get no click from
    // the keys.
    dialog.OkButton.SetEnabled(false);
    dialog.CancelButton.SetVisible(false);
    user::PressKey(dialog, vk::Return);
    user::PressKey(dialog, vk::Escape);
    EXPECT_EQ(clicks, "");
    dialog.OkButton.SetEnabled(true);
    dialog.CancelButton.SetVisible(true);
    // clicks is never cleared, so exactly one entry for each button also confirms that the four
    // earlier key presses did nothing.
    user::PressKey(dialog, vk::Return);
    user::PressKey(dialog, vk::Escape);
    EXPECT_EQ(clicks, "ok cancel ");
}

}  // namespace
}  // namespace tarvolino
