// The converter's UTF-8 / Windows-1252 layer: it accepts exactly the valid UTF-8, and
// what it decoded is written back byte for byte, whole or in two spans.
#include <fuzzer/FuzzedDataProvider.h>

#include <optional>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "platform/utf8_text.h"

using namespace tarvolino;

namespace {

// The plain rules of UTF-8: shortest form, no surrogates, nothing above U+10FFFF.
bool ValidUtf8(std::string_view bytes)
{
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        std::size_t length = 0;
        char32_t c = 0;
        if (b < 0x80) {
            ++i;
            continue;
        }
        if ((b & 0xE0) == 0xC0) {
            length = 2;
            c = b & 0x1F;
        } else if ((b & 0xF0) == 0xE0) {
            length = 3;
            c = b & 0x0F;
        } else if ((b & 0xF8) == 0xF0) {
            length = 4;
            c = b & 0x07;
        } else {
            return false;
        }
        if (i + length > bytes.size()) return false;
        for (std::size_t k = 1; k < length; ++k) {
            const auto cont = static_cast<unsigned char>(bytes[i + k]);
            if ((cont & 0xC0) != 0x80) return false;
            c = (c << 6) | (cont & 0x3F);
        }
        const char32_t smallest = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
        if (c < smallest || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) return false;
        i += length;
    }
    return true;
}

std::string Written(const TDecodedText& decoded, std::size_t split)
{
    std::string out;
    AppendUtf8Span(decoded, 0, split, out);
    AppendUtf8Span(decoded, split, decoded.Text.size(), out);
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider in(data, size);
    const auto split = in.ConsumeIntegral<std::uint16_t>();
    const std::string bytes = in.ConsumeRemainingBytesAsString();

    TDecodeError error{};
    const std::optional<TDecodedText> decoded = DecodeUtf8(bytes, &error);
    FUZZ_CHECK(decoded.has_value() == ValidUtf8(bytes));
    if (decoded) {
        FUZZ_CHECK(Written(*decoded, split % (decoded->Text.size() + 1)) == bytes);
    } else {
        FUZZ_CHECK(error.ByteOffset < bytes.size());
    }

    // The same bytes as program text: written as UTF-8, they read back as themselves.
    std::string utf8;
    AppendUtf8(bytes, utf8);
    const std::optional<TDecodedText> back = DecodeUtf8(utf8);
    FUZZ_CHECK(back.has_value());
    FUZZ_CHECK(Written(*back, split % (back->Text.size() + 1)) == utf8);
    FUZZ_CHECK(back->Text.size() == bytes.size());
    if (bytes.find_first_of("\x8D\x8F\x90\x9D") == std::string::npos) FUZZ_CHECK(back->Text == bytes);
    return 0;
}
