// Unix-domain stream sockets of one user: an owned descriptor, listening, connecting and
// the peer's user id.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace tarvolino {

class FileDescriptor {
public:
    FileDescriptor() = default;
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() { Reset(); }
    FileDescriptor(FileDescriptor&& other) noexcept : fd_(other.Release()) {}
    FileDescriptor& operator=(FileDescriptor&& other) noexcept
    {
        if (this != &other) {
            Reset();
            fd_ = other.Release();
        }
        return *this;
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int get() const { return fd_; }
    explicit operator bool() const { return fd_ >= 0; }
    int Release()
    {
        int fd = fd_;
        fd_ = -1;
        return fd;
    }
    void Reset();

private:
    int fd_ = -1;
};

// The text of errno, for messages.
std::string ErrnoText(int error);

// A non-blocking socket listening at `path`; the file must not exist yet.
FileDescriptor ListenLocal(const std::filesystem::path& path, std::string* error);
// A blocking connection to the socket at `path`; errno_out gets the reason of a failure
// (ECONNREFUSED: nobody listens there, ENOENT: no such socket).
FileDescriptor ConnectLocal(const std::filesystem::path& path, std::string* error, int* errno_out = nullptr);
// A non-blocking connection taken from a listening socket; none when nothing waits.
FileDescriptor AcceptLocal(int listener);

// The user id of the process at the other end of a connected socket.
std::optional<uid_t> PeerUserId(int fd);

bool SetNonBlocking(int fd);

}  // namespace tarvolino
