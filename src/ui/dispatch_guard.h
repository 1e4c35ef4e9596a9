// Calls the system makes into the program (window procedures, tray and hotkey
// callbacks): each runs as a dispatch, and nothing it throws goes back into the system.
#pragma once

#include "ui/application.h"

#include <exception>
#include <utility>

namespace tarvolino {

template <class F>
void DispatchGuarded(F&& f)
{
    DispatchScope scope;
    try {
        std::forward<F>(f)();
    } catch (...) {
        Application().HandleException(std::current_exception());
    }
}

}  // namespace tarvolino
