/*
 * Connects in-process servers and clients through one shared state object, where a transaction is
 * a direct call to the handler the server registered. A client's connect picks a live service and
 * yields a conversation that looks its service up again for every transaction. A Transaction
 * object brackets each such call and counts the nesting. Announcements from PostAdvise wait in a
 * shared queue, which is emptied when the outermost Transaction ends, by reading the item through
 * the request handler and passing the value to the linked conversations. Topic, item and service
 * names are folded to lower case for lookup, while handlers get them as they were written.
 */
#include "platform/headless/headless_dde.h"

#include <algorithm>
#include <map>
#include <utility>

#include "base/text_utils.h"

namespace tarvolino {

namespace {

// A served name with its handlers; the server object owns it, the broker and the
// conversations see it through weak pointers, so a conversation outliving its server
// fails its transactions instead of calling into freed memory.
struct Service {
    std::string name;
    DdeServerHandlers handlers;
    // Advise links: (lower-cased topic, lower-cased item) -> handlers of the linked
    // conversations, each by its link id.
    std::map<std::pair<std::string, std::string>, std::map<int, DdeConversation::AdviseHandler>> links;
};

}  // namespace

// The meeting point of servers and clients, which hold it by shared pointer and so keep working
// when the broker object goes first.
struct HeadlessDdeBroker::State {
    std::vector<std::weak_ptr<Service>> services;
    int depth = 0;  // transactions in progress
    // Topic and item stay as the server spelled them, because the request and advise handlers
    // receive them in that form; folding happens at lookup.
    std::vector<std::pair<std::weak_ptr<Service>, std::pair<std::string, std::string>>> pending_advise;
    // Counted across all conversations, so two of them linked to the same item never share an id
    // in that item's map.
    int next_link_id = 1;

    // Live services of that name, every one for an empty name, in registration order.
    std::vector<std::shared_ptr<Service>> Matching(std::string_view name)
    {
        // Strong pointers in a separate list keep the services alive and the walk valid while
        // connect handlers register or withdraw servers.
        std::vector<std::shared_ptr<Service>> found;
        std::string folded = LowerCaseLatin1(name);
        for (const auto& weak : services) {
            std::shared_ptr<Service> service = weak.lock();
            if (service && (name.empty() || LowerCaseLatin1(service->name) == folded))
                found.push_back(std::move(service));
        }
        return found;
    }

    std::shared_ptr<Service> Find(std::string_view name)
    {
        std::string folded = LowerCaseLatin1(name);
        for (const auto& weak : services) {
            std::shared_ptr<Service> service = weak.lock();
            if (service && (name.empty() || LowerCaseLatin1(service->name) == folded)) return service;
        }
        return nullptr;
    }

    void Deliver()
    {
        // The queue is tested afresh each round, so an announcement posted by a handler during
        // delivery is also delivered here, after those already waiting.
        while (!pending_advise.empty()) {
            auto [weak, link] = pending_advise.front();
            // Taken off the queue before any handler runs: a handler may append to the vector and
            // so invalidate references into it.
            pending_advise.erase(pending_advise.begin());
            std::shared_ptr<Service> service = weak.lock();
            if (!service || !service->handlers.request) continue;
            auto found = service->links.find({LowerCaseLatin1(link.first), LowerCaseLatin1(link.second)});
            // Without a link the request handler is not called at all; Unlink supports this by
            // removing an item's entry together with its last link.
            if (found == service->links.end()) continue;
            std::optional<std::string> value = service->handlers.request(link.first, link.second);
            if (!value) continue;
            // Copies: a handler may stop its link or start others.
            std::map<int, DdeConversation::AdviseHandler> handlers = found->second;
            for (auto& [id, handler] : handlers) {
                if (handler) handler(link.second, *value);
            }
        }
    }
};

namespace {

using State = HeadlessDdeBroker::State;

// Counts a transaction in progress; the outermost one delivers pending announcements.
class Transaction {
public:
    explicit Transaction(State& state) : state_(state) { ++state_.depth; }
    ~Transaction()
    {
        // Example: a poke raises the depth from 0 to 1, and a PostAdvise in its handler only
        // queues. At the end the depth falls to 0 and is raised to 1 again for the delivery. A
        // request made by an advise handler then goes to 2 and back to 1, so it starts no second
        // delivery inside the first.
        if (--state_.depth == 0) {
            ++state_.depth;
            state_.Deliver();
            --state_.depth;
        }
    }

private:
    State& state_;
};

// Sole lasting owner of its Service: dropping the pointer is what ends the conversations, whose
// weak pointers then find nothing once no running transaction holds the service any more.
class HeadlessServer final : public DdeServer {
public:
    explicit HeadlessServer(std::shared_ptr<State> state) : state_(std::move(state)) {}
    ~HeadlessServer() override { Unregister(); }

    bool Register(std::string_view service, DdeServerHandlers handlers) override
    {
        // Withdrawing first lets a server register its own name again, which Find would otherwise
        // report as taken. It also means that a refused registration leaves the server without its
        // earlier name.
        Unregister();
        // An empty name is the wildcard in lookups, so it cannot be served; a name differing only
        // in case counts as taken.
        if (service.empty() || state_->Find(service)) return false;
        service_ = std::make_shared<Service>();
        service_->name = std::string(service);
        service_->handlers = std::move(handlers);
        state_->services.push_back(service_);
        return true;
    }

    void Unregister() override
    {
        if (!service_) return;
        auto& list = state_->services;
        // Entries whose service has already gone are swept out in the same pass.
        list.erase(std::remove_if(list.begin(), list.end(),
                                  [&](const std::weak_ptr<Service>& s) { return s.expired() || s.lock() == service_; }),
                   list.end());
        service_.reset();
    }

    void PostAdvise(std::string_view topic, std::string_view item) override
    {
        if (!service_) return;
        state_->pending_advise.push_back({service_, {std::string(topic), std::string(item)}});
        // Outside a transaction nothing else would empty the queue, so an empty one is opened; it
        // ends with this statement and its destructor delivers. Inside a handler the depth is
        // above 0 and the enclosing transaction does it later.
        if (state_->depth == 0) Transaction t(*state_);
    }

private:
    std::shared_ptr<State> state_;
    std::shared_ptr<Service> service_;
};

// Holds its service weakly and takes a strong pointer only for the length of a transaction, so a
// handler may unregister its own server while it runs. The link ids it keeps are the keys of its
// advise handlers in the service's link table.
class HeadlessConversation final : public DdeConversation {
public:
    HeadlessConversation(std::shared_ptr<State> state, std::shared_ptr<Service> service, std::string topic)
        : state_(std::move(state)), service_(service), topic_(std::move(topic))
    {}

    ~HeadlessConversation() override
    {
        // The handlers live in the service, not here, so they must be taken out, or later
        // announcements would still call them for a conversation that is gone.
        for (const auto& [item, id] : links_) {
            if (std::shared_ptr<Service> service = service_.lock()) {
                Unlink(*service, item, id);
            }
        }
    }

    bool Poke(std::string_view item, std::string_view data) override
    {
        std::shared_ptr<Service> service = Live();
        if (!service) return false;
        Transaction t(*state_);
        if (!service->handlers.poke || !service->handlers.poke(topic_, item, Text(data))) return Refused();
        return true;
    }

    std::optional<std::string> Request(std::string_view item) override
    {
        std::shared_ptr<Service> service = Live();
        if (!service) return std::nullopt;
        Transaction t(*state_);
        std::optional<std::string> value;
        if (service->handlers.request) value = service->handlers.request(topic_, item);
        // An empty text is a valid answer; only nullopt counts as a refusal.
        if (!value) {
            last_error_ = "the server has no data for item " + std::string(item);
            return std::nullopt;
        }
        return Text(*value);
    }

    bool Execute(std::string_view command) override
    {
        std::shared_ptr<Service> service = Live();
        if (!service) return false;
        Transaction t(*state_);
        if (!service->handlers.execute || !service->handlers.execute(topic_, Text(command))) return Refused();
        return true;
    }

    bool StartAdvise(std::string_view item, AdviseHandler on_data) override
    {
        std::shared_ptr<Service> service = Live();
        if (!service) return false;
        Transaction t(*state_);
        if (!service->handlers.advise_start || !service->handlers.advise_start(topic_, item)) return Refused();
        std::string key = LowerCaseLatin1(item);
        auto existing = links_.find(key);
        // A second start on an item keeps the id and replaces the handler. Starting "Total" may
        // give id 1; starting "TOTAL" later finds the key "total", reuses 1, and one announcement
        // still calls one handler.
        int id = existing != links_.end() ? existing->second : state_->next_link_id++;
        links_[key] = id;
        service->links[{LowerCaseLatin1(topic_), key}][id] = std::move(on_data);
        return true;
    }

    bool StopAdvise(std::string_view item) override
    {
        std::shared_ptr<Service> service = Live();
        if (!service) return false;
        auto found = links_.find(LowerCaseLatin1(item));
        if (found == links_.end()) {
            last_error_ = "no advise link on item " + std::string(item);
            return false;
        }
        Transaction t(*state_);
        // Unlink gets references into the links_ entry, so the entry is erased only afterwards.
        // The link is gone before advise_stop runs, so an announcement made there no longer
        // reaches it.
        Unlink(*service, found->first, found->second);
        links_.erase(found);
        if (service->handlers.advise_stop) service->handlers.advise_stop(topic_, item);
        return true;
    }

    bool ExecuteWithoutWaiting(std::string_view command) override
    {
        if (!Live()) return false;
        Execute(command);  // the answer is not waited for: it is dropped
        return true;
    }

    std::string Topic() const override { return topic_; }

    std::string LastError() const override { return last_error_; }

private:
    // Data travels as a zero-terminated text: nothing after a zero byte arrives.
    static std::string Text(std::string_view data) { return std::string(data.substr(0, data.find('\0'))); }

    std::shared_ptr<Service> Live()
    {
        // Each transaction starts here, so the error text describes the latest one and is empty
        // after a success.
        last_error_.clear();
        std::shared_ptr<Service> service = service_.lock();
        if (!service) last_error_ = "the server ended the conversation";
        return service;
    }

    bool Refused()
    {
        last_error_ = "not processed by the server";
        return false;
    }

    void Unlink(Service& service, const std::string& item, int id)
    {
        // The item must already be in lower case, as the keys of links_ are; only the topic is
        // folded here.
        auto found = service.links.find({LowerCaseLatin1(topic_), item});
        if (found == service.links.end()) return;
        found->second.erase(id);
        if (found->second.empty()) service.links.erase(found);
    }

    std::shared_ptr<State> state_;
    std::weak_ptr<Service> service_;
    std::string topic_;
    std::map<std::string, int> links_;  // lower-cased item -> link id
    std::string last_error_;
};

// Tries candidates in registration order and, within a service, in the order of its topic list; a
// service with no topics cannot be reached by a wildcard topic. The connect options go unused
// because a direct call has nothing to time out.
class HeadlessClient final : public DdeClient {
public:
    explicit HeadlessClient(std::shared_ptr<State> state) : state_(std::move(state)) {}

    std::unique_ptr<DdeConversation> Connect(std::string_view service_name, std::string_view topic, DdeConnectOptions,
                                             std::string* error) override
    {
        // A wildcard connect: each matching service offers its topics, the first accepted wins.
        for (const std::shared_ptr<Service>& service : state_->Matching(service_name)) {
            if (!service->handlers.connect) continue;
            const std::vector<std::string> offered =
                topic.empty() ? service->handlers.topics : std::vector<std::string>{std::string(topic)};
            for (const std::string& candidate : offered) {
                // One transaction per offer: announcements made by the connect handler go out
                // before the next candidate is tried.
                Transaction t(*state_);
                if (service->handlers.connect(candidate))
                    return std::make_unique<HeadlessConversation>(state_, service, candidate);
            }
        }
        if (error) *error = "no server answered on " + std::string(service_name) + "|" + std::string(topic);
        return nullptr;
    }

private:
    std::shared_ptr<State> state_;
};

}  // namespace

HeadlessDdeBroker::HeadlessDdeBroker() : state_(std::make_shared<State>()) {}
HeadlessDdeBroker::~HeadlessDdeBroker() = default;

std::unique_ptr<DdeServer> HeadlessDdeBroker::MakeServer()
{
    return std::make_unique<HeadlessServer>(state_);
}
std::unique_ptr<DdeClient> HeadlessDdeBroker::MakeClient()
{
    return std::make_unique<HeadlessClient>(state_);
}

std::vector<std::string> HeadlessDdeBroker::Services() const
{
    std::vector<std::string> names;
    for (const auto& weak : state_->services) {
        if (std::shared_ptr<Service> service = weak.lock()) names.push_back(service->name);
    }
    return names;
}

}  // namespace tarvolino
