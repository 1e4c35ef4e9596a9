// The program's DDE service: the name registered on every transport from start-up to the
// end, and the conversation that serves it once the server window exists.
#pragma once

#include "platform/dde.h"

#include <string>
#include <string_view>
#include <vector>

namespace tarvolino {

class TDdeServerConv;

// The service name of a program file: its name without directory and without
// everything from its first dot on ("C:\Prog\Tarvoln.exe" gives "Tarvoln").
std::string DdeServiceName(std::string_view program_file);

class TDdeService {
public:
    // Registers the name on each transport (the system's DDE, and any other that speaks
    // the same server interface). Until Serve, every connect is refused.
    TDdeService(std::vector<DdeServer*> transports, std::string name);
    // Unregisters the name on every transport.
    ~TDdeService();
    TDdeService(const TDdeService&) = delete;
    TDdeService& operator=(const TDdeService&) = delete;

    // The conversation that answers from now on (nullptr: none); its announcements go to
    // the advise links of every transport.
    void Serve(TDdeServerConv* conv);

    const std::string& Name() const { return name_; }
    // Whether the first transport took the name.
    bool Registered() const { return registered_; }

private:
    std::vector<DdeServer*> transports_;
    std::string name_;
    TDdeServerConv* conv_ = nullptr;
    bool registered_ = false;
};

}  // namespace tarvolino
