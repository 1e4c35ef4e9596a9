// Which versions of Word and Excel are installed, as their registry keys and profile
// files tell, and where Word loads its global templates from.
#pragma once

#include <string>
#include <string_view>

namespace tarvolino {

class PrivateProfile;
class Registry;

inline constexpr std::string_view kWord6Profile = "Winword6.ini";
inline constexpr std::string_view kWord6Section = "Microsoft Word";
inline constexpr std::string_view kWordStartupValue = "STARTUP-PATH";
inline constexpr std::string_view kWord7OptionsKey = "Software\\Microsoft\\Word\\7.0\\Options";
inline constexpr std::string_view kWord8OptionsKey = "Software\\Microsoft\\Office\\8.0\\Word\\Options";
inline constexpr std::string_view kExcel5Profile = "Excel5.ini";
inline constexpr std::string_view kExcelSection = "Microsoft Excel";
inline constexpr std::string_view kExcel7Key = "Software\\Microsoft\\Excel\\7.0";
inline constexpr std::string_view kExcel8Key = "Software\\Microsoft\\Office\\8.0\\Excel";

struct WordStartpfade {
    std::string wordStartpfad6;
    std::string wordStartpfad7;
    std::string wordStartpfad8;
};

struct OfficeVersions {
    WordStartpfade word;
    bool word6 = false;
    bool word7 = false;
    bool word8 = false;
    bool excel5 = false;
    bool excel7 = false;
    bool excel8 = false;
};

// The start-up directories (empty when that version is absent).
WordStartpfade ReadWordStartpfade(const Registry& registry, PrivateProfile& profiles);
// Whether "Excel5.ini" has its section "Microsoft Excel".
bool HasExcel5(PrivateProfile& profiles);
// The versions found. Word 95 counts only with a start-up directory of its own: one it
// shares with Word 6 gets the template already.
OfficeVersions DetectOfficeVersions(const Registry& registry, PrivateProfile& profiles);

}  // namespace tarvolino
