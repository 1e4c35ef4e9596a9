// ODT: the fuzzed bytes are content.xml and styles.xml, converted plainly or as tracked
// changes.
#include "document_fuzz.h"

using namespace tarvolino;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1) return 0;
    const std::string part(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::string archive = fuzzing::ZipBytes({{"mimetype", "application/vnd.oasis.opendocument.text"},
                                  {"content.xml", part},
                                  {"styles.xml", part}});
    fuzzing::ConvertPackage(archive, TDocumentFormat::Odt, (data[0] & 1) != 0);
    return 0;
}
