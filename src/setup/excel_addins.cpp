/*
 * Adds the add-in to the lists of files that Excel opens at start and takes it out again,
 * recognising entries by a word in their path. ExcelAddInEintragen first calls
 * ExcelEintraegeEntfernen, which leaves the string work to AddInsAusOpenEntfernen, and then
 * appends the new path, so repeated installs leave one entry in "Open". Excel 5 goes its own way
 * through a profile file, where the value is replaced whole.
 */
#include "setup/excel_addins.h"

#include "base/text_utils.h"
#include "platform/private_profile.h"
#include "platform/registry.h"
#include "setup/office_versions.h"

#include <algorithm>

namespace tarvolino {

namespace {

constexpr std::string_view kOpenValue = "Open";
// Must stay in lower case, because it is searched for in lowered text.
constexpr std::string_view kMarker = "tarvoln";

std::string ExcelKey(std::string_view versionKey)
{
    return std::string(versionKey) + "\\" + std::string(kExcelSection);
}

// "Open1", "OPEN12": the further start-up entries that Excel 97 numbers.
bool IsNumberedOpen(std::string_view name)
{
    // The name must be longer than "Open", so the plain value is left to its own step in the
    // caller. "Open12" passes, "Open1a" does not.
    if (name.size() <= kOpenValue.size() || LowerCaseLatin1(name.substr(0, kOpenValue.size())) != "open") return false;
    return std::all_of(name.begin() + kOpenValue.size(), name.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

std::string AddInsAusOpenEntfernen(std::string_view value)
{
    std::string text = LowerCaseLatin1(value);
    // Each cut contains the marker it was found by, so the text shrinks and the loop ends. From
    // "C:\A.XLA" in quotes, a blank and C:\Tarvoln\T.XLA without quotes, the first entry and the
    // blank remain.
    for (std::size_t at = text.find(kMarker); at != std::string::npos; at = text.find(kMarker)) {
        std::size_t begin = 0;
        std::size_t end = text.size();
        // An odd number of quotes before the marker means that it lies inside a quoted entry.
        const bool quoted = std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at), '"') % 2 == 1;
        if (quoted) {
            begin = text.rfind('"', at);
            const std::size_t close = text.find('"', at);
            // Without a closing quote the entry is taken to reach the end of the text.
            if (close != std::string::npos) end = close + 1;
        } else {
            // An unquoted path holds no blank; going back to the previous entry's
            // closing quote would cut that entry in half.
            const std::size_t blank = text.rfind(' ', at);
            if (blank != std::string::npos) begin = blank + 1;
            const std::size_t after = text.find(' ', at);
            if (after != std::string::npos) end = after;
        }
        text.erase(begin, end - begin);
    }
    return text;
}

void ExcelEintraegeEntfernen(Registry& registry, std::string_view versionKey, std::string_view addInPath)
{
    const std::string excel = ExcelKey(versionKey);
    if (registry.KeyExists(RegistryRoot::CurrentUser, excel)) {
        if (auto open = registry.ReadString(RegistryRoot::CurrentUser, excel, kOpenValue))
            registry.WriteString(RegistryRoot::CurrentUser, excel, kOpenValue, AddInsAusOpenEntfernen(*open));
        for (const std::string& name : registry.ValueNames(RegistryRoot::CurrentUser, excel)) {
            if (!IsNumberedOpen(name)) continue;
            auto open = registry.ReadString(RegistryRoot::CurrentUser, excel, name);
            // Only entries with the marker are written back, so others keep their capitals; the
            // removal returns lower case.
            if (open && LowerCaseLatin1(*open).find(kMarker) != std::string::npos)
                registry.WriteString(RegistryRoot::CurrentUser, excel, name, AddInsAusOpenEntfernen(*open));
        }
    }
    const std::string manager = std::string(versionKey) + "\\Add-in Manager";
    if (!registry.KeyExists(RegistryRoot::CurrentUser, manager)) return;
    // Registry value names ignore case, so both sides are lowered for the comparison.
    const std::string wanted = LowerCaseLatin1(addInPath);
    for (const std::string& name : registry.ValueNames(RegistryRoot::CurrentUser, manager))
        if (LowerCaseLatin1(name) == wanted) registry.DeleteValue(RegistryRoot::CurrentUser, manager, name);
}

void ExcelAddInEintragen(Registry& registry, std::string_view versionKey, std::string_view addInPath)
{
    // Must come before "Open" is read below, or the old entry would be carried over beside the new
    // one.
    ExcelEintraegeEntfernen(registry, versionKey, addInPath);
    const std::string excel = ExcelKey(versionKey);
    std::string value = registry.ReadString(RegistryRoot::CurrentUser, excel, kOpenValue).value_or(std::string());
    // The blanks the removal left at the end would grow with every update, and a value
    // that held only our add-in needs no blank before it.
    while (!value.empty() && value.back() == ' ') value.pop_back();
    if (!value.empty()) value += ' ';
    value += '"';
    value += addInPath;
    value += '"';
    registry.WriteString(RegistryRoot::CurrentUser, excel, kOpenValue, value);
}

void Excel5OpenSetzen(PrivateProfile& profiles, std::string_view value)
{
    if (!HasExcel5(profiles)) return;
    profiles.WriteString(kExcelSection, kOpenValue, value, kExcel5Profile);
    profiles.Flush(kExcel5Profile);
}

}  // namespace tarvolino
