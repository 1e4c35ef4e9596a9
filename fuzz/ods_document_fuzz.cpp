// ODS: the fuzzed bytes are split into content.xml and styles.xml.
#include <fuzzer/FuzzedDataProvider.h>

#include "document_fuzz.h"

using namespace tarvolino;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider in(data, size);
    // A backslash followed by another character ends this string early, so the input itself can
    // choose where content.xml stops and styles.xml begins.
    const std::string content = in.ConsumeRandomLengthString(8192);
    const std::string styles = in.ConsumeRemainingBytesAsString();
    // The mimetype entry comes first, as OpenDocument packages have it.
    const std::string archive = fuzzing::ZipBytes({{"mimetype", "application/vnd.oasis.opendocument.spreadsheet"},
                                  {"content.xml", content},
                                  {"styles.xml", styles}});
    fuzzing::ConvertPackage(archive, TDocumentFormat::Ods, false);
    return 0;
}
