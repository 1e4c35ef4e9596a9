// The installation: uninstall entry, the files of the distribution, the add-ins, the
// links, the status file, and its completion with the result message, the program group
// and the start of the installed program.
#pragma once

#include "setup/office_versions.h"
#include "setup/program_group.h"
#include "setup/setup_environment.h"

#include <string>
#include <string_view>

namespace tarvolino {

inline constexpr std::string_view kUninstallKey = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Tarvolino";
inline constexpr std::string_view kHelpFolder = "Tarvoln.help";
inline constexpr std::string_view kHelpIndex = "Tarvoln.help\\index.html";

// The distribution's files with their roles, by the names they have in it.
inline constexpr std::string_view kProgramFile = "Tarvoln.EXE";
inline constexpr std::string_view kSetupFile = "SETUP.EXE";
inline constexpr std::string_view kTranslationFile = "I18N.DAT";
inline constexpr std::string_view kWordMacros = "Tarvolino-Word.bas";
inline constexpr std::string_view kExcelMacros = "Tarvolino-Excel.bas";
inline constexpr std::string_view kWord6Template = "Tarvoln6.DOT";
inline constexpr std::string_view kWord8Template = "Tarvoln8.DOT";
inline constexpr std::string_view kExcel5AddIn = "Tarvoln5.XLA";
inline constexpr std::string_view kExcel8AddIn = "Tarvoln8.XLA";

struct TInstallationsOptionen {
    std::string quellverzeichnis;
    std::string installationsverzeichnis;
    std::string altesVerzeichnis;  // empty: no previous installation
    WordStartpfade word;
    bool word6 = false;
    bool word7 = false;
    bool word8 = false;
    bool excel5 = false;
    bool excel7 = false;
    bool excel8 = false;
    bool autostart = true;
    bool desktop = false;
    bool starten = false;
};

enum class InstallationsErgebnis { Installiert, Aktualisiert, Fehlgeschlagen, Abgebrochen };

class TInstallation {
public:
    TInstallation(SetupEnvironment& env, TInstallationsOptionen options);

    // Installs, shows the result and, after success, builds the group and starts the
    // program when asked.
    InstallationsErgebnis Run();
    const TProgrammgruppe& Programmgruppe() const { return gruppe_; }

private:
    void Install();
    bool WriteUninstallEntry();
    void CopyFiles();
    void InstallAddIns();
    // Copies one file into `destination`; false once the user cancelled.
    bool Copy(std::string_view name, std::string_view destination);
    // One file from a source folder, shown in the progress line as `shown`; false when cancelled.
    bool CopyFrom(std::string_view shown, std::string_view name, std::string_view source, std::string_view destination);
    // A file the distribution may lack: skipped without an error when it does.
    bool CopyIfShipped(std::string_view name, bool& copied);
    bool CopyFolder(std::string_view relative);
    void AddItem(std::string_view installed, std::string_view arguments, std::string_view key);
    std::string Installed(std::string_view name) const;
    bool Shipped(std::string_view name) const;

    SetupEnvironment& env_;
    TInstallationsOptionen options_;
    std::string directory_;
    bool update_ = false;
    bool failed_ = false;
    bool cancelled_ = false;
    TProgrammgruppe gruppe_;
};

// The directory of the previous installation as the status file names it ("LongPath",
// else "Pfad"), without one trailing backslash; empty when none is named.
std::string GespeichertesVerzeichnis(SetupEnvironment& env);
// That directory when it still holds the program, else empty.
std::string AltesVerzeichnisSuchen(SetupEnvironment& env);

}  // namespace tarvolino
