#include "platform/headless/headless_launchers.h"

#include "platform/help_pages.h"

namespace tarvolino {

bool HeadlessHelpViewer::ShowContents(std::string_view helpFile)
{
    std::optional<std::string> page = HelpPageToOpen(helpFile, std::nullopt, pageExists);
    requests.push_back({HelpRequest::Kind::Contents, std::string(helpFile), 0, page.value_or("")});
    return succeeds && page;
}

bool HeadlessHelpViewer::ShowTopic(std::string_view helpFile, long topic)
{
    std::optional<std::string> page = HelpPageToOpen(helpFile, topic, pageExists);
    requests.push_back({HelpRequest::Kind::Topic, std::string(helpFile), topic, page.value_or("")});
    return succeeds && page;
}

bool HeadlessHelpViewer::Quit(std::string_view helpFile)
{
    requests.push_back({HelpRequest::Kind::Quit, std::string(helpFile), 0, ""});
    return succeeds;
}

bool HeadlessShellOpener::Open(std::string_view address)
{
    opened.emplace_back(address);
    return succeeds;
}

bool HeadlessProcessLauncher::Start(std::string_view program, std::string_view arguments,
                                    std::string_view workingDirectory)
{
    started.push_back({std::string(program), std::string(arguments), std::string(workingDirectory)});
    return succeeds;
}

}  // namespace tarvolino
