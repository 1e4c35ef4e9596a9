/*
 * Turns signals into ordinary callbacks: the handler writes one byte into a non-blocking pipe, and
 * the poller's watch on its read end passes each byte on. Handler and object share one
 * process-wide slot, filled before the first handler is installed. If the pipe cannot be made,
 * nothing is installed and ok() stays false.
 */
#include "platform/posix/signal_pipe.h"

#include <cassert>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace tarvolino {
namespace {

// The write end for the handler; a signal handler can reach nothing else.
volatile std::sig_atomic_t signal_write_fd = -1;

extern "C" void WriteSignalNumber(int signal)
{
    // The signal may land between a failed call and its errno check, so the write must not change
    // errno.
    const int saved = errno;
    const unsigned char number = static_cast<unsigned char>(signal);
    [[maybe_unused]] const ssize_t ignored = ::write(signal_write_fd, &number, 1);  // a full pipe loses nothing new
    errno = saved;
}

}  // namespace

SignalPipe::SignalPipe(Poller& poller, const std::vector<int>& signals, std::function<void(int)> on_signal)
    : poller_(poller)
{
    assert(signal_write_fd == -1 && "one signal pipe at a time");
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) return;
    read_end_ = FileDescriptor(fds[0]);
    write_end_ = FileDescriptor(fds[1]);
    signal_write_fd = write_end_.get();
    const int read_fd = read_end_.get();
    poller_.Watch(read_fd, POLLIN, [read_fd, on_signal = std::move(on_signal)](short) {
        // Bytes beyond 64 stay in the pipe and wake the next poll.
        unsigned char numbers[64];
        const ssize_t got = ::read(read_fd, numbers, sizeof numbers);
        for (ssize_t i = 0; i < got; ++i) {
            if (on_signal) on_signal(numbers[i]);
        }
    });
    for (int signal : signals) {
        struct ::sigaction action {};
        action.sa_handler = WriteSignalNumber;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        struct ::sigaction before {};
        if (::sigaction(signal, &action, &before) == 0) previous_.emplace_back(signal, before);
    }
}

SignalPipe::~SignalPipe()
{
    // Restored first, so that no signal writes to a closed descriptor; both ends close after this
    // body.
    for (const auto& [signal, before] : previous_) ::sigaction(signal, &before, nullptr);
    if (read_end_) poller_.Unwatch(read_end_.get());
    if (write_end_) signal_write_fd = -1;
}

}  // namespace tarvolino
