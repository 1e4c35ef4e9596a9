// The shell's Program Manager on the headless machine: a DDE service "PROGMAN" that
// keeps program groups as folders in the start menu's program folder ("Programs" of the
// shell folders) with one link per item, as the shell does. Tests start it when they
// need it; without it, a Program Manager connect fails as on a system without one.
#pragma once

#include "platform/headless/headless_paths.h"
#include "platform/dde.h"
#include "platform/registry.h"
#include "platform/shell_links.h"

#include <memory>
#include <string>
#include <vector>

namespace tarvolino {

class HeadlessProgramManager {
public:
    HeadlessProgramManager(std::unique_ptr<DdeServer> server, const Registry& registry, ShellLinks& links,
                           HeadlessPaths paths);
    ~HeadlessProgramManager();
    HeadlessProgramManager(const HeadlessProgramManager&) = delete;
    HeadlessProgramManager& operator=(const HeadlessProgramManager&) = delete;

    // Every command received, in order, each as its text between the brackets.
    const std::vector<std::string>& Commands() const { return commands_; }
    // Groups shown with ShowGroup, in order.
    const std::vector<std::string>& Shown() const { return shown_; }
    // From now on a command holding this text is recorded but fails without effect, as
    // Wine's Program Manager drops an item whose command has text after its closing quote.
    void Refuse(std::string fragment) { refused_.push_back(std::move(fragment)); }

private:
    bool Execute(std::string_view text);
    bool Run(std::string_view name, const std::vector<std::string>& arguments);
    std::string GroupFolder(std::string_view group) const;

    std::unique_ptr<DdeServer> server_;
    const Registry& registry_;
    ShellLinks& links_;
    HeadlessPaths paths_;
    std::string current_group_;
    std::vector<std::string> commands_;
    std::vector<std::string> shown_;
    std::vector<std::string> refused_;
};

}  // namespace tarvolino
