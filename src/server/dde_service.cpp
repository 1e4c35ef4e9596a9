/*
 * Registers one name on every transport and passes their callbacks to the current conversation.
 * The handlers look up conv_ at each call, so Serve can change or remove the conversation without
 * registering again; in the other direction Announce posts a changed item to every transport. The
 * transports are not owned and must outlive the service, and a conversation must be taken out with
 * Serve(nullptr) before it is destroyed.
 */
#include "server/dde_service.h"

#include "server/dde_server_conv.h"

namespace tarvolino {

std::string DdeServiceName(std::string_view program_file)
{
    // The directory goes first, so its dots do not count: "C:\v1.2\Tool.exe" gives "Tool". A name
    // without a dot stays whole.
    const std::size_t slash = program_file.find_last_of("\\/");
    if (slash != std::string_view::npos) program_file.remove_prefix(slash + 1);
    return std::string(program_file.substr(0, program_file.find('.')));
}

TDdeService::TDdeService(std::vector<DdeServer*> transports, std::string name)
    : transports_(std::move(transports)), name_(std::move(name))
{
    for (std::size_t i = 0; i < transports_.size(); ++i) {
        DdeServerHandlers handlers;
        // Every handler goes through conv_, which the server window sets and clears.
        handlers.connect = [this](std::string_view topic) { return conv_ && conv_->Connect(topic); };
        handlers.poke = [this](std::string_view topic, std::string_view item, std::string_view data) {
            return conv_ && conv_->Poke(topic, item, data);
        };
        handlers.request = [this](std::string_view topic, std::string_view item) -> std::optional<std::string> {
            if (!conv_) return std::nullopt;
            return conv_->Request(topic, item);
        };
        handlers.advise_start = [this](std::string_view topic, std::string_view item) {
            return conv_ && conv_->AdviseStart(topic, item);
        };
        handlers.advise_stop = [](std::string_view, std::string_view) {};
        handlers.execute = [this](std::string_view topic, std::string_view data) {
            return conv_ && conv_->Execute(topic, data);
        };
        const bool ok = transports_[i]->Register(name_, std::move(handlers));
        if (i == 0) registered_ = ok;
    }
}

TDdeService::~TDdeService()
{
    // Takes Announce, which holds this, out of the conversation, which may live on.
    Serve(nullptr);
    for (DdeServer* transport : transports_) transport->Unregister();
}

void TDdeService::Serve(TDdeServerConv* conv)
{
    if (conv_) conv_->Announce = nullptr;
    conv_ = conv;
    if (!conv_) return;
    conv_->Announce = [this](std::string_view topic, std::string_view item) {
        for (DdeServer* transport : transports_) transport->PostAdvise(topic, item);
    };
}

}  // namespace tarvolino
