// Keys of a tabbed dialog: Ctrl+Tab and Ctrl+PgDn/PgUp turn the pages, an open drop-down
// list keeps Esc and Enter, and a hot key field keeps every letter, also with Alt.
#include "support/headless_app.h"
#include "ui/buttons.h"
#include "ui/containers.h"
#include "ui/edits.h"
#include "ui/lists.h"
#include "ui/misc_controls.h"
#include "ui/simulate.h"

#include <gtest/gtest.h>

#include <string>

namespace tarvolino {
namespace {

// The controls are reference members whose initialisers call Add, so they are created in
// declaration order and exist before the constructor body sets them up.
struct TabbedDialog : TForm {
    TabbedDialog() : TForm("TabbedDialog")
    {
        // Each page is named by its caption, as PageEins with EditEins on it. The edit is added
        // first, and PageEdit relies on that when it takes the front control.
        for (const char* caption : {"Eins", "Zwei", "Drei"}) {
            auto& page = Pages.Add<TTabSheet>(std::string("Page") + caption);
            page.SetCaption(caption);
            page.Add<TEdit>(std::string("Edit") + caption);
        }
        auto& field = Pages.Page(1).Add<THotKey>("Field");
        UseCtrlAltRule(field);
        List.SetStyle(TComboBoxStyle::DropDownList);
        List.SetItems({"EUR", "DEM", "FRF"});
        List.SetItemIndex(0);
        Option.SetCaption("&W\xE4hrungsbezeichnung");
        Ok.SetCaption("&OK");
        Ok.SetDefault(true);
        Ok.OnClick = [this](TComponent&) { log += "ok "; };
        Cancel.SetCaption("Abb&rechen");
        Cancel.SetCancel(true);
        Cancel.OnClick = [this](TComponent&) { log += "cancel "; };
        // The entry carries the index read while the event runs, so it names the page turned to:
        // the first Ctrl+Tab logs page1.
        Pages.OnChange = [this](TComponent&) { log += "page" + std::to_string(Pages.ActivePageIndex()) + " "; };
    }
    THotKey& Field() { return static_cast<THotKey&>(*Pages.Page(1).Find("Field")); }
    TControl& PageEdit(int page) { return *Pages.Page(page).Controls().front(); }

    std::string log;
    TPageControl& Pages = Add<TPageControl>("Pages");
    TComboBox& List = Add<TComboBox>("List");
    TCheckBox& Option = Add<TCheckBox>("Option");
    TButton& Ok = Add<TButton>("Ok");
    TButton& Cancel = Add<TButton>("Cancel");
};

TEST(DialogKeys, CtrlTabAndCtrlPageKeysTurnThePagesRound)
{
    testing::HeadlessApp app;
    TabbedDialog form;
    form.Show();
    // The focus starts on a button outside the pages, so a turn that moved it would show.
    ASSERT_TRUE(user::Focus(form.Ok));
    // The rows build on each other: each starts on the page the row before it left. From page 0
    // the pages run 1, 2, 0, then backwards round to 2, then 1 and 2, and the last three rows stay
    // on 2.
    const struct {
        TKey key;
        TShiftState shift;
        int page;
    } turns[] = {
        {vk::Tab, ssCtrl, 1},
        {vk::Tab, ssCtrl, 2},
        {vk::Tab, ssCtrl, 0},  // round to the first
        {vk::Tab, ssCtrl | ssShift, 2},
        {vk::PageUp, ssCtrl, 1},
        {vk::PageDown, ssCtrl, 2},
        {vk::PageDown, ssCtrl | ssShift, 2},  // no page key
        {vk::Tab, ssCtrl | ssAlt, 2},         // no page key
        {vk::PageDown, ssNone, 2},
    };
    for (const auto& turn : turns) {
        SCOPED_TRACE(std::to_string(turn.key) + " with " + std::to_string(turn.shift));
        user::PressKey(form, turn.key, turn.shift);
        EXPECT_EQ(form.Pages.ActivePageIndex(), turn.page);
        EXPECT_EQ(form.ActiveControl(), &form.Ok) << "the focus outside the pages stays";
    }
    // Nine keys leave six entries, since the last three turn nothing and so fire no OnChange.
    EXPECT_EQ(form.log, "page1 page2 page0 page2 page1 page2 ") << "each turn is the user's, as a click on a tab";

    form.Pages.OnChanging = [](TComponent&, bool& allow) { allow = false; };
    user::PressKey(form, vk::Tab, ssCtrl);
    EXPECT_EQ(form.Pages.ActivePageIndex(), 2) << "a page that refuses to be left stays";
}

TEST(DialogKeys, FocusOnALeftPageGoesToTheTabs)
{
    testing::HeadlessApp app;
    TabbedDialog form;
    form.Show();
    // The edit goes out of view with its page, so it can't keep the focus.
    ASSERT_TRUE(user::Focus(form.PageEdit(0)));
    user::PressKey(form, vk::Tab, ssCtrl);
    EXPECT_EQ(form.Pages.ActivePageIndex(), 1);
    EXPECT_EQ(form.ActiveControl(), &form.Pages);
    // In the hot key field Ctrl+Tab still turns the page; Ctrl+PgDn is a combination.
    user::PressKey(form, vk::Tab, ssCtrl | ssShift);
    // The two keys go from page 1 to 0 and back to 1, so the hot key field is on the active page
    // and can take the focus.
    user::PressKey(form, vk::Tab, ssCtrl);
    ASSERT_TRUE(user::Focus(form.Field()));
    // Only Ctrl is held, yet the field stores Strg+Alt, as the rule set by UseCtrlAltRule adds
    // Alt.
    user::PressKey(form, vk::PageDown, ssCtrl);
    EXPECT_EQ(form.Pages.ActivePageIndex(), 1);
    EXPECT_EQ(ShortCutToText(form.Field().HotKey()), "Strg+Alt+Bild ab");
    user::PressKey(form, vk::Tab, ssCtrl);
    EXPECT_EQ(form.Pages.ActivePageIndex(), 2);
}

TEST(DialogKeys, AnOpenListKeepsEscAndEnter)
{
    testing::HeadlessApp app;
    TabbedDialog form;
    form.Show();
    ASSERT_TRUE(user::DropDown(form.List));
    ASSERT_TRUE(form.List.DroppedDown());
    user::PressKey(form, vk::Down);
    user::PressKey(form, vk::Escape);
    EXPECT_FALSE(form.List.DroppedDown());
    EXPECT_EQ(form.log, "") << "Esc closed the list only";
    EXPECT_TRUE(form.Visible());

    ASSERT_TRUE(user::DropDown(form.List));
    user::PressKey(form, vk::Down);
    user::PressKey(form, vk::Return);
    EXPECT_FALSE(form.List.DroppedDown());
    // Both Down keys count: the first moved from 0 to 1 and Esc closed the list without taking
    // that back, so the second reaches 2.
    EXPECT_EQ(form.List.ItemIndex(), 2);
    EXPECT_EQ(form.log, "") << "Enter took the row, not the default button";

    user::PressKey(form, vk::Return);
    user::PressKey(form, vk::Escape);
    EXPECT_EQ(form.log, "ok cancel ") << "with the list closed they are the dialog's keys again";

    ASSERT_TRUE(user::DropDown(form.List));
    ASSERT_TRUE(user::Pick(form.List, 1));
    EXPECT_FALSE(form.List.DroppedDown()) << "a row picked with the mouse closes the list";
}

TEST(DialogKeys, AHotKeyFieldKeepsLettersAlsoWithAlt)
{
    testing::HeadlessApp app;
    TabbedDialog form;
    form.Show();
    // Set by program, because the field can take the focus only while its page is active.
    form.Pages.SetActivePageIndex(1);
    ASSERT_TRUE(user::Focus(form.Field()));
    // R, W and O are accelerators of the other controls and Esc is the key of Cancel, so a key
    // that slipped past the field would tick the box or log a button. K is typed with all three
    // modifiers, and there Shift is kept.
    const struct {
        TKey key;
        TShiftState shift;
        const char* shown;
    } typed[] = {
        {'R', ssNone, "Strg+Alt+R"},  // Abb&rechen
        {'W', ssAlt, "Strg+Alt+W"},   // &Währungsbezeichnung
        {'O', ssAlt, "Strg+Alt+O"},   // &OK
        {vk::Escape, ssNone, "Strg+Alt+Esc"},
        {'K', ssShift | ssCtrl | ssAlt, "Umschalt+Strg+Alt+K"},
    };
    for (const auto& t : typed) {
        user::PressKey(form, t.key, t.shift);
        EXPECT_EQ(ShortCutToText(form.Field().HotKey()), t.shown);
    }
    EXPECT_EQ(form.log, "") << "no button was pressed";
    EXPECT_FALSE(form.Option.Checked());
    EXPECT_TRUE(form.Field().Focused());

    // Elsewhere Alt with a letter is the accelerator still.
    ASSERT_TRUE(user::Focus(form.PageEdit(1)));
    user::PressKey(form, 'W', ssAlt);
    EXPECT_TRUE(form.Option.Checked());
}

TEST(DialogKeys, ModifiersAreNamedAsInMenus)
{
    EXPECT_EQ(ShiftStateToText(ssNone), "");
    // Each name ends in a plus sign so that the key's name can follow directly, and the order is
    // Umschalt, Strg, Alt.
    EXPECT_EQ(ShiftStateToText(ssCtrl | ssAlt), "Strg+Alt+");
    EXPECT_EQ(ShiftStateToText(ssShift | ssCtrl | ssAlt), "Umschalt+Strg+Alt+");
    EXPECT_EQ(ShortCutToText(ShortCut('W', ssCtrl | ssAlt)), "Strg+Alt+W");
}

}  // namespace
}  // namespace tarvolino
