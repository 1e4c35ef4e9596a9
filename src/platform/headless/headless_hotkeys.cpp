/*
 * Keeps hotkeys in one list in which a combination, reduced to its telling bits, occurs at most
 * once. Register and TakeByOtherProgram both ask Taken before they append, so Press can stop at
 * the first match. Foreign entries only block a combination: Unregister and Registered pass over
 * them.
 */
#include "platform/headless/headless_hotkeys.h"

#include <algorithm>

namespace tarvolino {
namespace {

// Only these modifier bits tell combinations apart (the system ignores its no-repeat bit).
constexpr unsigned ModifierMask = ModAlt | ModControl | ModShift | ModWin;

HotkeyCombination Normal(HotkeyCombination combination)
{
    // Entries are stored in this form and lookups convert their argument too, so a combination
    // with an extra bit meets the same one without it.
    return {combination.modifiers & ModifierMask, combination.virtualKey};
}

}  // namespace

bool HeadlessHotkeys::Taken(HotkeyCombination combination) const
{
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const Entry& e) { return e.combination == Normal(combination); });
}

bool HeadlessHotkeys::Register(WindowHandle owner, int id, HotkeyCombination combination, std::function<void()> onPress)
{
    // Owner and id are not compared: one pair may hold several combinations. Unregister then drops
    // them together, and Registered returns the oldest.
    if (combination.virtualKey == 0 || combination.virtualKey > 0xFE || Taken(combination)) return false;
    entries_.push_back({owner, id, Normal(combination), std::move(onPress), false});
    return true;
}

bool HeadlessHotkeys::Unregister(WindowHandle owner, int id)
{
    return std::erase_if(entries_, [&](const Entry& e) { return !e.foreign && e.owner == owner && e.id == id; }) > 0;
}

bool HeadlessHotkeys::TakeByOtherProgram(HotkeyCombination combination)
{
    if (Taken(combination)) return false;
    entries_.push_back({WindowHandle::None, 0, Normal(combination), {}, true});
    return true;
}

bool HeadlessHotkeys::Press(HotkeyCombination combination)
{
    const auto found = std::find_if(entries_.begin(), entries_.end(),
                                    [&](const Entry& e) { return e.combination == Normal(combination); });
    if (found == entries_.end() || found->foreign) return false;
    const auto onPress = found->onPress;  // the handler may re-register its own hotkeys
    // A registration without a handler still counts as pressed.
    if (onPress) onPress();
    return true;
}

std::optional<HotkeyCombination> HeadlessHotkeys::Registered(WindowHandle owner, int id) const
{
    for (const auto& e : entries_)
        if (!e.foreign && e.owner == owner && e.id == id) return e.combination;
    return std::nullopt;
}

}  // namespace tarvolino
