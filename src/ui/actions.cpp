/*
 * Matches a pressed key against the actions of a list and runs the first that fits, through the
 * handlers in Execute.
 */
#include "ui/actions.h"

namespace tarvolino {

void TAction::Execute()
{
    bool handled = false;
    Fire(list_.OnExecute, *this, handled);
    if (!handled) Fire(OnExecute, *this);
}

TAction& TActionList::Add(std::string name)
{
    actions_.push_back(std::make_unique<TAction>(*this, std::move(name)));
    return *actions_.back();
}

bool TActionList::IsShortCut(TKey key, TShiftState shift)
{
    const TShortCut pressed = ShortCut(key, shift);
    // A shortcut of 0 means none, so such an action is passed over.
    for (const auto& action : actions_)
        if (action->ShortCut() != 0 && action->ShortCut() == pressed) {
            action->Execute();
            return true;
        }
    return false;
}

}  // namespace tarvolino
