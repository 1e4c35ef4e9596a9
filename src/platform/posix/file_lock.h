// An exclusive lock on a file (flock(2)), held while its descriptor lives; the system
// drops it when the process ends, however it ends, so a killed holder never blocks the
// next one.
#pragma once

#include <filesystem>
#include <string>

#include "platform/posix/local_socket.h"

namespace tarvolino {

struct FileLock {
    enum class Outcome { Taken, HeldElsewhere, Failed };
    Outcome outcome = Outcome::Failed;
    FileDescriptor fd;  // holds the lock when taken
    std::string error;  // why not, when not taken
};

// Opens `path` (created owner-only when missing; never through a symbolic link) and locks
// it without waiting.
FileLock TakeFileLock(const std::filesystem::path& path);

}  // namespace tarvolino
