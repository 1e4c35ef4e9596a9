/*
 * Wraps the Unix-domain socket calls so that descriptors have an owner and failures come back as
 * an empty result, in some calls with a text. A server uses ListenLocal and then AcceptLocal, both
 * giving non-blocking descriptors. A client uses ConnectLocal, whose descriptor blocks until
 * SetNonBlocking is called on it.
 */
#include "platform/posix/local_socket.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace tarvolino {
namespace {

bool MakeAddress(const std::filesystem::path& path, sockaddr_un& address, std::string* error)
{
    const std::string& text = path.native();
    address = {};
    address.sun_family = AF_UNIX;
    // Equality is refused too, as the copy below includes the terminating zero.
    if (text.size() >= sizeof address.sun_path) {
        if (error) *error = "the socket path " + text + " is too long for a local socket";
        return false;
    }
    std::memcpy(address.sun_path, text.c_str(), text.size() + 1);
    return true;
}

}  // namespace

void FileDescriptor::Reset()
{
    if (fd_ >= 0) ::close(fd_);
    // Marks the object empty, so a second Reset cannot close a number the system has since given
    // to another file.
    fd_ = -1;
}

std::string ErrnoText(int error)
{
    return std::strerror(error);
}

FileDescriptor ListenLocal(const std::filesystem::path& path, std::string* error)
{
    sockaddr_un address;
    if (!MakeAddress(path, address, error)) return {};
    FileDescriptor fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    // bind creates the socket file and fails if the path already exists, so a leftover file has to
    // be removed before this call.
    if (!fd || ::bind(fd.get(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(fd.get(), 16) != 0) {
        if (error) *error = "cannot listen at " + path.string() + ": " + ErrnoText(errno);
        return {};
    }
    return fd;
}

FileDescriptor ConnectLocal(const std::filesystem::path& path, std::string* error, int* errno_out)
{
    // Stays 0 when the path is too long, so the caller does not mistake an old errno for the
    // reason.
    if (errno_out) *errno_out = 0;
    sockaddr_un address;
    if (!MakeAddress(path, address, error)) return {};
    FileDescriptor fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    int result = fd ? ::connect(fd.get(), reinterpret_cast<sockaddr*>(&address), sizeof address) : -1;
    while (result != 0 && errno == EINTR) {
        result = ::connect(fd.get(), reinterpret_cast<sockaddr*>(&address), sizeof address);
    }
    if (result != 0) {
        // Copied before the message is built, since the string work may change errno.
        const int reason = errno;
        if (errno_out) *errno_out = reason;
        if (error) *error = "cannot connect to " + path.string() + ": " + ErrnoText(reason);
        return {};
    }
    return fd;
}

FileDescriptor AcceptLocal(int listener)
{
    for (;;) {
        int fd = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd >= 0) return FileDescriptor(fd);
        // With a non-blocking listener, an empty result can also mean that no client is waiting.
        if (errno != EINTR) return {};
    }
}

std::optional<uid_t> PeerUserId(int fd)
{
    ucred credentials{};
    socklen_t size = sizeof credentials;
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0 || size != sizeof credentials) {
        return std::nullopt;
    }
    return credentials.uid;
}

bool SetNonBlocking(int fd)
{
    // Reads the present flags first, so that setting O_NONBLOCK keeps the others.
    const int flags = ::fcntl(fd, F_GETFL);
    return flags >= 0 && ::fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0;
}

}  // namespace tarvolino
