// DDE without a system: servers and clients of one process meet in a broker object.
// Transactions are plain calls; advise announcements made during a transaction are
// delivered when the outermost transaction has returned, as a real server delivers them
// after its answer.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/dde.h"

namespace tarvolino {

class HeadlessDdeServer;

class HeadlessDdeBroker {
public:
    HeadlessDdeBroker();
    ~HeadlessDdeBroker();
    HeadlessDdeBroker(const HeadlessDdeBroker&) = delete;
    HeadlessDdeBroker& operator=(const HeadlessDdeBroker&) = delete;

    std::unique_ptr<DdeServer> MakeServer();
    std::unique_ptr<DdeClient> MakeClient();

    // Registered service names, in registration order.
    std::vector<std::string> Services() const;

    struct State;

private:
    std::shared_ptr<State> state_;
};

}  // namespace tarvolino
