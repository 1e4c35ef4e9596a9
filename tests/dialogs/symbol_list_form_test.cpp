// The symbol list editor as a user meets it: saving into the list at once, additions and
// removals only with OK, the blank and digit rules, Esc.
#include "dialogs/symbol_list_form.h"

#include "support/headless_app.h"
#include "ui/simulate.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace tarvolino {
namespace {

using Symbols = std::vector<std::string>;

// Fields other than Symbol and NoSpace keep the defaults of TCurrencySymbol, so the tests can tell
// what the form itself has changed.
TCurrencySymbol Def(std::string symbol, bool no_space = true)
{
    TCurrencySymbol s;
    s.Symbol = std::move(symbol);
    s.NoSpace = no_space;
    return s;
}

Symbols SymbolsOf(const TSymbolList& list)
{
    Symbols out;
    for (const TCurrencySymbol& s : list) out.push_back(s.Symbol);
    return out;
}

// The three lines stand in a fixed order, and tests name them by position: 0 is DM, 1 is Mark, 2
// is D-Mark. The form is a member, so it can still be examined after Edit has returned, and so can
// the list it worked on.
class SymbolListEditor : public ::testing::Test {
protected:
    SymbolListEditor()
    {
        list.Add(Def("DM"));
        list.Add(Def("Mark"));
        list.Add(Def("D-Mark"));
    }

    // Opens the editor on `list`; `act` works in it while it waits for the user.
    bool Edit(std::function<void(TSymbolListForm&)> act)
    {
        // The action has to be registered before EditList, which returns only once the dialog has
        // been closed. `act` must therefore end by closing the form, with OK, Abbrechen or Esc.
        // Edit passes on the result of EditList: true after OK, false after the other two.
        app.WhenModal("SymbolListForm", [this, act](TForm&) { act(editor); });
        return editor.EditList(list, "Währungssymbole für DEM");
    }
    static void Retype(TSymbolListForm& f, std::string_view text)
    {
        user::Focus(f.SymbolEdit);
        f.SymbolEdit.SelectAll();
        // Deleting first matters for an empty `text`: TypeText then types nothing, and without
        // this key the old symbol would stay in the field.
        user::PressKey(f, vk::Delete);
        user::TypeText(f, text);
    }

    // The application is declared first, so it is built before the form and destroyed after it.
    testing::HeadlessApp app;
    TSymbolListForm editor;
    TSymbolList list;
};

TEST_F(SymbolListEditor, ShowsTheListWithTheFirstLineSelected)
{
    Edit([](TSymbolListForm& f) {
        EXPECT_EQ(f.Caption(), "Währungssymbole für DEM");
        EXPECT_EQ(f.SymbolListBox.Items(), (Symbols{"DM", "Mark", "D-Mark"}));
        EXPECT_EQ(f.SymbolListBox.ItemIndex(), 0);
        EXPECT_EQ(f.SymbolEdit.Text(), "DM");
        EXPECT_TRUE(f.moeglichRadioButton.Checked());
        EXPECT_FALSE(f.alsKommaCheckBox.Visible());
        user::Click(f.AbbrechenButton);
    });
    // Closing empties the form's own list box; the symbols live on in `list`.
    EXPECT_EQ(editor.SymbolListBox.ItemCount(), 0);
}

TEST_F(SymbolListEditor, SavedEditOfAnExistingLineSurvivesAbbrechen)
{
    const bool ok = Edit([](TSymbolListForm& f) {
        user::Pick(f.SymbolListBox, 1);
        Retype(f, "Marks");
        // Unsaved typing makes saving the default button, and once it is saved the default goes
        // back to OK, as checked further down.
        EXPECT_TRUE(f.SymbolSpeichernButton.Default());
        user::Click(f.caseSensitiveCheckBox);
        user::Click(f.nieRadioButton);
        ASSERT_TRUE(user::Click(f.SymbolSpeichernButton));
        EXPECT_EQ(f.SymbolListBox.Items(), (Symbols{"DM", "Marks", "D-Mark"}));
        EXPECT_EQ(f.SymbolListBox.ItemIndex(), 1);
        EXPECT_TRUE(f.OkButton.Default());
        user::Click(f.AbbrechenButton);
    });
    EXPECT_FALSE(ok);
    // Abbrechen made Edit return false, yet the new text, the case flag and the dot rule are all
    // in `list`, because saving an existing line writes through at once.
    EXPECT_EQ(SymbolsOf(list), (Symbols{"DM", "Marks", "D-Mark"}));
    EXPECT_TRUE(list[1].CaseSensitive);
    EXPECT_EQ(list[1].Dot, TDot::DotNever);
}

TEST_F(SymbolListEditor, AdditionsAndRemovalsNeedOk)
{
    // The same steps run twice, first ended by Esc and then by OK. Removing DM leaves Mark and
    // D-Mark, and the saved new symbol is appended as the third line. The second run expects the
    // same three lines, which works only if Esc left `list` untouched.
    auto add_and_delete = [](TSymbolListForm& f) {
        user::Pick(f.SymbolListBox, 0);
        user::Click(f.LoeschenButton);
        EXPECT_EQ(f.SymbolEdit.Text(), "");
        user::Click(f.NeuButton);
        EXPECT_EQ(f.SymbolListBox.ItemIndex(), -1);
        EXPECT_EQ(f.ActiveControl(), &f.SymbolEdit);
        user::TypeText(f, "Deutsche Mark");
        user::Click(f.SymbolSpeichernButton);
        EXPECT_EQ(f.SymbolListBox.Items(), (Symbols{"Mark", "D-Mark", "Deutsche Mark"}));
    };
    EXPECT_FALSE(Edit([&](TSymbolListForm& f) {
        add_and_delete(f);
        user::PressKey(f, vk::Escape);
    }));
    EXPECT_EQ(SymbolsOf(list), (Symbols{"DM", "Mark", "D-Mark"}));

    EXPECT_TRUE(Edit([&](TSymbolListForm& f) {
        add_and_delete(f);
        user::Click(f.OkButton);
    }));
    EXPECT_EQ(SymbolsOf(list), (Symbols{"Mark", "D-Mark", "Deutsche Mark"}));
    EXPECT_FALSE(list[2].NoSpace) << "a symbol of several words is never joined to a number";
}

TEST_F(SymbolListEditor, NewDefinitionLeftUnsavedIsDropped)
{
    EXPECT_TRUE(Edit([](TSymbolListForm& f) {
        user::Click(f.NeuButton);
        user::TypeText(f, "Taler");
        // Picking another line while "Taler" is typed but not saved discards it without a
        // question, so the OK that follows has nothing to add.
        user::Pick(f.SymbolListBox, 2);
        EXPECT_EQ(f.SymbolEdit.Text(), "D-Mark");
        user::Click(f.OkButton);
    }));
    EXPECT_EQ(SymbolsOf(list), (Symbols{"DM", "Mark", "D-Mark"}));
}

TEST_F(SymbolListEditor, BlanksShrinkToOneWhenSaved)
{
    // Two, three and four blanks are tried because a single pass that turns pairs into one blank
    // would leave two blanks from three or four.
    for (const char* typed : {"Deutsche  Mark", "Deutsche   Mark", "Deutsche    Mark"}) {
        SCOPED_TRACE(typed);
        // OK in the round before left "Deutsche Mark" in the list, so it is emptied to keep the
        // rounds apart.
        list.Clear();
        EXPECT_TRUE(Edit([&](TSymbolListForm& f) {
            user::Click(f.NeuButton);
            user::TypeText(f, typed);
            user::Click(f.SymbolSpeichernButton);
            EXPECT_EQ(f.SymbolEdit.Text(), "Deutsche Mark");
            user::Click(f.OkButton);
        }));
        EXPECT_EQ(SymbolsOf(list), Symbols{"Deutsche Mark"});
    }
}

TEST_F(SymbolListEditor, TheSymbolDecidesWhatCanBeSavedAndJoined)
{
    // The two rules are independent. A digit or an empty text forbids saving but leaves the
    // joining box usable; a blank inside, as in "D Mark", allows saving but rules out joining.
    struct Case {
        const char* typed;
        bool can_save, may_join;
    };
    const Case cases[] = {
        {"DM", true, true}, {"", false, true}, {"DM2", false, true}, {"D Mark", true, false}, {"7", false, true},
    };
    Edit([&](TSymbolListForm& f) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.typed);
            user::Pick(f.SymbolListBox, 0);
            Retype(f, c.typed);
            EXPECT_EQ(f.SymbolSpeichernButton.Enabled(), c.can_save);
            EXPECT_EQ(f.noSpaceCheckBox.Enabled(), c.may_join);
            // Disabling the box is not enough: a tick left over from DM would still be stored, so
            // it has to be cleared too.
            if (!c.may_join) {
                EXPECT_FALSE(f.noSpaceCheckBox.Checked());
            }
        }
        user::Click(f.AbbrechenButton);
    });
    EXPECT_EQ(SymbolsOf(list), (Symbols{"DM", "Mark", "D-Mark"}));
}

TEST_F(SymbolListEditor, OkWithNoLinesEmptiesTheList)
{
    EXPECT_TRUE(Edit([](TSymbolListForm& f) {
        // The lines below move up after a removal, so index 0 is picked again until the three
        // lines of the fixture are gone.
        for (int i = 0; i < 3; ++i) {
            user::Pick(f.SymbolListBox, 0);
            user::Click(f.LoeschenButton);
        }
        EXPECT_EQ(f.SymbolListBox.ItemCount(), 0);
        user::Click(f.OkButton);
    }));
    EXPECT_TRUE(list.Empty());
}

TEST_F(SymbolListEditor, SavingWithNothingShownAddsTheTypedSymbol)
{
    list.Clear();
    EXPECT_TRUE(Edit([](TSymbolListForm& f) {
        // With an empty list no definition is current, and typing followed by saving has to create
        // one without NeuButton being clicked first.
        EXPECT_FALSE(f.CurrentDefinition().has_value());
        user::TypeInto(f.SymbolEdit, "kg");
        user::Click(f.SymbolSpeichernButton);
        user::Click(f.OkButton);
    }));
    EXPECT_EQ(SymbolsOf(list), Symbols{"kg"});
}

TEST_F(SymbolListEditor, HilfeOpensItsTopic)
{
    std::vector<int> topics;
    // The handler writes into a local of this test, so it must be set before the form opens. Help
    // does not close the dialog, hence the extra click on Abbrechen.
    editor.ShowHelp = [&](int topic) { topics.push_back(topic); };
    Edit([](TSymbolListForm& f) {
        user::Click(f.HilfeButton);
        user::Click(f.AbbrechenButton);
    });
    EXPECT_EQ(topics, std::vector<int>{1020});
}

}  // namespace
}  // namespace tarvolino
