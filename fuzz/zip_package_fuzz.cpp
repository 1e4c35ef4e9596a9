// The package reader on any bytes: it reads or refuses with a message; what it reads it
// rewrites, unchanged byte for byte, and with one entry replaced to an archive that
// reads back with the same entries.
#include <cstdio>
#include <map>
#include <string>

#include "document_fuzz.h"

using namespace tarvolino;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::string path = fuzzing::ScratchFile("zip");
    FILE* file = std::fopen(path.c_str(), "wb");
    FUZZ_CHECK(file != nullptr);
    std::fwrite(data, 1, size, file);
    std::fclose(file);
    try {
        TPackageLimits limits;
        limits.MaxPartSize = 1 << 20;
        const TZipPackage package(path, limits);
        std::string copy;
        FUZZ_CHECK(package.CopyUnchanged([&](std::string_view b) {
            copy += b;
            return true;
        }));
        FUZZ_CHECK(copy == std::string(reinterpret_cast<const char*>(data), size));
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
        const std::string out = path + ".out";
        FILE* written = std::fopen(out.c_str(), "wb");
        std::fwrite(rewritten.data(), 1, rewritten.size(), written);
        std::fclose(written);
        const TZipPackage again(out, limits);
        FUZZ_CHECK(again.Entries().size() == package.Entries().size());
        for (const auto& [index, content] : replaced) FUZZ_CHECK(again.Read(index) == content);
    } catch (const BadDocument&) {
    }
    return 0;
}
