/*
 * Removes an installation in two runs of the program. The first run copies itself and the
 * translations into the temporary directory and starts the copy; the second asks for confirmation
 * and takes out files, Excel entries, the program group, registry keys and status files, and the
 * copy is then cleared away separately. Files go through one helper that reports a failure and
 * lets the work go on, so a single locked file does not stop the rest. Directories are removed
 * when they are empty, and the installation directory comes last.
 */
#include "setup/uninstallation.h"

#include "base/text_utils.h"
#include "i18n/translation.h"
#include "platform/shell_folders.h"
#include "config/status_file.h"
#include "setup/excel_addins.h"
#include "setup/installation.h"
#include "setup/office_versions.h"
#include "setup/program_group.h"

namespace tarvolino {

namespace {

constexpr std::string_view kSettingsKey = "Software\\Tarvolino";

// Every file of a folder and its subfolders, then the folders once empty.
void DeleteFolder(SetupEnvironment& env, const std::string& folder)
{
    FileSystem& files = env.platform.files;
    if (!files.DirectoryExists(folder)) return;
    // Subfolders are emptied before the folder itself, because RemoveEmptyDirectory needs an empty
    // one. A file that could not be deleted has been reported by DateiLoeschen and keeps its
    // folder and the folders above it in place.
    for (const std::string& sub : files.Subdirectories(folder)) DeleteFolder(env, JoinPath(folder, sub));
    for (const std::string& name : files.Files(folder)) DateiLoeschen(env, JoinPath(folder, name));
    files.RemoveEmptyDirectory(folder);
}

void DeleteTreeIfPresent(Registry& registry, RegistryRoot root, std::string_view key)
{
    // A key that was never written is no error, so its absence is settled before DeleteTree is
    // called.
    if (registry.KeyExists(root, key)) registry.DeleteTree(root, key);
}

}  // namespace

void DateiLoeschen(SetupEnvironment& env, std::string_view path)
{
    FileSystem& files = env.platform.files;
    if (files.FileExists(path) && !files.Delete(path))
        env.Message(Translate("FehlerBeimLoeschen") + std::string(path), MbOk | MbIconWarning);
}

void DeinstallationVorbereiten(SetupEnvironment& env, std::string_view programFile, std::string_view programDirectory)
{
    FileSystem& files = env.platform.files;
    const std::string copy = JoinPath(env.tempDirectory, kUninstallCopy);
    if (!files.Copy(programFile, copy)) {
        // Without the copy nothing would start and the user would not learn why.
        env.Message(Translate("FehlerBeimKopierenNach") + copy, MbOk | MbIconWarning);
        return;
    }
    // The copy looks for its translations in its own program directory, which for stage "/ui" is
    // the temporary directory, so the file has to lie beside it.
    files.Copy(JoinPath(programDirectory, "i18n.dat"), JoinPath(env.tempDirectory, "i18n.dat"));
    // The temporary directory as working directory, so that the installation directory
    // is not held open and can be removed.
    env.platform.processes.Start(JoinPath(env.tempDirectory, "UINST.EXE"), "/ui", env.tempDirectory);
}

void DeinstallationsKopieEntfernen(SetupEnvironment& env, std::string_view programFile,
                                   std::string_view programDirectory)
{
    FileSystem& files = env.platform.files;
    // Only the copy "/u" made: run from anywhere else, these are files of an installation
    // or of the distribution.
    const std::string name = LowerCaseLatin1(programFile.substr(FolderOf(programFile).size()));
    // Both conditions must hold: a Setup.exe started from the temporary directory stays because of
    // its name, and a uinst.exe in another directory because of its place.
    if (name != kUninstallCopy || !files.SameDirectory(programDirectory, env.tempDirectory)) return;
    for (const std::string& path : {std::string(programFile), JoinPath(programDirectory, "i18n.dat")})
        if (files.FileExists(path) && !files.Delete(path)) files.DeleteAtRestart(path);
}

void Deinstallieren(SetupEnvironment& env)
{
    Platform& platform = env.platform;
    // The directory stored at installation is the base of the paths built below, so without it
    // nothing is deleted at all.
    const std::string directory = WithoutTrailingBackslashes(GespeichertesVerzeichnis(env));
    if (directory.empty()) {
        env.Message(Translate("VerweisFehlt"), MbOk | MbIconWarning);
        return;
    }
    // The second button, No, is the default, so a hasty Enter does not uninstall. No and Cancel
    // both end here, with nothing changed yet.
    const int answer =
        env.Message(Translate("UninstallBestaetigen1") + std::string(kGruppenName) + Translate("UninstallBestaetigen2"),
                    MbYesNoCancel | MbIconQuestion | MbDefButton2);
    if (answer != IdYes) return;

    const WordStartpfade word = ReadWordStartpfade(platform.registry, platform.profiles);
    // Files are deleted by name and not by emptying the directory: what a user has put there
    // stays, and the directory then stays with it.
    for (std::string_view name :
         {kExcel5AddIn, kExcel8AddIn, kWord6Template, kWord8Template, kProgramFile, kTranslationFile,
          std::string_view("Tarvoln.HLP"), std::string_view("Tarvoln.CNT"), std::string_view("Demo.XLS"),
          std::string_view("Demo.DOC"), std::string_view("Setup.exe"), kWordMacros, kExcelMacros})
        DateiLoeschen(env, JoinPath(directory, name));
    // Windows Help creates this index itself as a hidden file, so its attributes are cleared
    // before the deletion.
    const std::string index = JoinPath(directory, "Tarvoln.gid");
    platform.files.ClearAttributes(index);
    DateiLoeschen(env, index);
    // Unlike the installation directory, the help folder is emptied completely, whatever lies in
    // it.
    DeleteFolder(env, JoinPath(directory, kHelpFolder));

    // The start folders of Word 6 and 7 hold the same template, Tarvoln6.dot, and that of Word 8
    // its own. An empty path is skipped, as there is no folder to join the name to.
    if (!word.wordStartpfad6.empty()) DateiLoeschen(env, JoinPath(word.wordStartpfad6, "Tarvoln6.dot"));
    if (!word.wordStartpfad7.empty()) DateiLoeschen(env, JoinPath(word.wordStartpfad7, "Tarvoln6.dot"));
    if (!word.wordStartpfad8.empty()) DateiLoeschen(env, JoinPath(word.wordStartpfad8, "Tarvoln8.dot"));
    for (std::string_view folder : {"Startup", "Desktop"})
        if (auto path = ShellFolder(platform.registry, folder)) DateiLoeschen(env, JoinPath(*path, "Tarvolino.lnk"));

    Excel5OpenSetzen(platform.profiles, "");
    // The Excel 7 key goes with the Excel 5 add-in and the Excel 8 key with its own; the full path
    // in the installation directory tells which entry is meant.
    ExcelEintraegeEntfernen(platform.registry, kExcel7Key, JoinPath(directory, kExcel5AddIn));
    ExcelEintraegeEntfernen(platform.registry, kExcel8Key, JoinPath(directory, kExcel8AddIn));
    ProgrammgruppeEntfernen(env);

    // The keys go after the files, so a run broken off earlier still leaves them in the registry.
    DeleteTreeIfPresent(platform.registry, RegistryRoot::CurrentUser, kSettingsKey);
    DeleteTreeIfPresent(platform.registry, RegistryRoot::LocalMachine, kUninstallKey);
    platform.registry.Flush();

    // The status file in both places it may lie.
    DateiLoeschen(env, WindowsStatusFile(platform.directories));
    const std::string perUser = PerUserStatusFile(platform.directories);
    DateiLoeschen(env, perUser);
    platform.files.RemoveEmptyDirectory(WithoutTrailingBackslashes(FolderOf(perUser)));

    // Possible because stage "/ui" was started with the temporary directory as its working
    // directory. The result is not reported: a directory that still holds files simply stays.
    platform.files.RemoveEmptyDirectory(directory);
    env.Message(Translate("UninstallFertig"), MbOk | MbIconInformation);
}

}  // namespace tarvolino
