/*
 * Converts between the program's Windows-1252 strings and wchar_t strings by way of the char16_t
 * conversions, copying unit by unit.
 */
#include "platform/win32/wide_text.h"

#include "platform/text_encoding.h"

namespace tarvolino {

static_assert(sizeof(wchar_t) == sizeof(char16_t), "the Windows wide character is UTF-16");

std::wstring Wide(std::string_view text)
{
    std::u16string wide = Cp1252ToUtf16(text);
    return std::wstring(wide.begin(), wide.end());
}

std::string Narrow(std::wstring_view text)
{
    std::u16string wide(text.begin(), text.end());
    return Utf16ToCp1252(wide);
}

}  // namespace tarvolino
