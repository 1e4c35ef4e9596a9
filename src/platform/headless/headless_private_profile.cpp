/*
 * Answers each private profile call straight from the ini file and keeps no document between
 * calls, so a read sees what the last write left on the disk. Readers go through Load and treat a
 * missing document as one without content. Writers pass a small edit to EditFile, which loads the
 * document, applies the edit and saves it. With an empty file name reads find nothing and edits
 * fail.
 */
#include "platform/headless/headless_private_profile.h"

#include <filesystem>

#include "base/ini_file.h"

namespace tarvolino {

std::optional<IniDocument> HeadlessPrivateProfile::Load(std::string_view file) const
{
    return file.empty() ? std::nullopt : LoadIniFile(paths_.HostPath(file));
}

// Loads, edits and saves; a file that exists but cannot be read is never replaced, and an
// edit that changes nothing writes nothing.
template <typename Edit>
bool HeadlessPrivateProfile::EditFile(std::string_view file, Edit edit)
{
    if (file.empty()) return false;
    const std::filesystem::path path = paths_.HostPath(file);
    std::optional<IniDocument> document = LoadIniFile(path);
    if (!document) return false;
    const std::string before = document->Text();
    // A refused edit only touched the document in memory, which is dropped here; the file stays as
    // it was.
    if (!edit(*document)) return false;
    if (document->Text() == before) return true;
    return SaveIniFile(path, *document);
}

std::string HeadlessPrivateProfile::ReadString(std::string_view section, std::string_view key,
                                               std::string_view default_value, std::size_t max_length,
                                               std::string_view file)
{
    const std::optional<IniDocument> document = Load(file);
    // Without a document an empty one answers, so the default and max_length are still handled in
    // one place.
    return document.value_or(IniDocument()).ReadString(section, key, default_value, max_length);
}

bool HeadlessPrivateProfile::WriteString(std::string_view section, std::string_view key, std::string_view value,
                                         std::string_view file)
{
    return EditFile(file, [&](IniDocument& document) { return document.SetString(section, key, value); });
}

bool HeadlessPrivateProfile::DeleteKey(std::string_view section, std::string_view key, std::string_view file)
{
    // The edit answers true whether or not the key was there, so deleting a missing key succeeds;
    // false can only come from an empty file name, the load or the save.
    return EditFile(file, [&](IniDocument& document) {
        document.DeleteKey(section, key);
        return true;
    });
}

bool HeadlessPrivateProfile::DeleteSection(std::string_view section, std::string_view file)
{
    return EditFile(file, [&](IniDocument& document) {
        document.DeleteSection(section);
        return true;
    });
}

bool HeadlessPrivateProfile::Flush(std::string_view)
{
    return true;  // every write has already reached the disk
}

std::vector<std::string> HeadlessPrivateProfile::SectionNames(std::string_view file)
{
    const std::optional<IniDocument> document = Load(file);
    return document ? document->SectionNames() : std::vector<std::string>{};
}

std::vector<std::string> HeadlessPrivateProfile::KeyNames(std::string_view section, std::string_view file)
{
    const std::optional<IniDocument> document = Load(file);
    return document ? document->KeyNames(section) : std::vector<std::string>{};
}

}  // namespace tarvolino
