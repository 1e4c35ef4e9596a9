#include "platform/win32/win32_private_profile.h"

#include <windows.h>

#include "i18n/text_utils.h"

namespace tarvolino {
namespace {

// The profile functions take Windows-1252 bytes as they are (the files are in that code
// page), so the narrow functions are the right ones here.
std::string Z(std::string_view text) { return std::string(text); }

// A zero-separated list ending in two zeros, read with a buffer that grows until the
// list fits (the functions answer size - 2 when it did not).
template <typename Reader>
std::vector<std::string> ReadList(Reader read) {
  std::vector<char> buffer(1024);
  DWORD n = 0;
  for (;;) {
    n = read(buffer.data(), static_cast<DWORD>(buffer.size()));
    if (n + 2 < buffer.size() || buffer.size() >= (1u << 24)) break;
    buffer.resize(buffer.size() * 4);
  }
  std::vector<std::string> names;
  std::vector<std::string> seen;
  for (std::size_t i = 0; i < n && buffer[i] != '\0';) {
    std::string name(buffer.data() + i);
    i += name.size() + 1;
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
                                            std::string_view file) {
  std::vector<char> buffer(max_length + 1);
  DWORD n = GetPrivateProfileStringA(Z(section).c_str(), Z(key).c_str(), Z(default_value).c_str(), buffer.data(),
                                     static_cast<DWORD>(buffer.size()), Z(file).c_str());
  return std::string(buffer.data(), n);
}

bool Win32PrivateProfile::WriteString(std::string_view section, std::string_view key, std::string_view value,
                                      std::string_view file) {
  return WritePrivateProfileStringA(Z(section).c_str(), Z(key).c_str(), Z(value).c_str(), Z(file).c_str()) != 0;
}

bool Win32PrivateProfile::DeleteKey(std::string_view section, std::string_view key, std::string_view file) {
  return WritePrivateProfileStringA(Z(section).c_str(), Z(key).c_str(), nullptr, Z(file).c_str()) != 0;
}

bool Win32PrivateProfile::DeleteSection(std::string_view section, std::string_view file) {
  return WritePrivateProfileStringA(Z(section).c_str(), nullptr, nullptr, Z(file).c_str()) != 0;
}

bool Win32PrivateProfile::Flush(std::string_view file) {
  // The flush answers 0 without setting an error when there was nothing cached.
  SetLastError(ERROR_SUCCESS);
  BOOL done = WritePrivateProfileStringA(nullptr, nullptr, nullptr, Z(file).c_str());
  return done != 0 || GetLastError() == ERROR_SUCCESS;
}

std::vector<std::string> Win32PrivateProfile::SectionNames(std::string_view file) {
  std::string path(file);
  return ReadList([&](char* buffer, DWORD size) { return GetPrivateProfileSectionNamesA(buffer, size, path.c_str()); });
}

std::vector<std::string> Win32PrivateProfile::KeyNames(std::string_view section, std::string_view file) {
  std::string path(file);
  std::string name(section);
  return ReadList([&](char* buffer, DWORD size) {
    return GetPrivateProfileStringA(name.c_str(), nullptr, "", buffer, size, path.c_str());
  });
}

}  // namespace tarvolino
