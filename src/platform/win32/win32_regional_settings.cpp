#include "platform/win32/win32_regional_settings.h"

#include <windows.h>

#include "platform/win32/wide_text.h"

namespace tarvolino {
namespace {

// The first character of a locale value; fallback when the value is empty or has no
// Windows-1252 form.
char LocaleCharacter(LCTYPE type, char fallback)
{
    wchar_t buffer[16] = {};
    int n = GetLocaleInfoW(LOCALE_USER_DEFAULT, type, buffer, 16);
    if (n <= 1) return fallback;
    if (buffer[0] == 0x202F) return '\xA0';  // narrow no-break space: the no-break space
    std::string narrow = Narrow(std::wstring_view(buffer, 1));
    return narrow.empty() || (narrow[0] == '?' && buffer[0] != L'?') ? fallback : narrow[0];
}

}  // namespace

char Win32RegionalSettings::DecimalSeparator() const
{
    return LocaleCharacter(LOCALE_SDECIMAL, '.');
}
char Win32RegionalSettings::ThousandSeparator() const
{
    return LocaleCharacter(LOCALE_STHOUSAND, ',');
}

std::optional<std::uint16_t> Win32RegionalSettings::SystemDefaultLanguageId() const
{
    LANGID id = GetSystemDefaultLangID();
    if (id == 0) return std::nullopt;
    return static_cast<std::uint16_t>(id);
}

}  // namespace tarvolino
