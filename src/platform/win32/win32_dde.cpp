/*
 * Carries text over DDE in both roles, on top of DDEML. On the server side, DDEML calls back with
 * each transaction, OnTransaction hands it to the handler registered for it, and the handler's
 * answer is turned into the value that DDEML expects. Announcements of changed items take a detour
 * through a queue and a message-only window. On the client side, each conversation has a DDEML
 * instance of its own; its calls go through Transact, while advised data arrives by callback and
 * is matched to its handler by item name. Both sides rely on the thread's message loop for what
 * arrives outside a call.
 */
#include "platform/win32/win32_dde.h"

#include <windows.h>
#include <ddeml.h>

#include <map>
#include <utility>
#include <vector>

#include "platform/win32/boundary_exceptions.h"
#include "base/text_utils.h"
#include "platform/win32/ddeml_instance.h"
#include "platform/win32/wine_check.h"

namespace tarvolino {
namespace {

// A DDEML callback has a single return type, a data handle. For connects and advise starts the
// system reads a plain TRUE or FALSE from it.
HDDEDATA Flag(bool value)
{
    return reinterpret_cast<HDDEDATA>(static_cast<UINT_PTR>(value ? TRUE : FALSE));
}
// Pokes, executes and advised data are answered with acknowledgement bits in place of a handle.
// DDE_FNOTPROCESSED is 0, so a refusal is the same value as a null handle.
HDDEDATA Ack(bool acknowledged)
{
    return reinterpret_cast<HDDEDATA>(static_cast<UINT_PTR>(acknowledged ? DDE_FACK : DDE_FNOTPROCESSED));
}

// ---------------------------------------------------------------- server

constexpr UINT kPostAdviseMessage = WM_APP + 1;
constexpr wchar_t kAdviseWindowClass[] = L"TarvolinoDdeAdvise";

// Register makes the instance, the string handles and, the first time, the window; Unregister
// gives back all but the window and the handlers. The DDEML callback and the window both hold a
// pointer to this object, so it must stay at its address while they exist.
class Win32DdeServer final : public DdeServer {
public:
    ~Win32DdeServer() override
    {
        Unregister();
        if (window_ != nullptr) DestroyWindow(window_);
    }

    bool Register(std::string_view service, DdeServerHandlers handlers) override
    {
        // Registering again replaces the former service, with its topics and its waiting
        // announcements.
        Unregister();
        handlers_ = std::move(handlers);
        std::string error;
        instance_ = DdemlInstance::Create(
            APPCLASS_STANDARD | CBF_SKIP_REGISTRATIONS | CBF_SKIP_UNREGISTRATIONS,
            [this](const DdemlInstance::Transaction& t) { return OnTransaction(t); }, &error);
        if (!instance_) return false;
        // This handle is kept as long as the service is registered: WildConnect compares with it
        // and answers with it.
        service_ = instance_->CreateString(service);
        if (service_ == nullptr || DdeNameService(instance_->id(), service_, nullptr, DNS_REGISTER) == nullptr) {
            Unregister();
            return false;
        }
        // The handles a wildcard connect answers with must outlive the answer.
        for (const std::string& topic : handlers_.topics) topics_.push_back(instance_->CreateString(topic));
        return CreateAdviseWindow();
    }

    // May be called at any time and more than once. The name is withdrawn before its handle is
    // freed, and the handles are freed before the instance they belong to. A message already
    // posted for the cleared announcements finds an empty list and does nothing.
    void Unregister() override
    {
        pending_advise_.clear();
        if (!instance_) return;
        for (HSZ topic : topics_) instance_->FreeString(topic);
        for (HSZ topic : kept_) instance_->FreeString(topic);
        topics_.clear();
        kept_.clear();
        if (service_ != nullptr) {
            DdeNameService(instance_->id(), service_, nullptr, DNS_UNREGISTER);
            instance_->FreeString(service_);
            service_ = nullptr;
        }
        instance_.reset();
    }

    // A DdePostAdvise made inside the poke callback of the conversation that holds the
    // link reaches the client as that poke's acknowledgement and is lost; so it is made
    // from a posted message, after the current transaction has been answered.
    void PostAdvise(std::string_view topic, std::string_view item) override
    {
        if (!instance_ || window_ == nullptr) return;
        std::pair<std::string, std::string> link{std::string(topic), std::string(item)};
        // A link that is already waiting is not added again. Nothing is lost by that, since the
        // value is asked for only at delivery and is then the newest.
        for (const auto& pending : pending_advise_) {
            if (pending == link) return;
        }
        pending_advise_.push_back(std::move(link));
        // Only the first entry posts a message, and that message delivers the whole list.
        // Announcing A, B and A again within one callback leaves two entries and one message.
        if (pending_advise_.size() == 1) PostMessageW(window_, kPostAdviseMessage, 0, 0);
    }

private:
    bool CreateAdviseWindow()
    {
        // The window outlives Unregister and serves the next registration too.
        if (window_ != nullptr) return true;
        HINSTANCE module = GetModuleHandleW(nullptr);
        WNDCLASSW wc{};
        wc.lpfnWndProc = &AdviseWindowProc;
        wc.hInstance = module;
        wc.lpszClassName = kAdviseWindowClass;
        RegisterClassW(&wc);  // fails harmlessly when a second server registered it
        // A child of HWND_MESSAGE is never shown and gets no broadcasts; it only receives what is
        // posted to it. The last argument reaches the window procedure with WM_NCCREATE.
        window_ = CreateWindowExW(0, kAdviseWindowClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, module, this);
        return window_ != nullptr;
    }

    static LRESULT CALLBACK AdviseWindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
    {
        // The pointer is stored at the window's creation, before any posted message can arrive.
        // The message still goes on to DefWindowProcW, whose answer lets the creation continue.
        if (msg == WM_NCCREATE) {
            auto* create = reinterpret_cast<CREATESTRUCTW*>(lp);
            SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
        } else if (msg == kPostAdviseMessage) {
            auto* server = reinterpret_cast<Win32DdeServer*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
            // An exception must not leave a window procedure, because the system's own code lies
            // between it and the message loop.
            try {
                if (server != nullptr) server->DeliverAdvise();
            } catch (...) {
                ReportBoundaryException();  // a lost announcement is the worst outcome
            }
            return 0;
        }
        return DefWindowProcW(hwnd, msg, wp, lp);
    }

    void DeliverAdvise()
    {
        std::vector<std::pair<std::string, std::string>> links;
        // The list is emptied before the first announcement. DdePostAdvise calls back for the
        // value, and a request handler that announces something then starts a new list with a new
        // message, while this loop keeps to its own.
        links.swap(pending_advise_);
        if (!instance_) return;
        for (const auto& [topic, item] : links) {
            DdeString hsz_topic(*instance_, topic);
            DdeString hsz_item(*instance_, item);
            DdePostAdvise(instance_->id(), hsz_topic.get(), hsz_item.get());
        }
    }

    // For a connect, hsz1 is the topic and hsz2 the service; for the transactions on data, hsz1 is
    // the topic and hsz2 the item. Text is the one format served, and a transaction without a
    // handler is refused.
    HDDEDATA OnTransaction(const DdemlInstance::Transaction& t)
    {
        switch (t.type) {
        case XTYP_CONNECT:
            return Flag(handlers_.connect && handlers_.connect(instance_->QueryString(t.hsz1)));
        case XTYP_WILDCONNECT:
            return WildConnect(t.hsz1, t.hsz2);
        case XTYP_POKE:
            if (t.format != CF_TEXT || !handlers_.poke) return Ack(false);
            return Ack(handlers_.poke(instance_->QueryString(t.hsz1), instance_->QueryString(t.hsz2),
                                      DdemlInstance::DataText(t.data)));
        case XTYP_REQUEST:
        case XTYP_ADVREQ: {
            // A null answer tells the client that there is no data, whether the format, the
            // handler or the value is missing.
            if (t.format != CF_TEXT || !handlers_.request) return nullptr;
            std::optional<std::string> value =
                handlers_.request(instance_->QueryString(t.hsz1), instance_->QueryString(t.hsz2));
            if (!value) return nullptr;
            // The size includes the closing zero, so the value "12" goes out as 3 bytes. DDEML
            // copies them into the handle, and the local string may end here.
            return DdeCreateDataHandle(instance_->id(), reinterpret_cast<LPBYTE>(value->data()),
                                       static_cast<DWORD>(value->size() + 1), 0, t.hsz2, CF_TEXT, 0);
        }
        case XTYP_ADVSTART:
            return Flag(t.format == CF_TEXT && handlers_.advise_start &&
                        handlers_.advise_start(instance_->QueryString(t.hsz1), instance_->QueryString(t.hsz2)));
        case XTYP_ADVSTOP:
            if (handlers_.advise_stop)
                handlers_.advise_stop(instance_->QueryString(t.hsz1), instance_->QueryString(t.hsz2));
            return nullptr;
        // An execute carries a command and no item, and its format is not looked at.
        case XTYP_EXECUTE:
            if (!handlers_.execute) return Ack(false);
            return Ack(handlers_.execute(instance_->QueryString(t.hsz1), DdemlInstance::DataText(t.data)));
        default:
            return nullptr;
        }
    }

    // A client that names no topic or no service: every (service, topic) pair that matches
    // what it named and that connect accepts, ending with a pair of zeros.
    HDDEDATA WildConnect(HSZ topic, HSZ service)
    {
        // The comparison ignores case. A null service stands for any and passes.
        if (service != nullptr && DdeCmpStringHandles(service, service_) != 0) return nullptr;
        if (!handlers_.connect) return nullptr;
        std::vector<HSZPAIR> pairs;
        if (topic != nullptr) {
            // A named topic is offered when connect accepts it, listed or not; the system
            // frees its handle after the callback, so the answer keeps one of its own.
            if (!handlers_.connect(instance_->QueryString(topic))) return nullptr;
            // Looks for a handle the server already owns, first among the listed topics, then
            // among those kept from earlier answers; the first match stays.
            HSZ answer = nullptr;
            for (HSZ known : topics_)
                answer = answer == nullptr && DdeCmpStringHandles(known, topic) == 0 ? known : answer;
            for (HSZ known : kept_)
                answer = answer == nullptr && DdeCmpStringHandles(known, topic) == 0 ? known : answer;
            // Keeping the handle raises its use count, so it stays valid after the system frees
            // its own. Since kept_ is searched first, a topic asked for repeatedly is kept once,
            // and Unregister frees it.
            if (answer == nullptr && DdeKeepStringHandle(instance_->id(), topic)) kept_.push_back(answer = topic);
            if (answer == nullptr) return nullptr;
            pairs.push_back({service_, answer});
        } else {
            // The two lists run in step: topics_[i] is the handle of the name in
            // handlers_.topics[i].
            for (std::size_t i = 0; i < topics_.size(); ++i) {
                if (handlers_.connect(handlers_.topics[i])) pairs.push_back({service_, topics_[i]});
            }
        }
        if (pairs.empty()) return nullptr;
        // The system finds the end of the list by this pair of zeros. Two accepted topics
        // therefore make three pairs.
        pairs.push_back({nullptr, nullptr});
        return DdeCreateDataHandle(instance_->id(), reinterpret_cast<LPBYTE>(pairs.data()),
                                   static_cast<DWORD>(pairs.size() * sizeof(HSZPAIR)), 0, nullptr, CF_TEXT, 0);
    }

    DdeServerHandlers handlers_;
    std::unique_ptr<DdemlInstance> instance_;
    HSZ service_ = nullptr;
    std::vector<HSZ> topics_;  // string handles of handlers_.topics, in order
    std::vector<HSZ> kept_;    // named topics a wildcard connect answered with
    HWND window_ = nullptr;
    // Topic and item of the links still to be announced, each at most once, in the order they
    // came.
    std::vector<std::pair<std::string, std::string>> pending_advise_;
};

// ---------------------------------------------------------------- client

// Wine's DDEML server sends one extra positive WM_DDE_ACK after answering a request.
// The client's next synchronous transaction would take it for its own answer, and every
// answer after it would be shifted by one. Under Wine, the client removes that
// acknowledgement from its conversation window right after each request that returned
// data. It came within milliseconds where measured; a Wine that does not send it is
// recognised by its absence after the first request, and not waited for again.
class StaleAckGuard {
public:
    StaleAckGuard() : active_(RunningOnWine()) {}

    // Call this after the answer has been read and freed, and before the next transaction on the
    // conversation. It may hold the caller for up to a second when the acknowledgement does not
    // come.
    void AfterRequest(HCONV conv)
    {
        if (!active_) return;
        CONVINFO info{};
        info.cb = sizeof info;
        if (DdeQueryConvInfo(conv, QID_SYNC, &info) == 0 || info.hwnd == nullptr) return;
        const DWORD wait_ms = 1000;
        DWORD start = GetTickCount();
        MSG msg;
        for (;;) {
            // Only this message, and only for the conversation's own window, is taken from the
            // queue. Dispatching it now, between two transactions, lets DDEML use it up while
            // nothing waits for an answer.
            if (PeekMessageW(&msg, info.hwnd, WM_DDE_ACK, WM_DDE_ACK, PM_REMOVE)) {
                DispatchMessageW(&msg);
                seen_ = true;
                return;
            }
            // The unsigned difference stays right when the tick count wraps: from 0xFFFFFFF0 to
            // 0x10 it gives 32 ms.
            DWORD elapsed = GetTickCount() - start;
            if (elapsed >= wait_ms) break;
            // Any posted message may end this wait. The loop then looks again and waits only for
            // the time that is left.
            MsgWaitForMultipleObjects(0, nullptr, FALSE, wait_ms - elapsed, QS_POSTMESSAGE);
        }
        // Once one has been seen, a later request without it does not switch the guard off.
        if (!seen_) active_ = false;
    }

private:
    bool active_;
    bool seen_ = false;
};

// Made only by Connect. conv_ is null before the connection and again after the server has ended
// it; calls made then fail with an error text.
class Win32DdeConversation final : public DdeConversation {
public:
    static std::unique_ptr<DdeConversation> Connect(std::string_view service, std::string_view topic,
                                                    DdeConnectOptions options, std::string* error)
    {
        // One DDEML instance per conversation: a second conversation with the same service
        // and topic from one instance is refused.
        std::unique_ptr<Win32DdeConversation> conversation(new Win32DdeConversation(options));
        std::string why;
        // The callback holds a plain pointer to the conversation, which stays valid when the
        // unique_ptr is handed to the caller, since the object itself does not move.
        conversation->instance_ = DdemlInstance::Create(
            APPCMD_CLIENTONLY | CBF_SKIP_REGISTRATIONS | CBF_SKIP_UNREGISTRATIONS,
            [raw = conversation.get()](const DdemlInstance::Transaction& t) { return raw->OnTransaction(t); }, &why);
        if (!conversation->instance_) {
            if (error) *error = why;
            return nullptr;
        }
        const DdemlInstance& instance = *conversation->instance_;
        // An empty name is a wildcard (no string handle).
        HSZ hsz_service = service.empty() ? nullptr : instance.CreateString(service);
        HSZ hsz_topic = topic.empty() ? nullptr : instance.CreateString(topic);
        conversation->conv_ = DdeConnect(instance.id(), hsz_service, hsz_topic, nullptr);
        instance.FreeString(hsz_service);
        instance.FreeString(hsz_topic);
        if (conversation->conv_ == nullptr) {
            if (error) *error = instance.LastErrorText();
            return nullptr;
        }
        CONVINFO info{};
        info.cb = sizeof info;
        // With a wildcard the topic is chosen on the server's side, so the real one is read back
        // from the conversation. If that fails, Topic() answers an empty string.
        if (DdeQueryConvInfo(conversation->conv_, QID_SYNC, &info) != 0) {
            conversation->topic_ = instance.QueryString(info.hszTopic);
        }
        return conversation;
    }

    ~Win32DdeConversation() override
    {
        // The instance is a member and still exists here; it goes after this body. A conversation
        // the server has ended is not disconnected a second time.
        if (conv_ != nullptr) DdeDisconnect(conv_);
    }

    bool Poke(std::string_view item, std::string_view data) override
    {
        // The copy provides a writable buffer and the closing zero that Transact sends along.
        std::string bytes(data);
        return Transact(item, XTYP_POKE, &bytes) != nullptr;
    }

    std::optional<std::string> Request(std::string_view item) override
    {
        HDDEDATA data = Transact(item, XTYP_REQUEST, nullptr);
        if (data == nullptr) return std::nullopt;
        // The text is copied out before the handle is freed, which is the client's duty for data
        // from a synchronous request.
        std::string text = DdemlInstance::DataText(data);
        DdeFreeDataHandle(data);
        stale_acks_.AfterRequest(conv_);
        return text;
    }

    bool Execute(std::string_view command) override
    {
        std::string bytes(command);
        return Transact({}, XTYP_EXECUTE, &bytes) != nullptr;
    }

    bool ExecuteWithoutWaiting(std::string_view command) override
    {
        std::string bytes(command);
        // True means only that the command was sent. Whether the server accepted it is not known
        // here.
        return Transact({}, XTYP_EXECUTE, &bytes, TIMEOUT_ASYNC) != nullptr;
    }

    std::string Topic() const override { return topic_; }

    bool StartAdvise(std::string_view item, AdviseHandler on_data) override
    {
        std::string key = LowerCaseLatin1(item);
        // The handler is in place before the link is asked for, so that data arriving during the
        // transaction finds it. A handler already stored for the item is replaced. The key is in
        // lower case because DDE names ignore case: "Price" and "PRICE" share one link.
        advise_[key] = std::move(on_data);
        if (Transact(item, XTYP_ADVSTART, nullptr) != nullptr) return true;
        advise_.erase(key);
        return false;
    }

    bool StopAdvise(std::string_view item) override
    {
        // The handler stays until the transaction is over, for data still under way, and then goes
        // even if the server refused to stop.
        bool stopped = Transact(item, XTYP_ADVSTOP, nullptr) != nullptr;
        advise_.erase(LowerCaseLatin1(item));
        return stopped;
    }

    std::string LastError() const override { return last_error_; }

private:
    explicit Win32DdeConversation(DdeConnectOptions options) : options_(options) {}

    // The one way to the server for all calls. A null answer means failure, with the reason in
    // last_error_; for a request, any other answer is a data handle the caller must free. A
    // timeout_ms of 0 takes the timeout from the options.
    HDDEDATA Transact(std::string_view item, UINT type, std::string* data, DWORD timeout_ms = 0)
    {
        last_error_.clear();
        if (conv_ == nullptr) {
            last_error_ = "the conversation has ended";
            return nullptr;
        }
        const DdemlInstance& instance = *instance_;
        HSZ hsz_item = type == XTYP_EXECUTE ? nullptr : instance.CreateString(item);
        DWORD result = 0;
        HDDEDATA answer = DdeClientTransaction(
            data ? reinterpret_cast<LPBYTE>(data->data()) : nullptr, data ? static_cast<DWORD>(data->size() + 1) : 0,
            conv_, hsz_item, CF_TEXT, type, timeout_ms != 0 ? timeout_ms : options_.timeout_ms, &result);
        instance.FreeString(hsz_item);
        if (answer == nullptr) {
            last_error_ = instance.LastErrorText();
            return nullptr;
        }
        // The low word holds the server's acknowledgement. Wine reports a poke the server
        // refused as done and leaves the refusal only here. An asynchronous transaction
        // answers with its identifier and has no acknowledgement yet.
        if (timeout_ms != TIMEOUT_ASYNC && (type == XTYP_POKE || type == XTYP_EXECUTE) && (result & DDE_FACK) == 0) {
            // DDEML may have recorded no error for such a refusal, so its text for a transaction
            // that was not processed is set here.
            last_error_ = DdeErrorText(DMLERR_NOTPROCESSED);
            return nullptr;
        }
        return answer;
    }

    // Runs inside DDEML, also while a synchronous transaction waits for its answer. The topic is
    // not checked, as the instance serves this one conversation.
    HDDEDATA OnTransaction(const DdemlInstance::Transaction& t)
    {
        switch (t.type) {
        case XTYP_ADVDATA: {
            if (t.format != CF_TEXT) return Ack(false);
            std::string item = instance_->QueryString(t.hsz2);
            auto link = advise_.find(LowerCaseLatin1(item));
            // Data for an item without a handler is answered as not processed.
            if (link == advise_.end() || !link->second) return Ack(false);
            // A copy: the handler may stop its own link.
            AdviseHandler handler = link->second;
            handler(item, DdemlInstance::DataText(t.data));
            return Ack(true);
        }
        case XTYP_DISCONNECT:
            // From here on the handle is invalid. Clearing it makes later calls fail in Transact
            // and keeps the destructor from using it.
            if (t.conversation == conv_) conv_ = nullptr;
            return nullptr;
        default:
            return nullptr;
        }
    }

    DdeConnectOptions options_;
    std::unique_ptr<DdemlInstance> instance_;
    HCONV conv_ = nullptr;
    std::string topic_;
    // Handlers by item name in lower case.
    std::map<std::string, AdviseHandler> advise_;
    StaleAckGuard stale_acks_;
    std::string last_error_;
};

class Win32DdeClient final : public DdeClient {
public:
    std::unique_ptr<DdeConversation> Connect(std::string_view service, std::string_view topic,
                                             DdeConnectOptions options, std::string* error) override
    {
        return Win32DdeConversation::Connect(service, topic, options, error);
    }
};

}  // namespace

std::unique_ptr<DdeServer> MakeWin32DdeServer()
{
    return std::make_unique<Win32DdeServer>();
}
// The client holds no state: each conversation owns its instance and may outlive the client that
// made it.
std::unique_ptr<DdeClient> MakeWin32DdeClient()
{
    return std::make_unique<Win32DdeClient>();
}

}  // namespace tarvolino
