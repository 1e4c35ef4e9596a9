// The help viewer, the shell's open and process start without a desktop: each request is
// recorded for the test to inspect (with the help page it would open; the newest ones,
// kept_records.h), and answered with the result the test chose.
#pragma once

#include "platform/help_viewer.h"
#include "platform/process_launcher.h"
#include "platform/shell_open.h"

#include <functional>
#include <string>
#include <vector>

namespace tarvolino {

struct HelpRequest {
    enum class Kind { Contents, Topic, Quit };
    Kind kind = Kind::Contents;
    std::string helpFile;
    long topic = 0;    // for Topic
    std::string page;  // the page the browser is asked to open; empty when none exists
    friend bool operator==(const HelpRequest&, const HelpRequest&) = default;
};

class HeadlessHelpViewer final : public HelpViewer {
public:
    bool ShowContents(std::string_view helpFile) override;
    bool ShowTopic(std::string_view helpFile, long topic) override;
    bool Quit(std::string_view helpFile) override;
    void SetLanguage(std::string_view language) override;

    std::string language;
    std::vector<HelpRequest> requests;
    bool succeeds = true;
    // Which help pages exist (all of them unless the test says otherwise).
    std::function<bool(const std::string&)> pageExists = [](const std::string&) { return true; };
};

class HeadlessShellOpener final : public ShellOpener {
public:
    bool Open(std::string_view address) override;

    std::vector<std::string> opened;
    bool succeeds = true;
};

struct ProcessStart {
    std::string program;
    std::string arguments;
    std::string workingDirectory;
    friend bool operator==(const ProcessStart&, const ProcessStart&) = default;
};

class HeadlessProcessLauncher final : public ProcessLauncher {
public:
    bool Start(std::string_view program, std::string_view arguments, std::string_view workingDirectory) override;

    std::vector<ProcessStart> started;
    bool succeeds = true;
};

}  // namespace tarvolino
