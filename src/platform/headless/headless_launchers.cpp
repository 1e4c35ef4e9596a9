#include "platform/headless/headless_launchers.h"

#include "platform/headless/kept_records.h"
#include "platform/help_pages.h"

namespace tarvolino {

bool HeadlessHelpViewer::ShowContents(std::string_view helpFile)
{
    std::optional<std::string> page = HelpPageToOpen(helpFile, std::nullopt, language, pageExists);
    KeepRecord(requests, {HelpRequest::Kind::Contents, std::string(helpFile), 0, page.value_or("")});
    // Needs both: with succeeds true but no page found, the answer is false and the record's page
    // is empty.
    return succeeds && page;
}

bool HeadlessHelpViewer::ShowTopic(std::string_view helpFile, long topic)
{
    std::optional<std::string> page = HelpPageToOpen(helpFile, topic, language, pageExists);
    KeepRecord(requests, {HelpRequest::Kind::Topic, std::string(helpFile), topic, page.value_or("")});
    return succeeds && page;
}

bool HeadlessHelpViewer::Quit(std::string_view helpFile)
{
    KeepRecord(requests, {HelpRequest::Kind::Quit, std::string(helpFile), 0, ""});
    return succeeds;
}

void HeadlessHelpViewer::SetLanguage(std::string_view name)
{
    language = name;
}

bool HeadlessShellOpener::Open(std::string_view address)
{
    KeepRecord(opened, std::string(address));
    return succeeds;
}

bool HeadlessProcessLauncher::Start(std::string_view program, std::string_view arguments,
                                    std::string_view workingDirectory)
{
    KeepRecord(started, {std::string(program), std::string(arguments), std::string(workingDirectory)});
    return succeeds;
}

}  // namespace tarvolino
