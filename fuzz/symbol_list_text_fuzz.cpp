// SymbolListFromText: whatever it reads, written again and read back, gives the same list.
#include <string>

#include "money/symbol_list_text.h"
#include "fuzz_check.h"

using namespace tarvolino;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    TSymbolList list;
    SymbolListFromText(text, list);
    const std::string written = SymbolListToText(list);
    TSymbolList again;
    SymbolListFromText(written, again);
    FUZZ_CHECK(again == list);
    FUZZ_CHECK(SymbolListToText(again) == written);
    return 0;
}
