// The settings dialog as a user meets it: live editing, OK, Übernehmen, Abbrechen and the
// close box, the refusal of a custom currency without rate, the custom currency rows,
// the enabling rules, the hot key fields, help and the window position.
#include "dialogs/settings/einstellungen2_form.h"

#include "dialogs/currency_list.h"
#include "dialogs/settings/colour_list.h"
#include "config/settings.h"
#include "dialogs/symbol_list_form.h"
#include "settings_dialog_fixture.h"
#include "ui/simulate.h"
#include "test_paths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace tarvolino {
namespace {

using Names = std::vector<std::string>;

// Checks the dialog by comparing three states: the controls, the live record f.Settings() and the
// registry read by StoredValue. The edits tested here reach the record while the dialog is open;
// OK and Übernehmen carry them to the registry and call the subscribers, Abbrechen reloads the
// record, and the close box leaves record and registry different. Several tests run a table of
// cases on one reused form and close it at the end of each round. These enumerators are used as
// tab indexes, so their order has to match the tabs of PageControl1.
enum Page { Allgemein, Waehrungen, Rechner, Symbole, Zahlen, Anwendungen, Zwischenablage, Profile };

class SettingsDialog : public testing::SettingsDialogFixture {
protected:
    // Reuses the existing form and clicks the tab only when another page is active, as the dialog
    // keeps its page while hidden. After form.reset() the next call builds a new dialog.
    TEinstellungen2Form& Open(Page page = Allgemein)
    {
        TEinstellungen2Form& f = form ? *form : Create();
        f.Show();
        if (f.PageControl1.ActivePageIndex() != page) {
            EXPECT_TRUE(user::ClickTab(f.PageControl1, page));
        }
        return f;
    }
    // The fallback keeps a missing value apart from one stored as an empty string, which some
    // tests expect.
    std::string StoredValue(const std::string& key) { return Stored("Profile Unbenannt", key).value_or("<none>"); }
    // Runs close three times: two refusals, then success. The flags tell what that success means:
    // saves, whether the registry gets the values, and stays_open, whether the dialog remains
    // visible.
    void ExpectRefusalOfCustomCurrencyWithoutRate(const std::function<void(TEinstellungen2Form&)>& close, bool saves,
                                                  bool stays_open);
};

// One edit of the record through one control, on its page.
struct LiveEdit {
    const char* what;
    Page page;
    std::function<void(TEinstellungen2Form&)> act;
    const char* key;  // the stored value it changes
    // Also expected after the edit and after Abbrechen, since only saving touches the registry.
    const char* stored_before;
    const char* stored_after;
};

const std::vector<LiveEdit>& LiveEdits()
{
    // Built once and shared by the tests below. In the first row the typed bracket joins the
    // stored one, so "(" becomes "[(" rather than "[".
    static const std::vector<LiveEdit> edits = {
        // Each edit leaves the controls of the later ones enabled.
        {"left bracket", Allgemein, [](auto& f) { user::TypeInto(f.KlammerAufEdit, "["); }, "OutputLeftBracket", "(",
         "[("},
        {"replace instead of add", Allgemein, [](auto& f) { user::Click(f.ersetzenRadioButton); }, "OutputReplace", "0",
         "1"},
        {"calculator row DEM", Rechner, [](auto& f) { user::Click(*f.DisplayCheckBox[3]); }, "CalculatorLineDEM", "1",
         "0"},
        {"calculator precision", Rechner, [](auto& f) { user::Click(f.RechnerAnzeigeRadioButton0); },
         "CalculatorPrecision", "1", "0"},
        {"search ATS", Symbole, [](auto& f) { user::Click(*f.AcceptCheckBox[1]); }, "InputAcceptATS", "1", "0"},
        {"thousands never", Zahlen, [](auto& f) { user::Click(f.TausenderNieRadioButton); }, "InputThousandsSometimes",
         "1", "0"},
        {"negative numbers", Zahlen, [](auto& f) { user::Click(f.negativeZahlenCheckBox); }, "InputAcceptNegatives",
         "1", "0"},
        {"word colour", Anwendungen, [](auto& f) { user::Pick(f.FarbenComboBox, 2); }, "WordChangesWhichColor", "5",
         "2"},
        {"word bold", Anwendungen, [](auto& f) { user::Click(f.fettCheckBox); }, "WordChangesUnderlined", "1", "0"},
        {"excel results", Anwendungen, [](auto& f) { user::Pick(f.ExcelErgebnisseCombobox, 3); },
         "ExcelPrecision_Results", "1", "3"},
        {"clipboard label selects its choice", Zwischenablage, [](auto& f) { user::Click(f.Label7); },
         "ClipboardAsAWhole", "1", "0"},
        {"clipboard search", Zwischenablage, [](auto& f) { user::Click(f.autoSucheCheckBox); }, "ClipboardSearch", "1",
         "0"},
    };
    return edits;
}

TEST_F(SettingsDialog, EveryControlChangesTheRecordAtOnceAndAbbrechenDiscardsIt)
{
    for (const LiveEdit& edit : LiveEdits()) {
        SCOPED_TRACE(edit.what);
        TEinstellungen2Form& f = Open(edit.page);
        // This has to be a copy: Settings() returns the live record, and a reference would be
        // compared with itself.
        const TSettings before = f.Settings();
        edit.act(f);
        EXPECT_NE(f.Settings(), before) << "the record changes while the dialog is open";
        EXPECT_EQ(StoredValue(edit.key), edit.stored_before);
        notices.clear();
        ASSERT_TRUE(user::Click(f.AbbrechenButton));
        EXPECT_FALSE(f.Visible());
        // The reload has to undo the whole record, not just the edited value, and without calling
        // a subscriber.
        EXPECT_EQ(f.Settings(), before);
        EXPECT_EQ(StoredValue(edit.key), edit.stored_before);
        EXPECT_TRUE(notices.empty());
    }
}

TEST_F(SettingsDialog, OkSavesEveryPageAndNotifiesInSlotOrder)
{
    // The form and the registry carry over, so the saved edits pile up from row to row. That works
    // because each row watches a key of its own.
    for (const LiveEdit& edit : LiveEdits()) {
        SCOPED_TRACE(edit.what);
        TEinstellungen2Form& f = Open(edit.page);
        edit.act(f);
        notices.clear();
        ASSERT_TRUE(user::Click(f.OkButton));
        EXPECT_FALSE(f.Visible());
        EXPECT_EQ(StoredValue(edit.key), edit.stored_after);
        EXPECT_EQ(notices, (Names{"applied 1", "applied 2", "applied 3", "applied 4"}));
    }
}

TEST_F(SettingsDialog, UebernehmenSavesAndStaysOpen)
{
    TEinstellungen2Form& f = Open(Zahlen);
    user::Click(f.NullVorKommaCheckBox);
    ASSERT_TRUE(user::Click(f.UebernehmenButton));
    EXPECT_TRUE(f.Visible());
    EXPECT_EQ(StoredValue("InputAcceptZero"), "1");
    // notices was not cleared, so this also shows that opening and ticking called no subscriber.
    EXPECT_EQ(notices, (Names{"applied 1", "applied 2", "applied 3", "applied 4"}));
}

TEST_F(SettingsDialog, EscapeIsAbbrechen)
{
    TEinstellungen2Form& f = Open(Zahlen);
    user::Click(f.NullVorKommaCheckBox);
    ASSERT_TRUE(user::PressKey(f, vk::Escape));
    EXPECT_FALSE(f.Visible());
    EXPECT_FALSE(f.Settings().InputAcceptZero);
    EXPECT_FALSE(f.NullVorKommaCheckBox.Checked());
}

TEST_F(SettingsDialog, CloseBoxKeepsTheEditUnsavedUntilAbbrechen)
{
    TEinstellungen2Form& f = Open(Zahlen);
    user::Click(f.NullVorKommaCheckBox);
    ASSERT_TRUE(user::CloseBox(f));
    EXPECT_FALSE(f.Visible());
    // Record and registry now differ: the edit is true in the one and still 0 in the other, and no
    // subscriber has heard of it.
    EXPECT_TRUE(f.Settings().InputAcceptZero);
    EXPECT_EQ(StoredValue("InputAcceptZero"), "0");
    EXPECT_TRUE(notices.empty());

    // Opening reads the record, so the unsaved tick is back; it takes Abbrechen to fetch the
    // stored 0 again.
    Open(Zahlen);
    EXPECT_TRUE(f.NullVorKommaCheckBox.Checked());
    user::Click(f.AbbrechenButton);
    EXPECT_FALSE(f.Settings().InputAcceptZero);
    EXPECT_FALSE(f.NullVorKommaCheckBox.Checked());
}

// Currency 2 has a symbol and no rate, currency 3 the rate 0: the dialog refuses to
// close until both are mended, each time on the page "Allgemein" in the failing field.
void SettingsDialog::ExpectRefusalOfCustomCurrencyWithoutRate(const std::function<void(TEinstellungen2Form&)>& close,
                                                              bool saves, bool stays_open)
{
    TEinstellungen2Form& f = Open(Allgemein);
    user::TypeInto(f.Cus1ISOSymbolEdit, "CHF");
    user::TypeInto(f.Cus1KursEdit, "1,6");
    user::TypeInto(f.Cus2ISOSymbolEdit, "USD");
    user::TypeInto(f.Cus3ISOSymbolEdit, "GBP");
    user::TypeInto(f.Cus3KursEdit, "0");
    // Another page is opened so that the refusal has to bring Allgemein back itself.
    user::ClickTab(f.PageControl1, Rechner);
    notices.clear();
    platform.messageBoxes.Expect(IdOk, "Bitte geben Sie");
    close(f);
    ASSERT_EQ(platform.messageBoxes.Shown().size(), 1u);
    const MessageBoxRecord& box = platform.messageBoxes.Shown().back();
    EXPECT_EQ(box.caption, "Tarvolino");
    EXPECT_EQ(box.flags, MbOk | MbIconStop);
    EXPECT_TRUE(f.Visible());
    EXPECT_EQ(f.PageControl1.ActivePage(), &f.AllgemeinTabSheet);
    EXPECT_EQ(f.ActiveControl(), &f.Cus2KursEdit) << "the first currency without rate";
    // CHF is complete, yet the refusal of row 2 keeps it out of the registry too: nothing is saved
    // in part.
    EXPECT_EQ(StoredValue("CustomCurrency1Symbol"), "");
    EXPECT_TRUE(notices.empty());

    // with a rate for 2, currency 3 and its rate 0 is next
    platform.messageBoxes.Expect(IdOk, "Bitte geben Sie");
    user::TypeInto(f.Cus2KursEdit, "1.1");
    EXPECT_EQ(f.Cus2KursEdit.Text(), "1,1") << "the decimal key filter";
    // Refused again for row 3, whose rate 0 counts as none; this uses up the second queued answer.
    close(f);
    EXPECT_EQ(f.ActiveControl(), &f.Cus3KursEdit);

    // a currency without symbol needs no rate
    user::Focus(f.Cus3ISOSymbolEdit);
    // Only the symbol is cleared. The rate 0 is not touched, and the row passes because it no
    // longer names a currency.
    f.Cus3ISOSymbolEdit.SelectAll();
    user::PressKey(f, vk::Delete);
    close(f);
    // Still two boxes and no answer left over: the third attempt went through without a message.
    EXPECT_EQ(platform.messageBoxes.Shown().size(), 2u);
    EXPECT_EQ(platform.messageBoxes.PendingAnswers(), 0u);
    EXPECT_EQ(f.Visible(), stays_open);
    // The close box leaves the registry empty here, while the record holds 1,1 whichever way the
    // dialog was closed.
    EXPECT_EQ(StoredValue("CustomCurrency2Rate"), saves ? "1,1" : "");
    EXPECT_EQ(f.Settings().CustomCurrency2Rate, "1,1");
}

TEST_F(SettingsDialog, OkRefusesCustomCurrencyWithoutRate)
{
    ExpectRefusalOfCustomCurrencyWithoutRate([](auto& f) { user::Click(f.OkButton); }, true, false);
}

TEST_F(SettingsDialog, UebernehmenRefusesCustomCurrencyWithoutRate)
{
    ExpectRefusalOfCustomCurrencyWithoutRate([](auto& f) { user::Click(f.UebernehmenButton); }, true, true);
}

TEST_F(SettingsDialog, CloseBoxRefusesCustomCurrencyWithoutRate)
{
    // The close box checks the rates as well, but its success saves nothing.
    ExpectRefusalOfCustomCurrencyWithoutRate([](auto& f) { user::CloseBox(f); }, false, false);
}

TEST_F(SettingsDialog, AbbrechenIsAlwaysPossible)
{
    TEinstellungen2Form& f = Open(Allgemein);
    // A symbol without a rate, which the other ways out refuse; Abbrechen drops it, so there is
    // nothing to check.
    user::TypeInto(f.Cus1ISOSymbolEdit, "CHF");
    ASSERT_TRUE(user::Click(f.AbbrechenButton));
    EXPECT_FALSE(f.Visible());
    EXPECT_TRUE(platform.messageBoxes.Shown().empty());
    EXPECT_EQ(f.Settings().CustomCurrency1Symbol, "");
    EXPECT_EQ(f.Cus1ISOSymbolEdit.Text(), "");
}

struct CustomRows {
    const char* symbols[3];
};

TEST_F(SettingsDialog, LeavingTheCustomCurrencyGroupClosesItsGaps)
{
    struct Case {
        CustomRows typed, compacted;
    };
    // Leaving the group makes at most one move: the first empty row takes the next filled one. In
    // the first case AAA moves from row 2 to row 1 and row 2 stays empty although BBB follows; in
    // the second BBB goes straight from row 3 to row 1.
    const Case cases[] = {
        {{{"", "AAA", "BBB"}}, {{"AAA", "", "BBB"}}},
        {{{"", "", "BBB"}}, {{"BBB", "", ""}}},
        {{{"AAA", "", "BBB"}}, {{"AAA", "BBB", ""}}},
        {{{"AAA", "BBB", ""}}, {{"AAA", "BBB", ""}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.typed.symbols[0]) + "|" + c.typed.symbols[1] + "|" + c.typed.symbols[2]);
        form.reset();
        TEinstellungen2Form& f = Open(Allgemein);
        TEdit* symbols[] = {&f.Cus1ISOSymbolEdit, &f.Cus2ISOSymbolEdit, &f.Cus3ISOSymbolEdit};
        TEdit* rates[] = {&f.Cus1KursEdit, &f.Cus2KursEdit, &f.Cus3KursEdit};
        for (int row = 0; row < 3; ++row) {
            if (*c.typed.symbols[row] == 0) continue;
            user::TypeInto(*symbols[row], c.typed.symbols[row]);
            // Gives rows 1 to 3 the rates 2, 3 and 4, so a filled row has a rate that must move
            // with its symbol.
            user::TypeInto(*rates[row], std::to_string(row + 2));
        }
        user::Click(f.ersetzenRadioButton);  // the focus leaves the group
        for (int n = 1; n <= 3; ++n) {
            const std::string expected = c.compacted.symbols[n - 1];
            EXPECT_EQ(f.Settings().CustomCurrencySymbol(n), expected) << n;
            EXPECT_EQ(symbols[n - 1]->Text(), expected) << n;
            // A row has a rate exactly when it has a symbol, so a rate left behind by a moved
            // symbol would fail here.
            EXPECT_EQ(f.Settings().CustomCurrencyRate(n).empty(), expected.empty()) << n;
            // Custom rows 1 to 3 have the ids 11 to 13, which index the calculator and search
            // boxes.
            const auto id = static_cast<std::size_t>(10 + n);
            EXPECT_EQ(f.DisplayCheckBox[id]->Enabled(), !expected.empty()) << n;
            EXPECT_EQ(f.AcceptCheckBox[id]->Enabled(), !expected.empty()) << n;
            EXPECT_EQ(f.KontextButton[id]->Enabled(), !expected.empty()) << n;
            EXPECT_EQ(f.AcceptCheckBox[id]->Caption(), expected) << n;
        }
        user::Click(f.AbbrechenButton);
    }
}

TEST_F(SettingsDialog, OnlyTheTextsMoveWhenRowsCloseUp)
{
    TEinstellungen2Form& f = Open(Allgemein);
    // Set in the record directly, to mark the output format of id 12 before its texts move up to
    // id 11.
    f.Settings().Output[12].Decimals = 4;
    user::TypeInto(f.Cus2ISOSymbolEdit, "USD");
    user::TypeInto(f.Cus2KursEdit, "1,1");
    user::TypeInto(f.CUS2NameEdit, "Dollar");
    user::Click(f.ersetzenRadioButton);
    EXPECT_EQ(f.Settings().CustomCurrency1Symbol, "USD");
    EXPECT_EQ(f.Settings().CustomCurrency1Rate, "1,1");
    EXPECT_EQ(f.Settings().CustomCurrency1Name, "Dollar");
    EXPECT_EQ(f.Cus1NameEdit.Text(), "Dollar");
    // The 4 stays with id 12 and id 11 keeps its 2: USD now uses the format of the first custom
    // currency.
    EXPECT_EQ(f.Settings().Output[12].Decimals, 4);
    EXPECT_EQ(f.Settings().Output[11].Decimals, 2);
}

TEST_F(SettingsDialog, ClearedCustomTargetCurrencyFallsBackToEuro)
{
    TEinstellungen2Form& f = Open(Allgemein);
    user::TypeInto(f.Cus1ISOSymbolEdit, "CHF");
    user::TypeInto(f.Cus1KursEdit, "1,6");
    user::TypeInto(f.Cus2ISOSymbolEdit, "USD");
    user::TypeInto(f.Cus2KursEdit, "1,1");
    user::Click(f.ersetzenRadioButton);
    // Eleven fixed currencies in rows 0 to 10 and the two custom ones, so row 12 is USD with id
    // 12.
    ASSERT_EQ(f.StandardZielwaehrungComboBox.ItemCount(), 13);
    ASSERT_TRUE(user::Pick(f.StandardZielwaehrungComboBox, 12));
    EXPECT_EQ(f.Settings().OutputDefaultCurrency, 12);
    user::ClickTab(f.PageControl1, Rechner);
    user::Click(*f.DisplayCheckBox[12]);
    EXPECT_TRUE(f.Settings().CalculatorLine[12]);
    user::ClickTab(f.PageControl1, Allgemein);

    user::Focus(f.Cus2ISOSymbolEdit);
    f.Cus2ISOSymbolEdit.SelectAll();
    user::PressKey(f, vk::Delete);
    EXPECT_EQ(f.Settings().OutputDefaultCurrency, 12) << "only leaving the group renews the lists";
    // Leaving the group finds id 12 undefined: the target falls back to id 0, the list shrinks
    // from 13 to 12 rows and the calculator row is unticked.
    user::Click(f.ersetzenRadioButton);
    EXPECT_EQ(f.Settings().OutputDefaultCurrency, 0);
    EXPECT_EQ(SelectedCurrency(f.StandardZielwaehrungComboBox), 0);
    EXPECT_EQ(f.StandardZielwaehrungComboBox.ItemCount(), 12);
    EXPECT_FALSE(f.Settings().CalculatorLine[12]) << "an undefined currency has no calculator row";
    EXPECT_FALSE(f.DisplayCheckBox[12]->Checked());
}

TEST_F(SettingsDialog, PreparationClosesGapsLeftInTheStore)
{
    // Symbols in rows 1 and 3 only, written before the dialog exists, so the gap has to be closed
    // while loading and not by leaving the group.
    Put("Profile Unbenannt", "CustomCurrency1Symbol", "CHF");
    Put("Profile Unbenannt", "CustomCurrency3Symbol", "GBP");
    Put("Profile Unbenannt", "CustomCurrency3Rate", "0,7");
    Put("General", "EntriesValid", "1");
    TEinstellungen2Form& f = Open(Allgemein);
    EXPECT_EQ(f.Settings().CustomCurrency2Symbol, "GBP");
    EXPECT_EQ(f.Settings().CustomCurrency2Rate, "0,7");
    EXPECT_EQ(f.Cus2ISOSymbolEdit.Text(), "GBP");
    // These three currency lists must follow the move: GBP is in row 12 with id 12, not its stored
    // 13. CHF is listed although it has no rate.
    for (TComboBox* list : {&f.WaehrungComboBox, &f.StandardZielwaehrungComboBox, &f.ZielWaehrungWahlComboBox}) {
        SCOPED_TRACE(list->Name());
        ASSERT_EQ(list->ItemCount(), 13);
        EXPECT_EQ(list->ItemData(12), 12);
        EXPECT_EQ(list->Item(12), "GBP");
    }
}

TEST_F(SettingsDialog, CurrencyListWithAGapListsTheDefinedIdsInOrder)
{
    // A bare form without the dialog, because loading a dialog would close the gap before the list
    // saw it.
    TForm holder("Holder");
    TComboBox& list = holder.Add<TComboBox>("List");
    TSettings s;
    s.CustomCurrency1Symbol = "CHF";
    s.CustomCurrency3Symbol = "GBP";
    FillCurrencyList(list, s);
    // Rebuilding a filled list has to replace its rows; appending would give more than 13.
    RebuildCurrencyList(list, s);
    ASSERT_EQ(list.ItemCount(), 13);
    for (int row = 0; row <= 10; ++row) EXPECT_EQ(list.ItemData(row), row);
    EXPECT_EQ(list.ItemData(11), 11);
    // The second custom currency is undefined, so from here row and id part: row 12 carries id 13.
    // This is why the selection is read through the item's data.
    EXPECT_EQ(list.ItemData(12), 13);
    list.SetItemIndex(12);
    EXPECT_EQ(SelectedCurrency(list), 13);
}

struct EnablingCase {
    const char* what;
    Page page;
    std::function<void(TEinstellungen2Form&)> act;
    std::function<TControl&(TEinstellungen2Form&)> control;
    // Equal values stand for a click that must not change the control.
    bool enabled_before, enabled_after;
};

TEST_F(SettingsDialog, EnablingRulesFollowTheirBoxes)
{
    const EnablingCase cases[] = {
        {"numbers without symbol", Zahlen, [](auto& f) { user::Click(f.StandardWaehrungCheckBox); },
         [](auto& f) -> TControl& { return f.anhaltenCheckBox; }, true, false},
        {"its decimals field", Zahlen, [](auto& f) { user::Click(f.StandardWaehrungCheckBox); },
         [](auto& f) -> TControl& { return f.EingabeNachkommastellenEdit; }, true, false},
        {"only N decimals", Zahlen, [](auto& f) { user::Click(f.giltNurFuerCheckBox); },
         [](auto& f) -> TControl& { return f.EingabeNachkommastellenUpDown; }, true, false},
        {"replace", Allgemein, [](auto& f) { user::Click(f.ersetzenRadioButton); },
         [](auto& f) -> TControl& { return f.KlammerZuEdit; }, true, false},
        {"provisional changes", Anwendungen, [](auto& f) { user::Click(f.HervorhebenCheckBox); },
         [](auto& f) -> TControl& { return f.FarbenComboBox; }, true, false},
        {"automatic search", Zwischenablage, [](auto& f) { user::Click(f.autoSucheCheckBox); },
         [](auto& f) -> TControl& { return f.Label7; }, true, false},
        {"automatic search keeps found amounts with the hot key", Zwischenablage,
         [](auto& f) { user::Click(f.autoSucheCheckBox); },
         [](auto& f) -> TControl& { return f.ClipboardBetragImRechnerCheckbox; }, true, true},
        {"clipboard hot key", Zwischenablage, [](auto& f) { user::Click(f.ClipboardHotkeyCheckBox); },
         [](auto& f) -> TControl& { return f.ClipboardHotKey; }, true, false},
        {"confirm needs convert", Zwischenablage, [](auto& f) { user::Click(f.ClipboardUmrechnenCheckBox); },
         [](auto& f) -> TControl& { return f.ClipboardAenderungBestaetigenCheckBox; }, false, true},
        {"calculator hot key", Rechner, [](auto& f) { user::Click(f.RechnerHotkeyCheckBox); },
         [](auto& f) -> TControl& { return f.RechnerHotKey; }, true, false},
        {"currency symbol", Waehrungen, [](auto& f) { user::Click(f.AusgabeWaehrungssymbolCheckBox); },
         [](auto& f) -> TControl& { return f.AusgabeLeerzeichenCheckBox; }, true, false},
        {"thousands symbol", Waehrungen, [](auto& f) { user::Click(f.AusgabeTausenderSymbolCheckBox); },
         [](auto& f) -> TControl& { return f.AusgabeTausenderSymbolEdit; }, true, false},
        {"multiple", Waehrungen, [](auto& f) { user::Click(f.VielfacheRundenRadioButton); },
         [](auto& f) -> TControl& { return f.VielfachesRundenEdit; }, false, true},
        {"significant digits", Waehrungen, [](auto& f) { user::Click(f.signifikanteStellenRundenRadioButton); },
         [](auto& f) -> TControl& { return f.signifikanteStellenRundenUpDown; }, false, true},
    };
    for (const EnablingCase& c : cases) {
        SCOPED_TRACE(c.what);
        TEinstellungen2Form& f = Open(c.page);
        EXPECT_EQ(c.control(f).Enabled(), c.enabled_before);
        c.act(f);
        EXPECT_EQ(c.control(f).Enabled(), c.enabled_after);
        user::Click(f.AbbrechenButton);
        EXPECT_EQ(c.control(f).Enabled(), c.enabled_before) << "Abbrechen shows the stored state again";
    }
}

TEST_F(SettingsDialog, BothSearchTriggersOffDisableTheFoundAmountsGroup)
{
    TEinstellungen2Form& f = Open(Zwischenablage);
    user::Click(f.autoSucheCheckBox);
    // Switching the automatic search off leaves the hot key as a trigger, so convert can still be
    // ticked and enables confirm.
    user::Click(f.ClipboardUmrechnenCheckBox);
    EXPECT_TRUE(f.ClipboardAenderungBestaetigenCheckBox.Enabled());
    // With the second trigger gone convert is disabled, and confirm follows although convert was
    // ticked.
    user::Click(f.ClipboardHotkeyCheckBox);
    EXPECT_FALSE(f.ClipboardUmrechnenCheckBox.Enabled());
    EXPECT_FALSE(f.ClipboardAenderungBestaetigenCheckBox.Enabled()) << "a disabled box enables nothing";
}

TEST_F(SettingsDialog, AtLeastOneOfCodeFlagAndNameStaysTicked)
{
    TEinstellungen2Form& f = Open(Rechner);
    ASSERT_TRUE(f.WrgCheckBox.Checked());
    ASSERT_TRUE(f.FlaggeCheckBox.Checked());
    ASSERT_FALSE(f.NameCheckBox.Checked());
    // From here code and flag take turns: clearing the flag leaves the code, clearing the code
    // brings the flag back, and clearing the flag again brings the code back.
    user::Click(f.FlaggeCheckBox);
    user::Click(f.WrgCheckBox);
    EXPECT_TRUE(f.FlaggeCheckBox.Checked()) << "unticking the code ticks the flag";
    EXPECT_TRUE(f.Settings().CalculatorColFlags);
    EXPECT_FALSE(f.Settings().CalculatorColCurrencySymbols);
    user::Click(f.FlaggeCheckBox);
    EXPECT_TRUE(f.WrgCheckBox.Checked()) << "unticking the flag ticks the code";
    EXPECT_TRUE(f.Settings().CalculatorColCurrencySymbols);
    // Now the name is ticked beside the code, so clearing the code leaves one box and nothing has
    // to be ticked in its place.
    user::Click(f.NameCheckBox);
    user::Click(f.WrgCheckBox);
    EXPECT_FALSE(f.FlaggeCheckBox.Checked()) << "the name is still ticked";
}

TEST_F(SettingsDialog, ChoosingADefaultSourceCurrencyTicksNumbersWithoutSymbol)
{
    TEinstellungen2Form& f = Open(Zahlen);
    user::Click(f.StandardWaehrungCheckBox);
    ASSERT_FALSE(f.Settings().InputNumbersWithoutSymbols);
    user::ClickTab(f.PageControl1, Allgemein);
    ASSERT_TRUE(user::Pick(f.WaehrungComboBox, 6));
    // The choice on Allgemein changes a box on the Zahlen page, in the record and on screen, and
    // with it the controls that depend on the box.
    EXPECT_EQ(f.Settings().InputDefaultCurrency, 6);
    EXPECT_TRUE(f.Settings().InputNumbersWithoutSymbols);
    EXPECT_TRUE(f.StandardWaehrungCheckBox.Checked());
    EXPECT_TRUE(f.anhaltenCheckBox.Enabled());
}

TEST_F(SettingsDialog, HotKeyFieldsTakeOnlyCtrlAltCombinations)
{
    struct Case {
        TShiftState pressed;
        TShortCut taken;
    };
    // Ctrl and Alt are added when either is missing, and Shift survives only beside both: Shift+K
    // gives Ctrl+Alt+K, while Shift+Ctrl+Alt+K is taken as pressed.
    const Case cases[] = {
        {ssNone, ShortCut('K', ssCtrl | ssAlt)},
        {ssShift, ShortCut('K', ssCtrl | ssAlt)},
        {ssCtrl, ShortCut('K', ssCtrl | ssAlt)},
        {ssAlt, ShortCut('K', ssCtrl | ssAlt)},
        {ssShift | ssCtrl, ShortCut('K', ssCtrl | ssAlt)},
        {ssShift | ssAlt, ShortCut('K', ssCtrl | ssAlt)},
        {ssCtrl | ssAlt, ShortCut('K', ssCtrl | ssAlt)},
        {ssShift | ssCtrl | ssAlt, ShortCut('K', ssShift | ssCtrl | ssAlt)},
    };
    TEinstellungen2Form& f = Open(Rechner);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pressed);
        ASSERT_TRUE(user::Focus(f.RechnerHotKey));
        user::PressKey(f, 'K', c.pressed);
        EXPECT_EQ(f.RechnerHotKey.HotKey(), c.taken);
        EXPECT_EQ(f.Settings().CalculatorHotkey, c.taken);
    }
    user::ClickTab(f.PageControl1, Zwischenablage);
    ASSERT_TRUE(user::Focus(f.ClipboardHotKey));
    user::PressKey(f, 'Q', ssShift);
    EXPECT_EQ(f.Settings().ClipboardHotkey, ShortCut('Q', ssCtrl | ssAlt));
}

// A key typed in a hot key field is the field's alone: no button or box of the dialog
// takes it as its accelerator, also not with Alt.
TEST_F(SettingsDialog, KeysTypedInAHotKeyFieldStayThere)
{
    // The field has to be enabled to take the focus, which needs its box ticked.
    Put("Profile Unbenannt", "CalculatorUseHotkey", "1");
    TEinstellungen2Form& f = Open(Rechner);
    const TSettings before = f.Settings();
    ASSERT_TRUE(user::Focus(f.RechnerHotKey));
    const struct {
        TKey key;
        TShiftState shift;
    // The letters of Abb&rechen, &Währungsbezeichnung, &EUR and Hotke&y.
    } typed[] = {{'R', ssNone}, {'W', ssNone}, {'E', ssAlt}, {'Y', ssAlt}};
    for (const auto& t : typed) {
        // The field turns each key into a combination even when pressed plain: R gives Ctrl+Alt+R.
        // Handled as an accelerator, R would press Abbrechen and hide the dialog.
        user::PressKey(f, t.key, t.shift);
        EXPECT_TRUE(f.Visible());
        EXPECT_EQ(f.Settings().CalculatorHotkey, ShortCut(t.key, ssCtrl | ssAlt));
    }
    // One check for each remaining letter: W would toggle the name box, E the EUR row and Y the
    // hot key box.
    EXPECT_EQ(f.NameCheckBox.Checked(), before.CalculatorColCurrencyNames);
    EXPECT_EQ(f.DisplayCheckBox[0]->Checked(), before.CalculatorLine[currency::EUR]);
    EXPECT_TRUE(f.RechnerHotkeyCheckBox.Checked());
    EXPECT_TRUE(f.RechnerHotKey.Focused());
}

TEST_F(SettingsDialog, EscapeWithAListOpenClosesOnlyTheList)
{
    TEinstellungen2Form& f = Open(Zahlen);
    // This edit is the probe: if the first Esc reached Abbrechen, the record would lose it.
    user::Click(f.NullVorKommaCheckBox);
    user::ClickTab(f.PageControl1, Allgemein);
    ASSERT_TRUE(user::DropDown(f.StandardZielwaehrungComboBox));
    ASSERT_TRUE(user::PressKey(f, vk::Escape));
    EXPECT_TRUE(f.Visible());
    EXPECT_FALSE(f.StandardZielwaehrungComboBox.DroppedDown());
    EXPECT_TRUE(f.Settings().InputAcceptZero) << "the edit is kept";
    ASSERT_TRUE(user::PressKey(f, vk::Escape));
    EXPECT_FALSE(f.Visible()) << "the next Esc is Abbrechen";
    EXPECT_FALSE(f.Settings().InputAcceptZero);
}

TEST_F(SettingsDialog, CtrlTabTurnsThePagesFromAnyControl)
{
    TEinstellungen2Form& f = Open(Rechner);
    ASSERT_TRUE(user::Focus(f.RechnerHotKey));
    // Pages turn from 2 to 3 here, then with PageUp twice back to 1, and with Shift twice over 0
    // to 7.
    user::PressKey(f, vk::Tab, ssCtrl);
    EXPECT_EQ(f.PageControl1.ActivePageIndex(), Symbole);
    ASSERT_TRUE(user::Focus(f.OkButton));
    user::PressKey(f, vk::PageUp, ssCtrl);
    user::PressKey(f, vk::PageUp, ssCtrl);
    EXPECT_EQ(f.PageControl1.ActivePageIndex(), Waehrungen);
    user::PressKey(f, vk::Tab, ssCtrl | ssShift);
    user::PressKey(f, vk::Tab, ssCtrl | ssShift);
    EXPECT_EQ(f.PageControl1.ActivePageIndex(), Profile) << "round from the first page to the last";
    EXPECT_TRUE(f.OkButton.Focused());
}

// What others changed in the record while the dialog was hidden (the calculator's
// precision menu, a profile, the program) shows on every page when it opens again.
TEST_F(SettingsDialog, OpeningShowsTheRecordAsItIsNow)
{
    TEinstellungen2Form& f = Open(Rechner);
    ASSERT_TRUE(f.RechnerAnzeigeRadioButton1.Checked());
    ASSERT_TRUE(user::Click(f.AbbrechenButton));
    // A reference, unlike the copies taken elsewhere: the assignments below have to reach the
    // dialog's own record.
    TSettings& record = f.Settings();
    record.CalculatorPrecision = 0;
    record.ClipboardSearch = !record.ClipboardSearch;
    record.OutputDefaultCurrency = currency::FRF;
    record.InputDecimalSymbols = ";";
    record.Output[f.PageCurrency()].CurrencySymbol = "Euro";
    f.Show();
    EXPECT_TRUE(f.RechnerAnzeigeRadioButton0.Checked());
    EXPECT_FALSE(f.RechnerAnzeigeRadioButton1.Checked());
    EXPECT_EQ(f.autoSucheCheckBox.Checked(), record.ClipboardSearch);
    EXPECT_EQ(SelectedCurrency(f.StandardZielwaehrungComboBox), currency::FRF);
    EXPECT_EQ(f.DezimalSymbolEdit.Text(), ";");
    EXPECT_EQ(f.ZielWaehrungszeichenEdit.Text(), "Euro");
    EXPECT_EQ(f.PageControl1.ActivePageIndex(), Rechner) << "the page stays";
    EXPECT_EQ(StoredValue("CalculatorPrecision"), "1") << "showing saves nothing";
}

TEST_F(SettingsDialog, HilfeOpensTheTopicOfThePage)
{
    // One help topic for each tab, in tab order, so a new or moved page needs its number here as
    // well.
    const int topics[] = {1010, 1040, 1160, 1150, 1030, 1060, 1070, 1080};
    TEinstellungen2Form& f = Open(Allgemein);
    for (int page = 0; page < 8; ++page) {
        user::ClickTab(f.PageControl1, page);
        ASSERT_TRUE(user::Click(f.HilfeButton));
        ASSERT_FALSE(platform.help.requests.empty());
        EXPECT_EQ(platform.help.requests.back().kind, HelpRequest::Kind::Topic);
        EXPECT_EQ(platform.help.requests.back().topic, topics[page]) << page;
        // The page the browser is asked for is one the distribution ships.
        const std::string& opened = platform.help.requests.back().page;
        // The page name uses backslashes; what follows the last one is the file name, which is
        // then looked up in the source tree. Without a backslash rfind gives npos, npos + 1 is 0,
        // and the whole text is used.
        EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::path(test_paths::Source()) / "help" /
                                                     "Tarvoln.help" / opened.substr(opened.rfind('\\') + 1)))
            << opened;
    }
}

TEST_F(SettingsDialog, WindowComesBackWhereItWasHidden)
{
    TEinstellungen2Form& f = Open(Allgemein);
    const TRect designed = f.BoundsRect();
    user::Click(f.AbbrechenButton);
    EXPECT_EQ(f.BoundsRect(), designed);
    f.Show();
    f.SetBounds(120, 80, f.Width(), f.Height());
    user::Click(f.OkButton);
    EXPECT_EQ(Stored("General", "SettingsFormXPos"), "120");
    EXPECT_EQ(Stored("General", "SettingsFormYPos"), "80");
    // A second form on the same registry stands for a new program start, so 120 and 80 have to
    // come from there.
    form.reset();
    TEinstellungen2Form& again = Open(Allgemein);
    EXPECT_EQ(again.Left(), 120);
    EXPECT_EQ(again.Top(), 80);
}

TEST_F(SettingsDialog, TheDialogKeepsItsPageBetweenOpenings)
{
    TEinstellungen2Form& f = Open(Anwendungen);
    user::Click(f.OkButton);
    // Show is called directly, since Open would click the tab itself and hide a lost page.
    f.Show();
    // TabSheet3 is the Anwendungen page, index 5; the number in its name is not the tab index.
    EXPECT_EQ(f.PageControl1.ActivePage(), &f.TabSheet3);
}

TEST_F(SettingsDialog, SymbolButtonsOpenTheEditorOnTheirList)
{
    TEinstellungen2Form& f = Open(Symbole);
    ASSERT_EQ(f.SymbolListForm(), symbol_list.get());
    TSymbolListForm& editor = *symbol_list;
    const std::string shown_before = f.SymbolEdit[3]->Text();
    // Registered before the click, which returns only after the editor is closed; the steps run
    // while it is open.
    app.WhenModal("SymbolListForm", [&](TForm&) {
        EXPECT_EQ(editor.Caption(), "Währungssymbole für DEM");
        EXPECT_EQ(editor.WaehrungssymbolLabel.Caption(), "Währungssymbol");
        user::Click(editor.NeuButton);
        user::TypeText(editor, "Taler");
        user::Click(editor.SymbolSpeichernButton);
        user::Click(editor.OkButton);
    });
    ASSERT_TRUE(user::Click(*f.KontextButton[3]));
    // The editor's OK appends the new symbol to the list, and the dialog's field shows it after a
    // semicolon.
    EXPECT_EQ(f.SymbolEdit[3]->Text(), shown_before + "; Taler");
    EXPECT_TRUE(f.Settings().InputSymbolsFor(3).Contains("Taler")) << "live in the record";

    user::ClickTab(f.PageControl1, Zahlen);
    const std::string units_before = f.NonCurrencySymbolMemo.Text();
    app.WhenModal("SymbolListForm", [&](TForm&) {
        EXPECT_EQ(editor.Caption(), "Nicht-Währungssymbole");
        EXPECT_EQ(editor.WaehrungssymbolLabel.Caption(), "Symbol");
        user::Click(editor.NeuButton);
        user::TypeText(editor, "Stk");
        user::Click(editor.SymbolSpeichernButton);
        // Saving the symbol keeps Stk within the editor; leaving with Abbrechen drops it.
        user::Click(editor.AbbrechenButton);
    });
    ASSERT_TRUE(user::Click(f.Button1));
    // The same editor serves both kinds of list, so its label has to be set back for the next
    // currency.
    EXPECT_EQ(editor.WaehrungssymbolLabel.Caption(), "Währungssymbol");
    EXPECT_EQ(f.NonCurrencySymbolMemo.Text(), units_before) << "an addition needs OK";

    // Abbrechen of the dialog reloads the stored lists.
    user::Click(f.AbbrechenButton);
    // The Taler accepted in the editor was in the record but not saved, so the dialog's Abbrechen
    // takes it away.
    EXPECT_FALSE(f.Settings().InputSymbolsFor(3).Contains("Taler"));
    EXPECT_EQ(f.SymbolEdit[3]->Text(), shown_before);
}

// The colour list's selected row shows the highlight around its swatch.
TEST(ColourList, SelectedRowIsHighlightedAroundItsSwatch)
{
    // Declared first so that it outlives the form and its controls.
    testing::HeadlessApp app;
    TForm host("Host");
    TComboBox& colours = host.Add<TComboBox>("Colours");
    FillColourList(colours);
    // Only the ground depends on the state: the list's own colour when unselected, the highlight
    // when selected.
    for (const auto& [state, ground] : {std::pair{odNone, colours.Color()}, std::pair{odSelected, clHighlight}}) {
        TBitmap row(120, 22);
        TBitmapCanvas canvas(row);
        DrawColourItem(colours, 1, canvas, {0, 0, 120, 22}, state);
        // Near the right end of the 120 wide row lies the ground, at x 50 the swatch; entry 1 is
        // blue in both states.
        EXPECT_EQ(row.Pixel(110, 11), ground);
        EXPECT_EQ(row.Pixel(50, 11), clBlue);
    }
}

}  // namespace
}  // namespace tarvolino
