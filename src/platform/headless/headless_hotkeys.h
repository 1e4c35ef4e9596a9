// System-wide hotkeys in memory. A combination is held by one registration at a time;
// tests press combinations and can let "another program" hold one.
#pragma once

#include "platform/hotkeys.h"

#include <optional>
#include <vector>

namespace tarvolino {

class HeadlessHotkeys final : public Hotkeys {
public:
    // No key (0) and codes above 254 are refused, as are combinations taken already.
    bool Register(WindowHandle owner, int id, HotkeyCombination combination, std::function<void()> onPress) override;
    bool Unregister(WindowHandle owner, int id) override;

    // Another program takes the combination (false when it is taken already).
    bool TakeByOtherProgram(HotkeyCombination combination);
    // The user presses the combination; false when no registration of ours holds it.
    bool Press(HotkeyCombination combination);
    std::optional<HotkeyCombination> Registered(WindowHandle owner, int id) const;

private:
    struct Entry {
        WindowHandle owner;
        int id;
        HotkeyCombination combination;
        std::function<void()> onPress;
        bool foreign;
    };
    bool Taken(HotkeyCombination combination) const;

    std::vector<Entry> entries_;
};

}  // namespace tarvolino
