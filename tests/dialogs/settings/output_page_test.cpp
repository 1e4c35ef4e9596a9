// The page "Währungen": one currency's output format at a time, written back when the
// user picks another currency, leaves the page, or presses OK; "gesetzlich"; and the
// page after the normalisation and after a profile change.
#include "dialogs/settings/einstellungen2_form.h"

#include "dialogs/currency_list.h"
#include "settings_dialog_fixture.h"
#include "ui/simulate.h"

#include <gtest/gtest.h>

namespace tarvolino {
namespace {

// Drives the dialog's second tab, index 1, by simulated clicks and keys and follows an edit
// through three places: the page's fields, the live record f.Settings().Output[id] and the
// registry read by Stored. The fields belong to the currency that PageCurrency names, so a test
// picks a currency, edits, and triggers a storing step before it looks at the record. Registry
// values are seeded with Put before OpenPage, because the dialog is built there on first use.
constexpr int kWaehrungenPage = 1;

class OutputPage : public testing::SettingsDialogFixture {
protected:
    // Reuses the dialog when one exists, so a loop sees the same form and record. Create would
    // destroy it and leave earlier references dangling.
    TEinstellungen2Form& OpenPage()
    {
        TEinstellungen2Form& f = form ? *form : Create();
        f.Show();
        EXPECT_TRUE(user::ClickTab(f.PageControl1, kWaehrungenPage));
        return f;
    }
    // Looks the row up by the id stored with it, since row and id can differ when the custom
    // currencies have a gap. A failed ASSERT here ends only this helper, not the calling test.
    void PickCurrency(TEinstellungen2Form& f, TCurrencyId id)
    {
        ASSERT_TRUE(user::Pick(f.ZielWaehrungWahlComboBox, f.ZielWaehrungWahlComboBox.IndexOfData(id)));
        ASSERT_EQ(f.PageCurrency(), id);
    }
    // TypeText goes to the form, so the field has to hold the focus first; the selection makes the
    // new text replace the old.
    static void Retype(TEinstellungen2Form& f, TEdit& edit, std::string_view text)
    {
        ASSERT_TRUE(user::Focus(edit));
        edit.SelectAll();
        user::TypeText(f, text);
    }
};

TEST_F(OutputPage, StartsWithTheDefaultTargetCurrency)
{
    Put("Profile Unbenannt", "OutputDefaultCurrency", "3");
    Put("General", "EntriesValid", "1");
    TEinstellungen2Form& f = OpenPage();
    EXPECT_EQ(f.PageCurrency(), 3);
    EXPECT_EQ(SelectedCurrency(f.ZielWaehrungWahlComboBox), 3);
    // One euro is 1,95583 DEM, shown with the comma of the German regional values.
    EXPECT_EQ(f.KursEdit.Text(), "1,95583");
    EXPECT_EQ(f.NWELabel2.Caption(), "DEM");
    EXPECT_EQ(f.KleinsteMuenzeEdit.Text(), "0,01");
}

TEST_F(OutputPage, PickingAnotherCurrencyStoresThePageFirst)
{
    TEinstellungen2Form& f = OpenPage();
    PickCurrency(f, currency::DEM);
    ASSERT_TRUE(user::ClickUpDown(f.AusgabeNachkommastellenUpDown, true));
    EXPECT_EQ(f.AusgabeNachkommastellenEdit.Text(), "3");
    EXPECT_EQ(f.Settings().Output[currency::DEM].Decimals, 2) << "the page holds the edit until a storing moment";
    PickCurrency(f, currency::FRF);
    EXPECT_EQ(f.Settings().Output[currency::DEM].Decimals, 3);
    // FRF shows its own 2 decimals, so the 3 was written to DEM before the fields were reloaded.
    EXPECT_EQ(f.AusgabeNachkommastellenEdit.Text(), "2");
    EXPECT_EQ(f.NWELabel1.Caption(), "FRF");
}

TEST_F(OutputPage, LeavingThePageStoresIt)
{
    TEinstellungen2Form& f = OpenPage();
    PickCurrency(f, currency::ITL);
    Retype(f, f.ZielWaehrungszeichenEdit, "L.");
    ASSERT_TRUE(user::ClickTab(f.PageControl1, 0));
    EXPECT_EQ(f.Settings().Output[currency::ITL].CurrencySymbol, "L.");
}

// The close box keeps the edits in the record, this page's too, and the dialog shows
// them when it opens again.
TEST_F(OutputPage, EditsOutliveTheCloseBox)
{
    TEinstellungen2Form& f = OpenPage();
    PickCurrency(f, currency::DEM);
    ASSERT_TRUE(user::ClickUpDown(f.AusgabeNachkommastellenUpDown, true));
    ASSERT_TRUE(user::CloseBox(f));
    EXPECT_EQ(f.Settings().Output[currency::DEM].Decimals, 3);
    // The same form is shown again, so the 3 comes from the record: the registry still holds 2.
    f.Show();
    EXPECT_EQ(f.AusgabeNachkommastellenEdit.Text(), "3");
    EXPECT_EQ(Stored("Profile Unbenannt", "OutputDEMDecimals"), "2") << "nothing was saved";
}

// Ctrl+Tab leaves the page as a click on another tab does: the page is stored.
TEST_F(OutputPage, CtrlTabStoresThePage)
{
    TEinstellungen2Form& f = OpenPage();
    PickCurrency(f, currency::ITL);
    Retype(f, f.ZielWaehrungszeichenEdit, "L.");
    ASSERT_TRUE(user::PressKey(f, vk::Tab, ssCtrl));
    EXPECT_EQ(f.PageControl1.ActivePageIndex(), kWaehrungenPage + 1);
    EXPECT_EQ(f.Settings().Output[currency::ITL].CurrencySymbol, "L.");
}

TEST_F(OutputPage, OkStoresThePageBeforeSaving)
{
    TEinstellungen2Form& f = OpenPage();
    PickCurrency(f, currency::NLG);
    // No currency or page change follows this click, so OK itself has to bring the page's fields
    // into the record; direction 2 is rounding down.
    user::Click(f.abrundenButton);
    user::Click(f.OkButton);
    EXPECT_EQ(Stored("Profile Unbenannt", "OutputNLGRoundingDirection"), "2");
}

TEST_F(OutputPage, CustomCurrencyHasNoCoinsAndNoStatutoryRounding)
{
    TEinstellungen2Form& f = form ? *form : Create();
    f.Show();
    user::TypeInto(f.Cus1ISOSymbolEdit, "CHF");
    user::TypeInto(f.Cus1KursEdit, "1,6");
    ASSERT_TRUE(user::ClickTab(f.PageControl1, kWaehrungenPage));  // leaves the group
    // CUS1 is in the list because leaving the group rebuilt it; before that the lookup by id would
    // find no row.
    PickCurrency(f, currency::CUS1);
    EXPECT_EQ(f.KursEdit.Text(), "1,6");
    EXPECT_EQ(f.KleinsteMuenzeEdit.Text(), "");
    EXPECT_EQ(f.KleinsteUeberweisungEdit.Text(), "");
    // A custom currency has neither amount, so both strategies built on them are disabled and the
    // multiple is the one left ticked.
    EXPECT_FALSE(f.kleinsteMuenzeRadioButton.Enabled());
    EXPECT_FALSE(f.kleinsteUeberweisungRadioButton.Enabled());
    EXPECT_TRUE(f.VielfacheRundenRadioButton.Checked());
    EXPECT_EQ(f.NWELabel3.Caption(), "CHF");

    user::Click(f.aufrundenButton);
    // The answer is queued before the click, as the box appears while the click is being handled.
    platform.messageBoxes.Expect(IdOk, "keine gesetzlichen Rundungsvorschriften");
    ASSERT_TRUE(user::Click(f.Button2));
    EXPECT_EQ(platform.messageBoxes.Shown().back().flags, MbOk | MbIconInformation);
    EXPECT_TRUE(f.aufrundenButton.Checked());
    EXPECT_TRUE(f.VielfacheRundenRadioButton.Checked());
}

TEST_F(OutputPage, GesetzlichChoosesCommercialRoundingToTheTransferUnit)
{
    TEinstellungen2Form& f = OpenPage();
    PickCurrency(f, currency::DEM);
    // Three departures from the statutory form: the first two, direction and strategy, are reset
    // by Button2, while the minus position is left as it is.
    user::Click(f.abrundenButton);
    user::Click(f.signifikanteStellenRundenRadioButton);
    user::Click(f.AusgabeMinusNachherRadioButton);
    ASSERT_TRUE(user::Click(f.Button2));
    EXPECT_TRUE(f.kaufmaennischButton.Checked());
    EXPECT_TRUE(f.kleinsteUeberweisungRadioButton.Checked());
    EXPECT_TRUE(f.AusgabeMinusNachherRadioButton.Checked()) << "everything else stays";
    EXPECT_TRUE(platform.messageBoxes.Shown().empty());
    // Picking EUR stores the DEM page; direction 0 is commercial rounding and strategy 1 the
    // smallest transfer amount.
    PickCurrency(f, currency::EUR);
    EXPECT_EQ(f.Settings().Output[currency::DEM].RoundingDirection, 0);
    EXPECT_EQ(f.Settings().Output[currency::DEM].RoundingStrategy, 1);
    EXPECT_FALSE(f.Settings().Output[currency::DEM].MinusFirst);
}

TEST_F(OutputPage, TextsTheUserTypesAreStoredByTheirRules)
{
    struct Case {
        const char* what;
        // A function instead of a reference, because the table is built before the form is opened.
        TEdit& (*field)(TEinstellungen2Form&);
        const char* typed;  // the multiple is typed with its strategy chosen (else it is disabled)
        std::function<void(const TWaehrungsAusgabeFormat&)> check;
    };
    const Case cases[] = {
        {"a single space as thousands separator", [](auto& f) -> TEdit& { return f.AusgabeTausenderSymbolEdit; }, " ",
         [](const auto& o) { EXPECT_EQ(o.ThousandSymbol, '\0'); }},
        {"decimal symbol with blanks around", [](auto& f) -> TEdit& { return f.AusgabeDezimalSymbolEdit; }, " ; ",
         [](const auto& o) { EXPECT_EQ(o.DecimalSymbol, ';'); }},
        {"an empty multiple", [](auto& f) -> TEdit& { return f.VielfachesRundenEdit; }, "",
         [](const auto& o) {
             // Left empty, the multiple becomes 0.01 and not 0, and strategy 2, rounding to a
             // multiple, stays chosen.
             EXPECT_DOUBLE_EQ(o.RoundToMultipleOf, 0.01);
             EXPECT_EQ(o.RoundingStrategy, 2);
         }},
        {"a multiple typed with a point", [](auto& f) -> TEdit& { return f.VielfachesRundenEdit; }, "0.05",
         [](const auto& o) { EXPECT_DOUBLE_EQ(o.RoundToMultipleOf, 0.05); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TEinstellungen2Form& f = OpenPage();
        PickCurrency(f, currency::ATS);
        TEdit& field = c.field(f);
        // The multiple's field takes input only while its strategy is chosen; going to the coin
        // and back shows that it is disabled and then usable again.
        if (&field == &f.VielfachesRundenEdit) {
            user::Click(f.VielfacheRundenRadioButton);
            user::Click(f.kleinsteMuenzeRadioButton);
            ASSERT_FALSE(field.Enabled());
            user::Click(f.VielfacheRundenRadioButton);
        }
        ASSERT_TRUE(user::Focus(field));
        field.SelectAll();
        // For the empty text TypeText has no key to send, so the selection has to be deleted
        // separately.
        user::PressKey(f, vk::Delete);
        user::TypeText(f, c.typed);
        // Going to BEF stores ATS, and coming back shows what was stored: a thousands symbol of
        // '\0' reads as an empty field.
        PickCurrency(f, currency::BEF);
        c.check(f.Settings().Output[currency::ATS]);
        PickCurrency(f, currency::ATS);
        if (c.field(f).Name() == "AusgabeTausenderSymbolEdit") {
            EXPECT_EQ(c.field(f).Text(), "");
        }
        // Discards the row's edits, since the next row reuses this form and its record.
        user::Click(f.AbbrechenButton);
    }
}

TEST_F(OutputPage, NormalisedValuesAreShownAfterOk)
{
    TEinstellungen2Form& f = OpenPage();
    PickCurrency(f, currency::DEM);
    user::Click(f.VielfacheRundenRadioButton);
    // 0,001 lies below 0,01 and is raised to it on OK, in the record, the field and the registry
    // alike.
    Retype(f, f.VielfachesRundenEdit, "0,001");
    user::Click(f.OkButton);
    EXPECT_DOUBLE_EQ(f.Settings().Output[currency::DEM].RoundToMultipleOf, 0.01);
    EXPECT_EQ(f.VielfachesRundenEdit.Text(), "0,01");
    EXPECT_EQ(Stored("Profile Unbenannt", "OutputDEMRoundToMultipleOf"), "0,01");
}

TEST_F(OutputPage, SaveAsTakesThePagesEditsIntoTheNewProfile)
{
    TEinstellungen2Form& f = OpenPage();
    PickCurrency(f, currency::DEM);
    ASSERT_TRUE(user::ClickUpDown(f.AusgabeNachkommastellenUpDown, true));
    // The focus stays on the page, so only the save itself can store the page.
    app.WhenModal("StringInputForm", [this](TForm&) {
        input->Edit.SelectAll();
        user::TypeText(*input, "Neu");
        user::Click(input->OkButton);
    });
    // Called directly, so that no click takes the focus off the page. The handler above has to be
    // registered first, because the call waits for the name.
    f.ProfilSpeichernButtonClick();
    EXPECT_EQ(Stored("Profile Neu", "OutputDEMDecimals"), "3");
}

TEST_F(OutputPage, ActivatingAProfileShowsItOnEveryPage)
{
    Put("Profile Eins", "OutputDEMDecimals", "1");
    Put("Profile Eins", "InputSymbolsForDEM", "(\"Taler,A19\")");
    Put("Profile Eins", "InputAcceptZero", "1");
    Put("Profile Zwei", "OutputDEMDecimals", "3");
    Put("General", "EntriesValid", "1");
    Put("General", "DefaultProfile", "Zwei");
    TEinstellungen2Form& f = OpenPage();
    PickCurrency(f, currency::DEM);
    EXPECT_EQ(f.AusgabeNachkommastellenEdit.Text(), "3");
    // Index 0 is Eins; Zwei was active as the default profile. The checks below reach fields on
    // tabs that are not open.
    f.ProfilClick(0);
    EXPECT_EQ(f.AusgabeNachkommastellenEdit.Text(), "1");
    EXPECT_EQ(f.SymbolEdit[currency::DEM]->Text(), "Taler");
    EXPECT_TRUE(f.NullVorKommaCheckBox.Checked());
    EXPECT_EQ(f.StandardProfilNameLabel.Caption(), "Eins");
}

}  // namespace
}  // namespace tarvolino
