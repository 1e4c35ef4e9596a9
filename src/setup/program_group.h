// The program group "Tarvolino" in the start menu and the shell links of the installer.
// The group is built through the shell's Program Manager, one conversation per command;
// where no Program Manager answers (current Windows may have none), it is made directly
// as a folder of links with the same items in the same order.
#pragma once

#include "setup/setup_environment.h"

#include <string>
#include <string_view>
#include <vector>

namespace tarvolino {

inline constexpr std::string_view kGruppenName = "Tarvolino";

struct TGruppenEintrag {
    std::string Befehl;  // full path of the file to open
    std::string Argumente;
    std::string Bezeichnung;  // the item's name
    friend bool operator==(const TGruppenEintrag&, const TGruppenEintrag&) = default;
};
using TProgrammgruppe = std::vector<TGruppenEintrag>;

// The translation keys of every item name the installer gives, so that removal finds the
// links of an older installation too.
inline constexpr std::string_view kGruppenEintragKeys[] = {
    "SetupStartIcon", "SetupHilfeIcon", "SetupDeinstallierenIcon", "SetupExcelDemoIcon", "SetupWordDemoIcon"};

// "[AddItem("Befehl" Argumente,"Bezeichnung")]" (the blank stays when there are no
// arguments).
std::string AddItemBefehl(const TGruppenEintrag& item);

// Sends one command; without a Program Manager, warns "OpenLink: " + the text of
// "KeineProgrammmanagerVerbindung" when `warn`, and gives false.
bool ProgmanBefehl(SetupEnvironment& env, std::string_view command, bool warn = true);

// Rebuilds the group from the items in order; the progress line shows
// "ErstelleProgrammgruppe" meanwhile.
void ProgrammgruppeAnlegen(SetupEnvironment& env, const TProgrammgruppe& items);
// Deletes the group, through the Program Manager and, where its folder is still there,
// by removing our links and the folder once it is empty.
void ProgrammgruppeEntfernen(SetupEnvironment& env);

// Creates folder + "\" + name + ".LNK": description the name, working directory the
// target's folder. Failures are silent.
void VerknuepfungAnlegen(ShellLinks& links, std::string_view name, std::string_view folder, std::string_view target,
                         std::string_view arguments);

// The group's folder in the start menu ("Programs" of the shell folders + "\Tarvolino");
// empty when the shell names no such folder.
std::string GruppenOrdner(const Registry& registry);

}  // namespace tarvolino
