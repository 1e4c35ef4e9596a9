// The page "Währungen" of the settings dialog: one currency's output format at a time,
// shown from and stored into the record at fixed moments.
#include "dialogs/settings/einstellungen2_form.h"

#include "dialogs/currency_list.h"
#include "config/currency_lookups.h"
#include "config/setting_values.h"
#include "money/currency.h"
#include "money/regional.h"
#include "money/regional_number.h"
#include "money/rounding.h"
#include "dialogs/rechner_werte.h"
#include "base/text_utils.h"
#include "i18n/translation.h"
#include "platform/message_box.h"

#include <cmath>
#include <limits>

namespace tarvolino {

namespace {

// A symbol of 0 means that there is none and shows as an empty field; FirstChar turns the empty
// field back into 0 when the page is stored.
std::string CharText(char c)
{
    return c == 0 ? std::string() : std::string(1, c);
}

// The first character after blanks are trimmed away; 0 when nothing remains.
char FirstChar(std::string_view text)
{
    const std::string_view trimmed = TrimSpaces(text);
    return trimmed.empty() ? '\0' : trimmed.front();
}

std::string NumberText(double value)
{
    return FloatToStr(value, SystemDecimalSymbol());
}

// An up-down's value as the user sees it: the number in its edit, within the range.
int UpDownValue(const TUpDown& up_down)
{
    // Text that isn't a whole number, or an up-down without an edit, falls through to Position.
    // With a range of 0 to 6, a typed 9 gives 6.
    if (const TCustomEdit* edit = up_down.Associate())
        if (const std::optional<std::int32_t> typed = ParseDecimalInt(TrimSpaces(edit->Text())))
            return *typed < up_down.Min() ? up_down.Min() : (*typed > up_down.Max() ? up_down.Max() : *typed);
    return up_down.Position();
}

}  // namespace

void TEinstellungen2Form::BindOutputPage()
{
    ZielWaehrungWahlComboBox.OnChange = [this](TComponent&) {
        if (Filling_()) return;
        // Storing must come first: page_currency_ still names the currency shown before the
        // change, and the fields still hold its values. ShowOutputFormat then overwrites both, so
        // in the other order the user's input would be lost.
        StoreOutputFormat();
        ShowOutputFormat(SelectedCurrency(ZielWaehrungWahlComboBox));
    };
    // The currency shown last has no further change of currency that would store it, so leaving
    // the tab does.
    OutputTabSheet.OnExit = [this](TComponent&) { StoreOutputFormat(); };
    AusgabeWaehrungssymbolCheckBox.OnClick = [this](TComponent&) { WaehrungssymbolRule(); };
    AusgabeTausenderSymbolCheckBox.OnClick = [this](TComponent&) { TausenderRule(); };
    for (TRadioButton* choice : {&kleinsteMuenzeRadioButton, &kleinsteUeberweisungRadioButton,
                                 &VielfacheRundenRadioButton, &signifikanteStellenRundenRadioButton})
        choice->OnClick = [this](TComponent&) { PrecisionRule(); };
    // A typed multiple selects the rounding choice it belongs to; text the page fills in itself
    // doesn't.
    VielfachesRundenEdit.OnChange = [this](TComponent&) {
        if (!Filling_()) VielfacheRundenRadioButton.SetChecked(true);
    };
    Button2.OnClick = [this](TComponent&) { Gesetzlich(); };
}

// Checks the choice whose array index is the stored strategy, so the order of the array must match
// the numbers StoreOutputFormat writes: 0 coin, 1 transfer unit, 2 multiple, 3 significant digits.
// It reads the record, not the page, and so replaces a choice not stored yet.
void TEinstellungen2Form::ShowRoundingStrategy()
{
    Filling filling(*this);
    TRadioButton* choices[] = {&kleinsteMuenzeRadioButton, &kleinsteUeberweisungRadioButton,
                               &VielfacheRundenRadioButton, &signifikanteStellenRundenRadioButton};
    const std::uint8_t strategy = Settings().Output[page_currency_].RoundingStrategy;
    // A number from 4 up belongs to no button, so all are cleared; StoreOutputFormat writes 1 when
    // none is checked.
    if (strategy < 4)
        choices[strategy]->SetChecked(true);
    else
        for (TRadioButton* choice : choices) choice->SetChecked(false);
    PrecisionRule();
}

// Fills the page from one currency's record and makes that currency the target of the next
// StoreOutputFormat. Fields not stored yet are overwritten. An id outside the currencies shows
// EUR.
void TEinstellungen2Form::ShowOutputFormat(TCurrencyId id)
{
    if (id >= currency::Count) id = currency::EUR;
    // Held until the method ends. Without it, a change event from SelectCurrency would store the
    // old currency's fields into the new currency's record, because page_currency_ has already
    // moved on.
    Filling filling(*this);
    page_currency_ = id;
    SelectCurrency(ZielWaehrungWahlComboBox, id);
    const TWaehrungsAusgabeFormat& format = Settings().Output[id];

    ZielWaehrungszeichenEdit.SetText(format.CurrencySymbol);
    AusgabeNachkommastellenUpDown.SetPosition(format.Decimals);
    (format.AmountFirst ? SymbolNachherRadioButton : SymbolVorherRadioButton).SetChecked(true);
    VielfachesRundenEdit.SetText(NumberText(format.RoundToMultipleOf));
    signifikanteStellenRundenUpDown.SetPosition(format.RoundToSignificantDigits);
    AusgabeWaehrungssymbolCheckBox.SetChecked(format.UseCurrencySymbol);
    AusgabeDezimalSymbolEdit.SetText(CharText(format.DecimalSymbol));
    AusgabeTausenderSymbolEdit.SetText(CharText(format.ThousandSymbol));
    AusgabeTausenderSymbolCheckBox.SetChecked(format.UseThousandSymbol);
    (format.MinusFirst ? AusgabeMinusVorherRadioButton : AusgabeMinusNachherRadioButton).SetChecked(true);
    AusgabeLeerzeichenCheckBox.SetChecked(format.UseSeparatingSpace);

    const std::string code = CurrencyDisplayCode(Settings(), id);
    for (TLabel* label : {&NWELabel1, &NWELabel2, &NWELabel3}) label->SetCaption(code);

    // Only ids up to PTE have an exact smallest coin and transfer unit to show; for the others
    // both fields are empty and the two choices that round to them are disabled.
    const bool fixed = id <= currency::PTE;
    KursEdit.SetText(RechnerKursText(id));
    KleinsteMuenzeEdit.SetText(fixed ? DecimalToStr(ExactSmallestCoin(id)) : std::string());
    KleinsteUeberweisungEdit.SetText(fixed ? DecimalToStr(ExactSmallestTransferUnit(id)) : std::string());
    kleinsteMuenzeRadioButton.SetEnabled(fixed);
    kleinsteUeberweisungRadioButton.SetEnabled(fixed);

    ShowRoundingStrategy();
    (format.RoundingDirection == 1   ? aufrundenButton
     : format.RoundingDirection == 2 ? abrundenButton
                                     : kaufmaennischButton)
        .SetChecked(true);

    // Enabled states depend on the boxes set above, so they are derived again here;
    // ShowRoundingStrategy has already done this for the rounding inputs.
    WaehrungssymbolRule();
    TausenderRule();
}

// Reads the fields back into the record of page_currency_. Disabled fields are stored too, so a
// thousand symbol is kept while its box is unchecked.
void TEinstellungen2Form::StoreOutputFormat()
{
    if (page_currency_ >= currency::Count) return;
    TWaehrungsAusgabeFormat& format = Settings().Output[page_currency_];
    format.CurrencySymbol = ZielWaehrungszeichenEdit.Text();
    format.Decimals = UpDownValue(AusgabeNachkommastellenUpDown);
    format.AmountFirst = !SymbolVorherRadioButton.Checked();
    // NaN marks text that isn't a number; 0 couldn't, since it can be typed.
    const double multiple = ParseFloatDef(VielfachesRundenEdit.Text(), std::numeric_limits<double>::quiet_NaN());
    // The fallback is one unit of the last decimal place and needs the Decimals stored above: 2
    // decimals give 0.01, 0 decimals give 1.
    format.RoundToMultipleOf = std::isnan(multiple) ? Power(10, -format.Decimals) : multiple;
    format.RoundToSignificantDigits = UpDownValue(signifikanteStellenRundenUpDown);
    format.RoundingStrategy = VielfacheRundenRadioButton.Checked()             ? 2
                              : kleinsteMuenzeRadioButton.Checked()            ? 0
                              : signifikanteStellenRundenRadioButton.Checked() ? 3
                                                                               : 1;
    // 1 rounds up, 2 rounds down and 0 is the commercial rounding, which ShowOutputFormat also
    // shows for any other number.
    format.RoundingDirection = abrundenButton.Checked() ? 2 : aufrundenButton.Checked() ? 1 : 0;
    format.UseCurrencySymbol = AusgabeWaehrungssymbolCheckBox.Checked();
    format.DecimalSymbol = FirstChar(AusgabeDezimalSymbolEdit.Text());
    format.ThousandSymbol = FirstChar(AusgabeTausenderSymbolEdit.Text());
    format.UseThousandSymbol = AusgabeTausenderSymbolCheckBox.Checked();
    format.MinusFirst = AusgabeMinusVorherRadioButton.Checked();
    format.UseSeparatingSpace = AusgabeLeerzeichenCheckBox.Checked();
}

// Selects commercial rounding to the smallest transfer unit. Only the buttons change here; the
// record follows with the next StoreOutputFormat. From CUS1 on the user just gets a message and
// the page stays as it is.
void TEinstellungen2Form::Gesetzlich()
{
    if (page_currency_ >= currency::CUS1) {
        ShowBox(Translate("KeineVorschriftenFuerNichtEuroWaehrungen"), "Tarvolino", MbOk | MbIconInformation);
        return;
    }
    kaufmaennischButton.SetChecked(true);
    kleinsteUeberweisungRadioButton.SetChecked(true);
}

void TEinstellungen2Form::WaehrungssymbolRule()
{
    const bool on = AusgabeWaehrungssymbolCheckBox.Checked();
    ZielWaehrungszeichenEdit.SetEnabled(on);
    for (const auto& child : WaherungssymbolPanel.Controls()) child->SetEnabled(on);
}

// Enables only the input that the checked choice uses; with the coin or the transfer unit chosen,
// all of them are off.
void TEinstellungen2Form::PrecisionRule()
{
    VielfachesRundenEdit.SetEnabled(VielfacheRundenRadioButton.Checked());
    const bool digits = signifikanteStellenRundenRadioButton.Checked();
    signifikanteStellenRundenEdit.SetEnabled(digits);
    signifikanteStellenRundenUpDown.SetEnabled(digits);
}

void TEinstellungen2Form::TausenderRule()
{
    AusgabeTausenderSymbolEdit.SetEnabled(AusgabeTausenderSymbolCheckBox.Checked());
}

}  // namespace tarvolino
