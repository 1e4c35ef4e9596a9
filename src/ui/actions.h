// Action lists: named commands with a shortcut and a hint, run from a key or a menu. The
// list's OnExecute sees every action first and may handle it; otherwise the action's
// own OnExecute runs. The form that owns a list asks it for its shortcuts.
#pragma once

#include "ui/component.h"
#include "ui/types.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tarvolino {

class TActionList;
class TForm;

class TAction : public TComponent {
public:
    TAction(TActionList& list, std::string name) : TComponent(std::move(name)), list_(list) {}

    const std::string& Hint() const { return hint_; }
    void SetHint(std::string_view hint) { hint_ = hint; }
    TShortCut ShortCut() const { return shortcut_; }
    void SetShortCut(TShortCut shortcut) { shortcut_ = shortcut; }

    TNotifyEvent OnExecute;
    // Runs the action: the list's handler first, then the action's own unless handled.
    void Execute();

private:
    TActionList& list_;
    std::string hint_;
    TShortCut shortcut_ = 0;
};

class TActionList : public TComponent {
public:
    TActionList(TForm*, std::string name) : TComponent(std::move(name)) {}

    TAction& Add(std::string name);
    const std::vector<std::unique_ptr<TAction>>& Actions() const { return actions_; }

    std::function<void(TAction& action, bool& handled)> OnExecute;

    // Runs the action whose shortcut the key is; false when none has it.
    bool IsShortCut(TKey key, TShiftState shift);

private:
    std::vector<std::unique_ptr<TAction>> actions_;
};

}  // namespace tarvolino
