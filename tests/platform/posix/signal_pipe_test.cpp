/*
 * Checks that raised signals reach a callback through Poller::Wait, in the order they were raised,
 * and that destroying the SignalPipe restores the default handling.
 */
#include "platform/posix/signal_pipe.h"

#include <gtest/gtest.h>

#include <csignal>
#include <vector>

namespace tarvolino {
namespace {

TEST(SignalPipeTest, ASignalArrivesAsAnEventOfTheWaitAndTheOldHandlingComesBack)
{
    Poller poller;
    std::vector<int> seen;
    {
        SignalPipe pipe(poller, {SIGUSR1, SIGUSR2}, [&](int signal) { seen.push_back(signal); });
        ASSERT_TRUE(pipe.ok());
        ASSERT_EQ(std::raise(SIGUSR2), 0);
        ASSERT_EQ(std::raise(SIGUSR1), 0);
        EXPECT_TRUE(seen.empty()) << "nothing runs inside the signal handler";
        // The time limit ends the loop if a signal gets lost; the comparison below then shows
        // which one arrived.
        while (seen.size() < 2 && poller.Wait(Milliseconds(10000)) > 0) {}
        EXPECT_EQ(seen, (std::vector<int>{SIGUSR2, SIGUSR1}));
    }
    struct sigaction now {};
    ASSERT_EQ(::sigaction(SIGUSR1, nullptr, &now), 0);
    EXPECT_EQ(now.sa_handler, SIG_DFL);
    EXPECT_EQ(poller.Wait(std::nullopt), -1) << "the pipe is no longer watched";
}

}  // namespace
}  // namespace tarvolino
