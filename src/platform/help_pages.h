// Help without WinHelp: HTML pages beside the help file, opened in the system's browser.
// For "dir\Name.hlp" the folder "dir\Name.help" holds "index.html" (the contents) and
// "<topic number>.html" (one page per topic), in German; the pages of another language
// lie in its subfolder named as the translation file names the language
// ("dir\Name.help\English\").
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace tarvolino {

// The German pages when language is empty, else those of that language.
std::string HelpContentsPage(std::string_view helpFile, std::string_view language = {});
std::string HelpTopicPage(std::string_view helpFile, long topic, std::string_view language = {});

// The page to open for the contents (no topic) or a topic, in the language first, then in
// German: a topic without its own page opens the contents, so the user still gets help;
// nothing when no such page exists.
std::optional<std::string> HelpPageToOpen(std::string_view helpFile, std::optional<long> topic,
                                          std::string_view language,
                                          const std::function<bool(const std::string&)>& exists);

}  // namespace tarvolino
