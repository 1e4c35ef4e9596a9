/*
 * Builds the paths of HTML help pages from the name of a help file and picks the first that
 * exists. HelpFolder supplies the common folder, and HelpPageToOpen leaves the file check to the
 * caller's function.
 */
#include "platform/help_pages.h"

namespace tarvolino {
namespace {

std::string HelpFolder(std::string_view helpFile, std::string_view language)
{
    std::string folder(helpFile);
    std::size_t slash = folder.find_last_of("\\/");
    std::size_t dot = folder.rfind('.');
    // Only a dot after the last slash starts an extension. "C:\App\app.hlp" with "de" gives
    // "C:\App\app.help\de\", while the dot in "C:\a.b\app" is kept.
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) folder.resize(dot);
    folder += ".help\\";
    if (!language.empty()) folder.append(language).push_back('\\');
    return folder;
}

}  // namespace

std::string HelpContentsPage(std::string_view helpFile, std::string_view language)
{
    return HelpFolder(helpFile, language) + "index.html";
}

std::string HelpTopicPage(std::string_view helpFile, long topic, std::string_view language)
{
    return HelpFolder(helpFile, language) + std::to_string(topic) + ".html";
}

std::optional<std::string> HelpPageToOpen(std::string_view helpFile, std::optional<long> topic,
                                          std::string_view language,
                                          const std::function<bool(const std::string&)>& exists)
{
    // The topic in either language says more than the contents.
    const std::string_view languages[] = {language, {}};
    // With no language both entries would name the same page, so one try is enough.
    const std::size_t count = language.empty() ? 1 : 2;
    if (topic)
        for (std::size_t i = 0; i < count; ++i) {
            std::string page = HelpTopicPage(helpFile, *topic, languages[i]);
            if (exists(page)) return page;
        }
    for (std::size_t i = 0; i < count; ++i) {
        std::string contents = HelpContentsPage(helpFile, languages[i]);
        if (exists(contents)) return contents;
    }
    // Neither a topic nor a contents page exists, and the caller must handle that.
    return std::nullopt;
}

}  // namespace tarvolino
