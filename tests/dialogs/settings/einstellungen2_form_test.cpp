/*
 * Runs the profile page of the settings dialog against a headless registry. A profile is a section
 * named "Profile " plus its name, and DefaultProfile under General names the active one. Tests
 * write these entries first, because Create() builds the list and loads the active profile from
 * them. Answers to message boxes and to the name dialog are queued before the action that opens
 * them, since the handlers block until the dialog is closed. Afterwards the list, the stored
 * values and the recorded notices must agree.
 */
#include "dialogs/settings/einstellungen2_form.h"

#include "config/settings_table.h"
#include "settings_dialog_fixture.h"
#include "config/transfer_ini_file.h"
#include "i18n/translation.h"
#include "platform/headless/headless_platform.h"
#include "support/headless_app.h"
#include "support/temp_dir.h"
#include "ui/simulate.h"
#include "ui/string_input_form.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace tarvolino {
namespace {

using Names = std::vector<std::string>;

// Adds the two starting profiles and a scripted name dialog to the shared dialog fixture.
// AnswerName() has to be called before the save handler, which opens that dialog.
class ProfilePage : public testing::SettingsDialogFixture {
protected:
    // Two profiles that differ in OutputDEMDecimals, "Zwei" the default one.
    void TwoProfiles()
    {
        Put("Profile Eins", "OutputDEMDecimals", "1");
        Put("Profile Zwei", "OutputDEMDecimals", "3");
        // The same value that a first start leaves behind, so the store looks already set up.
        Put("General", "EntriesValid", "1");
        Put("General", "DefaultProfile", "Zwei");
    }

    // The next name dialog checks its preset and is answered by typing `name` and OK, or
    // closed with Abbrechen when `name` is none.
    void AnswerName(std::string preset, std::optional<std::string> name)
    {
        // The callback runs later, when the dialog opens, so it owns its strings by moving them
        // in.
        app.WhenModal("StringInputForm", [this, preset = std::move(preset), name = std::move(name)](TForm&) {
            EXPECT_EQ(input->Caption(), "Profilname");
            EXPECT_EQ(input->AnweisungLabel.Caption(), "Profil speichern unter:");
            EXPECT_EQ(input->Edit.Text(), preset);
            if (!name) {
                // Must return here, because without a name there is nothing to dereference below.
                user::Click(input->AbbrechenButton);
                return;
            }
            // Selects the preset so that the typed name replaces it instead of being added to it.
            input->Edit.SelectAll();
            user::TypeText(*input, *name);
            user::Click(input->OkButton);
        });
    }
};

TEST_F(ProfilePage, FirstStartShowsTheUntitledProfile)
{
    // Nothing was stored before, so the dialog has to create a profile, make it active and write
    // it out.
    TEinstellungen2Form& f = Create();
    EXPECT_EQ(f.profileListBox.Items(), Names{"Unbenannt"});
    EXPECT_EQ(f.ActiveProfileIndex, 0);
    EXPECT_EQ(f.profileListBox.ItemIndex(), 0);
    EXPECT_EQ(f.StandardProfilNameLabel.Caption(), "Unbenannt");
    EXPECT_EQ(Stored("General", "Int1"), "");
    EXPECT_EQ(Stored("General", "EntriesValid"), "1");
    EXPECT_TRUE(Stored("Profile Unbenannt", "OutputDEMDecimals").has_value());
    EXPECT_EQ(f.Config().ActiveProfile, "Unbenannt");
    EXPECT_EQ(&Configuration(), &f.Config());
    EXPECT_TRUE(platform.messageBoxes.Shown().empty());  // a modern system needs no euro sign notice
}

TEST_F(ProfilePage, DesignedCaptionsAreTheGermanTranslations)
{
    TEinstellungen2Form& f = Create();
    EXPECT_EQ(f.Caption(), "Tarvolino Einstellungen");
    EXPECT_EQ(f.WordTabSheet.Caption(), "Profile");
    // The page index that the click test passes to ClickTab().
    EXPECT_EQ(f.WordTabSheet.PageIndex(), 7);
    EXPECT_EQ(f.WordTabSheet.HelpContext(), 1080);
    EXPECT_EQ(f.OutputTabSheet.Caption(), "Währungen");
    EXPECT_EQ(f.ProfileGroupBox.Caption(), "Profile");
    EXPECT_EQ(f.AktivesProfilLabel.Caption(), "aktives Profil:");
    EXPECT_EQ(f.ProfilSpeichernButton.Caption(), "aktuelle Einstellungen &speichern als...");
    EXPECT_EQ(f.ProfilAktivierenButton.Caption(), "&Aktivieren");
    EXPECT_EQ(f.ProfilLoeschenButton.Caption(), "&Löschen");
    EXPECT_EQ(MissingTranslationKeys(), "");
}

TEST_F(ProfilePage, StartChoosesTheDefaultProfileWithoutRegardToCase)
{
    TwoProfiles();
    // Replaces the spelling written by TwoProfiles(). The label then shows Zwei, so the name comes
    // from the list and not from the stored default.
    Put("General", "DefaultProfile", "zWEI");
    TEinstellungen2Form& f = Create();
    EXPECT_EQ(f.profileListBox.Items(), (Names{"Eins", "Zwei"}));
    EXPECT_EQ(f.ActiveProfileIndex, 1);
    EXPECT_EQ(f.StandardProfilNameLabel.Caption(), "Zwei");
    // Index 3 is the mark, so the value is OutputDEMDecimals of the loaded profile: 1 for Eins, 3
    // for Zwei.
    EXPECT_EQ(f.Config().Settings.Output[3].Decimals, 3);
}

TEST_F(ProfilePage, ActivatingLoadsTheProfileAndNotifiesOnlyTheActiveChange)
{
    TwoProfiles();
    TEinstellungen2Form& f = Create();
    f.Show();
    // This test clicks real controls, so the form is shown and its tab opened. The tests that call
    // the handlers directly need neither.
    ASSERT_TRUE(user::ClickTab(f.PageControl1, 7));
    ASSERT_TRUE(user::Pick(f.profileListBox, 0));
    EXPECT_EQ(f.ActiveProfileIndex, 1);  // picking alone changes nothing
    ASSERT_TRUE(user::Click(f.ProfilAktivierenButton));
    EXPECT_EQ(f.ActiveProfileIndex, 0);
    EXPECT_EQ(f.StandardProfilNameLabel.Caption(), "Eins");
    EXPECT_EQ(f.Config().Settings.Output[3].Decimals, 1);
    EXPECT_EQ(f.Config().ActiveProfile, "Eins");
    EXPECT_EQ(Stored("General", "DefaultProfile"), "Eins");
    // One notice and no "profiles" before it, since activating leaves the list of names as it was.
    EXPECT_EQ(notices, Names{"active 0"});

    // from the tray: the list follows
    f.ProfilClick(1);
    EXPECT_EQ(f.ActiveProfileIndex, 1);
    EXPECT_EQ(f.profileListBox.ItemIndex(), 1);
    EXPECT_EQ(f.Config().Settings.Output[3].Decimals, 3);

    // nothing selected: nothing happens
    notices.clear();
    // -1 means no selection, and the handler must leave before using it as an index.
    f.profileListBox.SetItemIndex(-1);
    f.ProfilAktivierenButtonClick();
    EXPECT_EQ(f.ActiveProfileIndex, 1);
    EXPECT_TRUE(notices.empty());
}

TEST_F(ProfilePage, SavingUnderANewNameAppendsAndActivatesIt)
{
    TwoProfiles();
    TEinstellungen2Form& f = Create();
    // Changed in memory and not saved yet. The new profile must receive this 4, not the 3 stored
    // under Zwei.
    f.Config().Settings.Output[3].Decimals = 4;
    // The preset is the name selected in the list, here the active profile.
    AnswerName("Zwei", "Büro");
    f.ProfilSpeichernButtonClick();
    EXPECT_EQ(f.profileListBox.Items(), (Names{"Eins", "Zwei", "Büro"}));
    EXPECT_EQ(f.ActiveProfileIndex, 2);
    EXPECT_EQ(f.profileListBox.ItemIndex(), 2);
    EXPECT_EQ(f.StandardProfilNameLabel.Caption(), "Büro");
    EXPECT_EQ(Stored("General", "DefaultProfile"), "Büro");
    EXPECT_EQ(Stored("Profile Büro", "OutputDEMDecimals"), "4");
    // A profile is stored complete, with one entry for each row of the settings table, not just
    // the changed values.
    for (const TSettingRow& row : SettingsTable())
        ASSERT_TRUE(Stored("Profile Büro", row.Name).has_value()) << row.Name;
    // The list notice comes first, so a receiver already knows the new list when index 2 arrives.
    EXPECT_EQ(notices, (Names{"profiles", "active 2"}));
    EXPECT_TRUE(platform.messageBoxes.Shown().empty());
}

TEST_F(ProfilePage, OverwritingAsksAndMovesTheProfileToTheEnd)
{
    TwoProfiles();
    TEinstellungen2Form& f = Create();
    f.Config().Settings.Output[3].Decimals = 5;
    // Moves the selection off the active profile to show that the preset follows the selection.
    f.profileListBox.SetItemIndex(0);
    AnswerName("Eins", "EINS");
    // The names match without regard to case, so EINS counts as the existing Eins. The question
    // quotes the name as typed.
    platform.messageBoxes.Expect(IdYes, "'EINS'");
    f.ProfilSpeichernButtonClick();
    ASSERT_EQ(platform.messageBoxes.Shown().size(), 1u);
    const MessageBoxRecord& box = platform.messageBoxes.Shown()[0];
    EXPECT_EQ(box.caption, "Profil speichern");
    EXPECT_EQ(box.text, "Wollen Sie das Profil 'EINS' überschreiben?");
    EXPECT_EQ(box.flags, MbYesNoCancel | MbIconQuestion);
    // The old entry is removed and the new spelling appended: Eins, Zwei becomes Zwei, EINS, and
    // the active index is 1.
    EXPECT_EQ(f.profileListBox.Items(), (Names{"Zwei", "EINS"}));
    EXPECT_EQ(f.ActiveProfileIndex, 1);
    EXPECT_EQ(Stored("Profile Eins", "OutputDEMDecimals"), "5");

    // the registry key keeps its old letter case, so the next start lists it so
    form.reset();
    TEinstellungen2Form& again = Create();
    // The list is built from the registry again, so the order is Eins, Zwei and the saved profile
    // is active at index 0.
    EXPECT_EQ(again.profileListBox.Items(), (Names{"Eins", "Zwei"}));
    EXPECT_EQ(again.ActiveProfileIndex, 0);
    EXPECT_EQ(again.Config().Settings.Output[3].Decimals, 5);
}

TEST_F(ProfilePage, SavingChangesNothingWhenRefusedOrCancelled)
{
    struct Case {
        const char* how;
        std::optional<std::string> name;
        // Set in the two cases where the name exists already, which are the ones that reach the
        // overwrite question.
        std::optional<int> overwrite_answer;
        const char* stop_box;  // text of an error box, if one is expected
    };
    // 248 is one more than the longest name. 247 characters and the 8 of "Profile " make 255, the
    // limit for a registry key name.
    const Case cases[] = {
        {"Abbrechen in the name dialog", std::nullopt, std::nullopt, nullptr},
        {"empty name", std::string(), std::nullopt, nullptr},
        {"No to overwriting", std::string("eins"), IdNo, nullptr},
        {"Cancel to overwriting", std::string("Eins"), IdCancel, nullptr},
        {"backslash in the name", std::string("a\\b"), std::nullopt, "umgekehrten"},
        {"name too long", std::string(248, 'x'), std::nullopt, "247"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        // Each round writes the starting values again and builds a new form, so no case depends on
        // the one before.
        TwoProfiles();
        TEinstellungen2Form& f = Create();
        // Without a selection the name dialog opens with an empty preset.
        f.profileListBox.SetItemIndex(-1);
        // A value that neither profile holds, so a wrong write would show up in the stored 1 or 3.
        f.Config().Settings.Output[3].Decimals = 9;
        AnswerName("", c.name);
        if (c.overwrite_answer) platform.messageBoxes.Expect(*c.overwrite_answer, "'" + *c.name + "'");
        if (c.stop_box) platform.messageBoxes.Expect(IdOk, c.stop_box);
        // Drops the notices of the round before.
        notices.clear();
        f.ProfilSpeichernButtonClick();
        EXPECT_EQ(f.profileListBox.Items(), (Names{"Eins", "Zwei"}));
        EXPECT_EQ(f.ActiveProfileIndex, 1);
        EXPECT_EQ(Stored("Profile Eins", "OutputDEMDecimals"), "1");
        EXPECT_EQ(Stored("Profile Zwei", "OutputDEMDecimals"), "3");
        EXPECT_EQ(Stored("General", "DefaultProfile"), "Zwei");
        // Both handlers run even when nothing was saved, and report the unchanged index 1.
        EXPECT_EQ(notices, (Names{"profiles", "active 1"}));
        // No answer left over means that the expected question or error box really appeared.
        EXPECT_EQ(platform.messageBoxes.PendingAnswers(), 0u);
        if (c.stop_box) {
            ASSERT_FALSE(platform.messageBoxes.Shown().empty());
            EXPECT_EQ(platform.messageBoxes.Shown().back().flags, MbOk | MbIconStop);
        }
    }
}

TEST_F(ProfilePage, DeletingRefusesTheActiveProfile)
{
    TwoProfiles();
    TEinstellungen2Form& f = Create();
    // Zwei is the active profile. The refusal comes as an information box without a question.
    f.profileListBox.SetItemIndex(1);
    platform.messageBoxes.Expect(IdOk, "Das aktive Profil kann nicht gelöscht werden.");
    f.ProfilLoeschenButtonClick();
    EXPECT_EQ(platform.messageBoxes.Shown().back().caption, "Profil löschen");
    EXPECT_EQ(platform.messageBoxes.Shown().back().flags, MbOk | MbIconInformation);
    EXPECT_EQ(f.profileListBox.Items(), (Names{"Eins", "Zwei"}));
    EXPECT_TRUE(SectionExists("Profile Zwei"));
    EXPECT_EQ(notices, (Names{"profiles", "active 1"}));
}

TEST_F(ProfilePage, DeletingAnEarlierProfileKeepsTheActiveOne)
{
    TwoProfiles();
    TEinstellungen2Form& f = Create();
    f.profileListBox.SetItemIndex(0);
    // The first attempt is answered with No, and both the list and the section must survive it.
    platform.messageBoxes.Expect(IdNo);
    f.ProfilLoeschenButtonClick();
    EXPECT_EQ(f.profileListBox.Items(), (Names{"Eins", "Zwei"}));
    EXPECT_TRUE(SectionExists("Profile Eins"));

    f.profileListBox.SetItemIndex(0);
    platform.messageBoxes.Expect(IdYes, "'Eins'");
    notices.clear();
    f.ProfilLoeschenButtonClick();
    EXPECT_EQ(platform.messageBoxes.Shown().back().text, "Wollen Sie das Profil 'Eins' löschen?");
    EXPECT_EQ(f.profileListBox.Items(), Names{"Zwei"});
    // Zwei stays active, but the entry before it is gone, so its index drops from 1 to 0. The
    // notice must carry the new index.
    EXPECT_EQ(f.ActiveProfileIndex, 0);
    EXPECT_EQ(f.StandardProfilNameLabel.Caption(), "Zwei");
    EXPECT_FALSE(SectionExists("Profile Eins"));
    EXPECT_EQ(notices, (Names{"profiles", "active 0"}));

    // nothing selected: no question, the handlers still run
    notices.clear();
    f.profileListBox.SetItemIndex(-1);
    // No answer is queued here, because no box is expected.
    f.ProfilLoeschenButtonClick();
    EXPECT_EQ(notices, (Names{"profiles", "active 0"}));
}

TEST_F(ProfilePage, DeletedEmptyProfileDoesNotComeBack)
{
    TwoProfiles();
    // A key without any values. It still counts as a profile, because the list comes from the key
    // names.
    platform.registry.CreateKey(RegistryRoot::CurrentUser, "Software\\Tarvolino\\Profile Leer");
    TEinstellungen2Form& f = Create();
    EXPECT_EQ(f.profileListBox.Items(), (Names{"Eins", "Leer", "Zwei"}));
    f.profileListBox.SetItemIndex(1);
    platform.messageBoxes.Expect(IdYes, "'Leer'");
    f.ProfilLoeschenButtonClick();
    EXPECT_EQ(f.profileListBox.Items(), (Names{"Eins", "Zwei"}));
    // Leer stood before the active profile, so Zwei moves from index 2 to 1.
    EXPECT_EQ(f.ActiveProfileIndex, 1);

    // A new form reads the key names again. Had the deletion removed values but not the key
    // itself, Leer would be listed once more.
    TEinstellungen2Form& again = Create();
    EXPECT_EQ(again.profileListBox.Items(), (Names{"Eins", "Zwei"}));
}

}  // namespace
}  // namespace tarvolino
