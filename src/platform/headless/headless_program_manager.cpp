/*
 * Serves the DDE topic "Progman" and turns its execute strings into folders and link files. The
 * handlers registered in the constructor lead to Execute, which cuts the text into bracketed
 * commands, records each and hands it to Run with its arguments split. Run keeps the current group
 * between commands and between executes: CreateGroup and ShowGroup set it, AddItem saves its link
 * there. The server must not be null, and registry and links must outlive the object, which holds
 * only references to them.
 */
#include "platform/headless/headless_program_manager.h"

#include "base/windows_path.h"
#include "base/text_utils.h"
#include "platform/program_manager.h"
#include "platform/shell_folders.h"

#include <algorithm>
#include <system_error>

namespace tarvolino {
namespace {

// The arguments between the parentheses, split at commas outside double quotes, each
// trimmed; quotes around a whole argument are removed.
std::vector<std::string> SplitArguments(std::string_view text)
{
    std::vector<std::string> arguments;
    std::string current;
    bool quoted = false;
    const auto finish = [&] {
        std::string argument(TrimSpaces(current));
        // Quotes go only when the first and last characters are the sole pair: "My Tools" loses
        // them, while "a" "b" keeps all four because a quote comes earlier than the last position.
        if (argument.size() >= 2 && argument.front() == '"' && argument.back() == '"' &&
            argument.find('"', 1) == argument.size() - 1)
            argument = argument.substr(1, argument.size() - 2);
        arguments.push_back(std::move(argument));
        current.clear();
    };
    for (char c : text) {
        if (c == '"') quoted = !quoted;
        if (c == ',' && !quoted)
            finish();
        else
            current += c;
    }
    finish();
    return arguments;
}

}  // namespace

HeadlessProgramManager::HeadlessProgramManager(std::unique_ptr<DdeServer> server, const Registry& registry,
                                               ShellLinks& links, HeadlessPaths paths)
    : server_(std::move(server)), registry_(registry), links_(links), paths_(std::move(paths))
{
    DdeServerHandlers handlers;
    handlers.connect = [](std::string_view topic) { return LowerCaseLatin1(topic) == "progman"; };
    // The handler holds this, which is why the class cannot be copied and the destructor
    // unregisters before any member goes away.
    handlers.execute = [this](std::string_view, std::string_view command) { return Execute(command); };
    handlers.topics = {std::string(ProgmanName)};
    server_->Register(ProgmanName, std::move(handlers));
}

HeadlessProgramManager::~HeadlessProgramManager()
{
    server_->Unregister();
}

std::string HeadlessProgramManager::GroupFolder(std::string_view group) const
{
    const std::optional<std::string> programs = ShellFolder(registry_, "Programs");
    return programs ? JoinPath(*programs, group) : std::string();
}

// "[Name(arguments)][Name(arguments)]...": each command in turn; a failing one fails the
// whole execute, as the shell answers.
bool HeadlessProgramManager::Execute(std::string_view text)
{
    bool all = true;
    for (std::size_t at = text.find('['); at != std::string_view::npos; at = text.find('[', at)) {
        const std::size_t open = text.find('(', at);
        const std::size_t close = text.find(")]", at);
        // A malformed command ends the execute at once; the commands before it have already taken
        // effect and are not undone.
        if (open == std::string_view::npos || close == std::string_view::npos || open > close) return false;
        // In "[ShowGroup(Tools,1)]" the bracket is at 0 and ")]" at 18, so 18 characters are
        // recorded: ShowGroup(Tools,1). Recording comes before the refusal check, so Commands also
        // lists what fails.
        commands_.emplace_back(text.substr(at + 1, close + 1 - at - 1));
        const std::string& command = commands_.back();
        if (std::any_of(refused_.begin(), refused_.end(),
                        [&](const std::string& fragment) { return command.find(fragment) != std::string::npos; })) {
            all = false;
            at = close + 2;
            continue;
        }
        // Run stands left of && so that it is called even after an earlier command has failed.
        all = Run(TrimSpaces(text.substr(at + 1, open - at - 1)),
                  SplitArguments(text.substr(open + 1, close - open - 1))) &&
              all;
        at = close + 2;
    }
    return all;
}

bool HeadlessProgramManager::Run(std::string_view name, const std::vector<std::string>& arguments)
{
    const std::string command = LowerCaseLatin1(name);
    const std::string group = arguments.empty() ? std::string() : arguments[0];
    std::error_code error;
    if (command == "creategroup") {
        if (group.empty()) return false;
        current_group_ = group;
        // A folder that already exists is no error, so creating the same group twice succeeds.
        std::filesystem::create_directories(paths_.HostPath(GroupFolder(group)), error);
        return !error;
    }
    if (command == "deletegroup") {
        if (group.empty()) return false;
        const std::filesystem::path folder = paths_.HostPath(GroupFolder(group));
        if (!std::filesystem::is_directory(folder, error)) return false;
        std::filesystem::remove_all(folder, error);
        return !error;
    }
    if (command == "showgroup") {
        // The shell refuses the form without a show command.
        if (arguments.size() < 2 || !std::filesystem::is_directory(paths_.HostPath(GroupFolder(group)), error))
            return false;
        // Only a group whose folder exists gets this far; a failed ShowGroup leaves the current
        // group unchanged.
        shown_.push_back(group);
        current_group_ = group;
        return true;
    }
    if (command == "additem") {
        // Arguments after the command line and the item name are accepted and ignored.
        if (arguments.size() < 2 || current_group_.empty()) return false;
        // The command line: the program in quotes, then its arguments.
        ShellLinkData link;
        std::string_view line = arguments[0];
        if (!line.empty() && line.front() == '"') {
            // From "C:\App\a.exe" /s the target is C:\App\a.exe and the arguments are /s. Without
            // a closing quote the whole rest is the target.
            const std::size_t end = line.find('"', 1);
            link.target = std::string(line.substr(1, end == std::string_view::npos ? line.npos : end - 1));
            link.arguments =
                end == std::string_view::npos ? std::string() : std::string(TrimSpaces(line.substr(end + 1)));
        } else {
            const std::size_t blank = line.find(' ');
            link.target = std::string(line.substr(0, blank));
            link.arguments =
                blank == std::string_view::npos ? std::string() : std::string(TrimSpaces(line.substr(blank + 1)));
        }
        link.description = arguments[1];
        // C:\App\a.exe starts in C:\App; a target without a backslash leaves the working directory
        // unset.
        const std::size_t slash = link.target.find_last_of('\\');
        if (slash != std::string::npos) link.workingDirectory = link.target.substr(0, slash);
        const std::filesystem::path file = paths_.HostPath(JoinPath(GroupFolder(current_group_), arguments[1] + ".lnk"));
        return links_.Save(file.string(), link);
    }
    return false;
}

}  // namespace tarvolino
