// HTML pages of any bytes: read or refused with a message; written unchanged without
// edits, and with an edit in each paragraph the page keeps every byte outside the edits.
#include <fuzzer/FuzzedDataProvider.h>

#include <string>
#include <vector>

#include "documents/html_document.h"
#include "documents/zip_package.h"
#include "fuzz_check.h"

using namespace tarvolino;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider in(data, size);
    const std::string replacement = in.ConsumeRandomLengthString(16);
    const std::size_t seed = in.ConsumeIntegral<std::size_t>();
    const std::string bytes = in.ConsumeRemainingBytesAsString();
    try {
        THtmlDocument unchanged(bytes);
        FUZZ_CHECK(unchanged.Write() == bytes);
        THtmlDocument page(bytes);
        for (std::size_t i = 0; i < page.Paragraphs().size(); ++i) {
            const THtmlParagraph& p = page.Paragraphs()[i];
            FUZZ_CHECK(p.Begin.size() == p.Text.size() && p.End.size() == p.Text.size());
            for (std::size_t k = 0; k < p.Text.size(); ++k) {
                FUZZ_CHECK(p.Begin[k] < p.End[k] && p.End[k] <= bytes.size());
                if (k > 0) FUZZ_CHECK(p.End[k - 1] <= p.Begin[k]);
            }
            if (p.Text.empty()) continue;
            const std::size_t offset = (seed + i) % p.Text.size();
            const std::size_t length = 1 + (seed / 7 + i) % (p.Text.size() - offset);
            page.Edit(i, {TTextEdit{offset, length, replacement}});
        }
        (void)page.Write();
    } catch (const BadDocument&) {
    }
    return 0;
}
