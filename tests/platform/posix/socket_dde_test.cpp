/*
 * Runs a DDE server on its own thread and drives it over its local socket with ordinary clients,
 * with raw connections that break the rules and with the tarvoln-dde program. A test first makes a
 * ServerThread, whose constructor returns once registration has succeeded or failed, and then
 * connects. The server's loop, windows and items stay on that thread; a test sees them through the
 * socket and a few atomic counters. Tests of misbehaving clients often finish with ExpectServed,
 * which shows that a new client still gets its answers. The last tests cover the folder and file
 * names of the sockets.
 */
#include "platform/posix/socket_dde_client.h"
#include "platform/posix/socket_dde_server.h"
#include "platform/posix/socket_windows.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <fstream>
#include <functional>
#include <future>
#include <iterator>
#include <map>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "base/text_utils.h"
#include "platform/headless/headless_message_loop.h"
#include "platform/headless/headless_windows.h"
#include "platform/posix/dde_frame.h"
#include "platform/posix/dde_socket_channel.h"
#include "platform/posix/dde_socket_folder.h"
#include "platform/posix/local_socket.h"
#include "support/temp_dir.h"
#include "test_paths.h"

namespace tarvolino {
namespace {

constexpr Milliseconds kPatience{10000};  // a bound against hangs, never a measured time

// Tries `attempt` every few milliseconds until it holds; false when patience runs out.
bool Eventually(const std::function<bool()>& attempt)
{
    // A steady clock, so that a change of the system time neither shortens nor stretches the wait.
    const auto give_up = std::chrono::steady_clock::now() + kPatience;
    while (!attempt()) {
        if (std::chrono::steady_clock::now() >= give_up) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// A server like the one of the in-process broker's tests, on its own thread: "Echo"
// answers a poke of X with "[X]" and announces it, "Locked" refuses pokes, an execute of X
// leaves "Executed:X" in "Last", "Big" is 100 000 bytes, and a poke of "Wait" runs a
// nested loop until a poke of "Release" ends it. A window "Tarvolino DDE Form" answers a
// message with its number plus one and counts it in "Messages".
class ServerThread {
public:
    explicit ServerThread(std::filesystem::path folder, SocketDdeLimits limits = {})
    {
        // The pipe is how the destructor wakes the server thread, which otherwise sits in its
        // message loop waiting for events.
        int fds[2];
        if (::pipe(fds) != 0) ADD_FAILURE() << "no pipe";
        stop_read_ = FileDescriptor(fds[0]);
        stop_write_ = FileDescriptor(fds[1]);
        std::promise<std::string> registered;
        auto result = registered.get_future();
        // folder and limits are copied because the thread outlives this constructor. The promise
        // is only borrowed: Run uses it for the single set_value that result.get() waits for
        // below.
        thread_ = std::thread([this, folder, limits, &registered] { Run(folder, limits, registered); });
        registration_ = result.get();
    }
    ~ServerThread()
    {
        // One byte makes the read end readable, the watch in Run sets `stop`, and both the main
        // loop and a nested wait end. The join has to come before the members go, since the thread
        // uses the counters and the read end.
        const char stop = 's';
        [[maybe_unused]] auto ignored = ::write(stop_write_.get(), &stop, 1);
        thread_.join();
    }
    // Empty when the service is registered, otherwise why not.
    const std::string& registration() const { return registration_; }
    int nested_waits_begun() const { return nested_waits_begun_; }
    // Transactions begun inside a poke of "Busy", which lets pending work through a hundred
    // times as the engine does between words.
    int begun_inside_busy() const { return begun_inside_busy_; }
    int nested_waits_ended() const { return nested_waits_ended_; }

private:
    void Run(const std::filesystem::path& folder, SocketDdeLimits limits, std::promise<std::string>& registered)
    {
        // Everything from here on is created, used and destroyed on the server thread, so the
        // items and flags need no lock. The server is declared after the poller, loop and windows
        // it is given and is therefore destroyed before them.
        Poller poller;
        HeadlessMessageLoop loop;
        loop.SetEventSource(&poller);
        HeadlessWindows windows;
        // The keys are in lower case because the handlers look items up through LowerCaseLatin1;
        // that makes "ECHO" and "Echo" the same item.
        std::map<std::string, std::string> items = {
            {"echo", "Start"}, {"last", ""}, {"locked", "Fixed"}, {"big", std::string(100000, 'b')}, {"messages", ""}};
        int messages = 0;
        windows.Create("TDDEForm", "Tarvolino DDE Form", [&](const WindowMessage& m) -> std::intptr_t {
            // The count is kept as an item, so a test can read it with an ordinary request for
            // "Messages".
            items["messages"] = std::to_string(++messages);
            return m.id + 1;
        });
        SocketDdeServer server(poller, loop, windows, folder, limits);
        bool released = false;
        bool stop = false;
        bool busy = false;
        // Counts a request or poke that starts while a poke of "Busy" is still running. It is
        // called before `busy` is set, so the first such poke does not count itself.
        const auto begin = [&] {
            if (busy) ++begun_inside_busy_;
        };
        DdeServerHandlers h;
        h.connect = [](std::string_view topic) { return LowerCaseLatin1(topic) == "system"; };
        h.request = [&](std::string_view, std::string_view item) -> std::optional<std::string> {
            begin();
            auto found = items.find(LowerCaseLatin1(item));
            // nullopt refuses the request. An empty string is a proper answer, as for "Last"
            // before the first execute.
            if (found == items.end()) return std::nullopt;
            return found->second;
        };
        h.poke = [&](std::string_view topic, std::string_view item, std::string_view data) {
            begin();
            const std::string key = LowerCaseLatin1(item);
            if (key == "busy") {
                busy = true;
                // Each turn lets waiting work run inside this poke, and the short sleep gives
                // other clients time to send more.
                for (int i = 0; i < 100; ++i) {
                    loop.ProcessPending();
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                }
                busy = false;
                return true;
            }
            if (key == "wait") {
                // All nested waits share this flag, and each one clears it on entry.
                released = false;
                // Counted after the flag is cleared: a test that has seen the count rise can send
                // its release at once without having it wiped out.
                ++nested_waits_begun_;
                while (!released && !stop) loop.WaitAndDispatch("a poke of Release");
                ++nested_waits_ended_;
                return true;
            }
            if (key == "release") return released = true;
            if (key != "echo") return false;
            // The new value is stored before the links are told of the change.
            items["echo"] = "[" + std::string(data) + "]";
            server.PostAdvise(topic, item);
            return true;
        };
        h.advise_start = [&](std::string_view, std::string_view item) {
            return items.count(LowerCaseLatin1(item)) > 0;
        };
        h.advise_stop = [](std::string_view, std::string_view) {};
        h.execute = [&](std::string_view, std::string_view command) {
            items["last"] = "Executed:" + std::string(command);
            return true;
        };
        // A refused registration does not end the thread. It still reports its reason and then
        // loops until the destructor stops it, so a ServerThread is taken down the same way in
        // both cases.
        const bool ok = server.Register("Tarvoln", std::move(h));
        poller.Watch(stop_read_.get(), POLLIN, [&](short) { stop = true; });
        // An empty text means success to the tests, so a refusal without a reason still has to
        // send some word.
        registered.set_value(ok ? std::string() : server.LastError().empty() ? "refused" : server.LastError());
        while (!stop) loop.WaitAndDispatch("the end of the test");
    }

    FileDescriptor stop_read_, stop_write_;
    std::thread thread_;
    std::string registration_;
    // Atomic, because the server thread counts while the test thread reads.
    std::atomic<int> nested_waits_begun_{0};
    std::atomic<int> nested_waits_ended_{0};
    std::atomic<int> begun_inside_busy_{0};
};

// Gives each test a socket folder of its own inside a temporary directory, so the servers of
// different tests cannot meet, and offers both proper conversations and raw sockets to reach the
// server.
class SocketDdeTest : public ::testing::Test {
protected:
    // RunTool sets XDG_RUNTIME_DIR to "run", and the program adds "tarvolino" itself. Both have to
    // lead to this folder, or the program would not find the server.
    std::filesystem::path Folder() const { return dir_.Path() / "run" / "tarvolino"; }

    // Null on failure, with the reason in `error` if one is given. Tests that wait for
    // announcements pass a poller and call its Wait; the others only need the answers to their own
    // transactions.
    std::unique_ptr<DdeConversation> Connect(std::string_view service = "Tarvoln", std::string_view topic = "System",
                                             std::string* error = nullptr, Poller* poller = nullptr)
    {
        SocketDdeClient client(poller, Folder());  // conversations outlive their client object
        return client.Connect(service, topic, DdeConnectOptions{10000}, error);
    }

    // A raw connection for clients that break the rules.
    FileDescriptor Raw()
    {
        std::string error;
        FileDescriptor fd = ConnectLocal(DdeSocketPath(Folder(), "Tarvoln"), &error);
        EXPECT_TRUE(fd) << error;
        return fd;
    }

    // send may take only part of the bytes, so the loop goes on with the rest. An error ends it
    // quietly, because the server may hang up on a bad client halfway through. MSG_NOSIGNAL turns
    // the SIGPIPE that would kill the test program into such an error.
    static void SendAll(int fd, std::string_view bytes)
    {
        while (!bytes.empty()) {
            const ssize_t n = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
            if (n <= 0) return;
            bytes.remove_prefix(static_cast<std::size_t>(n));
        }
    }

    // True when the server closes the connection (what it sent before is skipped).
    static bool ServerHangsUp(int fd)
    {
        char buffer[65536];
        for (;;) {
            pollfd p{fd, POLLIN, 0};
            // The limit holds for each wait, not for their sum, so a server that keeps sending is
            // read on until it closes.
            if (::poll(&p, 1, static_cast<int>(kPatience.count())) <= 0) return false;
            const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
            // 0 is an orderly close and a negative value an error such as a reset; both count as
            // hanging up.
            if (n <= 0) return true;
        }
    }

    // Pokes "Release" until a nested wait of the server has ended: a release that comes
    // before the wait has begun is forgotten when it begins.
    void EndNestedWait(const ServerThread& server, int already_ended = 0)
    {
        // This connection is itself served inside the nested wait. `already_ended` is the number
        // of waits that had ended before the one meant, which is 0 for a fresh server.
        auto other = Connect();
        ASSERT_NE(other, nullptr);
        EXPECT_TRUE(Eventually([&] {
            EXPECT_TRUE(other->Poke("Release", "")) << other->LastError();
            return server.nested_waits_ended() != already_ended;
        })) << "the nested wait never ended";
    }

    // The well-behaved client still gets its answers.
    void ExpectServed()
    {
        // A fresh connection, so this also shows that the server still accepts clients. It leaves
        // "[still here]" in "Echo", replacing what a test stored there.
        std::string error;
        auto conversation = Connect("Tarvoln", "System", &error);
        ASSERT_NE(conversation, nullptr) << error;
        ASSERT_TRUE(conversation->Poke("Echo", "still here")) << conversation->LastError();
        EXPECT_EQ(conversation->Request("echo"), "[still here]");
    }

    testing::TempDir dir_;
};

TEST_F(SocketDdeTest, PokeRequestAndExecuteCarryWindows1252BytesUpToTheFirstZero)
{
    ServerThread server(Folder());
    ASSERT_EQ(server.registration(), "");
    std::string error;
    auto conversation = Connect("TARVOLN", "system", &error);
    ASSERT_NE(conversation, nullptr) << error;
    // Each byte value except zero, which would end the data early.
    std::string all_bytes;
    for (int b = 1; b < 256; ++b) all_bytes.push_back(static_cast<char>(b));
    const std::string rounds[] = {"100 \x80", "M\xE4rz \xFC\xDF", "", std::string("cut\0here", 8), all_bytes};
    for (const std::string& data : rounds) {
        ASSERT_TRUE(conversation->Poke("echo", data)) << conversation->LastError();
        // Without a zero find gives npos and substr keeps the whole text. The eight bytes of
        // "cut\0here" shrink to "cut", so the answer is "[cut]".
        EXPECT_EQ(conversation->Request("ECHO"), "[" + data.substr(0, data.find('\0')) + "]");
    }
    ASSERT_TRUE(conversation->Execute("Filter:TestConnection \xE4"));
    EXPECT_EQ(conversation->Request("Last"), "Executed:Filter:TestConnection \xE4");
    EXPECT_EQ(conversation->Request("Big")->size(), 100000u);
}

TEST_F(SocketDdeTest, RefusalsFailWithAReason)
{
    std::string error;
    EXPECT_EQ(Connect("Tarvoln", "System", &error), nullptr) << "no server yet";
    EXPECT_NE(error.find("no server answered on Tarvoln|System"), std::string::npos) << error;

    ServerThread server(Folder());
    ASSERT_EQ(server.registration(), "");
    // The server is reached here, but its connect handler accepts only the topic "system". The
    // service asked for two lines below has no server at all.
    EXPECT_EQ(Connect("Tarvoln", "Other", &error), nullptr);
    EXPECT_NE(error.find("Other"), std::string::npos) << error;
    EXPECT_EQ(Connect("Excel", "System", &error), nullptr);

    auto conversation = Connect();
    ASSERT_NE(conversation, nullptr);
    EXPECT_FALSE(conversation->Poke("Locked", "x"));
    EXPECT_EQ(conversation->LastError(), "not processed by the server");
    EXPECT_EQ(conversation->Request("Nothing"), std::nullopt);
    EXPECT_NE(conversation->LastError().find("Nothing"), std::string::npos);
    // No link was started, so there is none to stop.
    EXPECT_FALSE(conversation->StopAdvise("Echo"));
    // A refusal leaves the conversation usable.
    EXPECT_EQ(conversation->Request("Locked"), "Fixed");
}

TEST_F(SocketDdeTest, AWildcardServiceFindsTheServer)
{
    ServerThread server(Folder());
    ASSERT_EQ(server.registration(), "");
    auto conversation = Connect("", "System");
    ASSERT_NE(conversation, nullptr);
    EXPECT_EQ(conversation->Request("Locked"), "Fixed");
}

TEST_F(SocketDdeTest, AdviseLinksAnnounceEveryChangeAfterItsTransaction)
{
    ServerThread server(Folder());
    ASSERT_EQ(server.registration(), "");
    // The watcher's announcements are delivered by Wait on this poller, on the test's own thread,
    // so `seen` needs no lock.
    Poller poller;
    auto watcher = Connect("Tarvoln", "System", nullptr, &poller);
    auto poker = Connect();
    ASSERT_NE(watcher, nullptr);
    ASSERT_NE(poker, nullptr);
    std::vector<std::string> seen;
    ASSERT_TRUE(watcher->StartAdvise("ECHO", [&](std::string_view item, std::string_view data) {
        seen.push_back(std::string(item) + "=" + std::string(data));
    }));
    ASSERT_TRUE(poker->Poke("Echo", "1 \x80"));
    // Wait gives 0 or less when time runs out or it fails. The loop then ends, and the comparison
    // below shows what did arrive.
    while (seen.size() < 1 && poller.Wait(kPatience) > 0) {}
    ASSERT_TRUE(poker->Poke("Echo", "2"));
    while (seen.size() < 2 && poller.Wait(kPatience) > 0) {}
    // The item is named as the link spelled it, "ECHO", although the poke said "Echo".
    EXPECT_EQ(seen, (std::vector<std::string>{"ECHO=[1 \x80]", "ECHO=[2]"}));

    ASSERT_TRUE(watcher->StopAdvise("echo"));
    ASSERT_TRUE(poker->Poke("Echo", "3"));
    // Announcements would arrive before the answer to a later transaction of the watcher.
    EXPECT_EQ(watcher->Request("Echo"), "[3]");
    EXPECT_EQ(seen.size(), 2u);
}

TEST_F(SocketDdeTest, MessagesReachAWindowByItsTitle)
{
    ServerThread server(Folder());
    ASSERT_EQ(server.registration(), "");
    std::string error;
    // Window frames are not part of a DDE conversation, so this test speaks to the socket through
    // the channel.
    auto channel = DdeSocketChannel::Open(DdeSocketPath(Folder(), "Tarvoln"), &error);
    ASSERT_TRUE(channel) << error;
    auto found =
        channel->Transact(DdeFrameKind::FindWindow, {"0", "", "1", "Tarvolino DDE Form"}, kPatience, {}, &error);
    ASSERT_TRUE(found && found->ok) << error;
    // The text of the first answer is the handle of the window found; it goes back as the first
    // field to say who gets the message.
    auto sent = channel->Transact(DdeFrameKind::SendMessage, {found->text, "1034", "0", "0"}, kPatience, {}, &error);
    ASSERT_TRUE(sent && sent->ok) << error;
    EXPECT_EQ(sent->text, "1035");
    auto missing = channel->Transact(DdeFrameKind::FindWindow, {"0", "", "1", "Nobody"}, kPatience, {}, &error);
    // An unknown title is still answered: the transaction succeeds and only its `ok` is false.
    ASSERT_TRUE(missing);
    EXPECT_FALSE(missing->ok);

    auto conversation = Connect();
    ASSERT_NE(conversation, nullptr);
    // Only the message was counted; looking for windows sends them nothing.
    EXPECT_EQ(conversation->Request("Messages"), "1");
}

TEST_F(SocketDdeTest, AnotherProgramsWindowsAreFoundAfterTheOwnAndTakeMessages)
{
    ServerThread server(Folder());
    ASSERT_EQ(server.registration(), "");
    // Stands for the windows of the calling program, while the form belongs to the server on the
    // other side of the socket.
    HeadlessWindows own;
    const WindowHandle mine = own.Create("TApplication", "Tarvolino", {});
    SocketWindows windows(own, Folder(), kPatience);
    EXPECT_EQ(windows.Find("TApplication", "Tarvolino"), mine);
    // The third argument continues the search after that window. Past the own one only the
    // server's windows are left, and none of them matches.
    EXPECT_EQ(windows.Find("TApplication", "Tarvolino", mine), WindowHandle::None) << "the server has none";
    const WindowHandle form = windows.Find(std::nullopt, "Tarvolino DDE Form");
    ASSERT_NE(form, WindowHandle::None);
    EXPECT_EQ(windows.Find(std::nullopt, "Tarvolino DDE Form", form), WindowHandle::None);
    // Send waits for the window's answer, 1035 plus one, while Post only tells whether the message
    // was taken.
    EXPECT_EQ(windows.Send(form, WindowMessage{1035, 0, 0}), 1036);
    EXPECT_TRUE(windows.Post(form, WindowMessage{1034, 0, 0}));

    // A program never asks its own socket: that would be asking itself on its one thread.
    SocketWindows itself(own, Folder(), kPatience, [this] { return DdeSocketPath(Folder(), "Tarvoln"); });
    // The callback names the server's socket as the program's own, so the form that was found a
    // moment ago is now out of reach.
    EXPECT_EQ(itself.Find(std::nullopt, "Tarvolino DDE Form"), WindowHandle::None);

    auto conversation = Connect();
    ASSERT_NE(conversation, nullptr);
    // One message was sent and one posted, and both have been handled by now.
    EXPECT_EQ(conversation->Request("Messages"), "2");
}

TEST_F(SocketDdeTest, GarbageAndOversizedFramesCostOnlyTheirOwnConnection)
{
    ServerThread server(Folder());
    ASSERT_EQ(server.registration(), "");
    // The sizes are given because the streams contain zeros. The HTTP request fails at its first
    // four bytes: "GET " read as a length is 0x47455420, far over the limit.
    const std::string bad_streams[] = {
        std::string("\xFF\xFF\xFF\xFF", 4),                        // a length far over the limit
        std::string("\x00\x00\x00\x01\x42", 5),                    // an unknown kind
        std::string("GET / HTTP/1.0\r\n\r\n"),                     // somebody else's protocol
        std::string("\x00\x00\x00\x01\x81", 5),                    // a server frame sent to the server
        std::string("\x00\x00\x00\x06\x03\x00\x00\x00\x09x", 10),  // a field overrunning its frame
    };
    for (const std::string& bytes : bad_streams) {
        FileDescriptor fd = Raw();
        SendAll(fd.get(), bytes);
        EXPECT_TRUE(ServerHangsUp(fd.get())) << "for " << ::testing::PrintToString(bytes);
    }
    // A frame with the wrong number of fields.
    FileDescriptor wrong = Raw();
    std::string frame;
    // Well formed as a frame, but a connect carries just a service and a topic.
    AppendDdeFrame(frame, DdeFrameKind::Connect, {"Tarvoln", "System", "extra"});
    SendAll(wrong.get(), frame);
    EXPECT_TRUE(ServerHangsUp(wrong.get()));
    ExpectServed();
}

TEST_F(SocketDdeTest, AHalfSentFrameDoesNotHoldUpOthers)
{
    ServerThread server(Folder());
    ASSERT_EQ(server.registration(), "");
    // Stays open until the test ends, so the server has to serve others while this frame is
    // unfinished.
    FileDescriptor stalled = Raw();
    SendAll(stalled.get(), std::string("\x00\x00\x10\x00\x03", 5));  // 4096 bytes announced, 1 sent
    ExpectServed();
}

TEST_F(SocketDdeTest, AClientThatVanishesDuringItsTransactionIsForgotten)
{
    ServerThread server(Folder());
    ASSERT_EQ(server.registration(), "");
    {
        // The answers are never read: the socket closes at the end of this block, while the server
        // is still inside the poke of "Wait".
        FileDescriptor vanishing = Raw();
        std::string frame;
        AppendDdeFrame(frame, DdeFrameKind::Connect, {"Tarvoln", "System"});
        SendAll(vanishing.get(), frame);
        // AppendDdeFrame adds to what is there, so without this the connect would be sent a second
        // time.
        frame.clear();
        AppendDdeFrame(frame, DdeFrameKind::Poke, {"Wait", "x"});
        SendAll(vanishing.get(), frame);
        // Closing before the poke has begun would test an idle connection instead of a running
        // transaction.
        ASSERT_TRUE(Eventually([&] { return server.nested_waits_begun() != 0; })) << "the poke never began";
    }
    // Served inside the nested wait of the vanished client's poke, which this ends.
    EndNestedWait(server);
    ExpectServed();
}

TEST_F(SocketDdeTest, TransactionsArriveDuringANestedWaitAndAreServedInIt)
{
    ServerThread server(Folder());
    ASSERT_EQ(server.registration(), "");
    auto waiting = Connect();
    ASSERT_NE(waiting, nullptr);
    // The poke of "Wait" blocks this thread until it is released, so the release has to come from
    // another one. EndNestedWait repeats it, so it does not matter which of the two pokes reaches
    // the server first.
    std::thread releaser([&] {
        auto other = Connect();
        ASSERT_NE(other, nullptr);
        ASSERT_TRUE(other->Poke("Echo", "inside"));
        EndNestedWait(server);
    });
    EXPECT_TRUE(waiting->Poke("Wait", "")) << waiting->LastError();
    releaser.join();
    EXPECT_EQ(waiting->Request("Echo"), "[inside]");
}

TEST_F(SocketDdeTest, AClientThatNeverReadsIsDroppedAndDelaysNobody)
{
    SocketDdeLimits limits;
    // About a tenth of what is asked for below: 100 answers of 100 000 bytes against 1 048 576.
    limits.max_unread_bytes = 1 << 20;
    ServerThread server(Folder(), limits);
    ASSERT_EQ(server.registration(), "");
    FileDescriptor greedy = Raw();
    std::string frames;
    AppendDdeFrame(frames, DdeFrameKind::Connect, {"Tarvoln", "System"});
    for (int i = 0; i < 100; ++i) AppendDdeFrame(frames, DdeFrameKind::Request, {"Big"});  // 10 MB of answers
    // On its own thread, because send can block for as long as the server does not read on.
    std::thread sender([&] { SendAll(greedy.get(), frames); });
    ExpectServed();
    sender.join();
    // Without reading (that would take the pressure off): the hang-up shows when sending.
    std::string more;
    AppendDdeFrame(more, DdeFrameKind::Request, {"Big"});
    EXPECT_TRUE(Eventually([&] {
        // MSG_DONTWAIT keeps a full socket buffer from blocking the test. That case fails with
        // another errno and is tried again; only a broken connection counts as being dropped.
        return ::send(greedy.get(), more.data(), more.size(), MSG_NOSIGNAL | MSG_DONTWAIT) < 0 &&
               (errno == EPIPE || errno == ECONNRESET);
    }));
    ExpectServed();
}

// Pipelined pokes were announced once per burst (20 pokes: one announcement; 8 clients x
// 25 pokes: 56 of 200): each stored reply reaches each link once, in order.
TEST_F(SocketDdeTest, EveryChangeReachesEveryLinkOnceInOrder)
{
    ServerThread server(Folder());
    ASSERT_EQ(server.registration(), "");
    Poller poller;
    // A conversation together with the values announced to it, in the order they came.
    struct Watcher {
        std::unique_ptr<DdeConversation> conversation;
        std::vector<std::string> seen;
    };
    // Sized once and never grown, because the callbacks below hold references to the elements.
    std::vector<Watcher> watchers(2);
    for (Watcher& w : watchers) {
        w.conversation = Connect("Tarvoln", "System", nullptr, &poller);
        ASSERT_NE(w.conversation, nullptr);
        ASSERT_TRUE(w.conversation->StartAdvise(
            "Echo", [&w](std::string_view, std::string_view data) { w.seen.push_back(std::string(data)); }));
    }
    constexpr int kPokers = 4, kPokes = 20;
    // Kept open until the end, so that no poker disappears while its pokes are still being worked
    // on.
    std::vector<FileDescriptor> pokers;
    for (int p = 0; p < kPokers; ++p) {
        std::string frames;
        AppendDdeFrame(frames, DdeFrameKind::Connect, {"Tarvoln", "System"});
        for (int i = 0; i < kPokes; ++i)
            AppendDdeFrame(frames, DdeFrameKind::Poke, {"Echo", std::to_string(p) + "." + std::to_string(i)});
        pokers.push_back(Raw());
        SendAll(pokers.back().get(), frames);  // all at once, before any answer is read
    }
    // 4 pokers with 20 pokes each make 80 announcements for each watcher.
    const std::size_t all = kPokers * kPokes;
    const auto complete = [&] { return watchers[0].seen.size() >= all && watchers[1].seen.size() >= all; };
    // Both watchers share one poller, so this single loop delivers to both.
    while (!complete() && poller.Wait(kPatience) > 0) {}
    for (const Watcher& w : watchers) {
        ASSERT_EQ(w.seen.size(), all);
        // The number expected next from each poker. Pokes of different clients may mix in any way,
        // but those of one client have to come as 0, 1, 2 and so on, so a lost, doubled or swapped
        // value shows.
        std::vector<int> next(kPokers, 0);
        for (const std::string& value : w.seen) {
            // In "[2.13]" the second character is the poker, 2. This needs fewer than ten pokers.
            const int p = value[1] - '0';
            ASSERT_TRUE(p >= 0 && p < kPokers) << value;
            EXPECT_EQ(value, "[" + std::to_string(p) + "." + std::to_string(next[p]++) + "]");
        }
    }
}

// From the 65th connection on, clients were accepted and closed without a word, so a few
// idle ones locked everybody out. A full table now gives up its longest idle connection;
// connections with an advise link or a running transaction keep their place, and a client
// that finds no room is told why.
TEST_F(SocketDdeTest, AFullTableMakesRoomOrSaysWhy)
{
    SocketDdeLimits limits;
    limits.max_clients = 3;
    ServerThread server(Folder(), limits);
    ASSERT_EQ(server.registration(), "");
    std::vector<FileDescriptor> idle;
    // Three raw connections fill the table. Waiting for each answer fixes the order in which they
    // became idle, which decides who has to go first.
    for (int i = 0; i < 3; ++i) {
        idle.push_back(Raw());
        // Known to the server before the next one comes: it answers a connect.
        std::string frame;
        AppendDdeFrame(frame, DdeFrameKind::Connect, {"Tarvoln", "System"});
        SendAll(idle.back().get(), frame);
        char answer[64];
        pollfd p{idle.back().get(), POLLIN, 0};
        ASSERT_EQ(::poll(&p, 1, static_cast<int>(kPatience.count())), 1);
        ASSERT_GT(::recv(idle.back().get(), answer, sizeof answer, 0), 0);
    }
    // The fourth connection, for which one of the three has to give way.
    ExpectServed();
    EXPECT_TRUE(ServerHangsUp(idle[0].get())) << "the longest idle gave its place";

    Poller poller;
    std::vector<std::unique_ptr<DdeConversation>> linked;
    for (int i = 0; i < 3; ++i) {
        linked.push_back(Connect("Tarvoln", "System", nullptr, &poller));
        ASSERT_NE(linked.back(), nullptr) << i;
        // Linked before the next one connects, so that each already has its claim to a place when
        // the table is full.
        ASSERT_TRUE(linked.back()->StartAdvise("Echo", [](std::string_view, std::string_view) {}));
    }
    std::string error;
    EXPECT_EQ(Connect("Tarvoln", "System", &error), nullptr);
    EXPECT_NE(error.find("the server has 3 connections open, each with a transaction or an advise link"),
              std::string::npos)
        << error;
    // Without its link this connection is merely idle, so it may be closed to make room for the
    // next client.
    EXPECT_TRUE(linked.front()->StopAdvise("Echo"));
    ExpectServed();
}

// A client that owes a frame (none since it connected, or one begun) for longer than the
// limit is dropped; one that has finished its frames may stay idle.
TEST_F(SocketDdeTest, AClientThatOwesAFrameTooLongIsDropped)
{
    SocketDdeLimits limits;
    limits.frame_timeout = Milliseconds(100);
    ServerThread server(Folder(), limits);
    ASSERT_EQ(server.registration(), "");
    // Its connect is complete, so it owes nothing and may outlast the limit.
    auto idle = Connect();
    ASSERT_NE(idle, nullptr);
    FileDescriptor silent = Raw();
    FileDescriptor half = Raw();
    SendAll(half.get(), std::string("\x00\x00\x10\x00\x03", 5));  // 4096 bytes announced, 1 sent
    EXPECT_TRUE(ServerHangsUp(silent.get()));
    EXPECT_TRUE(ServerHangsUp(half.get()));
    // This client was idle before the two dropped ones connected, so it has been silent for longer
    // than the limit that ended them.
    EXPECT_EQ(idle->Request("Locked"), "Fixed") << idle->LastError();
}

// A transaction that lets pending work through (the engine between words) served every
// other client's transactions inside it, so it waited for all of them: ten clients
// busy with long texts held one poke for seconds. Only a few may begin inside it now; the
// others wait for it, and every one of them is answered.
TEST_F(SocketDdeTest, FewTransactionsBeginInsideOneThatLetsWorkThrough)
{
    ServerThread server(Folder());
    ASSERT_EQ(server.registration(), "");
    // Written on one thread and read on others, hence atomic.
    std::atomic<bool> done{false};
    std::atomic<int> answered{0};
    std::vector<std::thread> others;
    for (int i = 0; i < 6; ++i) {
        others.emplace_back([&, i] {
            auto conversation = Connect();
            ASSERT_NE(conversation, nullptr);
            const std::string mine = "other " + std::to_string(i);
            while (!done) {
                // A failed ASSERT leaves only this lambda, so one failing client ends its own
                // thread and the rest go on.
                ASSERT_TRUE(conversation->Poke("Echo", mine)) << conversation->LastError();
                ++answered;
            }
        });
    }
    // More than twelve answers from six clients, so the server is under steady load before the
    // busy poke comes.
    ASSERT_TRUE(Eventually([&] { return answered > 12; })) << "the others never got going";
    auto busy = Connect();
    ASSERT_NE(busy, nullptr);
    EXPECT_TRUE(busy->Poke("Busy", "")) << busy->LastError();
    // Taken when the busy poke has returned, so the answers counted from here on were not needed
    // to finish it.
    const int after_busy = answered;
    EXPECT_TRUE(Eventually([&] { return answered > after_busy + 12; })) << "the others were not served after it";
    // The clients loop until they see this, so it has to come before the joins.
    done = true;
    for (std::thread& t : others) t.join();
    EXPECT_GE(server.begun_inside_busy(), 1) << "others are still served inside it";
    EXPECT_LE(server.begun_inside_busy(), 2) << "the default allows two";
}

TEST_F(SocketDdeTest, ALiveServerKeepsItsNameAndALeftOverSocketIsTakenOver)
{
    {
        ServerThread first(Folder());
        ASSERT_EQ(first.registration(), "");
        // Same folder and same service while the first server is alive. The registration fails,
        // but the thread still runs and ends as usual.
        ServerThread second(Folder());
        EXPECT_NE(second.registration().find("another server already serves Tarvoln"), std::string::npos)
            << second.registration();
        ExpectServed();
    }
    // A server that died without cleaning up leaves its socket file behind.
    std::string error;
    FileDescriptor dead = ListenLocal(DdeSocketPath(Folder(), "Tarvoln"), &error);
    ASSERT_TRUE(dead) << error;
    // Closes the listening socket but leaves its file in the folder, just as a killed server
    // would.
    dead.Reset();
    // The file exists but nobody listens on it, so a client is refused as if there were no server.
    EXPECT_EQ(Connect("Tarvoln", "System", &error), nullptr);
    // The new server has to see that the old file is dead and replace it, instead of reporting the
    // name as taken.
    ServerThread revived(Folder());
    ASSERT_EQ(revived.registration(), "");
    ExpectServed();
}

TEST_F(SocketDdeTest, ConnectionsFromOtherUsersAreRefused)
{
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to connect as another user";
    ServerThread server(Folder());
    ASSERT_EQ(server.registration(), "");
    // Opened up for this test only, so that the credentials are what stops the other user.
    ::chmod(dir_.Path().c_str(), 0755);
    ::chmod((dir_.Path() / "run").c_str(), 0755);
    ::chmod(Folder().c_str(), 0755);
    ::chmod(DdeSocketPath(Folder(), "Tarvoln").c_str(), 0777);
    // The child has to be a process of its own, since the change of user cannot be undone. It
    // leaves through _exit, so that no destructor or test report of the parent runs a second time
    // in it.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The group is changed first: after setuid the process would no longer have the right to do
    // so.
    if (child == 0) {
        // 65534: nobody. Exit 0 when the server hung up on us, 1 when it answered.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(3);
        FileDescriptor fd = ConnectLocal(DdeSocketPath(Folder(), "Tarvoln"), nullptr);
        if (!fd) ::_exit(2);
        std::string frame;
        AppendDdeFrame(frame, DdeFrameKind::Connect, {"Tarvoln", "System"});
        SendAll(fd.get(), frame);
        char byte;
        pollfd p{fd.get(), POLLIN, 0};
        if (::poll(&p, 1, 10000) <= 0) ::_exit(4);
        ::_exit(::recv(fd.get(), &byte, 1, 0) <= 0 ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: answered, 2: could not connect, 3: no setuid, 4: no hang-up";
    ExpectServed();
}

// The real tarvoln-dde program over the socket, its texts converted at its boundary.
class TarvolnDdeProgramTest : public SocketDdeTest {
protected:
    // The status is -1 if the program did not exit normally, for example when a signal ended it.
    struct Result {
        int status = -1;
        std::string out, err;
    };
    // The arguments go to the shell as they stand, so a test can use quotes and $(printf ...) to
    // produce exact bytes. Unsetting XDG_CACHE_HOME and pointing XDG_RUNTIME_DIR into the
    // temporary directory keeps the program away from the user's real socket folder.
    Result RunTool(const std::string& arguments)
    {
        const std::string tool = test_paths::Build("tarvoln-dde");
        EXPECT_TRUE(std::filesystem::exists(tool)) << "build tarvoln-dde first";
        const std::string out = (dir_.Path() / "out").string(), err = (dir_.Path() / "err").string();
        const std::string command = "env -u XDG_CACHE_HOME XDG_RUNTIME_DIR='" + (dir_.Path() / "run").string() + "' '" +
                                    tool + "' " + arguments + " >'" + out + "' 2>'" + err + "'";
        Result result;
        const int status = std::system(command.c_str());
        // system gives a wait status, from which the exit code has to be taken.
        result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        result.out = Slurp(out);
        result.err = Slurp(err);
        return result;
    }
    static std::string Slurp(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
};

TEST_F(TarvolnDdeProgramTest, ConvertsTextsAtItsBoundaryAndPassesBytesWithRaw)
{
    ServerThread server(Folder());
    ASSERT_EQ(server.registration(), "");
    // Source files are UTF-8 but literals are Windows-1252: the UTF-8 bytes are spelled out.
    const std::string maerz_utf8 = "M\xC3\xA4rz \xE2\x82\xAC";
    // One run carries out its commands in order, and requested values are printed without a
    // separator: "Start", then the poked text in brackets, then "Executed:x".
    Result run =
        RunTool("request Echo poke Echo \"$(printf '" + maerz_utf8 + "')\" request ECHO execute x request Last");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "Start[M\xC3\xA4rz \xE2\x82\xAC]Executed:x");
    run = RunTool("--raw request Echo");
    // The same value as the server holds it: one byte for each converted character, 0xE4 and 0x80.
    EXPECT_EQ(run.out, "[M\xE4rz \x80]");

    // The advise ends after two values, each printed on a line of its own, so the third poke
    // leaves no trace in the output.
    run = RunTool("advise Echo 2 poke Echo a poke Echo b poke Echo c");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "[a]\n[b]\n");

    run = RunTool("message 'Tarvolino DDE Form' 1034 request Messages");
    EXPECT_EQ(run.status, 0) << run.err;
    // The message command prints nothing; the 1 is the server's count of messages.
    EXPECT_EQ(run.out, "1");
}

TEST_F(TarvolnDdeProgramTest, ExitStatusTellsFailureFromBadUsage)
{
    Result run = RunTool("request Echo");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "tarvoln-dde: connect to Tarvoln|System: no server answered on Tarvoln|System\n");

    ServerThread server(Folder());
    ASSERT_EQ(server.registration(), "");
    // The run stops at the refused poke: the first request has printed its value, the second never
    // runs.
    run = RunTool("request Echo poke Locked x request Echo");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "Start");
    EXPECT_EQ(run.err, "tarvoln-dde: poke Locked: not processed by the server\n");

    // Nobody pokes "Echo" here, so the wait can only end by its own time limit.
    run = RunTool("--timeout 500 advise Echo 1");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "tarvoln-dde: advise Echo: no new value within 500 ms (0 of 1 printed)\n");

    EXPECT_EQ(RunTool("request").status, 2);
    // The doubled backslashes leave the octal escapes to the shell's printf, which turns them into
    // the bytes E2 98 83.
    EXPECT_EQ(RunTool("poke Echo \"$(printf '\\342\\230\\203')\"").status, 2) << "a snowman has no Windows-1252 byte";
    EXPECT_EQ(RunTool("poke Echo \"$(printf '\\377')\"").status, 2) << "no UTF-8";
    // The byte 0xFF, just refused as text, goes through unchanged once nothing is converted.
    EXPECT_EQ(RunTool("--raw poke Echo \"$(printf '\\377')\" request Echo").out, "[\xFF]");
}

TEST(DdeSocketFolderTest, TheFolderIsPrivateAndOnlyOurs)
{
    testing::TempDir dir;
    const auto folder = dir.Path() / "a" / "tarvolino";
    std::string error;
    ASSERT_TRUE(PrepareDdeSocketFolder(folder, &error)) << error;
    struct stat info {};
    ASSERT_EQ(::stat(folder.c_str(), &info), 0);
    // The mask leaves only the permission bits; st_mode also holds the file type.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    ASSERT_EQ(::stat((dir.Path() / "a").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u) << "a missing parent is made private too";

    ::chmod(folder.c_str(), 0777);
    ASSERT_TRUE(PrepareDdeSocketFolder(folder, &error)) << error;
    ASSERT_EQ(::stat(folder.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u) << "opened up: closed again";

    const auto link = dir.Path() / "link";
    // The target is the very folder that has just passed, so the refusal is due to the link alone.
    std::filesystem::create_directory_symlink(folder, link);
    EXPECT_FALSE(PrepareDdeSocketFolder(link, &error));
    EXPECT_NE(error.find("is not a folder"), std::string::npos) << error;

    // Only root can give the folder to another user, so this part is left out for others.
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(folder.c_str(), 65534, 65534), 0);
        EXPECT_FALSE(PrepareDdeSocketFolder(folder, &error));
        EXPECT_NE(error.find("belongs to another user"), std::string::npos) << error;
    }
}

TEST(DdeSocketFolderTest, RuntimeFolderFirstThenTheCacheFolder)
{
    // A null pointer removes the variable, an empty string sets it to nothing. The second row
    // shows that an empty runtime folder is passed over like a missing one.
    struct Env {
        const char* runtime;
        const char* cache;
        const char* home;
        const char* expected;
    } cases[] = {
        {"/run/user/7", "/c", "/h", "/run/user/7/tarvolino"},
        {"", "/c", "/h", "/c/tarvolino"},
        {nullptr, nullptr, "/h", "/h/.cache/tarvolino"},
    };
    const auto keep = [](const char* name) {
        // The value is copied, since later changes to the environment may invalidate the pointer.
        const char* value = std::getenv(name);
        return value ? std::optional<std::string>(value) : std::nullopt;
    };
    const auto set = [](const char* name, const char* value) {
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    };
    const auto runtime = keep("XDG_RUNTIME_DIR"), cache = keep("XDG_CACHE_HOME"), home = keep("HOME");
    for (const auto& c : cases) {
        set("XDG_RUNTIME_DIR", c.runtime);
        set("XDG_CACHE_HOME", c.cache);
        set("HOME", c.home);
        // EXPECT instead of ASSERT, so that a failing row cannot leave the test before the
        // variables are put back.
        EXPECT_EQ(DdeSocketFolder(), c.expected);
    }
    set("XDG_RUNTIME_DIR", runtime ? runtime->c_str() : nullptr);
    set("XDG_CACHE_HOME", cache ? cache->c_str() : nullptr);
    set("HOME", home ? home->c_str() : nullptr);
}

TEST(DdeSocketFolderTest, ServiceNamesMakeSafeFileNamesWithoutRegardToCase)
{
    EXPECT_EQ(DdeSocketPath("/f", "Tarvoln"), "/f/tarvoln.dde");
    EXPECT_EQ(DdeSocketPath("/f", "TARVOLN"), DdeSocketPath("/f", "tarvoln"));
    // Lower case comes before escaping: 0xC4 turns into 0xE4 and is then written as %E4. Dots and
    // slashes are escaped as well, so a service name cannot lead out of the folder.
    EXPECT_EQ(DdeSocketPath("/f", "../x \xC4"), "/f/%2E%2E%2Fx%20%E4.dde");
}

}  // namespace
}  // namespace tarvolino
