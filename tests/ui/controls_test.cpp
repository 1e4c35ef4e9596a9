/*
 * Drives the form library's controls without a display and checks what they hold, paint and
 * report. Apart from the caption test, each test sets up an application first, then a TForm, and
 * adds its controls to that form. State is changed in two ways: by calling the controls directly,
 * as program code would, and through the user:: helpers, which stand for clicks and keys. Many of
 * those helpers return whether the input was taken, and some tests check that result too. The last
 * test swaps in a recording peer factory to see which calls leave the controls for the backend,
 * and in what order.
 */
#include "support/headless_app.h"
#include "ui/buttons.h"
#include "ui/containers.h"
#include "ui/edits.h"
#include "ui/lists.h"
#include "ui/menu.h"
#include "ui/misc_controls.h"
#include "ui/simulate.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tarvolino {
namespace {

TEST(RichEdit, FormatsFollowTheirCharactersThroughEdits)
{
    testing::HeadlessApp app;
    TForm form("F");
    auto& rich = form.Add<TRichEdit>("Rich");
    form.Show();
    rich.SetText("=A1*1,95583+2");
    rich.Select(4, 7);  // "1,95583"
    rich.SetSelStyle(fsBold);
    rich.Select(12, 1);
    rich.SetSelColor(clRed);
    // Writes one letter per character, so a whole format run compares as one string. Red is asked
    // first: a character both red and bold would show as "r".
    auto styles = [&] {
        std::string s;
        for (std::size_t i = 0; i < rich.Text().size(); ++i)
            s += rich.CharFormatAt(i).color == clRed ? 'r' : (rich.CharFormatAt(i).style & fsBold ? 'b' : '.');
        return s;
    };
    // Positions 4 to 10 are the seven characters of the number, 11 is the plain "+", and 12 is the
    // red "2".
    EXPECT_EQ(styles(), "....bbbbbbb.r");

    // Typing after a bold character continues bold; deleting takes formats along.
    user::SelectText(rich, 11, 0);
    // The caret stands between the bold "3" at 10 and the plain "+" at 11; the new character takes
    // its format from the left, giving eight bold ones.
    user::TypeText(form, "0");
    EXPECT_EQ(rich.Text(), "=A1*1,955830+2");
    EXPECT_EQ(styles(), "....bbbbbbbb.r");
    // Removes the four plain characters "=A1*". Formats tied to positions instead of characters
    // would leave "....bbbbbb" here.
    user::SelectText(rich, 0, 4);
    user::PressKey(form, vk::Delete);
    EXPECT_EQ(styles(), "bbbbbbbb.r");

    rich.SetText("neu");
    EXPECT_EQ(styles(), "...") << "a new text takes the control's font";
    // Changes the control's own font, not a selection; the text set next starts out with it.
    rich.SetFontStyle(fsBold);
    rich.SetText("fett");
    EXPECT_EQ(styles(), "bbbb");
}

TEST(OwnerDrawnCombo, RowsArePaintedByTheHandlerWithTheirIndexRectAndState)
{
    testing::HeadlessApp app;
    TForm form("F");
    auto& colours = form.Add<TComboBox>("FarbenComboBox");
    colours.SetStyle(TComboBoxStyle::DropDownList);
    colours.SetOwnerDraw(true);
    colours.SetItemHeight(22);
    colours.SetDropDownCount(16);
    // Indexed by row, so the order has to match the names added below: row 1 is "Blau" and clBlue.
    const TColor swatches[] = {clBlack, clBlue, clAqua};
    for (const char* name : {"Schwarz", "Blau", "Türkis"}) colours.AddItem(name);
    // The first FillRect uses the brush as the handler receives it, which is how a selected row
    // gets its highlight. Setting the swatch colour before it would paint the whole row in that
    // colour.
    colours.OnDrawItem = [&](TComponent&, int index, TCanvas& canvas, TRect rect, TOwnerDrawStates) {
        canvas.FillRect(rect);
        // The range check keeps an index outside the three swatches, such as -1 for no row, from
        // reading past the array.
        canvas.brush_color = index >= 0 && index < 3 ? swatches[index] : clBlack;
        canvas.Rectangle({rect.left + 4, rect.top + 1, rect.left + 100, rect.bottom - 1});
    };

    // The swatch runs from x = 4 to 100 in a row 22 high, so at mid-height x = 50 is inside it, x
    // = 4 on its outline and x = 110 beyond it.
    const TBitmap row = user::DrawRow(colours, 1, odNone);
    ASSERT_EQ(row.Height(), 22);
    EXPECT_EQ(row.Pixel(50, 11), clBlue);
    EXPECT_EQ(row.Pixel(4, 11), clBlack) << "outline in the pen colour";
    EXPECT_EQ(row.Pixel(110, 11), clWindow) << "the rest of the row in the list's background";
    EXPECT_EQ(user::DrawRow(colours, 2, odSelected).Pixel(110, 11), clHighlight);

    // Without the owner-draw style the row's text is written.
    colours.SetOwnerDraw(false);
    // The handler is still assigned but writes no text, so a recorded "Türkis" can only come from
    // the control's own painting.
    std::vector<TBitmapCanvas::Text> texts;
    user::DrawRow(colours, 2, odNone, &texts);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "Türkis");
}

TEST(Lists, SelectionFollowsInsertAndDeleteAndTextFollowsTheComboSelection)
{
    testing::HeadlessApp app;
    TForm form("F");
    auto& list = form.Add<TListBox>("profileListBox");
    list.SetItems({"Unbenannt", "Büro", "Privat"});
    // The selection stays with "Büro", not with a row number: inserting above moves it from 1 to
    // 2, deleting above brings it back to 1.
    list.SetItemIndex(1);
    list.InsertItem(0, "Erster");
    EXPECT_EQ(list.ItemIndex(), 2);
    list.DeleteItem(0);
    EXPECT_EQ(list.ItemIndex(), 1);
    EXPECT_EQ(list.IndexOf("bÜRO"), 1) << "names compare without regard to case";
    list.DeleteItem(1);
    EXPECT_EQ(list.ItemIndex(), -1) << "the selected row went away";
    // Two rows are left, so 7 is out of range and nothing is selected.
    list.SetItemIndex(7);
    EXPECT_EQ(list.ItemIndex(), -1);

    auto& combo = form.Add<TComboBox>("Combo");
    combo.SetStyle(TComboBoxStyle::DropDownList);
    combo.AddItem("EUR", 0);
    combo.AddItem("DEM", 3);
    // Finds the row by the value stored with it, not by its text: 3 belongs to "DEM" in row 1.
    combo.SetItemIndex(combo.IndexOfData(3));
    EXPECT_EQ(combo.Text(), "DEM");
    combo.ClearItems();
    EXPECT_EQ(combo.Text(), "");
}

// Typing goes into a drop-down's own field and leaves no row selected; a drop-down list
// has no field to type into.
TEST(Lists, TypingIntoAComboBoxFieldChangesItsTextOnlyAsADropDown)
{
    struct Case {
        TComboBoxStyle style;
        const char* typed;
        const char* text;
        int index;
        int changes;
    };
    // In the second case three Backspaces empty "DEM" and the last character is the fourth change;
    // the Backspace that finds nothing raises no OnChange.
    const Case cases[] = {
        {TComboBoxStyle::DropDown, "12,5", "DEM12,5", -1, 4},
        {TComboBoxStyle::DropDown, "\b\b\b\b\x80", "\x80", -1, 4},  // the fourth Backspace finds nothing
        {TComboBoxStyle::DropDownList, "12", "DEM", 1, 0},
    };
    for (const Case& c : cases) {
        testing::HeadlessApp app;
        TForm form("F");
        auto& combo = form.Add<TComboBox>("KursCombo");
        combo.SetStyle(c.style);
        combo.SetItems({"EUR", "DEM"});
        combo.SetItemIndex(1);
        int changes = 0;
        // Attached after the row is chosen, so the count holds only what the typing causes.
        combo.OnChange = [&changes](TComponent&) { ++changes; };
        form.Show();
        // True for the drop-down list as well: it takes the keys, though its text, row and change
        // count stay as they were.
        ASSERT_TRUE(user::TypeInto(combo, c.typed));
        EXPECT_EQ(combo.Text(), c.text) << c.typed;
        EXPECT_EQ(combo.ItemIndex(), c.index) << c.typed;
        EXPECT_EQ(changes, c.changes) << c.typed;
    }
}

TEST(PageControl, OnlyTheActivePageShowsAndTheFocusLeavesAPageTurnedAway)
{
    testing::HeadlessApp app;
    TForm form("F");
    auto& pages = form.Add<TPageControl>("Pages");
    auto& first = pages.Add<TTabSheet>("AllgemeinTabSheet");
    auto& second = pages.Add<TTabSheet>("WaehrungsrechnerTabSheet");
    auto& on_first = first.Add<TEdit>("Cus1KursEdit");
    auto& on_second = second.Add<TCheckBox>("WrgCheckBox");
    form.Show();
    EXPECT_EQ(pages.ActivePageIndex(), 0);
    EXPECT_TRUE(on_first.Showing());
    EXPECT_FALSE(on_second.Showing());
    ASSERT_TRUE(on_first.SetFocus());

    bool allow = false;
    // Reads allow at the time of each call, so the test can refuse the first click and permit the
    // second with the same handler.
    pages.OnChanging = [&](TComponent&, bool& a) { a = allow; };
    // The click counts as delivered even though the page does not turn.
    EXPECT_TRUE(user::ClickTab(pages, 1));
    EXPECT_EQ(pages.ActivePage(), &first) << "OnChanging refused";
    allow = true;
    user::ClickTab(pages, 1);
    EXPECT_EQ(pages.ActivePage(), &second);
    EXPECT_FALSE(on_first.Focused());
    EXPECT_EQ(second.PageIndex(), 1);
    pages.SetActivePage(first);
    EXPECT_TRUE(on_first.SetFocus()) << "turning back in code, as the validation does";
}

TEST(UpDown, StepsFromTheNumberInItsEditWithinItsRange)
{
    testing::HeadlessApp app;
    TForm form("F");
    auto& edit = form.Add<TEdit>("EingabeNachkommastellenEdit");
    auto& up_down = form.Add<TUpDown>("UpDown1");
    up_down.SetRange(0, 15);
    // Linking the edit writes the current position into it, hence the "0" before anything is
    // typed.
    up_down.SetAssociate(&edit);
    form.Show();
    EXPECT_EQ(edit.Text(), "0");
    user::TypeInto(edit, "4");  // caret at the start: "40"
    EXPECT_EQ(edit.Text(), "40");
    // The number is read back from the edit and limited before the step: 40 becomes 15, and one
    // step down gives 14.
    user::ClickUpDown(up_down, false);
    EXPECT_EQ(up_down.Position(), 14) << "40 is taken as the range's top";
    EXPECT_EQ(edit.Text(), "14");
    user::ClickUpDown(up_down, true);
    // The second step up starts from 15 and stays there; the range does not wrap round to 0.
    user::ClickUpDown(up_down, true);
    EXPECT_EQ(edit.Text(), "15");
    up_down.SetPosition(-3);
    EXPECT_EQ(edit.Text(), "0");
}

TEST(Menus, RadioItemsCheckOneOfTheirGroupAndClicksReachOnlyEnabledItems)
{
    testing::HeadlessApp app;
    TForm form("RechnerForm");
    auto& menu = form.AddComponent<TMainMenu>("MainMenu1");
    form.SetMenu(&menu);
    auto& precision = menu.Items().Add("Einstellungen2", "&Genauigkeit");
    std::vector<TMenuItem*> items;
    for (const char* caption : {"&hochgenau", "&Überweisung", "&Münze", "laut &Einstellungen"}) {
        auto& item = precision.Add(caption, caption);
        item.SetRadioItem(true);
        items.push_back(&item);
    }
    // Lies in the same submenu as the four items above but in group 1, so only the group index
    // keeps its check mark apart from theirs.
    auto& other_group = precision.Add("Other", "anders");
    other_group.SetRadioItem(true);
    other_group.SetGroupIndex(1);
    other_group.SetChecked(true);

    items[2]->SetChecked(true);
    items[0]->SetChecked(true);
    EXPECT_TRUE(items[0]->Checked());
    EXPECT_FALSE(items[2]->Checked());
    EXPECT_TRUE(other_group.Checked()) << "another group index is another group";

    int clicks = 0;
    items[1]->OnClick = [&](TComponent&) { ++clicks; };
    EXPECT_FALSE(user::ClickMenuItem(*items[1])) << "the window of a main menu is not shown";
    form.Show();
    EXPECT_TRUE(user::ClickMenuItem(*items[1]));
    // Disabling the parent is enough to block the item, which is itself still enabled; clicks
    // therefore stays at 1.
    precision.SetEnabled(false);
    EXPECT_FALSE(user::ClickMenuItem(*items[1]));
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(user::ClickMenuItem(precision)) << "a submenu is opened, not clicked";

    items[3]->SetShortCut(ShortCut('R', ssCtrl | ssAlt));
    EXPECT_EQ(items[3]->ShortCutText(), "Strg+Alt+R");
    EXPECT_EQ(ShortCutToText(ShortCut(vk::F1 + 4, ssShift)), "Umschalt+F5");
    EXPECT_EQ(ShortCutToText(0), "");
}

TEST(Captions, AcceleratorMarksAreDroppedAndDoubledOnesShowOnce)
{
    // In "&&&A" the first two marks give one "&" and the third marks the "A". A mark at the very
    // end has no letter to mark and is dropped.
    const std::pair<const char*, const char*> cases[] = {
        {"&OK", "OK"},  {"Abb&rechen", "Abbrechen"}, {"Rundung && Genauigkeit", "Rundung & Genauigkeit"},
        {"&&&A", "&A"}, {"Ende&", "Ende"},           {"", ""},
    };
    for (const auto& [caption, shown] : cases) EXPECT_EQ(StripAccelerator(caption), shown) << caption;
}

// A backend that records what reaches its peers.
struct RecordingPeers : PeerFactory {
    // One log for all peers, so the order of calls across different controls can be compared.
    std::vector<std::string> log;
    struct Peer : ControlPeer {
        Peer(RecordingPeers& owner, TControl& control) : owner(owner), control(control) {}
        void Sync(Property property) override
        {
            // The property is logged as its number; the expected entries are built with the same
            // cast and do not depend on the enum's values.
            owner.log.push_back(control.Name() + " sync " + std::to_string(static_cast<int>(property)));
        }
        RecordingPeers& owner;
        TControl& control;
    };
    std::unique_ptr<ControlPeer> CreatePeer(TControl& control) override
    {
        log.push_back(control.Name() + " created");
        return std::make_unique<Peer>(*this, control);
    }
    std::unique_ptr<MenuPeer> CreateMenuPeer(TMenu& menu) override
    {
        log.push_back(menu.Name() + " menu created");
        return nullptr;
    }
};

TEST(Peers, AreCreatedWhenTheFormFirstShowsAndHearOfEveryChangeAfterwards)
{
    HeadlessMessageLoop loop;
    // Declared before the application and the form, so it is destroyed after them: each peer keeps
    // a reference to this object and its log.
    RecordingPeers peers;
    TApplication app(loop, &peers);
    TForm form("Form");
    auto& box = form.Add<TGroupBox>("Box");
    auto& check = box.Add<TCheckBox>("Check");
    check.SetChecked(true);
    EXPECT_TRUE(peers.log.empty()) << "no window before the form is shown";

    form.Show();
    // Parents come before their children. The check mark set before Show causes no sync of its
    // own; only changes made once a peer exists are reported.
    EXPECT_EQ(peers.log, (std::vector<std::string>{"Form created", "Box created", "Check created",
                                                   "Form sync " + std::to_string(static_cast<int>(Property::Visible)),
                                                   "Form sync " + std::to_string(static_cast<int>(Property::Active)),
                                                   "Check sync " + std::to_string(static_cast<int>(Property::Focus))}))
        << "shown, then activated after OnShow, then the focus";
    peers.log.clear();
    check.SetChecked(false);
    // The form is already showing, so the new control gets its peer at once and its text arrives
    // as a separate sync.
    auto& later = box.Add<TEdit>("Later");
    later.SetText("x");
    EXPECT_EQ(peers.log, (std::vector<std::string>{"Check sync " + std::to_string(static_cast<int>(Property::Checked)),
                                                   "Later created",
                                                   "Later sync " + std::to_string(static_cast<int>(Property::Text))}));
}

}  // namespace
}  // namespace tarvolino
