// The system's temporary and Windows directories.
#pragma once

#include <string>

namespace tarvolino {

class SystemDirectories {
public:
    virtual ~SystemDirectories() = default;
    // The temporary path as the system gives it (it may end in a separator).
    virtual std::string TempDirectory() const = 0;
    // Where private profile files named without a directory live.
    virtual std::string WindowsDirectory() const = 0;
    // The current user's folder for local application data (it may not exist yet).
    virtual std::string UserDataDirectory() const = 0;
};

}  // namespace tarvolino
