// Rules of user input that the Windows windows follow too: accelerators, double clicks,
// activation order, modal forms handing the focus back, exceptions from handlers, and
// controls removed inside their own events.
#include "platform/headless/headless_message_boxes.h"
#include "support/headless_app.h"
#include "ui/buttons.h"
#include "ui/containers.h"
#include "ui/edits.h"
#include "ui/lists.h"
#include "ui/misc_controls.h"
#include "ui/simulate.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace tarvolino {
namespace {

// The order of the members is the order of creation, and the tests rest on it: the label comes
// right before its edit, and Ok before Runden. Combo is a child of Gruppe, so Gruppe must be
// declared first.
struct AcceleratorForm : TForm {
    AcceleratorForm() : TForm("AcceleratorForm")
    {
        Betrag.SetCaption("&Summe:");
        Ok.SetCaption("\xDC&bernehmen");  // "Übernehmen": the accelerator is the b, not the Ü
        Runden.SetCaption("&Runden");
        Gruppe.SetCaption("&W\xE4hrungen");
        Schliessen.SetCaption("&\xC4ndern");  // a Windows-1252 capital: Alt+ä finds it
        Ok.OnClick = [this](TComponent&) { log += "ok "; };
        Schliessen.OnClick = [this](TComponent&) { log += "aendern "; };
        Runden.OnClick = [this](TComponent&) { log += "runden "; };
        // The handler notes each character that reaches the edit, so a letter typed by mistake
        // shows up in the log.
        Edit.OnKeyPress = [this](TComponent&, char& ch) { log += std::string("press:") + ch + " "; };
    }
    std::string log;
    TLabel& Betrag = Add<TLabel>("BetragLabel");
    TEdit& Edit = Add<TEdit>("BetragEdit");
    TButton& Ok = Add<TButton>("UebernehmenButton");
    TCheckBox& Runden = Add<TCheckBox>("RundenCheck");
    TGroupBox& Gruppe = Add<TGroupBox>("WaehrungenGroup");
    TComboBox& Combo = Gruppe.Add<TComboBox>("WaehrungCombo");
    TButton& Schliessen = Add<TButton>("AendernButton");
};

TEST(Accelerators, AltLetterActsOnTheControlWhoseCaptionCarriesIt)
{
    testing::HeadlessApp app;
    AcceleratorForm form;
    form.Show();
    ASSERT_EQ(form.ActiveControl(), &form.Edit);

    // The rows run on one form and the focus carries over: B leaves it on Edit, R moves it to
    // Runden, W to Combo, and E leaves it there.
    struct Case {
        TKey key;
        const char* log;
        const TControl* focused;
        const char* why;
    } cases[] = {
        {'B', "ok ", &form.Edit, "a button is clicked, the focus stays"},
        {'R', "runden ", &form.Runden, "a check box takes the focus and toggles"},
        {'W', "", &form.Combo, "a group box focuses its first control"},
        {'E', "", &form.Combo, "no caption carries it: nothing happens, no character either"},
    };
    for (const Case& c : cases) {
        form.log.clear();
        user::PressKey(form, c.key, ssAlt);
        EXPECT_EQ(form.log, c.log) << c.why;
        EXPECT_EQ(form.ActiveControl(), c.focused) << c.why;
    }
    EXPECT_TRUE(form.Runden.Checked());
    EXPECT_EQ(form.Edit.Text(), "") << "Alt+letter never types";

    user::PressKey(form, 'S', ssAlt);
    EXPECT_EQ(form.ActiveControl(), &form.Edit) << "a label's accelerator focuses the control after it";

    // Now both Ok and Runden carry the b. Ok was created earlier and gets the key; a runden entry
    // in the log would fail the test.
    form.Runden.SetCaption("&Betrag runden");
    form.log.clear();
    user::PressKey(form, 'B', ssAlt);
    EXPECT_EQ(form.log, "ok ") << "the first control in creation order that carries it";
}

TEST(Accelerators, TheLetterAloneWorksWhereTheFocusedControlTakesNoCharacters)
{
    testing::HeadlessApp app;
    AcceleratorForm form;
    form.Show();

    user::TypeText(form, "b");
    EXPECT_EQ(form.Edit.Text(), "b") << "an edit takes its characters";
    EXPECT_EQ(form.log, "press:b ");

    form.log.clear();
    // A check box takes no characters, so the letter is free to be looked up among the captions.
    user::Focus(form.Runden);
    user::TypeText(form, "b");
    EXPECT_EQ(form.log, "ok ") << "on a check box the letter is the accelerator";
    form.log.clear();
    // The byte E4 is the small letter to the C4 in the button's caption, so the comparison must
    // fold case beyond ASCII.
    user::TypeText(form, "\xE4");
    EXPECT_EQ(form.log, "aendern ") << "Windows-1252 letters match without case";

    form.Ok.SetEnabled(false);
    form.log.clear();
    // In this form only the Ok caption carries the b, so no other control can take it over.
    user::TypeText(form, "b");
    EXPECT_EQ(form.log, "") << "a disabled control's accelerator does nothing";
}

TEST(Keys, AKeyConsumedInOnKeyDownStillMakesItsCharacter)
{
    testing::HeadlessApp app;
    TForm form("KeyForm");
    auto& edit = form.Add<TEdit>("Edit");
    // Setting the key to 0 marks it as handled, but that stops only the key's own action and not
    // the character made from it.
    edit.OnKeyDown = [](TComponent&, TKey& key, TShiftState) { key = 0; };
    form.Show();
    user::TypeText(form, "ab");
    EXPECT_EQ(edit.Text(), "ab") << "the same rule as the system's: the character follows the key";
}

TEST(Mouse, ADoubleClickIsTheFirstClickThenTheDoubleClick)
{
    testing::HeadlessApp app;
    TForm form("MouseForm");
    auto& panel = form.Add<TPanel>("Panel");
    auto& image = panel.Add<TImage>("Image");
    auto& label = form.Add<TLabel>("Label");
    auto& group = form.Add<TGroupBox>("Group");
    auto& edit = form.Add<TEdit>("Edit");
    auto& combo = form.Add<TComboBox>("Combo");
    auto& check = form.Add<TCheckBox>("Check");
    std::string log;
    // The element type is written out because the pointers are of different classes. The image
    // lies in the panel, and its row expects no entry from the panel: a click isn't passed to the
    // parent.
    for (TControl* c : std::initializer_list<TControl*>{&form, &panel, &image, &label, &group, &edit, &combo, &check}) {
        c->OnClick = [&log](TComponent& s) { log += "click:" + s.Name() + " "; };
        c->OnDblClick = [&log](TComponent& s) { log += "dbl:" + s.Name() + " "; };
    }
    form.Show();
    struct Case {
        TControl* control;
        const char* log;
    } cases[] = {
        {&form, "click:MouseForm dbl:MouseForm "},
        {&panel, "click:Panel dbl:Panel "},
        {&image, "click:Image dbl:Image "},
        {&label, "click:Label dbl:Label "},
        {&group, "click:Group dbl:Group "},
        {&edit, "click:Edit dbl:Edit "},
        {&combo, "click:Combo "},  // the drop-down reports no double click
        {&check, "click:Check dbl:Check "},
    };
    for (const Case& c : cases) {
        log.clear();
        EXPECT_TRUE(user::DoubleClick(*c.control));
        EXPECT_EQ(log, c.log) << c.control->Name();
    }
    EXPECT_TRUE(check.Checked()) << "a double click toggles a check box once";
}

TEST(Activation, OnShowRunsBeforeOnActivateWithTheChildrenThere)
{
    testing::HeadlessApp app;
    TForm form("ShownForm");
    auto& edit = form.Add<TEdit>("Edit");
    std::string log;
    form.OnShow = [&](TComponent&) { log += "show "; };
    form.OnActivate = [&](TComponent&) { log += "activate "; };
    // The edit gets the focus as the first control, after the form is active, so its entry comes
    // last.
    edit.OnEnter = [&](TComponent&) { log += "enter "; };
    form.Show();
    EXPECT_EQ(log, "show activate enter ");
    EXPECT_EQ(form.ActiveControl(), &edit);
}

TEST(Activation, AnotherProgramDeactivatesTheApplicationNotTheForm)
{
    testing::HeadlessApp app;
    TForm form("Form");
    std::string log;
    form.OnDeactivate = [&](TComponent&) { log += "form-deactivate "; };
    Application().OnDeactivate = [&] { log += "app-deactivate "; };
    Application().OnActivate = [&] { log += "app-activate "; };
    form.Show();
    user::SwitchToOtherProgram();
    user::SwitchBack();
    EXPECT_EQ(log, "app-deactivate app-activate ");
    EXPECT_EQ(Application().ActiveForm(), &form);
}

TEST(ModalForm, TheOwnerGetsTheActivationAndItsFocusBack)
{
    testing::HeadlessApp app;
    TForm main("MainForm");
    auto& first = main.Add<TEdit>("First");
    auto& second = main.Add<TEdit>("Second");
    main.Show();
    // The focus is put on the second edit, since the first would get it by default and a lost
    // focus could then pass as a restored one.
    user::Focus(second);
    TForm other("OtherForm");
    other.Show();
    // Main becomes the active form again after OtherForm was shown, so it is the one the dialog
    // takes as its owner.
    user::Activate(main);
    TForm dialog("Dialog");
    auto& ok = dialog.Add<TButton>("Ok");
    ok.SetModalResult(mrOk);
    // Registered beforehand because ShowModal returns only when the dialog is closed. The click on
    // ok closes it, as the button has a modal result.
    app.WhenModal("Dialog", [&](TForm& modal) {
        EXPECT_EQ(modal.ModalOwner(), &main);
        EXPECT_TRUE(main.DisabledByModal());
        EXPECT_TRUE(other.DisabledByModal());
        user::Click(ok);
    });
    EXPECT_EQ(dialog.ShowModal(), mrOk);
    EXPECT_FALSE(main.DisabledByModal());
    EXPECT_FALSE(other.DisabledByModal());
    EXPECT_EQ(Application().ActiveForm(), &main);
    EXPECT_EQ(main.ActiveControl(), &second);
    EXPECT_EQ(dialog.ModalOwner(), nullptr);
    (void)first;
}

TEST(Exceptions, AHandlersExceptionGoesToAMessageBoxAndTheProgramGoesOn)
{
    testing::HeadlessApp app;
    HeadlessMessageBoxes boxes;
    Application().SetTitle("Tarvolino");
    Application().ShowExceptionsIn(&boxes);
    TForm form("Form");
    auto& button = form.Add<TButton>("Button");
    int clicks = 0;
    button.OnClick = [&](TComponent&) {
        // Counted before the throw, so a click counts though its handler fails.
        ++clicks;
        throw std::runtime_error("Kurs fehlt");
    };
    form.Show();
    // The expected box and its answer are set up before the click, one for each exception.
    boxes.Expect(IdOk, "Kurs fehlt");
    // Posted, so the handler throws inside ProcessMessages, under the application's loop, and not
    // straight out of a click in the test body.
    Application().Post([&] { user::Click(button); });
    Application().ProcessMessages();
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].caption, "Tarvolino");
    EXPECT_EQ(boxes.Shown()[0].flags & MbIconMask, MbIconStop);
    boxes.Expect(IdOk, "Kurs fehlt");
    Application().Post([&] { user::Click(button); });
    Application().ProcessMessages();
    EXPECT_EQ(clicks, 2) << "the button still takes clicks";
}

TEST(Lifetime, AControlRemovedInItsOwnEventLivesUntilTheDispatchEnds)
{
    testing::HeadlessApp app;
    TForm form("Form");
    auto* button = &form.Add<TButton>("Button");
    bool alive_after_remove = false;
    button->OnClick = [&](TComponent& sender) {
        // The handler removes the control whose click is still running. The form gives it up, but
        // the object must last until the dispatch ends, since the next line still reads the
        // sender.
        form.Remove(*button);
        alive_after_remove = sender.Name() == "Button";  // still a valid object here
    };
    form.Show();
    user::Click(*button);
    EXPECT_TRUE(alive_after_remove);
    EXPECT_EQ(form.Find("Button"), nullptr);
}

}  // namespace
}  // namespace tarvolino
