// Opening an address (a web page, a document) with the program the shell associates.
#pragma once

#include <string_view>

namespace tarvolino {

class ShellOpener {
public:
    virtual ~ShellOpener() = default;
    // An "open" of the address, shown the default way; false when the launch failed.
    virtual bool Open(std::string_view address) = 0;
};

}  // namespace tarvolino
