// Where the mouse pointer is on the screen (a tray menu opens there).
#pragma once

namespace tarvolino {

struct ScreenPoint {
    int x = 0;
    int y = 0;
    friend bool operator==(const ScreenPoint&, const ScreenPoint&) = default;
};

class Cursor {
public:
    virtual ~Cursor() = default;
    virtual ScreenPoint Position() const = 0;
};

}  // namespace tarvolino
