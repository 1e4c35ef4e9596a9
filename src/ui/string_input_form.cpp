/*
 * Lays out the dialog and translates it once in the constructor; Ask then fills in the texts, runs
 * it modally and turns the modal result into an optional string.
 */
#include "ui/string_input_form.h"

#include "ui/translate_control.h"

namespace tarvolino {

TStringInputForm::TStringInputForm() : TForm("StringInputForm")
{
    SetBorderStyle(TBorderStyle::Dialog);
    SetPosition(TPosition::ScreenCenter);
    SetClientSize(320, 104);
    SetBounds(0, 0, 326, 130);
    AnweisungLabel.SetBounds(8, 8, 304, 16);
    Edit.SetBounds(8, 28, 304, 21);
    OkButton.SetBounds(144, 64, 80, 25);
    OkButton.SetCaption("&OK");
    OkButton.SetHint("OkButton");
    OkButton.SetDefault(true);
    OkButton.SetModalResult(mrOk);
    AbbrechenButton.SetBounds(232, 64, 80, 25);
    AbbrechenButton.SetCaption("&Abbrechen");
    AbbrechenButton.SetHint("AbbrechenButton");
    AbbrechenButton.SetCancel(true);
    AbbrechenButton.SetModalResult(mrCancel);
    OnShow = [this](TComponent&) { Edit.SetFocus(); };
    // Runs after the hints are set, since they are the translation keys.
    TranslateControl(*this);
}

std::optional<std::string> TStringInputForm::Ask(std::string_view caption, std::string_view instruction,
                                                 std::string_view preset)
{
    SetCaption(caption);
    AnweisungLabel.SetCaption(instruction);
    Edit.SetText(preset);
    // An empty edit confirmed with OK gives an empty string, which callers can tell from nullopt.
    if (ShowModal() != mrOk) return std::nullopt;
    return Edit.Text();
}

}  // namespace tarvolino
