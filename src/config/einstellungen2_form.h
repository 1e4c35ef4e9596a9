// The settings dialog. This file holds the window, its pages and the page "Profile" with
// the profile list and the profile operations; the other pages' controls join later.
// Creating the dialog creates the configuration and loads the active profile.
#pragma once

#include "config/configuration.h"
#include "ui/buttons.h"
#include "ui/containers.h"
#include "ui/form.h"
#include "ui/lists.h"
#include "ui/misc_controls.h"

#include <memory>
#include <string>

namespace tarvolino {

struct Platform;
class TStringInputForm;
class TTransferIniFile;

class TEinstellungen2Form : public TForm {
public:
    // Builds the controls, then runs the configuration's start-up: profile list, active
    // profile, first load or save, the controls prepared, the one-time euro sign
    // information. The store, the platform and the input dialog must outlive the form.
    TEinstellungen2Form(TTransferIniFile& store, Platform& platform, TStringInputForm& input);
    ~TEinstellungen2Form() override;

    TConfiguration& Config() { return *configuration_; }

    // Index of the active profile in profileListBox, -1 for none.
    int ActiveProfileIndex = -1;
    // The active profile's name, empty when none.
    std::string ActiveProfileName() const;

    void ActivateProfile(int index);
    void ProfilSpeichernButtonClick();
    void ProfilAktivierenButtonClick();
    void ProfilLoeschenButtonClick();
    // An entry of the tray's profile menu.
    void ProfilClick(int index);

    // The controls show the record (for now: the page "Profile" shows the active profile).
    void RefreshFromSettings();

    TPageControl& PageControl1 = Add<TPageControl>("PageControl1");
    TTabSheet& AllgemeinTabSheet = PageControl1.Add<TTabSheet>("AllgemeinTabSheet");
    TTabSheet& OutputTabSheet = PageControl1.Add<TTabSheet>("OutputTabSheet");
    TTabSheet& WaehrungsrechnerTabSheet = PageControl1.Add<TTabSheet>("WaehrungsrechnerTabSheet");
    TTabSheet& WaehrungenTabSheet = PageControl1.Add<TTabSheet>("WaehrungenTabSheet");
    TTabSheet& InputTabSheet = PageControl1.Add<TTabSheet>("InputTabSheet");
    TTabSheet& TabSheet3 = PageControl1.Add<TTabSheet>("TabSheet3");
    TTabSheet& TabSheet2 = PageControl1.Add<TTabSheet>("TabSheet2");
    TTabSheet& WordTabSheet = PageControl1.Add<TTabSheet>("WordTabSheet");

    // Page "Profile"
    TGroupBox& ProfileGroupBox = WordTabSheet.Add<TGroupBox>("ProfileGroupBox");
    TLabel& AktivesProfilLabel = ProfileGroupBox.Add<TLabel>("AktivesProfilLabel");
    TLabel& StandardProfilNameLabel = ProfileGroupBox.Add<TLabel>("StandardProfilNameLabel");
    TListBox& profileListBox = ProfileGroupBox.Add<TListBox>("profileListBox");
    TButton& ProfilSpeichernButton = ProfileGroupBox.Add<TButton>("ProfilSpeichernButton");
    TButton& ProfilAktivierenButton = ProfileGroupBox.Add<TButton>("ProfilAktivierenButton");
    TButton& ProfilLoeschenButton = ProfileGroupBox.Add<TButton>("ProfilLoeschenButton");

private:
    void BuildControls();
    void SetActiveProfile(int index);
    int ShowBox(std::string_view text, std::string_view caption, unsigned flags);

    TTransferIniFile& store_;
    Platform& platform_;
    TStringInputForm& input_;
    std::unique_ptr<TConfiguration> configuration_;
};

}  // namespace tarvolino
