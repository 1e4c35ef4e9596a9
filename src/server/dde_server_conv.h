// The conversation "System" of the DDE server with its four items, and the execute path
// of "System" and "MacroServer": what a client's poke, request, advise and execute do.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvolino {

enum class TDdeItem { Filter, Settings, Calculator, Topics };

inline constexpr std::string_view kSystemTopic = "System";
inline constexpr std::string_view kMacroServerTopic = "MacroServer";

// The command sets behind the items: each takes a command text and leaves its reply in
// the same variable.
struct TDdeCommandSets {
    std::function<void(std::string&)> HandleFilterText;
    std::function<void(std::string&)> HandleSettingsText;
    std::function<void(std::string&)> HandleCalculatorText;
};

class TDdeServerConv {
public:
    explicit TDdeServerConv(TDdeCommandSets sets);

    // The transactions. Every poke and execute on a known topic and item is
    // acknowledged; the reply text carries the outcome.
    bool Connect(std::string_view topic) const;
    bool Poke(std::string_view topic, std::string_view item, std::string_view data);
    std::optional<std::string> Request(std::string_view topic, std::string_view item) const;
    bool AdviseStart(std::string_view topic, std::string_view item) const;
    bool Execute(std::string_view topic, std::string_view data);

    // The execute path: the first line of data as "<Item>:<Command>".
    void MacroServerConvExecuteMacro(std::string_view data);

    const std::vector<std::string>& Lines(TDdeItem item) const { return items_[static_cast<std::size_t>(item)]; }
    // The item's text: its first line, empty when it has none.
    std::string Text(TDdeItem item) const;
    // Stores "[" + reply + "]" as the item's one line and announces the change.
    void StoreReply(TDdeItem item, std::string_view reply);

    // Reply of the last execute or file command.
    std::string LastMacroReply;

    // Announces a changed item to the advise links (the service posts it after the
    // transaction); set by whoever registers the service.
    std::function<void(std::string_view topic, std::string_view item)> Announce;

private:
    void Announced(TDdeItem item);

    TDdeCommandSets sets_;
    std::array<std::vector<std::string>, 4> items_;
};

// Names of an item for the client ("Filter", ...), and the item of a name compared
// without regard to case.
std::string_view DdeItemName(TDdeItem item) noexcept;
std::optional<TDdeItem> DdeItemOfName(std::string_view name);

// "[" + reply + "]", the form in which items and the status file keep a reply.
std::string Bracketed(std::string_view reply);

// Lines of a CF_TEXT value, split at CR, LF or CR LF; a final line break ends the last
// line rather than starting an empty one.
std::vector<std::string> SplitDdeLines(std::string_view data);

}  // namespace tarvolino
