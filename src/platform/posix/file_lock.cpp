/*
 * Opens or creates the lock file and tries once to lock it, reporting the result in a FileLock.
 * The outcome starts as Failed, so only the other two cases set it.
 */
#include "platform/posix/file_lock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>

namespace tarvolino {

FileLock TakeFileLock(const std::filesystem::path& path)
{
    FileLock lock;
    lock.fd = FileDescriptor(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (!lock.fd) {
        lock.error = "cannot open " + path.string() + ": " + ErrnoText(errno);
        return lock;
    }
    if (::flock(lock.fd.get(), LOCK_EX | LOCK_NB) != 0) {
        // Saved first, because closing the descriptor may overwrite errno.
        const int error = errno;
        lock.fd.Reset();
        if (error == EWOULDBLOCK) {
            lock.outcome = FileLock::Outcome::HeldElsewhere;
            lock.error = path.string() + " is locked by another process";
        } else {
            lock.error = "cannot lock " + path.string() + ": " + ErrnoText(error);
        }
        return lock;
    }
    lock.outcome = FileLock::Outcome::Taken;
    return lock;
}

}  // namespace tarvolino
