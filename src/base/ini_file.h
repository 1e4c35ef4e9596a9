// Private-profile documents on disk.
#pragma once

#include <filesystem>
#include <optional>

#include "base/ini_document.h"

namespace tarvolino {

// A missing file reads as an empty document; nullopt when the file exists but cannot be
// read (a writer must then leave it alone rather than replace it).
std::optional<IniDocument> LoadIniFile(const std::filesystem::path& path);

// Replaces the file atomically with the document's text.
bool SaveIniFile(const std::filesystem::path& path, const IniDocument& document);

}  // namespace tarvolino
