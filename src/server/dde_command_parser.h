// The command language of the DDE items: a text of calls such as
// "opensession(WinWord7,1);findnextchange(0)" split into names and arguments.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvolino {

using TDdeArguments = std::vector<std::string>;
// One parsed call: name as written, arguments, the reply text to fill.
using TDdeDispatch = std::function<void(std::string_view name, const TDdeArguments& args, std::string& reply)>;

inline constexpr std::string_view kDdeSyntaxError = "ERROR. Syntax error parsing DDE command: ";

// Splits the text into calls and hands each to dispatch. The reply is touched only by
// dispatched calls (each overwrites it) and by a syntax error at the end; calls
// dispatched before a syntax error stay done.
void ParseDdeCommands(std::string_view text, std::string& reply, const TDdeDispatch& dispatch);

}  // namespace tarvolino
