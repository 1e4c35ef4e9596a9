// The root of every object of the form toolkit: a name and a tag.
#pragma once

#include "ui/types.h"

#include <functional>
#include <string>
#include <string_view>

namespace tarvolino {

class TComponent {
public:
    explicit TComponent(std::string name) : name_(std::move(name)) {}
    virtual ~TComponent() = default;
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    const std::string& Name() const { return name_; }
    int Tag() const { return tag_; }
    void SetTag(int tag) { tag_ = tag; }

private:
    std::string name_;
    int tag_ = 0;
};

// Event handler types; the sender is the object that raised the event.
using TNotifyEvent = std::function<void(TComponent& sender)>;
using TKeyEvent = std::function<void(TComponent& sender, TKey& key, TShiftState shift)>;
using TKeyPressEvent = std::function<void(TComponent& sender, char& key)>;

// Calls a handler through a copy, so that a handler may replace or clear itself.
template <class Handler, class... Args>
void Fire(const Handler& handler, Args&&... args)
{
    if (!handler) return;
    Handler copy = handler;
    copy(std::forward<Args>(args)...);
}

}  // namespace tarvolino
