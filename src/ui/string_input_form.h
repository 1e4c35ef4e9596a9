// The text input dialog: an instruction, a one-line edit, OK and Abbrechen.
#pragma once

#include "ui/buttons.h"
#include "ui/edits.h"
#include "ui/form.h"
#include "ui/misc_controls.h"

#include <optional>
#include <string>
#include <string_view>

namespace tarvolino {

class TStringInputForm : public TForm {
public:
    // Translates its captions at once (the buttons' keys "OkButton", "AbbrechenButton").
    TStringInputForm();

    // Sets caption, instruction and preset text, shows the dialog modally and gives the
    // edit's text after OK, nothing after Abbrechen, Esc or the close box.
    std::optional<std::string> Ask(std::string_view caption, std::string_view instruction, std::string_view preset);

    TLabel& AnweisungLabel = Add<TLabel>("AnweisungLabel");
    TEdit& Edit = Add<TEdit>("Edit");
    TButton& OkButton = Add<TButton>("OkButton");
    TButton& AbbrechenButton = Add<TButton>("AbbrechenButton");
};

}  // namespace tarvolino
