// The ini reader: every text reads and writes back unchanged; an edit it accepts is what
// a fresh reader of the edited text finds.
#include <fuzzer/FuzzedDataProvider.h>

#include <string>

#include "fuzz_check.h"
#include "base/ini_document.h"

using namespace tarvolino;

// The edit operation comes from the end of the input, since FuzzedDataProvider takes integers
// there and strings from the front. What neither takes becomes the ini text.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider in(data, size);
    const std::string section = in.ConsumeRandomLengthString(16);
    const std::string key = in.ConsumeRandomLengthString(16);
    const std::string value = in.ConsumeRandomLengthString(32);
    const int operation = in.ConsumeIntegralInRange(0, 2);
    const std::string text = in.ConsumeRemainingBytesAsString();

    IniDocument document = IniDocument::Parse(text);
    FUZZ_CHECK(document.Text() == text);
    // The values are read and dropped, so here only a crash or a sanitizer report counts.
    for (const std::string& name : document.SectionNames())
        for (const std::string& k : document.KeyNames(name)) (void)document.ReadString(name, k, "", 255);

    switch (operation) {
    case 0:
        // SetString may refuse an edit; then nothing more is checked.
        if (document.SetString(section, key, value)) {
            const IniDocument reread = IniDocument::Parse(document.Text());
            const auto found = reread.FindValue(section, key);
            FUZZ_CHECK(found.has_value());
            // The value must come back as TrimIniBlanks leaves it, not as it was passed in.
            FUZZ_CHECK(*found == TrimIniBlanks(value));
        }
        break;
    case 1:
        document.DeleteKey(section, key);
        // Looked up in a fresh parse, so a second entry of the same key that was still found would
        // fail here.
        FUZZ_CHECK(!IniDocument::Parse(document.Text()).FindValue(section, key).has_value());
        break;
    default:
        document.DeleteSection(section);
        FUZZ_CHECK(!IniDocument::Parse(document.Text()).FindValue(section, key).has_value());
        break;
    }
    return 0;
}
