/*
 * Presents a registry key as an ini file: sections are its direct subkeys and values are strings.
 * Each operation on a section checks the name before SectionPath turns it into a registry path,
 * then passes the work to the Registry object. The Transfer methods let one call serve both
 * loading and saving, with integers and booleans going through their text form. Writes are flushed
 * by UpdateFile, at the latest in the destructor.
 */
#include "config/transfer_ini_file.h"

#include "base/text_utils.h"

namespace tarvolino {
namespace {

constexpr auto Root = RegistryRoot::CurrentUser;

}  // namespace

// Keeps a reference to the registry, which must outlive this object because the destructor still
// uses it.
TTransferIniFile::TTransferIniFile(Registry& registry, std::string path) : registry_(registry), path_(std::move(path))
{}

TTransferIniFile::~TTransferIniFile()
{
    // The result is lost here; call UpdateFile beforehand if a failed flush matters.
    UpdateFile();
}

bool TTransferIniFile::IsValidSectionName(std::string_view section) noexcept
{
    return !section.empty() && section.size() <= 255 && section != "." && section != ".." &&
           section.find('\\') == std::string_view::npos && section.find('\0') == std::string_view::npos;
}

// Does no checking itself, so callers test IsValidSectionName first. "General" under
// "Software\Tarvolino" gives "Software\Tarvolino\General".
std::string TTransferIniFile::SectionPath(std::string_view section) const
{
    std::string path = path_;
    path += '\\';
    path += section;
    return path;
}

void TTransferIniFile::TransferString(bool write, std::string_view section, std::string& value, std::string_view key)
{
    // On reading, the variable's present value is passed as the default, which is how a missing
    // key leaves it as it was.
    if (write)
        WriteString(section, key, value);
    else
        value = ReadString(section, key, value);
}

void TTransferIniFile::TransferInteger(bool write, std::string_view section, int& value, std::string_view key)
{
    // The current value is turned into text first, so with a missing key 7 becomes "7" and is
    // parsed back to 7. A stored "abc" gives 0, not the old value.
    std::string text = IntToStr(value);
    TransferString(write, section, text, key);
    if (!write) value = ParseDecimalInt(text).value_or(0);
}

void TTransferIniFile::TransferBool(bool write, std::string_view section, bool& value, std::string_view key)
{
    std::string text = value ? "1" : "0";
    TransferString(write, section, text, key);
    // A stored "2" or "no" therefore reads as true.
    if (!write) value = !text.empty() && text != "0";
}

std::string TTransferIniFile::ReadString(std::string_view section, std::string_view key,
                                         std::string_view defaultValue) const
{
    if (IsValidSectionName(section))
        if (auto stored = registry_.ReadString(Root, SectionPath(section), key)) return std::move(*stored);
    return std::string(defaultValue);
}

bool TTransferIniFile::WriteString(std::string_view section, std::string_view key, std::string_view value)
{
    return IsValidSectionName(section) && registry_.WriteString(Root, SectionPath(section), key, value);
}

std::vector<std::string> TTransferIniFile::ReadSections() const
{
    return registry_.SubKeys(Root, path_);
}

std::vector<std::string> TTransferIniFile::ReadSection(std::string_view section) const
{
    // A refused name gives the same empty result as a section without values.
    if (!IsValidSectionName(section)) return {};
    return registry_.ValueNames(Root, SectionPath(section));
}

bool TTransferIniFile::SectionExists(std::string_view section) const
{
    return IsValidSectionName(section) && registry_.KeyExists(Root, SectionPath(section));
}

bool TTransferIniFile::ValueExists(std::string_view section, std::string_view key) const
{
    return IsValidSectionName(section) && registry_.ReadString(Root, SectionPath(section), key).has_value();
}

bool TTransferIniFile::DeleteKey(std::string_view section, std::string_view key)
{
    return IsValidSectionName(section) && registry_.DeleteValue(Root, SectionPath(section), key);
}

bool TTransferIniFile::EraseSection(std::string_view section)
{
    // The name check matters most here: an empty name would hand DeleteTree the store's own path
    // with a trailing backslash instead of one section.
    return IsValidSectionName(section) && registry_.DeleteTree(Root, SectionPath(section));
}

bool TTransferIniFile::UpdateFile()
{
    return registry_.Flush();
}

}  // namespace tarvolino
