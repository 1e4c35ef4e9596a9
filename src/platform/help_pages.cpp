#include "platform/help_pages.h"

namespace tarvolino {
namespace {

std::string HelpFolder(std::string_view helpFile)
{
    std::string folder(helpFile);
    std::size_t slash = folder.find_last_of("\\/");
    std::size_t dot = folder.rfind('.');
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) folder.resize(dot);
    return folder + ".help\\";
}

}  // namespace

std::string HelpContentsPage(std::string_view helpFile)
{
    return HelpFolder(helpFile) + "index.html";
}

std::string HelpTopicPage(std::string_view helpFile, long topic)
{
    return HelpFolder(helpFile) + std::to_string(topic) + ".html";
}

std::optional<std::string> HelpPageToOpen(std::string_view helpFile, std::optional<long> topic,
                                          const std::function<bool(const std::string&)>& exists)
{
    if (topic) {
        std::string page = HelpTopicPage(helpFile, *topic);
        if (exists(page)) return page;
    }
    std::string contents = HelpContentsPage(helpFile);
    if (exists(contents)) return contents;
    return std::nullopt;
}

}  // namespace tarvolino
