// The package reader on any bytes: it reads or refuses with a message; what it reads it
// rewrites, unchanged byte for byte, and with one entry replaced to an archive that
// reads back with the same entries.
#include <map>
#include <string>

#include "document_fuzz.h"

using namespace tarvolino;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    try {
        TPackageLimits limits;
        limits.MaxPartSize = 1 << 20;
        const TZipPackage package(TZipPackage::InMemory{input}, limits);
        std::string copy;
        FUZZ_CHECK(package.CopyUnchanged([&](std::string_view b) {
            copy += b;
            return true;
        }));
        FUZZ_CHECK(copy == input);
        std::map<std::size_t, std::string> replaced;
        for (std::size_t i = 0; i < package.Entries().size(); ++i) {
            try {
                const std::string content = package.Read(i);
                if (replaced.empty()) replaced[i] = content + "<!-- -->";
            } catch (const BadDocument&) {
            }
        }
        std::string rewritten;
        FUZZ_CHECK(package.Rewrite(replaced, [&](std::string_view b) {
            rewritten += b;
            return true;
        }));
        const TZipPackage again(TZipPackage::InMemory{std::move(rewritten)}, limits);
        FUZZ_CHECK(again.Entries().size() == package.Entries().size());
        for (const auto& [index, content] : replaced) FUZZ_CHECK(again.Read(index) == content);
    } catch (const BadDocument&) {
    }
    return 0;
}
