/*
 * Tells which kind of document some content is by looking at its bytes and, for an archive, at its
 * entries. PackageFormat works on an opened zip package and either returns a format or throws,
 * while the two LooksLike functions only test leading bytes and never throw a BadDocument. Nothing
 * is kept between calls, so the order in which a caller tries them is the caller's choice.
 */
#include "documents/document_format.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "documents/zip_package.h"

namespace tarvolino {

std::string_view FormatName(TDocumentFormat format) noexcept
{
    switch (format) {
    case TDocumentFormat::PlainText: return "text";
    case TDocumentFormat::Docx: return "DOCX";
    case TDocumentFormat::Odt: return "ODT";
    case TDocumentFormat::Xlsx: return "XLSX";
    case TDocumentFormat::Ods: return "ODS";
    case TDocumentFormat::Html: return "HTML";
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer.
    return "?";
}

TDocumentFormat PackageFormat(const TZipPackage& package)
{
    // An OpenDocument names its type in an entry "mimetype"; an Office Open XML package
    // names its main part's content type in "[Content_Types].xml".
    if (const auto mimetype = package.Find("mimetype")) {
        const std::string type = package.Read(*mimetype);
        // An OpenDocument with a password keeps its parts encrypted inside a plain zip.
        if (const auto manifest = package.Find("META-INF/manifest.xml"))
            if (package.Read(*manifest).find("encryption-data") != std::string::npos)
                throw BadDocument("is protected by a password; remove the password in the office program first");
        // Compared whole, not by prefix: "application/vnd.oasis.opendocument.text-template"
        // matches neither line and is refused below.
        if (type == "application/vnd.oasis.opendocument.text") return TDocumentFormat::Odt;
        if (type == "application/vnd.oasis.opendocument.spreadsheet") return TDocumentFormat::Ods;
        // The type comes from the file, so only its first 80 bytes go into the message.
        throw BadDocument("is an OpenDocument of a kind that is not converted (" + type.substr(0, 80) + ")");
    }
    if (const auto types = package.Find("[Content_Types].xml")) {
        const std::string content = package.Read(*types);
        // A substring search in the raw XML suffices, since these content types appear there
        // literally; macro-enabled documents and templates count as DOCX too.
        if (content.find("wordprocessingml.document.main+xml") != std::string::npos ||
            content.find("ms-word.document.macroEnabled.main+xml") != std::string::npos ||
            content.find("wordprocessingml.template.main+xml") != std::string::npos)
            return TDocumentFormat::Docx;
        if (content.find("spreadsheetml.sheet.main+xml") != std::string::npos ||
            content.find("ms-excel.sheet.macroEnabled.main+xml") != std::string::npos)
            return TDocumentFormat::Xlsx;
        throw BadDocument("is an Office Open XML package of a kind that is not converted");
    }
    throw BadDocument("is a zip archive, but no document of a known kind");
}

bool LooksLikeCompoundFile(std::string_view head) noexcept
{
    return head.starts_with("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1");
}

bool LooksLikeHtml(std::string_view head) noexcept
{
    std::string lower;
    // Only the first 1024 bytes count, so an "<html" further on is not found.
    for (char c : head.substr(0, 1024)) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::size_t at = lower.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    while (at < lower.size() && std::isspace(static_cast<unsigned char>(lower[at]))) ++at;
    const std::string_view start = std::string_view(lower).substr(at);
    // A page may open with a comment or another tag; then "<html" or "<body" must follow within
    // the lowered stretch. Plain text that merely mentions "<html>" fails because it does not
    // start with "<".
    return start.starts_with("<!doctype html") || start.starts_with("<html") ||
           (start.starts_with("<") && (lower.find("<html") != std::string::npos ||
                                       lower.find("<body") != std::string::npos));
}

}  // namespace tarvolino
