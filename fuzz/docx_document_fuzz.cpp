// DOCX: the fuzzed bytes are the main document part (with a header part), converted
// plainly or as tracked changes.
#include "document_fuzz.h"

using namespace tarvolino;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1) return 0;
    const std::string part(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::string types =
        R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
        R"(<Override PartName="/word/document.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"/>)"
        R"(<Override PartName="/word/header1.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.header+xml"/>)"
        R"(</Types>)";
    const std::string archive = fuzzing::ZipBytes({{"[Content_Types].xml", types}, {"word/document.xml", part}, {"word/header1.xml", part}});
    fuzzing::ConvertPackage(archive, TDocumentFormat::Docx, (data[0] & 1) != 0);
    return 0;
}
