#include "platform/win32/win32_private_profile.h"

#include <windows.h>

#include "base/text_utils.h"
#include "platform/win32/wide_text.h"

namespace tarvolino {
namespace {

// Names, values and paths cross through the wide functions with our own Windows-1252
// conversion, so a path or value with "€" or "ä" is right whatever the system's code page.
class WideArg {
public:
    explicit WideArg(std::string_view text) : text_(Wide(text)) {}
    operator const wchar_t*() const { return text_.c_str(); }

private:
    std::wstring text_;
};

// A zero-separated list ending in two zeros, read with a buffer that grows until the
// list fits (the functions answer size - 2 when it did not).
template <typename Reader>
std::vector<std::string> ReadList(Reader read)
{
    std::vector<wchar_t> buffer(1024);
    DWORD n = 0;
    for (;;) {
        n = read(buffer.data(), static_cast<DWORD>(buffer.size()));
        if (n + 2 < buffer.size() || buffer.size() >= (1u << 24)) break;
        buffer.resize(buffer.size() * 4);
    }
    std::vector<std::string> names;
    std::vector<std::string> seen;
    for (std::size_t i = 0; i < n && buffer[i] != L'\0';) {
        std::wstring_view wide(buffer.data() + i);
        i += wide.size() + 1;
        std::string name = Narrow(wide);
        std::string folded = LowerCaseLatin1(name);
        bool duplicate = false;
        for (const std::string& s : seen) duplicate = duplicate || s == folded;
        if (duplicate) continue;
        seen.push_back(std::move(folded));
        names.push_back(std::move(name));
    }
    return names;
}

}  // namespace

std::string Win32PrivateProfile::ReadString(std::string_view section, std::string_view key,
                                            std::string_view default_value, std::size_t max_length,
                                            std::string_view file)
{
    std::vector<wchar_t> buffer(max_length + 1);
    DWORD n = GetPrivateProfileStringW(WideArg(section), WideArg(key), WideArg(default_value), buffer.data(),
                                       static_cast<DWORD>(buffer.size()), WideArg(file));
    return Narrow(std::wstring_view(buffer.data(), n));
}

bool Win32PrivateProfile::WriteString(std::string_view section, std::string_view key, std::string_view value,
                                      std::string_view file)
{
    return WritePrivateProfileStringW(WideArg(section), WideArg(key), WideArg(value), WideArg(file)) != 0;
}

bool Win32PrivateProfile::DeleteKey(std::string_view section, std::string_view key, std::string_view file)
{
    return WritePrivateProfileStringW(WideArg(section), WideArg(key), nullptr, WideArg(file)) != 0;
}

bool Win32PrivateProfile::DeleteSection(std::string_view section, std::string_view file)
{
    return WritePrivateProfileStringW(WideArg(section), nullptr, nullptr, WideArg(file)) != 0;
}

bool Win32PrivateProfile::Flush(std::string_view file)
{
    // The flush answers 0 without setting an error when there was nothing cached.
    SetLastError(ERROR_SUCCESS);
    BOOL done = WritePrivateProfileStringW(nullptr, nullptr, nullptr, WideArg(file));
    return done != 0 || GetLastError() == ERROR_SUCCESS;
}

std::vector<std::string> Win32PrivateProfile::SectionNames(std::string_view file)
{
    WideArg path(file);
    return ReadList([&](wchar_t* buffer, DWORD size) { return GetPrivateProfileSectionNamesW(buffer, size, path); });
}

std::vector<std::string> Win32PrivateProfile::KeyNames(std::string_view section, std::string_view file)
{
    WideArg path(file);
    WideArg name(section);
    return ReadList(
        [&](wchar_t* buffer, DWORD size) { return GetPrivateProfileStringW(name, nullptr, L"", buffer, size, path); });
}

}  // namespace tarvolino
