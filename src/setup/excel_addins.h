// The Excel add-in entries in the registry (Excel 95 and 97) and in "Excel5.ini": the
// value "Open" lists the add-ins Excel opens at start, the key "Add-in Manager" those
// it offers.
#pragma once

#include <string>
#include <string_view>

namespace tarvolino {

class PrivateProfile;
class Registry;

// The value in lower case without any add-in whose path holds "tarvoln": a quoted entry
// goes with both its quotes, an unquoted one up to the blanks around it. Blanks around
// the cut stay.
std::string AddInsAusOpenEntfernen(std::string_view value);

// Removes our add-in from the entries of an Excel version ("Software\Microsoft\Excel\7.0")
// in the current user's registry: from "Open" (and the further "Open1", "Open2"...) of
// its key "Microsoft Excel", and the value named by the add-in's full path of its key
// "Add-in Manager". Keys that are missing stay missing.
void ExcelEintraegeEntfernen(Registry& registry, std::string_view versionKey, std::string_view addInPath);

// Registers the add-in once: old entries removed, then its quoted path appended to
// "Open" (or "Open" made of it).
void ExcelAddInEintragen(Registry& registry, std::string_view versionKey, std::string_view addInPath);

// Excel 5 keeps one add-in in "Open" of its profile file; only an installed Excel 5 (the
// section exists) is touched. An empty path clears the entry.
void Excel5OpenSetzen(PrivateProfile& profiles, std::string_view value);

}  // namespace tarvolino
