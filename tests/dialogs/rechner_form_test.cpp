// The currency calculator, used as a person uses it: typing, precision, overflow, the
// highlighted row, keys, the clipboard, double clicks and the menu.
#include "dialogs/rechner_form.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "config/config_fixture.h"
#include "money/decimal_text.h"
#include "dialogs/window_pos.h"
#include "platform/headless/headless_clipboard.h"
#include "platform/headless/headless_windows.h"
#include "server/editor_form.h"
#include "support/headless_app.h"
#include "ui/simulate.h"

namespace tarvolino {
namespace {

// Holds one calculator form, built on first use, between a headless clipboard and an editor form
// that counts the clipboard searches. The form reaches settings, help, registry and editor through
// the hooks, so a test checks the counters and the stored values instead of real windows. Tests
// write to Settings() before Shown(), so that the first layout already uses the values.
class RechnerFormTest : public testing::ConfigFixture {
protected:
    RechnerFormTest()
    {
        config_ = &Restart();
        config_->StartUp();
        app.app.SetClipboardService(&clipboard);
        // Stands in for the editor's search. A copy that the editor skips must leave this count
        // unchanged.
        watcher.OnClipboardChange = [this] { ++searches; };
    }
    ~RechnerFormTest() override
    {
        // The form goes first, while the clipboard service is still set. Member destruction would
        // come too late, since it follows this whole body.
        form.reset();
        // clipboard is declared after app and so is destroyed before it. Clearing the pointer
        // keeps app from holding a dead service.
        app.app.SetClipboardService(nullptr);
    }

    TConfiguration& Configuration() { return *config_; }
    TSettings& Settings() { return Configuration().Settings; }
    // Builds the form on the first call without showing it, so a test can look at the hidden state
    // or set a value before Show().
    TRechnerForm& Form()
    {
        if (!form) form = std::make_unique<TRechnerForm>(hooks);
        return *form;
    }
    TRechnerForm& Shown()
    {
        Form().Show();
        return *form;
    }
    TNumericEdit& Field(TCurrencyId c)
    {
        // Rows are positions among the shown currencies and not currency ids, so the row is looked
        // up anew on each call. A negative row fails the check and falls back to row 0, which
        // keeps the index valid and lets the test report and go on.
        const int row = Form().ZeileVon(c);
        EXPECT_GE(row, 0) << "no row for currency " << int(c);
        return *form->Felder[static_cast<std::size_t>(row < 0 ? 0 : row)];
    }
    std::string Text(TCurrencyId c) { return Field(c).Text(); }
    // Replaces the row's text by typing, as a person does after the focus selected it.
    void TypeInto(TCurrencyId c, std::string_view text)
    {
        // ASSERT_TRUE leaves this helper and not the calling test. The checks after it still run,
        // but the failure is recorded.
        ASSERT_TRUE(user::Focus(Field(c)));
        Field(c).SelectAll();
        ASSERT_TRUE(user::TypeText(*form, text));
    }
    // Returns the state of the amount field and checks that code, name and rate of the row agree
    // with it, since the highlight covers the whole row. The currency must have a row, because the
    // index is used as it is.
    bool Bold(TCurrencyId c)
    {
        const int row = Form().ZeileVon(c);
        const bool bold = form->Felder[row]->Font().Bold();
        EXPECT_EQ(form->Codes[row]->Font().Bold(), bold);
        EXPECT_EQ(form->Namen[row]->Font().Bold(), bold);
        EXPECT_EQ(form->Kurse[row]->Font().Bold(), bold);
        return bold;
    }

    TConfiguration* config_ = nullptr;
    testing::HeadlessApp app;
    HeadlessWindows windows;
    HeadlessClipboard clipboard{windows};
    TEditorForm watcher{clipboard, Registry()};
    int searches = 0;
    int settings_shown = 0, contents = 0, about = 0, website = 0;
    std::vector<int> help_topics;
    // The entries are matched by position, so their order must follow the fields of TRechnerHooks.
    // The lambdas capture this and look up Settings() when called, which lets them be built here
    // although the constructor body sets config_ later.
    TRechnerHooks hooks{
        [this]() -> TSettings& { return Settings(); },
        [this] { ++settings_shown; },
        [this](int topic) { help_topics.push_back(topic); },
        [this] { ++contents; },
        [this] { ++about; },
        "https://www.tarvolino.example/",
        [this] { ++website; },
        [this] { watcher.SkipNextClipboardChange = true; },
        [this](std::function<void()> handler) { Configuration().SettingsAppliedHandlers.Calculator = std::move(handler); },
        [this](TForm& f) { TransferWindowPos(Registry(), "CalculatorForm", f, false); },
        [this](TForm& f) { TransferWindowPos(Registry(), "CalculatorForm", f, true); },
    };
    // Declared last because it is built from hooks and works with the members above, which
    // therefore outlive it.
    std::unique_ptr<TRechnerForm> form;
};

TEST_F(RechnerFormTest, EveryKeystrokeConvertsWithSingleKeyUpdate)
{
    Settings().CalculatorSingleKeyUpdate = true;
    Shown();
    EXPECT_TRUE(Bold(currency::EUR));
    // 1 mark is 1 / 1,95583 = 0,5113 euros, shown as 0,51. No Enter is pressed, so the keystroke
    // alone converted.
    TypeInto(currency::DEM, "1");
    EXPECT_EQ(Text(currency::EUR), "0,51");
    TypeInto(currency::DEM, "100");
    // 100 marks are 51,1292 euros, and the other rows come from that unrounded amount. Each row
    // then rounds to its own unit: 98999,91 lire become 99000, and 10250,48 escudos become
    // 10250,50. The mark row keeps the typed 100 without decimals.
    const std::vector<std::pair<TCurrencyId, const char*>> expected = {
        {currency::EUR, "51,13"}, {currency::ATS, "703,55"}, {currency::BEF, "2063"},     {currency::DEM, "100"},
        {currency::ESP, "8507"},  {currency::FIM, "304,00"}, {currency::FRF, "335,39"},   {currency::IEP, "40,27"},
        {currency::ITL, "99000"}, {currency::NLG, "112,67"}, {currency::PTE, "10250,50"},
    };
    for (const auto& [c, text] : expected) EXPECT_EQ(Text(c), text) << CurrencyCode(c);
    // The row typed in is the highlighted one now.
    EXPECT_TRUE(Bold(currency::DEM));
    EXPECT_FALSE(Bold(currency::EUR));
    EXPECT_EQ(form->AktuelleWaehrung, currency::DEM);
}

TEST_F(RechnerFormTest, WithoutSingleKeyUpdateTypingEmptiesTheOtherRowsUntilEnter)
{
    Settings().CalculatorSingleKeyUpdate = false;
    Shown();
    TypeInto(currency::FRF, "1000");
    EXPECT_EQ(Text(currency::FRF), "1000");
    // The amounts shown before no longer belong to the new text, so the other rows go blank
    // instead of showing stale values.
    EXPECT_EQ(Text(currency::EUR), "");
    EXPECT_EQ(Text(currency::DEM), "");
    EXPECT_TRUE(Bold(currency::FRF));
    EXPECT_FALSE(Bold(currency::EUR));
    // Enter converts from the focused row: 1000 / 6,55957 = 152,449 euros, and 152,449 * 1,95583 =
    // 298,16 marks.
    user::PressKey(*form, vk::Return);
    EXPECT_EQ(Text(currency::EUR), "152,45");
    EXPECT_EQ(Text(currency::DEM), "298,16");
    EXPECT_EQ(Text(currency::FRF), "1000") << "the row typed in keeps its text";
    EXPECT_EQ(Field(currency::FRF).SelLength(), 4u) << "Enter selects the whole text";
}

TEST_F(RechnerFormTest, ThePrecisionModesRoundEachCurrencyTheirWay)
{
    // The franc gets an output format of its own, in steps of 0,5, so that mode 3 differs visibly
    // from the others: 335,385 francs give 335,5 there but 335,40 in mode 2.
    TWaehrungsAusgabeFormat& frf = Settings().Output[currency::FRF];
    frf.Decimals = 1;
    frf.RoundingStrategy = 2;
    frf.RoundToMultipleOf = 0.5;
    frf.RoundingDirection = 1;  // up
    // The expected texts all belong to 100 marks. Mode 0 shows 15 significant digits, so the
    // number of decimals depends on the size: 5 + 10 for the lira, 4 + 11 for the peseta, whose
    // last digit is a kept zero.
    struct Case {
        int precision;
        TCurrencyId currency;
        const char* text;
    } const cases[] = {
        {0, currency::ITL, "98999,9130803802"},
        {0, currency::ESP, "8507,18109447140"},
        {1, currency::ATS, "703,55"},
        {1, currency::BEF, "2063"},
        {1, currency::PTE, "10250,50"},
        {2, currency::ATS, "703,60"},
        {2, currency::FRF, "335,40"},
        {2, currency::ITL, "99000"},
        {2, currency::PTE, "10250,00"},
        {3, currency::FRF, "335,5"},
        {3, currency::EUR, "51,13"},
    };
    Shown();
    // The position in the array is the precision value, which lets the loop below use c.precision
    // as index and as the expected setting.
    TMenuItem* items[] = {&form->hochgenauMenuItem, &form->kleinsteUeberweisungMenuItem, &form->kleinsteMuenzeMenuItem,
                          &form->lautEinstellungenMenuItem};
    for (const Case& c : cases) {
        ASSERT_TRUE(user::ClickMenuItem(*items[c.precision]));
        EXPECT_EQ(Settings().CalculatorPrecision, c.precision);
        // The four items act as a radio group: the chosen one is checked and the other three are
        // cleared.
        for (int i = 0; i < 4; ++i) EXPECT_EQ(items[i]->Checked(), i == c.precision);
        TypeInto(currency::DEM, "100");
        // Picking a mode leaves the old amounts standing, so a conversion has to follow before the
        // text is compared. Enter forces one whatever the single key setting is.
        user::PressKey(*form, vk::Return);
        EXPECT_EQ(Text(c.currency), c.text) << "precision " << c.precision << ", " << CurrencyCode(c.currency);
    }
}

TEST_F(RechnerFormTest, APrecisionTakesEffectAtTheNextConversion)
{
    Shown();
    TypeInto(currency::DEM, "100");
    EXPECT_EQ(Text(currency::ATS), "703,55");
    ASSERT_TRUE(user::ClickMenuItem(form->kleinsteMuenzeMenuItem));
    EXPECT_EQ(Text(currency::ATS), "703,55") << "the layout does not rewrite the amounts";
    // The same 703,553 schillings are now rounded to a step of 0,10, giving 703,60 where mode 1
    // gave 703,55.
    user::PressKey(*form, vk::Return);
    EXPECT_EQ(Text(currency::ATS), "703,60");
}

TEST_F(RechnerFormTest, AmountsThatDoNotFitShowOverflowInTheirRowOnly)
{
    const std::string overflow = "Überlauf";
    Shown();
    // 10^12 euros: 15 digits in marks and pesetas (mode 1), beyond 10^15 in lire.
    TypeInto(currency::EUR, "1000000000000");
    // The row typed in keeps its text and is not formatted, so the overflow of other rows does not
    // touch it.
    EXPECT_EQ(Text(currency::EUR), "1000000000000");
    EXPECT_EQ(Text(currency::DEM), overflow);
    EXPECT_EQ(Text(currency::ESP), overflow);
    EXPECT_EQ(Text(currency::ITL), overflow);
    // 12 digits and 2 decimals make 14, one fewer than the 15 at which the mark row overflows.
    EXPECT_EQ(Text(currency::IEP), "787564000000,00");
    // In mode 0 only the magnitude counts.
    ASSERT_TRUE(user::ClickMenuItem(form->hochgenauMenuItem));
    user::PressKey(*form, vk::Return);
    // The same 13 + 2 digits that overflowed in mode 1 fit here, as the amount is below 10^15. The
    // lire, at 1,936 * 10^15, still do not.
    EXPECT_EQ(Text(currency::DEM), "1955830000000,00");
    EXPECT_EQ(Text(currency::ITL), overflow);

    // Enter on an overflowing row converts nothing.
    ASSERT_TRUE(user::Focus(Field(currency::ITL)));
    user::PressKey(*form, vk::Return);
    // The overflow text is no amount, so the source currency stays the euro and the other rows
    // keep their values.
    EXPECT_EQ(form->AktuelleWaehrung, currency::EUR);
    EXPECT_EQ(Text(currency::DEM), "1955830000000,00");
    // Enter still selects the whole text. Both sides are lengths in std::string units, in which
    // the Ü can take more than one.
    EXPECT_EQ(Field(currency::ITL).SelLength(), overflow.size());
}

TEST_F(RechnerFormTest, NegativeAmountsCarryTheMinusFirst)
{
    Shown();
    // A minus after a digit is refused while the digits around it are accepted, so 1-00 ends as
    // 100.
    TypeInto(currency::DEM, "1-00");
    EXPECT_EQ(Text(currency::DEM), "100");
    TypeInto(currency::DEM, "-100");
    EXPECT_EQ(Text(currency::EUR), "-51,13");
    EXPECT_EQ(Text(currency::FRF), "-335,39");
    // A lone minus sign counts as 0.
    TypeInto(currency::DEM, "-");
    EXPECT_EQ(Text(currency::EUR), "0,00");
}

TEST_F(RechnerFormTest, KeysMoveBetweenShownRowsAndEscHides)
{
    // The schilling row lies between euro and Belgian franc, so hiding it makes Down from the euro
    // cross a gap.
    Settings().CalculatorLine[currency::ATS] = false;
    Shown();
    ASSERT_TRUE(user::Focus(Field(currency::EUR)));
    user::PressKey(*form, vk::Down);
    EXPECT_TRUE(Field(currency::BEF).Focused()) << "hidden rows are skipped";
    // Moving to a row selects its text, so the next typing replaces the amount.
    EXPECT_EQ(Field(currency::BEF).SelLength(), Text(currency::BEF).size());
    // The first Up goes from the Belgian franc back to the euro, the second wraps.
    user::PressKey(*form, vk::Up);
    user::PressKey(*form, vk::Up);
    EXPECT_TRUE(Field(currency::PTE).Focused()) << "Up in the first row wraps to the last";
    user::PressKey(*form, vk::Down);
    EXPECT_TRUE(Field(currency::EUR).Focused()) << "Down in the last row wraps to the first";
    user::PressKey(*form, vk::Escape);
    EXPECT_FALSE(form->Visible());
}

TEST_F(RechnerFormTest, TheCalculatorsOwnCopyStartsNoClipboardSearch)
{
    Settings().ClipboardSearch = true;
    struct Case {
        const char* how;
        TKey key;
        TShiftState shift;
        const char* clipboard_after;
        const char* field_after;
    } const cases[] = {
        {"Ctrl+C", 'C', ssCtrl, "51,13", "51,13"},
        {"Ctrl+Insert", vk::Insert, ssCtrl, "51,13", "51,13"},
        {"Ctrl+X", 'X', ssCtrl, "51,13", ""},
        {"Shift+Delete", vk::Delete, ssShift, "51,13", ""},
    };
    Shown();
    for (const Case& c : cases) {
        // Typing again refills the euro row, which the two cutting cases leave empty. 51,13 has 5
        // characters, hence the selection of 5.
        TypeInto(currency::DEM, "100");
        const int before = searches;
        ASSERT_TRUE(user::SelectText(Field(currency::EUR), 0, 5));
        user::PressKey(*form, c.key, c.shift);
        EXPECT_EQ(clipboard.GetText(), c.clipboard_after) << c.how;
        EXPECT_EQ(Text(currency::EUR), c.field_after) << c.how;
        EXPECT_EQ(searches, before) << c.how << " started a clipboard search";
        // The copy raises the flag and the clipboard change uses it up. A flag left standing would
        // swallow the next copy from another program.
        EXPECT_FALSE(watcher.SkipNextClipboardChange) << c.how;
    }
    // Another program's copy is searched; so is a copy with other keys held.
    clipboard.SetText("DM 5");
    // Exactly 1 shows that the four rounds above started no search.
    EXPECT_EQ(searches, 1);
    ASSERT_TRUE(user::SelectText(Field(currency::DEM), 0, 3));
    user::PressKey(*form, vk::Insert, ssCtrl | ssShift);
    EXPECT_FALSE(watcher.SkipNextClipboardChange);

    // The action itself skips the search too, and Ctrl+V pastes into the field.
    ASSERT_TRUE(user::SelectText(Field(currency::DEM), 0, 3));
    form->Copy1.Execute();
    EXPECT_EQ(searches, 1);
    clipboard.SetText("250");
    // The count rises again at the first foreign change after Copy1, so the action left no skip
    // behind.
    EXPECT_EQ(searches, 2);
    TypeInto(currency::DEM, "");
    Field(currency::DEM).SelectAll();
    user::PressKey(*form, 'V', ssCtrl);
    EXPECT_EQ(Text(currency::DEM), "250");
    // The paste converts like typing: 250 / 1,95583 = 127,82.
    EXPECT_EQ(Text(currency::EUR), "127,82");
}

TEST_F(RechnerFormTest, DoubleClicksAndMenuItemsReachTheirTargets)
{
    // The names column must be on, since the double clicks below include the name label.
    Settings().CalculatorColCurrencyNames = true;
    Shown();
    const int row = form->ZeileVon(currency::DEM);
    // The element types differ, so the list type is spelled out to convert them to TControl*. Six
    // controls give six calls of the settings hook.
    for (TControl* control : std::initializer_list<TControl*>{form.get(), form->Felder[row], form->Codes[row],
                                                              form->Flaggen[row], form->Namen[row], form->Kurse[row]})
        user::DoubleClick(*control);
    EXPECT_EQ(settings_shown, 6);
    user::ClickMenuItem(form->Einstellungenndern1);
    EXPECT_EQ(settings_shown, 7);
    user::ClickMenuItem(form->Whrungsrechner1);
    EXPECT_EQ(help_topics, std::vector<int>{1100});
    user::ClickMenuItem(form->Inhalt1);
    user::ClickMenuItem(form->Infober1);
    EXPECT_EQ(form->RechnerWebsiteMenuItem.Caption(), "https://www.tarvolino.example/");
    user::ClickMenuItem(form->RechnerWebsiteMenuItem);
    EXPECT_EQ(contents + about + website, 3);
    EXPECT_EQ(form->Caption(), "Tarvolino Währungsrechner");
    EXPECT_EQ(form->kleinsteMuenzeMenuItem.Caption(), "kleinste gebräuchliche &Münze");
    user::ClickMenuItem(form->Schlieen1);
    EXPECT_FALSE(form->Visible());
}

TEST_F(RechnerFormTest, RowsAndColumnsFollowTheSettings)
{
    // A custom currency needs symbol, rate and a switched-on line here. The rate is text with a
    // decimal comma, 1,5 units for one euro.
    Settings().CustomCurrency1Symbol = "CHF";
    Settings().CustomCurrency1Rate = "1,5";
    Settings().CustomCurrency1Name = "Schweizer Franken";
    Settings().CalculatorLine[currency::CUS1] = true;
    Settings().CalculatorColCurrencyNames = true;
    Shown();
    const int designed_width = form->Fensterbreite, designed_height = form->Fensterhoehe;
    const int row = form->ZeileVon(currency::CUS1);
    // The eleven fixed currencies take rows 0 to 10.
    EXPECT_EQ(row, 11) << "after the fixed currencies";
    EXPECT_EQ(form->Codes[row]->Caption(), "CHF");
    EXPECT_EQ(form->Namen[row]->Caption(), "Schweizer Franken");
    EXPECT_EQ(form->Kurse[row]->Caption(), "1,5");
    EXPECT_TRUE(form->Flaggen[row]->Picture().Empty());
    EXPECT_EQ(form->Namen[1]->Caption(), "österreichische Schilling");
    // Row 8 is the lira, as the rows follow the order of the currencies.
    EXPECT_EQ(form->Kurse[8]->Caption(), "1936,27");
    EXPECT_FALSE(form->Felder[12]->Visible());
    // The designed window holds 14 rows and 12 are shown, so it is 2 spacings lower.
    EXPECT_EQ(form->ClientHeight(), designed_height - 2 * form->Zeilenabstand);
    EXPECT_EQ(form->ClientWidth(), designed_width);
    TypeInto(currency::EUR, "10");
    EXPECT_EQ(Text(currency::CUS1), "15,00");

    // Without names and flags the window is narrower by their widths and gaps.
    Settings().CalculatorColCurrencyNames = false;
    Settings().CalculatorColFlags = false;
    // Writing the settings does not move anything by itself. This call lays the rows and columns
    // out again.
    form->RechnerEinrichten();
    EXPECT_EQ(form->ClientWidth(), designed_width - form->SpaltenBreiten[2] - form->SpaltenBreiten[3] - 14);
    EXPECT_FALSE(form->Flaggen[0]->Visible());
    EXPECT_EQ(form->Kurse[0]->Left(), form->SpaltenLinks[2]) << "the rate moves left to the free place";

    // One currency: thirteen spacings lower. None: fourteen, and the width stays.
    Settings().CalculatorLine.fill(false);
    Settings().CalculatorLine[currency::DEM] = true;
    form->RechnerEinrichten();
    EXPECT_EQ(form->ClientHeight(), designed_height - 13 * form->Zeilenabstand);
    EXPECT_EQ(form->ZeileVon(currency::DEM), 0);
    // Taken with one row shown, to prove that the empty layout below leaves the width alone.
    const int width = form->ClientWidth();
    Settings().CalculatorLine.fill(false);
    form->RechnerEinrichten();
    EXPECT_EQ(form->ClientHeight(), designed_height - 14 * form->Zeilenabstand);
    EXPECT_EQ(form->ClientWidth(), width);
    for (TNumericEdit* field : form->Felder) EXPECT_FALSE(field->Visible());
}

TEST_F(RechnerFormTest, ACurrencyWithoutRateMakesEveryAmountMinusOne)
{
    Settings().CustomCurrency2Symbol = "XXX";
    Settings().CalculatorLine[currency::CUS2] = true;
    Shown();
    // The currency has a symbol but no rate, so nothing can be computed from it and the other rows
    // get -1, written with their own decimals.
    TypeInto(currency::CUS2, "5");
    EXPECT_EQ(Text(currency::EUR), "-1,00");
    EXPECT_EQ(Text(currency::ITL), "-1");
    // A conversion into it gives 0.
    TypeInto(currency::EUR, "5");
    EXPECT_EQ(Text(currency::CUS2), "0,00");
}

TEST_F(RechnerFormTest, AnAmountFromOutsideShowsAndSurvivesHiding)
{
    // The form is built but still hidden. The value must wait in it until Show() and then appear
    // as typed text, without decimals.
    Form().WertSetzen(currency::ATS, true, D("1000"));
    EXPECT_FALSE(form->Visible());
    form->Show();
    EXPECT_EQ(Text(currency::ATS), "1000");
    EXPECT_TRUE(Field(currency::ATS).Focused());
    EXPECT_EQ(Field(currency::ATS).SelLength(), 4u);
    // 1000 / 13,7603 = 72,67.
    EXPECT_EQ(Text(currency::EUR), "72,67");
    EXPECT_TRUE(Bold(currency::ATS));
    form->SetBounds(123, 45, form->Width(), form->Height());
    form->Hide();
    // Hide() stores the position through the hook, and Show() reads it back, which undoes the move
    // to 0, 0 made while hidden.
    EXPECT_EQ(Stored("General", "CalculatorFormXPos"), "123");
    form->SetBounds(0, 0, form->Width(), form->Height());
    form->Show();
    EXPECT_EQ(form->Left(), 123) << "the position comes back";
    EXPECT_EQ(Text(currency::EUR), "72,67");
    // While the form is shown, a value from outside converts at once: 0,5 * 13,7603 = 6,88
    // schillings.
    form->WertSetzen(currency::EUR, true, D("0.5"));
    EXPECT_EQ(Text(currency::EUR), "0,5");
    EXPECT_EQ(Text(currency::ATS), "6,88");
}

TEST_F(RechnerFormTest, NewSettingsReachTheCalculatorWhileItIsShown)
{
    Form();
    // The handler is registered by Show() and not by the constructor. An empty std::function tests
    // as false.
    EXPECT_FALSE(Configuration().SettingsAppliedHandlers.Calculator);
    form->Show();
    ASSERT_TRUE(Configuration().SettingsAppliedHandlers.Calculator);
    Settings().CalculatorLine[currency::ATS] = false;
    EXPECT_TRUE(Configuration().ApplySettings());
    // Without the schilling the Belgian franc moves up from row 2 to row 1, which shows that
    // ApplySettings() reached the form through the handler.
    EXPECT_EQ(form->ZeileVon(currency::BEF), 1);
    form->Hide();
    // Hide() takes the handler away again, so applying settings no longer calls into this form.
    EXPECT_FALSE(Configuration().SettingsAppliedHandlers.Calculator);
}

}  // namespace
}  // namespace tarvolino
