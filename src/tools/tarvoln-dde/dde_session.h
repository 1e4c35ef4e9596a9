// Runs the commands of one tarvoln-dde call against a DDE client, whatever the platform.
#pragma once

#include <functional>
#include <string_view>

#include "platform/dde.h"
#include "platform/message_loop.h"
#include "platform/top_level_windows.h"
#include "tools/tarvoln-dde/dde_invocation.h"

namespace tarvolino {

struct DdeToolOutput {
    // Data received, Windows-1252 bytes exactly as they came.
    std::function<void(std::string_view data)> data;
    // Why something failed, Windows-1252.
    std::function<void(std::string_view message)> error;
};

// 0 when every transaction succeeded, 1 at the first failure (the later commands do not
// run).
int RunDdeInvocation(const DdeInvocation& invocation, DdeClient& client, TopLevelWindows& windows, MessageLoop& loop,
                     const DdeToolOutput& output);

}  // namespace tarvolino
