/*
 * Carries out what a DDE client asks of the items. A poke or an execute hands one command line to
 * the command set of its item, which overwrites the text with its reply; StoreReply then keeps
 * that reply in brackets in items_ and announces the item, so that a client can fetch it with a
 * request. Topics takes poked lines as they are and runs no command. Names of topics and items are
 * compared with case folded on both sides.
 */
#include "server/dde_server_conv.h"

#include "base/text_utils.h"
#include "server/dde_command_parser.h"

namespace tarvolino {

namespace {

// Indexed by TDdeItem, so the order here must be that of the enumerators; DdeItemOfName turns an
// index back into an item.
constexpr std::array<std::string_view, 4> kItemNames = {"Filter", "Settings", "Calculator", "Topics"};

bool IsTopic(std::string_view topic, std::string_view name)
{
    return LowerCaseLatin1(topic) == LowerCaseLatin1(name);
}

}  // namespace

std::string_view DdeItemName(TDdeItem item) noexcept
{
    return kItemNames[static_cast<std::size_t>(item)];
}

std::optional<TDdeItem> DdeItemOfName(std::string_view name)
{
    const std::string folded = LowerCaseLatin1(name);
    for (std::size_t i = 0; i < kItemNames.size(); ++i)
        if (LowerCaseLatin1(kItemNames[i]) == folded) return static_cast<TDdeItem>(i);
    return std::nullopt;
}

std::string Bracketed(std::string_view reply)
{
    std::string line;
    line.reserve(reply.size() + 2);
    line += '[';
    line += reply;
    line += ']';
    return line;
}

// Each pass cuts one line and steps over its break, two characters for CR LF. "A\r\nB" breaks at
// 1, goes on at 3 and gives "A" and "B"; "A\n\nB" keeps the empty line between. Empty data gives
// no lines, so callers test before they take the front.
std::vector<std::string> SplitDdeLines(std::string_view data)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < data.size()) {
        const std::size_t end = data.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            lines.emplace_back(data.substr(start));
            break;
        }
        lines.emplace_back(data.substr(start, end - start));
        start = end + 1;
        if (data[end] == '\r' && start < data.size() && data[start] == '\n') ++start;
    }
    return lines;
}

// What a request finds before the first poke or execute; these texts are stored bare, without the
// brackets of a reply.
TDdeServerConv::TDdeServerConv(TDdeCommandSets sets) : sets_(std::move(sets))
{
    items_[static_cast<std::size_t>(TDdeItem::Filter)] = {"TestConnection"};
    items_[static_cast<std::size_t>(TDdeItem::Settings)] = {"TestConnection"};
    items_[static_cast<std::size_t>(TDdeItem::Calculator)] = {"Show"};
    items_[static_cast<std::size_t>(TDdeItem::Topics)] = {"Calculator", "Filter", "Settings"};
}

bool TDdeServerConv::Connect(std::string_view topic) const
{
    return IsTopic(topic, kSystemTopic) || IsTopic(topic, kMacroServerTopic);
}

std::string TDdeServerConv::Text(TDdeItem item) const
{
    const std::vector<std::string>& lines = Lines(item);
    return lines.empty() ? std::string() : lines.front();
}

void TDdeServerConv::Announced(TDdeItem item)
{
    if (Announce) Announce(kSystemTopic, DdeItemName(item));
}

void TDdeServerConv::StoreReply(TDdeItem item, std::string_view reply)
{
    items_[static_cast<std::size_t>(item)] = {Bracketed(reply)};
    Announced(item);
}

bool TDdeServerConv::Poke(std::string_view topic, std::string_view item_name, std::string_view data)
{
    const std::optional<TDdeItem> item = DdeItemOfName(item_name);
    if (!IsTopic(topic, kSystemTopic) || !item) return false;
    std::vector<std::string> lines = SplitDdeLines(data);
    if (*item == TDdeItem::Topics) {
        items_[static_cast<std::size_t>(*item)] = std::move(lines);
        Announced(*item);
        return true;
    }
    std::string text = lines.empty() ? std::string() : std::move(lines.front());
    // The bare command stands in the item while its handler runs; StoreReply replaces it
    // afterwards. Without a handler the client reads its own command back in brackets.
    items_[static_cast<std::size_t>(*item)] = {text};
    switch (*item) {
    case TDdeItem::Filter:
        if (sets_.HandleFilterText) sets_.HandleFilterText(text);
        break;
    case TDdeItem::Settings:
        if (sets_.HandleSettingsText) sets_.HandleSettingsText(text);
        break;
    case TDdeItem::Calculator:
        if (sets_.HandleCalculatorText) sets_.HandleCalculatorText(text);
        break;
    case TDdeItem::Topics:
        break;
    }
    StoreReply(*item, text);
    return true;
}

// Every line ends in CR LF, the last one too. An item without lines gives an empty value, unlike
// the nullopt for an unknown item or a topic other than System.
std::optional<std::string> TDdeServerConv::Request(std::string_view topic, std::string_view item_name) const
{
    const std::optional<TDdeItem> item = DdeItemOfName(item_name);
    if (!IsTopic(topic, kSystemTopic) || !item) return std::nullopt;
    std::string value;
    for (const std::string& line : Lines(*item)) {
        value += line;
        value += "\r\n";
    }
    return value;
}

bool TDdeServerConv::AdviseStart(std::string_view topic, std::string_view item) const
{
    return IsTopic(topic, kSystemTopic) && DdeItemOfName(item).has_value();
}

// True means only that the topic is known: a malformed macro is acknowledged as well, and its
// error stands in LastMacroReply.
bool TDdeServerConv::Execute(std::string_view topic, std::string_view data)
{
    if (!Connect(topic)) return false;
    MacroServerConvExecuteMacro(data);
    return true;
}

void TDdeServerConv::MacroServerConvExecuteMacro(std::string_view data)
{
    std::vector<std::string> lines = SplitDdeLines(data);
    const std::string line = lines.empty() ? std::string() : std::move(lines.front());
    // Only the first colon separates item and command: "Filter:TransferText5:abc" gives "filter"
    // and "TransferText5:abc". Blanks are not trimmed, so "Filter :" names no item.
    const std::size_t colon = line.find(':');
    if (colon == std::string::npos) {
        LastMacroReply = "ERROR. DDE Macro has to have the form <Item>:<Command>";
        return;
    }
    const std::string word = LowerCaseLatin1(std::string_view(line).substr(0, colon));
    std::string text = line.substr(colon + 1);
    TDdeItem item = TDdeItem::Filter;
    if (word == "filter") {
        item = TDdeItem::Filter;
        if (sets_.HandleFilterText) sets_.HandleFilterText(text);
    } else if (word == "calculator") {
        item = TDdeItem::Calculator;
        if (sets_.HandleCalculatorText) sets_.HandleCalculatorText(text);
    } else if (word == "settings") {
        item = TDdeItem::Settings;
        if (sets_.HandleSettingsText) sets_.HandleSettingsText(text);
    } else {
        // Both error replies return before StoreReply: the items keep their contents and nothing
        // is announced.
        LastMacroReply = "ERROR. Unknown item " + word;
        return;
    }
    LastMacroReply = text;
    StoreReply(item, text);
}

}  // namespace tarvolino
