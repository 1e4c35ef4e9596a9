#include "platform/headless/headless_launchers.h"

namespace tarvolino {

bool HeadlessHelpViewer::ShowContents(std::string_view helpFile)
{
    requests.push_back({HelpRequest::Kind::Contents, std::string(helpFile), 0});
    return succeeds;
}

bool HeadlessHelpViewer::ShowTopic(std::string_view helpFile, long topic)
{
    requests.push_back({HelpRequest::Kind::Topic, std::string(helpFile), topic});
    return succeeds;
}

bool HeadlessHelpViewer::Quit(std::string_view helpFile)
{
    requests.push_back({HelpRequest::Kind::Quit, std::string(helpFile), 0});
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
