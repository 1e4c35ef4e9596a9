// Which events fire on changes made by the program and which on the user's actions.
#include "support/headless_app.h"
#include "ui/buttons.h"
#include "ui/containers.h"
#include "ui/edits.h"
#include "ui/lists.h"
#include "ui/misc_controls.h"
#include "ui/simulate.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace tarvolino {
namespace {

// The constructor sets up the controls first and hooks the handlers last, so the setup itself
// writes nothing to the log. Each entry reads sender, dot, event and a space, for example
// Check.click.
struct EventForm : TForm {
    EventForm() : TForm("EventForm")
    {
        Combo.SetStyle(TComboBoxStyle::DropDownList);
        Combo.SetItems({"EUR", "DEM", "ATS"});
        List.SetItems({"a", "b"});
        UpDown.SetAssociate(&UpDownEdit);
        UpDown.SetRange(0, 15);
        // The returned handler holds its own copy of this and of the pointer to the event's name,
        // so it outlives note. The pointer stays valid because the names are string literals.
        auto note = [this](const char* what) {
            return [this, what](TComponent& sender) { log += sender.Name() + "." + what + " "; };
        };
        // The casts give the list one element type. Combo and Pages also get a change handler
        // below, so their logs show which of the two events fires and in what order.
        for (TControl* c :
             {static_cast<TControl*>(&Check), static_cast<TControl*>(&Radio1), static_cast<TControl*>(&Radio2),
              static_cast<TControl*>(&Combo), static_cast<TControl*>(&List), static_cast<TControl*>(&UpDown),
              static_cast<TControl*>(&Pages)})
            c->OnClick = note("click");
        Edit.OnChange = note("change");
        UpDownEdit.OnChange = note("change");
        Combo.OnChange = note("change");
        HotKey.OnChange = note("change");
        Pages.OnChange = note("change");
    }
    std::string log;
    TCheckBox& Check = Add<TCheckBox>("Check");
    TRadioButton& Radio1 = Add<TRadioButton>("Radio1");
    TRadioButton& Radio2 = Add<TRadioButton>("Radio2");
    TEdit& Edit = Add<TEdit>("Edit");
    TComboBox& Combo = Add<TComboBox>("Combo");
    TListBox& List = Add<TListBox>("List");
    TEdit& UpDownEdit = Add<TEdit>("UpDownEdit");
    TUpDown& UpDown = Add<TUpDown>("UpDown");
    THotKey& HotKey = Add<THotKey>("HotKey");
    TPageControl& Pages = Add<TPageControl>("Pages");
    // The pages are children of Pages, so they must be declared after it. Page1 is added first and
    // is the active page at the start.
    TTabSheet& Page1 = Pages.Add<TTabSheet>("Page1");
    TTabSheet& Page2 = Pages.Add<TTabSheet>("Page2");
};

struct EventCase {
    const char* change;
    std::function<void(EventForm&)> act;
    const char* expected_log;
};

TEST(Events, ProgrammaticChangesFireWhatTheClassLibraryFires)
{
    const EventCase cases[] = {
        {"Checked true", [](EventForm& f) { f.Check.SetChecked(true); }, "Check.click "},
        {"Checked unchanged", [](EventForm& f) { f.Check.SetChecked(false); }, ""},
        {"radio ticked", [](EventForm& f) { f.Radio2.SetChecked(true); }, "Radio2.click "},
        {"radio unticked",
         [](EventForm& f) {
             f.Radio2.SetChecked(true);
             // Ticking has logged Radio2.click already; that entry is dropped so that only the
             // unticking is judged.
             f.log.clear();
             f.Radio2.SetChecked(false);
         },
         ""},
        {"edit text", [](EventForm& f) { f.Edit.SetText("12"); }, "Edit.change "},
        {"edit text unchanged", [](EventForm& f) { f.Edit.SetText(""); }, "Edit.change "},
        {"combo index", [](EventForm& f) { f.Combo.SetItemIndex(1); }, ""},
        {"list index", [](EventForm& f) { f.List.SetItemIndex(1); }, ""},
        {"up-down position writes its edit", [](EventForm& f) { f.UpDown.SetPosition(3); }, "UpDownEdit.change "},
        {"hot key", [](EventForm& f) { f.HotKey.SetHotKey(ShortCut('R', ssCtrl | ssAlt)); }, ""},
        {"active page", [](EventForm& f) { f.Pages.SetActivePage(f.Page2); }, ""},
        {"caption, enabled, visible",
         [](EventForm& f) {
             f.Check.SetCaption("x");
             f.Edit.SetEnabled(false);
             f.Combo.SetVisible(false);
         },
         ""},
    };
    for (const auto& c : cases) {
        // Each case gets its own application and form, so no state carries over. The application
        // is declared first, so it exists before the form and outlives it.
        testing::HeadlessApp app;
        EventForm form;
        form.log.clear();
        // The form is never shown in this test, so the events can't depend on its being visible.
        c.act(form);
        EXPECT_EQ(form.log, c.expected_log) << c.change;
    }
}

TEST(Events, UserActionsFireTheirOwnEventsToo)
{
    const EventCase cases[] = {
        {"click a check box", [](EventForm& f) { user::Click(f.Check); }, "Check.click "},
        {"space on a check box",
         [](EventForm& f) {
             // Keys go to the form and from there to the focused control, so the box needs the
             // focus first.
             user::Focus(f.Check);
             user::PressKey(f, vk::Space);
         },
         "Check.click "},
        {"click a radio button", [](EventForm& f) { user::Click(f.Radio1); }, "Radio1.click "},
        {"click a ticked radio button",
         [](EventForm& f) {
             f.Radio1.SetChecked(true);
             // SetChecked fires the click event as well, so its entry is dropped before the user's
             // click, which on a ticked button must log nothing.
             f.log.clear();
             user::Click(f.Radio1);
         },
         ""},
        {"type into an edit", [](EventForm& f) { user::TypeInto(f.Edit, "12"); }, "Edit.change Edit.change "},
        {"pick in a combo box", [](EventForm& f) { user::Pick(f.Combo, 2); }, "Combo.click Combo.change "},
        {"arrow key in a combo box",
         [](EventForm& f) {
             user::Focus(f.Combo);
             user::PressKey(f, vk::Down);
         },
         "Combo.click Combo.change "},
        {"pick in a list box", [](EventForm& f) { user::Pick(f.List, 0); }, "List.click "},
        {"up-down arrow", [](EventForm& f) { user::ClickUpDown(f.UpDown, true); }, "UpDownEdit.change UpDown.click "},
        {"hot key pressed",
         [](EventForm& f) {
             // The same combination set with SetHotKey in the test above logs nothing; typed by
             // the user it fires the change event.
             user::Focus(f.HotKey);
             user::PressKey(f, 'R', ssCtrl | ssAlt);
         },
         "HotKey.change "},
        {"tab clicked", [](EventForm& f) { user::ClickTab(f.Pages, 1); }, "Pages.change "},
        {"active tab clicked", [](EventForm& f) { user::ClickTab(f.Pages, 0); }, ""},
    };
    for (const auto& c : cases) {
        testing::HeadlessApp app;
        EventForm form;
        // User input reaches only a shown form; without this the simulated click would be refused.
        form.Show();
        form.log.clear();
        c.act(form);
        EXPECT_EQ(form.log, c.expected_log) << c.change;
    }
}

TEST(Events, UserCannotReachDisabledHiddenOrOffPageControls)
{
    testing::HeadlessApp app;
    EventForm form;
    // The box sits on the second page while the first is active, and it has no handler, so its one
    // successful click leaves the log empty.
    auto& on_page2 = form.Page2.Add<TCheckBox>("OnPage2");
    EXPECT_FALSE(user::Click(form.Check)) << "the form is not shown";
    form.Show();
    form.Check.SetEnabled(false);
    form.Combo.SetVisible(false);
    EXPECT_FALSE(user::Click(form.Check));
    EXPECT_FALSE(user::Pick(form.Combo, 1));
    EXPECT_FALSE(user::Click(on_page2));
    EXPECT_FALSE(on_page2.SetFocus());
    form.Pages.SetActivePage(form.Page2);
    EXPECT_TRUE(user::Click(on_page2));
    EXPECT_EQ(form.log, "");
    EXPECT_TRUE(on_page2.Checked());
}

TEST(RadioButtons, FormOneGroupPerParent)
{
    testing::HeadlessApp app;
    TForm form("F");
    auto& a1 = form.Add<TRadioButton>("A1");
    auto& a2 = form.Add<TRadioButton>("A2");
    auto& box = form.Add<TGroupBox>("Box");
    auto& b1 = box.Add<TRadioButton>("B1");
    auto& b2 = box.Add<TRadioButton>("B2");
    form.Show();

    // One tick in each group: A1 sits on the form, B1 in the group box. Clicking A2 may untick
    // only A1, and clicking B2 only B1.
    a1.SetChecked(true);
    b1.SetChecked(true);
    user::Click(a2);
    EXPECT_FALSE(a1.Checked());
    EXPECT_TRUE(a2.Checked());
    EXPECT_TRUE(b1.Checked()) << "another parent is another group";
    user::Click(b2);
    EXPECT_FALSE(b1.Checked());
    EXPECT_TRUE(a2.Checked());
}

TEST(HotKeyField, TakesOnlyCtrlAltCombinationsUnderTheSettingsRule)
{
    testing::HeadlessApp app;
    TForm form("F");
    auto& field = form.Add<THotKey>("Field");
    UseCtrlAltRule(field);
    form.Show();
    ASSERT_TRUE(field.Focused());

    // The rows are the eight combinations of Shift, Ctrl and Alt. With Ctrl and Alt both held the
    // keys are taken as they are, Shift included; with any other set the result is Ctrl+Alt and
    // Shift is dropped.
    const struct {
        TShiftState held;
        TShortCut taken;
    } cases[] = {
        {ssNone, scCtrl | scAlt | 'R'},           {ssShift, scCtrl | scAlt | 'R'},
        {ssCtrl, scCtrl | scAlt | 'R'},           {ssAlt, scCtrl | scAlt | 'R'},
        {ssShift | ssCtrl, scCtrl | scAlt | 'R'}, {ssShift | ssAlt, scCtrl | scAlt | 'R'},
        {ssCtrl | ssAlt, scCtrl | scAlt | 'R'},   {ssShift | ssCtrl | ssAlt, scShift | scCtrl | scAlt | 'R'},
    };
    for (const auto& c : cases) {
        // Seven of the eight rows expect the same value, so without the reset a key that was not
        // taken would pass on the strength of the row before.
        field.SetHotKey(0);
        user::PressKey(form, 'R', c.held);
        EXPECT_EQ(field.HotKey(), c.taken) << "held " << c.held;
    }
    // Enter and Esc are keys for the field, not for the dialog.
    user::PressKey(form, vk::Return);
    EXPECT_EQ(field.HotKey(), scCtrl | scAlt | vk::Return);
    EXPECT_EQ(ShortCutToText(field.HotKey()), "Strg+Alt+Eingabe");
}

}  // namespace
}  // namespace tarvolino
