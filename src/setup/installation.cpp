/*
 * Installs the program from a source folder, or updates it when the target is the folder of the
 * old installation. Run calls Install, which writes the uninstall entry, copies the files, sets up
 * the Word and Excel add-ins and records the directory. A failed copy is noted in failed_ and the
 * work goes on, while Cancel makes the copy helpers return false up the chain until the rest is
 * skipped. Copying also gathers icons in gruppe_, which Run turns into a program group only after
 * success.
 */
#include "setup/installation.h"

#include "i18n/translation.h"
#include "platform/shell_folders.h"
#include "config/status_file.h"
#include "setup/excel_addins.h"
#include "setup/file_copy.h"

namespace tarvolino {

namespace {

constexpr std::size_t kPathLength = 1023;

}  // namespace

std::string GespeichertesVerzeichnis(SetupEnvironment& env)
{
    Platform& platform = env.platform;
    TStatusFile status(platform.profiles, FindStatusFile(platform.profiles, platform.directories));
    std::string directory = status.Read("LongPath", kPathLength);
    // "Pfad" is consulted only when "LongPath" is missing or empty.
    if (directory.empty()) directory = status.Read("Pfad", kPathLength);
    return std::string(WithoutOneTrailingBackslash(directory));
}

std::string AltesVerzeichnisSuchen(SetupEnvironment& env)
{
    std::string directory = GespeichertesVerzeichnis(env);
    // A recorded folder that no longer holds the program file does not count as an old
    // installation, so the result is empty as if nothing had been recorded.
    if (directory.empty() || !env.platform.files.FileExists(JoinPath(directory, kProgramFile))) return {};
    return directory;
}

TInstallation::TInstallation(SetupEnvironment& env, TInstallationsOptionen options)
    : env_(env), options_(std::move(options))
{}

InstallationsErgebnis TInstallation::Run()
{
    Install();
    // Tested before failed_, because Cancel in a copy error sets both flags and is to be reported
    // as an abort.
    if (cancelled_) {
        env_.Message(Translate("InstallationAbgebrochen"), MbOk | MbIconWarning);
        return InstallationsErgebnis::Abgebrochen;
    }
    if (failed_) {
        env_.Message(Translate("FehlerBeiDerInstallation"), MbOk | MbIconWarning);
        return InstallationsErgebnis::Fehlgeschlagen;
    }
    env_.Status("");
    if (update_)
        env_.Message(Translate("UpdateOk"), MbOk | MbIconInformation);
    else
        env_.Message(Translate("InstallationOK") + "\r\r" + Translate("AddInHinweis"), MbOk | MbIconInformation);
    // Reached only after success, so a cancelled or failed run creates no program group.
    ProgrammgruppeAnlegen(env_, gruppe_);
    env_.Status("");
    if (options_.starten) env_.platform.processes.Start(Installed(kProgramFile), "", directory_);
    return update_ ? InstallationsErgebnis::Aktualisiert : InstallationsErgebnis::Installiert;
}

void TInstallation::Install()
{
    directory_ = WithoutTrailingBackslashes(options_.installationsverzeichnis);
    // Trailing backslashes are dropped on both sides, so "C:\T\" and "C:\T" count as the same
    // folder. The result also decides whether existing files are replaced without a question and
    // which closing message appears.
    update_ = WithoutTrailingBackslashes(options_.altesVerzeichnis) == directory_;
    FileSystem& files = env_.platform.files;
    files.CreateDirectories(directory_);
    // Tests for the folder itself and not the outcome of its creation, so one that already existed
    // is fine.
    if (!files.DirectoryExists(directory_)) {
        env_.Message(Translate("FehlerBeiMakedir") + directory_, MbOk | MbIconWarning);
        failed_ = true;
        return;
    }
    // A missing uninstall entry gives a warning only; failed_ stays as it was.
    if (!WriteUninstallEntry())
        env_.Message(Translate("UninstallEintragFehlt") + std::string(kUninstallKey), MbOk | MbIconWarning);

    CopyFiles();
    if (!cancelled_) InstallAddIns();
    // Cancelling skips the shortcuts and the recorded paths. What has been copied or entered up to
    // then stays in place.
    if (cancelled_) {
        env_.Status("");
        return;
    }

    Registry& registry = env_.platform.registry;
    const std::string program = Installed(kProgramFile);
    if (options_.autostart)
        if (auto folder = ShellFolder(registry, "Startup"))
            VerknuepfungAnlegen(env_.platform.shellLinks, kGruppenName, *folder, program, "");
    if (options_.desktop)
        if (auto folder = ShellFolder(registry, "Desktop"))
            VerknuepfungAnlegen(env_.platform.shellLinks, kGruppenName, *folder, program, "");

    Platform& platform = env_.platform;
    TStatusFile status(platform.profiles, ChooseStatusFile(platform.profiles, platform.directories));
    // The macros find the program through these two keys.
    if (!status.Write("LongPath", directory_) || !status.Write("ShortPath", files.ShortPath(directory_)))
        env_.Message(status.WriteFault(), MbOk | MbIconWarning);
    registry.Flush();
    env_.Status("");
}

bool TInstallation::WriteUninstallEntry()
{
    Registry& registry = env_.platform.registry;
    // The path is quoted because it may hold blanks; the switch has to stay outside the quotes.
    const std::string command = Quoted(Installed(kSetupFile)) + " /u";
    const bool written = registry.WriteString(RegistryRoot::LocalMachine, kUninstallKey, "DisplayName", "Tarvolino") &&
                         registry.WriteString(RegistryRoot::LocalMachine, kUninstallKey, "UninstallString", command);
    return written && registry.Flush();
}

// Returns at the first Cancel, which leaves cancelled_ set for Install to see. Mandatory files go
// through Copy, optional ones through CopyIfShipped.
void TInstallation::CopyFiles()
{
    bool hlp = false;
    bool copied = false;
    // `hlp` is kept for the choice of the help item below, whereas `copied` is only a place for
    // results nobody reads.
    if (!CopyIfShipped("Tarvoln.HLP", hlp)) return;
    if (!Copy(kTranslationFile, directory_)) return;
    if (!Copy(kProgramFile, directory_)) return;
    AddItem(Installed(kProgramFile), "", "SetupStartIcon");
    if (!CopyIfShipped("Tarvoln.CNT", copied)) return;
    // The help is a folder of pages now; a distribution with the old help file still
    // gets its item.
    const bool pages = Shipped(kHelpFolder);
    if (pages && !CopyFolder(kHelpFolder)) return;
    if (pages)
        AddItem(Installed(kHelpIndex), "", "SetupHilfeIcon");
    else if (hlp)
        AddItem(Installed("Tarvoln.HLP"), "", "SetupHilfeIcon");
    if (!Copy(kSetupFile, directory_)) return;
    AddItem(Installed(kSetupFile), "/u", "SetupDeinstallierenIcon");
    if (!Copy(kWordMacros, directory_) || !Copy(kExcelMacros, directory_)) return;
    // These go into the program folder whatever options were chosen. The Excel entries made later
    // point to the add-ins there.
    for (std::string_view name : {kExcel5AddIn, kExcel8AddIn, kWord6Template, kWord8Template})
        if (!CopyIfShipped(name, copied)) return;
    bool demo = false;
    if (!CopyIfShipped("DEMO.XLS", demo)) return;
    // The item needs both the shipped file and at least one chosen Excel version; the file is
    // copied in either case.
    if (demo && (options_.excel5 || options_.excel7 || options_.excel8))
        AddItem(Installed("Demo.XLS"), "", "SetupExcelDemoIcon");
    demo = false;
    if (!CopyIfShipped("DEMO.DOC", demo)) return;
    if (demo && (options_.word6 || options_.word7 || options_.word8))
        AddItem(Installed("Demo.DOC"), "", "SetupWordDemoIcon");
}

// Word gets its template copied into the start folder of each chosen version, while Excel gets an
// entry that points to the installed add-in. Word 6 and 7 share one template, Excel 5 and 7 one
// add-in. Only the Word steps copy files and so can be cancelled.
void TInstallation::InstallAddIns()
{
    const auto announce = [this](std::string_view product) {
        env_.Status(Translate("InstalliereAddIn") + std::string(product));
    };
    const WordStartpfade& word = options_.word;
    if (options_.word6) {
        announce("Microsoft Word 6...");
        if (!Copy(kWord6Template, word.wordStartpfad6)) return;
    }
    if (options_.word7) {
        announce("Word 7 / 95...");
        if (!Copy(kWord6Template, word.wordStartpfad7)) return;
    }
    if (options_.word8) {
        announce("Word 8 / 97...");
        if (!Copy(kWord8Template, word.wordStartpfad8)) return;
    }
    Registry& registry = env_.platform.registry;
    if (options_.excel5) {
        announce("Excel 5...");
        Excel5OpenSetzen(env_.platform.profiles, env_.platform.files.ShortPath(Installed(kExcel5AddIn)));
    }
    if (options_.excel7) {
        announce("Excel 7...");
        ExcelAddInEintragen(registry, kExcel7Key, Installed(kExcel5AddIn));
    }
    if (options_.excel8) {
        announce("Excel 8...");
        ExcelAddInEintragen(registry, kExcel8Key, Installed(kExcel8AddIn));
    }
}

bool TInstallation::Copy(std::string_view name, std::string_view destination)
{
    return CopyFrom(name, name, options_.quellverzeichnis, destination);
}

// `shown` is the text for the status line and may carry a relative folder, while `name` is joined
// to both directories.
bool TInstallation::CopyFrom(std::string_view shown, std::string_view name, std::string_view source,
                             std::string_view destination)
{
    env_.Status(Translate("Kopiere") + std::string(shown));
    const CopyOutcome outcome = DateiKopieren(env_, name, source, destination, update_);
    // Failures add up over all files. cancelled_ can simply be overwritten, because the callers
    // stop at the first false and no later copy resets it.
    failed_ = failed_ || outcome.failed;
    cancelled_ = outcome.cancelled;
    return !cancelled_;
}

bool TInstallation::CopyIfShipped(std::string_view name, bool& copied)
{
    // Tells that the source has the file, not that the copy worked: it stays true after an error
    // the user answered with OK. A file that is not shipped counts as success.
    copied = Shipped(name);
    return !copied || Copy(name, directory_);
}

// Copies the files of a folder and then calls itself for its subfolders. With `relative` "A" and a
// subfolder "B" the next call gets "A\B", which is joined to the source and the target root alike.
// Empty folders are created too.
bool TInstallation::CopyFolder(std::string_view relative)
{
    FileSystem& files = env_.platform.files;
    const std::string source = JoinPath(options_.quellverzeichnis, relative);
    const std::string destination = JoinPath(directory_, relative);
    files.CreateDirectories(destination);
    for (const std::string& name : files.Files(source))
        if (!CopyFrom(JoinPath(relative, name), name, source, destination)) return false;
    for (const std::string& folder : files.Subdirectories(source))
        if (!CopyFolder(JoinPath(relative, folder))) return false;
    return true;
}

void TInstallation::AddItem(std::string_view installed, std::string_view arguments, std::string_view key)
{
    gruppe_.push_back({std::string(installed), std::string(arguments), Translate(key)});
}

std::string TInstallation::Installed(std::string_view name) const
{
    return JoinPath(directory_, name);
}

bool TInstallation::Shipped(std::string_view name) const
{
    const std::string path = JoinPath(options_.quellverzeichnis, name);
    // Folders count as well, because CopyFiles also asks for the help folder this way.
    return env_.platform.files.FileExists(path) || env_.platform.files.DirectoryExists(path);
}

}  // namespace tarvolino
