#include "setup/program_group.h"

#include "i18n/translation.h"
#include "platform/program_manager.h"
#include "platform/shell_folders.h"

namespace tarvolino {

namespace {

std::string GroupCommand(std::string_view verb)
{
    std::string command = "[";
    command += verb;
    command += '(';
    command += Quoted(kGruppenName);
    command += ")]";
    return command;
}

std::string LinkFile(std::string_view folder, std::string_view name)
{
    return JoinPath(folder, std::string(name) + ".LNK");
}

// Deletes the links we may have put into the group's folder, then the folder when that
// left it empty; links the user added keep it.
void RemoveGroupFolder(SetupEnvironment& env, const std::string& folder)
{
    FileSystem& files = env.platform.files;
    if (folder.empty() || !files.DirectoryExists(folder)) return;
    for (std::string_view key : kGruppenEintragKeys) {
        const std::string name = Translate(key);
        if (!name.empty()) files.Delete(LinkFile(folder, name));
    }
    files.RemoveEmptyDirectory(folder);
}

}  // namespace

std::string AddItemBefehl(const TGruppenEintrag& item)
{
    return "[AddItem(" + Quoted(item.Befehl) + " " + item.Argumente + "," + Quoted(item.Bezeichnung) + ")]";
}

bool ProgmanBefehl(SetupEnvironment& env, std::string_view command, bool warn)
{
    if (SendProgmanCommand(env.platform.ddeClient, command)) return true;
    if (warn) env.Message("OpenLink: " + Translate("KeineProgrammmanagerVerbindung"), MbOk | MbIconWarning);
    return false;
}

void ProgrammgruppeAnlegen(SetupEnvironment& env, const TProgrammgruppe& items)
{
    // The Program Manager takes some seconds: the progress line says why nothing moves,
    // and, shown again before each command, lets pending messages through so that the
    // windows repaint.
    const auto send = [&env](const std::string& command, bool warn = true) {
        env.Status(Translate("ErstelleProgrammgruppe"));
        return ProgmanBefehl(env, command, warn);
    };
    const std::string folder = GruppenOrdner(env.platform.registry);
    // The first command tells whether a Program Manager answers at all; without one the
    // folder is made directly, with no warning per command.
    if (!send(GroupCommand("DeleteGroup"), false)) {
        if (folder.empty()) return;
        RemoveGroupFolder(env, folder);
        if (!env.platform.files.CreateDirectories(folder)) return;
        for (const TGruppenEintrag& item : items)
            VerknuepfungAnlegen(env.platform.shellLinks, item.Bezeichnung, folder, item.Befehl, item.Argumente);
        return;
    }
    send(GroupCommand("CreateGroup"));
    if (!folder.empty() && !env.platform.files.FileExists(folder)) env.platform.files.CreateDirectories(folder);
    for (const TGruppenEintrag& item : items) send(AddItemBefehl(item));
    send(GroupCommand("ShowGroup"));
    // An item the Program Manager did not make (Wine's drops one whose command has text
    // after the closing quote) is written directly, so both ways give the same group.
    if (folder.empty()) return;
    for (const TGruppenEintrag& item : items)
        if (!env.platform.files.FileExists(LinkFile(folder, item.Bezeichnung)))
            VerknuepfungAnlegen(env.platform.shellLinks, item.Bezeichnung, folder, item.Befehl, item.Argumente);
}

void ProgrammgruppeEntfernen(SetupEnvironment& env)
{
    ProgmanBefehl(env, GroupCommand("DeleteGroup"), false);
    RemoveGroupFolder(env, GruppenOrdner(env.platform.registry));
}

void VerknuepfungAnlegen(ShellLinks& links, std::string_view name, std::string_view folder, std::string_view target,
                         std::string_view arguments)
{
    ShellLinkData link;
    link.description = std::string(name);
    link.target = std::string(target);
    link.workingDirectory = FolderOf(target);
    link.arguments = std::string(arguments);
    links.Save(LinkFile(folder, name), link);
}

std::string GruppenOrdner(const Registry& registry)
{
    const std::optional<std::string> programs = ShellFolder(registry, "Programs");
    return programs ? JoinPath(*programs, kGruppenName) : std::string();
}

}  // namespace tarvolino
