/*
 * Runs a handler at an interval on the application's message loop. Changed settings go through
 * Update, which stops the running timer and starts another only when enabled, with a nonzero
 * interval and a handler.
 */
#include "ui/timer.h"

#include "ui/application.h"

#include <exception>

namespace tarvolino {

TTimer::TTimer(TForm*, std::string name) : TComponent(std::move(name)) {}

TTimer::~TTimer()
{
    // The callback captures this, so it must not outlive the timer; without an application there
    // is no loop to ask.
    if (id_ && HasApplication()) Application().Loop().StopTimer(id_);
}

void TTimer::SetEnabled(bool enabled)
{
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    Update();
}

void TTimer::SetInterval(unsigned milliseconds)
{
    if (interval_ == milliseconds) return;
    interval_ = milliseconds;
    Update();
}

void TTimer::SetOnTimer(TNotifyEvent handler)
{
    on_timer_ = std::move(handler);
    Update();
}

void TTimer::Update()
{
    MessageLoop& loop = Application().Loop();
    if (id_) loop.StopTimer(id_);
    id_ = 0;
    if (!enabled_ || interval_ == 0 || !on_timer_) return;
    id_ = loop.StartTimer(Milliseconds(interval_), [this] {
        DispatchScope scope;
        // Handler exceptions go to the application instead of into the message loop.
        try {
            Fire(on_timer_, *this);
        } catch (...) {
            Application().HandleException(std::current_exception());
        }
    });
}

}  // namespace tarvolino
