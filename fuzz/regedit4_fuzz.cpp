// The REGEDIT4 reader: never fails, and what it read is written and read back exactly.
#include <algorithm>
#include <string>

#include "fuzz_check.h"
#include "platform/headless/regedit4.h"

using namespace tarvolino;

namespace {

bool HoldsNul(const Regedit4Key& key)
{
    const auto nul = [](const std::string& s) { return s.find('\0') != std::string::npos; };
    return std::any_of(key.path.begin(), key.path.end(), nul) ||
           std::any_of(key.values.begin(), key.values.end(),
                       [&](const Regedit4Value& v) { return nul(v.name) || nul(v.data); });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const Regedit4Document read = ParseRegedit4(text);
    // The format carries every byte but NUL.
    if (std::any_of(read.keys.begin(), read.keys.end(), HoldsNul)) return 0;
    const std::string written = FormatRegedit4(read.keys);
    const Regedit4Document again = ParseRegedit4(written);
    FUZZ_CHECK(again.problems.empty());
    FUZZ_CHECK(again.keys == read.keys);
    FUZZ_CHECK(FormatRegedit4(again.keys) == written);
    return 0;
}
