// Windows-1252 text in and out of the wide system API.
#pragma once

#include <string>
#include <string_view>

namespace tarvolino {

std::wstring Wide(std::string_view text);
std::string Narrow(std::wstring_view text);

}  // namespace tarvolino
