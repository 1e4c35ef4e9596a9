/*
 * Builds one borderless window that serves as both about box and start-up picture. ShowAbout and
 * ShowSplash differ in startup_, which OnShow reads to decide whether the timer keeps running.
 * Clicks, Esc, loss of focus and the timer all end in Hide, and OnHide resets the timer and the
 * activation flag for the next showing.
 */
#include "server/about_form.h"

#include "base/windows_path.h"
#include "i18n/translation.h"
#include "server/artwork.h"
#include "ui/application.h"

#include <string>
#include <utility>

namespace tarvolino {

namespace {

// The project's version, given by the build.
constexpr std::string_view kVersionText = TARVOLINO_VERSION;

std::string HelpFilePath(std::string_view directory)
{
    return JoinPath(directory, "Tarvoln.hlp");
}

}  // namespace

TAboutForm::TAboutForm(std::string_view program_directory) : TForm("AboutForm")
{
    SetBorderStyle(TBorderStyle::None);
    SetFormStyle(TFormStyle::StayOnTop);
    SetPosition(TPosition::ScreenCenter);
    SetClientSize(402, kAboutPictureHeight);
    SetBounds(0, 0, 402, kAboutPictureHeight);
    SetColor(clWhite);
    SetKeyPreview(true);

    Image1.SetBounds(0, 0, 402, kAboutPictureHeight);
    Image1.SetCenter(true);
    Image1.SetPicture(AboutPicture());

    VersionLabel.SetBounds(0, kAboutBandTop + 18, 402, 22);
    VersionLabel.SetAutoSize(false);
    VersionLabel.SetAlignment(TAlignment::Center);
    VersionLabel.SetTransparent(true);
    TFont font = VersionLabel.Font();
    font.name = "Arial";
    font.height = 18;
    font.style = fsBold | fsItalic;
    font.color = clNavy;
    VersionLabel.SetFont(font);

    Timer1.SetEnabled(false);
    Timer1.SetInterval(kSplashMilliseconds);
    Timer1.SetOnTimer([this](TComponent&) {
        Timer1.SetEnabled(false);
        Hide();
    });

    auto hide = [this](TComponent&) { Hide(); };
    OnClick = hide;
    Image1.OnClick = hide;
    VersionLabel.OnClick = hide;
    OnDeactivate = hide;
    OnKeyDown = [this](TComponent&, TKey& key, TShiftState) {
        if (key == vk::Escape) Hide();
    };
    OnShow = [this](TComponent&) {
        // The caption is built at each showing, so it follows a change of language.
        VersionLabel.SetCaption(Translate("Version") + " " + std::string(kVersionText));
        Timer1.SetEnabled(startup_);
    };
    OnHide = [this](TComponent&) {
        Timer1.SetEnabled(false);
        ownActivation_ = false;
    };

    Application().SetHelpFile(HelpFilePath(program_directory));
}

void TAboutForm::ShowAbout()
{
    ShowWith(false);
}

void TAboutForm::ShowSplash()
{
    ShowWith(true);
}

void TAboutForm::ApplicationActivated()
{
    // The first activation after showing uses up the flag and leaves the box open; the next one
    // hides it.
    if (Visible() && !std::exchange(ownActivation_, false)) Hide();
}

void TAboutForm::ShowWith(bool startup)
{
    Timer1.SetEnabled(true);
    startup_ = startup;
    // Set before Show, which may itself activate the application and would otherwise close the box
    // at once.
    ownActivation_ = true;
    Show();
    BringToFront();
    Application().ProcessMessages();
}

}  // namespace tarvolino
