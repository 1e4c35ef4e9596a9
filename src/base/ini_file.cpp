/*
 * Connects ini documents with the file routines, turning the outcome of a read into a parsed
 * document, an empty one or nullopt.
 */
#include "base/ini_file.h"

#include "base/file_io.h"

namespace tarvolino {

std::optional<IniDocument> LoadIniFile(const std::filesystem::path& path)
{
    const FileBytes file = ReadFileBytes(path);
    switch (file.status) {
    case FileReadStatus::Ok:
        return IniDocument::Parse(file.bytes);
    case FileReadStatus::Missing:
        return IniDocument();
    // Kept apart from Missing, so that a failed read never looks like an empty document.
    case FileReadStatus::Failed:
        break;
    }
    return std::nullopt;
}

bool SaveIniFile(const std::filesystem::path& path, const IniDocument& document)
{
    return WriteFileAtomically(path, document.Text());
}

}  // namespace tarvolino
