// Signals as events of the poller (the self-pipe way): the handler only writes the
// signal's number into a pipe, and the poller's wait hands it to on_signal on the
// user-interface thread, where the program can end in order (SIGTERM, SIGINT).
#pragma once

#include <csignal>
#include <functional>
#include <vector>

#include "platform/posix/local_socket.h"
#include "platform/posix/poller.h"

namespace tarvolino {

class SignalPipe {
public:
    // One at a time per process: the signal handler finds the pipe through one slot.
    SignalPipe(Poller& poller, const std::vector<int>& signals, std::function<void(int)> on_signal);
    // Restores the signals' previous handling.
    ~SignalPipe();
    SignalPipe(const SignalPipe&) = delete;
    SignalPipe& operator=(const SignalPipe&) = delete;

    bool ok() const { return static_cast<bool>(write_end_); }

private:
    Poller& poller_;
    FileDescriptor read_end_, write_end_;
    std::vector<std::pair<int, struct ::sigaction>> previous_;
};

}  // namespace tarvolino
