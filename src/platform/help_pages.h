// Help without WinHelp: HTML pages beside the help file, opened in the system's browser.
// For "dir\Name.hlp" the folder "dir\Name.help" holds "index.html" (the contents) and
// "<topic number>.html" (one page per topic).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace tarvolino {

std::string HelpContentsPage(std::string_view helpFile);
std::string HelpTopicPage(std::string_view helpFile, long topic);

// The page to open for the contents (no topic) or a topic: a topic without its own page
// opens the contents, so the user still gets help; nothing when neither page exists.
std::optional<std::string> HelpPageToOpen(std::string_view helpFile, std::optional<long> topic,
                                          const std::function<bool(const std::string&)>& exists);

}  // namespace tarvolino
