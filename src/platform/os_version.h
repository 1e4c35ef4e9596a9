// The operating system's version.
#pragma once

#include <string>

namespace tarvolino {

enum class OsFamily { Windows9x, WindowsNt };

struct OsVersion {
    OsFamily family = OsFamily::WindowsNt;
    unsigned major = 0;
    unsigned minor = 0;
    unsigned build = 0;
    std::string servicePack;  // "Service Pack 4"; empty when none
};

class OsInfo {
public:
    virtual ~OsInfo() = default;
    virtual OsVersion Version() const = 0;
};

}  // namespace tarvolino
