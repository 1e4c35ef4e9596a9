// Which kind of document a file is, told by its content rather than its name.
#pragma once

#include <filesystem>
#include <string_view>

namespace tarvolino {

enum class TDocumentFormat { PlainText, Docx, Odt, Xlsx, Ods, Html };

class TZipPackage;

std::string_view FormatName(TDocumentFormat format) noexcept;

// A zip package's format; throws BadDocument for a package of no known kind.
TDocumentFormat PackageFormat(const TZipPackage& package);
// Whether the first bytes are those of a compound file: an Office document of the old
// binary formats, or an Office Open XML document encrypted with a password.
bool LooksLikeCompoundFile(std::string_view head) noexcept;
// Whether text (its first bytes) is an HTML page.
bool LooksLikeHtml(std::string_view head) noexcept;

}  // namespace tarvolino
