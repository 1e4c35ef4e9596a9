// A timer on the UI thread. It runs while Enabled, with an Interval above 0 and an
// OnTimer handler; changing any of them restarts the count.
#pragma once

#include "platform/message_loop.h"
#include "ui/component.h"

namespace tarvolino {

class TForm;

class TTimer : public TComponent {
public:
    TTimer(TForm* owner, std::string name);
    ~TTimer() override;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    unsigned Interval() const { return interval_; }
    void SetInterval(unsigned milliseconds);
    void SetOnTimer(TNotifyEvent handler);
    // Whether ticks are scheduled now.
    bool Running() const { return id_ != 0; }

private:
    void Update();

    bool enabled_ = true;
    unsigned interval_ = 1000;
    TNotifyEvent on_timer_;
    TimerId id_ = 0;
};

}  // namespace tarvolino
