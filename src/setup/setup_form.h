// The installer's dialog: the installation directory with its drive and directory
// controls, the add-ins for the Word and Excel versions found, the other options, the
// progress line and the two buttons.
#pragma once

#include "setup/installation.h"
#include "setup/setup_environment.h"
#include "ui/buttons.h"
#include "ui/edits.h"
#include "ui/file_controls.h"
#include "ui/form.h"
#include "ui/misc_controls.h"

#include <optional>
#include <string>
#include <string_view>

namespace tarvolino {

class TSetupForm : public TForm {
public:
    // Builds and translates the form; its message boxes belong to `env`.
    explicit TSetupForm(SetupEnvironment& env);

    // The dialog's start: what is installed, the previous installation, the proposed
    // directory. `quellverzeichnis` is where the files to install lie.
    void Vorbereiten(std::string_view quellverzeichnis);

    // Ok: checks the directory, installs and closes; nothing when the check refused it.
    std::optional<InstallationsErgebnis> Weiter();

    const std::string& Quellverzeichnis() const { return quellverzeichnis_; }
    const std::string& AltesVerzeichnis() const { return altes_verzeichnis_; }
    const WordStartpfade& WordPfade() const { return word_; }
    // The options as the dialog shows them, for the directory given.
    TInstallationsOptionen Optionen(std::string installationsverzeichnis) const;
    // The installation runs: a close request to either window is ignored until it ends.
    bool InstallationLaeuft() const { return installing_; }

    TLabel& WillkommenLabel = Add<TLabel>("WillkommenLabel");
    TLabel& Label3 = Add<TLabel>("Label3");
    TEdit& InstallPfadEdit = Add<TEdit>("InstallPfadEdit");
    TDriveComboBox& DriveComboBox1;
    TDirectoryListBox& DirectoryListBox1;
    TLabel& Label2 = Add<TLabel>("Label2");
    TCheckBox& Word6CheckBox = Add<TCheckBox>("Word6CheckBox");
    TCheckBox& Word7CheckBox = Add<TCheckBox>("Word7CheckBox");
    TCheckBox& Word8CheckBox = Add<TCheckBox>("Word8CheckBox");
    TCheckBox& Excel5CheckBox = Add<TCheckBox>("Excel5CheckBox");
    TCheckBox& Excel7CheckBox = Add<TCheckBox>("Excel7CheckBox");
    TCheckBox& Excel8CheckBox = Add<TCheckBox>("Excel8CheckBox");
    TLabel& Label4 = Add<TLabel>("Label4");
    TCheckBox& AutostartCheckBox = Add<TCheckBox>("AutostartCheckBox");
    TLabel& Label1 = Add<TLabel>("Label1");
    TCheckBox& DesktopCheckBox = Add<TCheckBox>("DesktopCheckBox");
    TCheckBox& StartenCheckBox = Add<TCheckBox>("StartenCheckBox");
    TLabel& StatusLabel = Add<TLabel>("StatusLabel");
    TButton& WeiterButton = Add<TButton>("WeiterButton");
    TButton& AbbrechenButton = Add<TButton>("AbbrechenButton");

private:
    void Layout();
    void Offer(TCheckBox& box, bool found, std::string_view shipped);
    void ProposeDirectory();

    SetupEnvironment& env_;
    std::string quellverzeichnis_;
    std::string altes_verzeichnis_;
    WordStartpfade word_;
    bool installing_ = false;
};

// The background: a borderless, maximised dark blue window with the product's name, which
// keeps the dialog in front of it.
class TForm1 : public TForm {
public:
    explicit TForm1(TSetupForm& front);

    TLabel& Label1 = Add<TLabel>("Label1");
};

}  // namespace tarvolino
