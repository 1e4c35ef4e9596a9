// The about box, also the start-up picture. It closes on Esc, on a click anywhere in it,
// when another window of the program takes the focus, and, as start-up picture only,
// when its timer runs out. Closing only hides it; the same window shows again later.
#pragma once

#include "ui/form.h"
#include "ui/misc_controls.h"
#include "ui/timer.h"

#include <string_view>

namespace tarvolino {

inline constexpr unsigned kSplashMilliseconds = 2500;

class TAboutForm : public TForm {
public:
    // Sets the application's help file to "Tarvoln.hlp" in the program's directory.
    explicit TAboutForm(std::string_view program_directory);

    // Shows the about box until the user dismisses it.
    void ShowAbout();
    // Shows the start-up picture, which hides itself after 2500 ms.
    void ShowSplash();
    bool StartupPicture() const { return startup_; }
    // The application became active, or inactive. Activation closes the box, except the
    // activation its own showing brought about.
    void ApplicationActivated();
    void ApplicationDeactivated() { ownActivation_ = false; }

    TImage& Image1 = Add<TImage>("Image1");
    TLabel& VersionLabel = Add<TLabel>("VersionLabel");
    TTimer& Timer1 = AddComponent<TTimer>("Timer1");

private:
    void ShowWith(bool startup);

    bool startup_ = false;
    // Shown and not yet past the activation that showing may bring.
    bool ownActivation_ = false;
};

}  // namespace tarvolino
