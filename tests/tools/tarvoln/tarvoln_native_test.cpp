// The native program end to end: the built tarvoln started in a private home, driven by
// the built tarvoln-dde over its socket, as a client script would. Every wait is bounded;
// a program that does not answer fails the test and is killed.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/posix/dde_frame.h"
#include "support/temp_dir.h"
#include "test_paths.h"

namespace tarvolino {
namespace {

using namespace std::chrono_literals;

// Generous: the machine may be loaded; these bound hangs, they time nothing.
constexpr auto kStartBound = 60s;
constexpr auto kExitBound = 30s;
constexpr const char* kToolTimeout = "--timeout 20000 ";

std::string Slurp(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string Quoted(const std::string& text)
{
    std::string quoted = "'";
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

class TarvolnNativeTest : public ::testing::Test {
protected:
    struct Run {
        int status = -1;
        std::string out, err;
    };

    TarvolnNativeTest()
    {
        for (const char* sub : {"home", "run", "config", "cache"})
            std::filesystem::create_directories(dir_.Path() / sub);
    }
    ~TarvolnNativeTest() override
    {
        for (pid_t pid : programs_) {
            if (::waitpid(pid, nullptr, WNOHANG) == 0) {
                ADD_FAILURE() << "tarvoln " << pid << " still ran at the end of the test; killed";
                ::kill(pid, SIGKILL);
                ::waitpid(pid, nullptr, 0);
            }
        }
    }

    std::filesystem::path StatusFile() const { return dir_.Path() / "config" / "tarvolino" / "TARVOLN.INI"; }
    std::filesystem::path Errors(pid_t pid) const { return dir_.Path() / ("tarvoln-" + std::to_string(pid) + ".err"); }

    // How a program is started beside its arguments.
    struct Launch {
        std::string runtime = "run";  // its XDG_RUNTIME_DIR below the test's folder
        bool closedStderr = false;    // standard error a pipe that nobody reads
    };

    std::vector<std::string> Environment(const std::string& runtime = "run") const
    {
        const std::string d = dir_.Path().string();
        return {"HOME=" + d + "/home",
                "XDG_RUNTIME_DIR=" + d + "/" + runtime,
                "XDG_CONFIG_HOME=" + d + "/config",
                "XDG_CACHE_HOME=" + d + "/cache",
                "LC_ALL=de_DE.UTF-8",
                "PATH=/usr/bin:/bin"};
    }

    // Starts tarvoln with `arguments`; its standard error goes to Errors(pid).
    pid_t Start(std::vector<std::string> arguments = {}) { return Start(std::move(arguments), Launch()); }
    pid_t Start(std::vector<std::string> arguments, const Launch& how)
    {
        const std::string program = test_paths::Build("tarvoln");
        EXPECT_TRUE(std::filesystem::exists(program)) << "build tarvoln first";
        arguments.insert(arguments.begin(), program);
        std::filesystem::create_directories(dir_.Path() / how.runtime);
        const std::vector<std::string> environment = Environment(how.runtime);
        const std::string errors = (dir_.Path() / "starting.err").string();
        const pid_t pid = ::fork();
        if (pid == 0) {
            std::vector<char*> argv, envp;
            for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
            for (const std::string& e : environment) envp.push_back(const_cast<char*>(e.c_str()));
            argv.push_back(nullptr);
            envp.push_back(nullptr);
            const std::string mine = errors + "." + std::to_string(::getpid());
            const int err = ::open(mine.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            const int null = ::open("/dev/null", O_RDWR);
            ::dup2(null, 0);
            ::dup2(null, 1);
            ::dup2(err, 2);
            int unread[2];
            if (how.closedStderr && ::pipe(unread) == 0) {
                ::close(unread[0]);
                ::dup2(unread[1], 2);
            }
            ::execve(argv[0], argv.data(), envp.data());
            ::_exit(127);
        }
        if (pid > 0) programs_.push_back(pid);
        return pid;
    }
    std::string ErrorsOf(pid_t pid) const
    {
        return Slurp((dir_.Path() / "starting.err").string() + "." + std::to_string(pid));
    }

    // The value of a key in the status file's section "General"; nothing while absent.
    std::optional<std::string> Status(const std::string& key) const
    {
        const std::string text = Slurp(StatusFile());
        std::size_t at = 0;
        while (at < text.size()) {
            std::size_t end = text.find('\n', at);
            if (end == std::string::npos) end = text.size();
            std::string line = text.substr(at, end - at);
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (line.compare(0, key.size() + 1, key + "=") == 0) return line.substr(key.size() + 1);
            at = end + 1;
        }
        return std::nullopt;
    }

    // Waits until the program says "DDEStatus" = "OK"; false when it ended or never did.
    bool WaitUntilServing(pid_t pid)
    {
        const auto deadline = std::chrono::steady_clock::now() + kStartBound;
        while (std::chrono::steady_clock::now() < deadline) {
            if (Status("DDEStatus") == "OK") return true;
            if (::waitpid(pid, nullptr, WNOHANG) != 0) return false;
            std::this_thread::sleep_for(20ms);
        }
        return false;
    }

    // Waits until the service answers a request; false when the program ended or never did.
    // Unlike "DDEStatus", which a killed program leaves behind, only a live one answers.
    bool WaitUntilAnswering(pid_t pid)
    {
        const auto deadline = std::chrono::steady_clock::now() + kStartBound;
        while (std::chrono::steady_clock::now() < deadline) {
            if (Tool("request Topics").status == 0) return true;
            if (::waitpid(pid, nullptr, WNOHANG) != 0) return false;
            std::this_thread::sleep_for(20ms);
        }
        return false;
    }

    // The exit status, or nothing when it did not end within the bound.
    std::optional<int> WaitForExit(pid_t pid)
    {
        const auto deadline = std::chrono::steady_clock::now() + kExitBound;
        while (std::chrono::steady_clock::now() < deadline) {
            int status = 0;
            if (::waitpid(pid, &status, WNOHANG) == pid) {
                std::erase(programs_, pid);
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            std::this_thread::sleep_for(20ms);
        }
        return std::nullopt;
    }

    // tarvoln-dde with `arguments` (shell words), in the test's environment.
    Run Tool(const std::string& arguments)
    {
        const std::string tool = test_paths::Build("tarvoln-dde");
        const std::string out = (dir_.Path() / "out").string(), err = (dir_.Path() / "err").string();
        std::string command = "env -i";
        for (const std::string& e : Environment()) command += " " + Quoted(e);
        command += " " + Quoted(tool) + " " + kToolTimeout + arguments + " >" + Quoted(out) + " 2>" + Quoted(err);
        Run run;
        const int status = std::system(command.c_str());
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        run.out = Slurp(out);
        run.err = Slurp(err);
        return run;
    }

    pid_t StartServing()
    {
        const pid_t pid = Start();
        EXPECT_GT(pid, 0);
        EXPECT_TRUE(WaitUntilServing(pid)) << "tarvoln did not come up: " << ErrorsOf(pid);
        return pid;
    }

    void EndWith(pid_t pid, int signal)
    {
        ASSERT_EQ(::kill(pid, signal), 0);
        const std::optional<int> status = WaitForExit(pid);
        ASSERT_TRUE(status.has_value()) << "tarvoln did not end on signal " << signal;
        EXPECT_EQ(*status, 0) << ErrorsOf(pid);
    }

    testing::TempDir dir_;
    std::vector<pid_t> programs_;
};

// The conversation of a word processor's macro over the socket: every reply exactly, the
// question of confirmchange(…,1) answered "Ja" by the program itself and said on stderr.
TEST_F(TarvolnNativeTest, ConvertsADocumentWithExactReplies)
{
    const pid_t pid = StartServing();
    struct Step {
        const char* poke;
        const char* reply;  // UTF-8, as tarvoln-dde prints it
    };
    const Step steps[] = {
        {"opensession(WinWord7,0)", "[0]"},
        {"transfertext:Preis 100 DM, Miete 1.234,50 DEM.", "[transfertext:Preis 100 DM, Miete 1.234,50 DEM.]"},
        {"findnextchange(0)", "[6;12;DEM;100]"},
        {"confirmchange(0,1)", "[YES;\xE2\x82\xAC 51,13 (;100 DM;)]"},
        {"findnextchange(0)", "[20;32;DEM;1234,5]"},
        {"confirmchange(0,0)", "[YES;\xE2\x82\xAC 631,19 (;1.234,50 DEM;)]"},
        {"findnextchange(0)", "[OK]"},
        {"closesession(0)", "[OK]"},
    };
    std::string arguments, expected;
    for (const Step& s : steps) {
        arguments += "poke Filter " + Quoted(s.poke) + " request Filter ";
        expected += std::string(s.reply) + "\r\n";
    }
    const Run run = Tool(arguments);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, expected);
    EXPECT_NE(
        ErrorsOf(pid).find("Tarvolino Umrechnung (WinWord7): \"100 DM\" -> \"\xE2\x82\xAC 51,13 (100 DM)\": Ja\n"),
        std::string::npos)
        << ErrorsOf(pid);
    EndWith(pid, SIGTERM);
}

// A second start finds the first through its socket and ends with status 1; the message
// goes to stderr unless "/nowarning" (exact case) asks for silence. The first serves on.
TEST_F(TarvolnNativeTest, ASecondInstanceIsRefused)
{
    const pid_t first = StartServing();
    struct Case {
        std::vector<std::string> arguments;
        bool message;
    };
    const Case cases[] = {{{}, true}, {{"/nowarning"}, false}, {{"/NOWARNING"}, true}};
    for (const Case& c : cases) {
        const pid_t second = Start(c.arguments);
        const std::optional<int> status = WaitForExit(second);
        ASSERT_TRUE(status.has_value()) << "the second instance did not end";
        EXPECT_EQ(*status, 1);
        const std::string errors = ErrorsOf(second);
        EXPECT_EQ(errors.find("Tarvolino: Tarvolino l\xC3\xA4uft bereits.") != std::string::npos, c.message) << errors;
    }
    const Run run = Tool("poke Filter TestConnection request Filter");
    EXPECT_EQ(run.out, "[OK]\r\n") << run.err;
    EXPECT_EQ(Status("Runs"), "1");
    EndWith(first, SIGTERM);
}

// The status-file transport: the command in "DDEConv", message 1035 to the server window
// by its title; the reply replaces the command and "DDEAck" says it ran.
TEST_F(TarvolnNativeTest, TheStatusFileTransportAnswersMessagesByTitle)
{
    const pid_t pid = StartServing();
    {
        std::ofstream status(StatusFile(), std::ios::app | std::ios::binary);
        status << "DDEConv=filter:opensession(Ini,0)\r\n";
    }
    Run run = Tool("message 'Tarvolino DDE Form' 1035");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(Status("DDEConv"), "[0]");
    EXPECT_EQ(Status("DDEAck"), "1");
    run = Tool("message 'No Such Window' 1035");
    EXPECT_EQ(run.status, 1);
    EndWith(pid, SIGTERM);
}

// SIGTERM, SIGINT, SIGHUP (its terminal closed) and SIGUSR1 end the program as "Beenden"
// does, without the question even with a session open: "Runs" and "DDEStatus" emptied,
// the socket gone. SIGHUP and SIGUSR1 killed it, leaving "Runs=1", "DDEStatus=OK" and
// the socket behind.
TEST_F(TarvolnNativeTest, SignalsEndItAsBeendenDoes)
{
    const std::filesystem::path socket = dir_.Path() / "run" / "tarvolino" / "tarvoln.dde";
    for (int signal : {SIGTERM, SIGINT, SIGHUP, SIGUSR1}) {
        SCOPED_TRACE(::strsignal(signal));
        const pid_t pid = StartServing();
        EXPECT_EQ(Status("Runs"), "1");
        const Run run = Tool("poke Filter 'opensession(Open,0)' request Filter");
        EXPECT_EQ(run.out, "[0]\r\n") << run.err;
        EndWith(pid, signal);
        EXPECT_EQ(Status("Runs"), "");
        EXPECT_EQ(Status("DDEStatus"), "");
        EXPECT_FALSE(std::filesystem::exists(socket));
        EXPECT_EQ(Tool("request Filter").status, 1);
    }
}

// A standard error whose reader is gone (tarvoln 2>&1 | head -1) killed the program with
// SIGPIPE at its first line, or in the middle of a transaction that reports on it.
TEST_F(TarvolnNativeTest, AClosedStandardErrorDoesNotEndIt)
{
    const pid_t pid = Start({}, Launch{"run", true});
    ASSERT_TRUE(WaitUntilAnswering(pid)) << "tarvoln did not come up";
    const Run run = Tool("poke Filter 'opensession(Pipe,0)' poke Filter 'transfertext:100 DM' "
                         "poke Filter 'findnextchange(0)' poke Filter 'confirmchange(0,1)' request Filter");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out.rfind("[YES;", 0), 0u) << run.out;
    EndWith(pid, SIGTERM);
}

// A program killed outright leaves its socket and "DDEStatus=OK" behind; the next start
// replaces the socket and serves.
TEST_F(TarvolnNativeTest, ASocketLeftByAKilledProgramIsReplaced)
{
    const pid_t killed = StartServing();
    ASSERT_EQ(::kill(killed, SIGKILL), 0);
    ASSERT_TRUE(WaitForExit(killed).has_value());
    ASSERT_TRUE(std::filesystem::exists(dir_.Path() / "run" / "tarvolino" / "tarvoln.dde"));
    const pid_t next = Start();
    ASSERT_TRUE(WaitUntilAnswering(next)) << ErrorsOf(next);
    EXPECT_EQ(Tool("request Topics").out, "Calculator\r\nFilter\r\nSettings\r\n");
    EndWith(next, SIGTERM);
}

// One program owns the settings folder: a second start that cannot ask the first (stopped
// with Ctrl+Z) or does not see its socket (another XDG_RUNTIME_DIR, as in an ssh or cron
// session) says so, ends with status 1 and writes nothing. Before, it ran the whole
// start-up and emptied "Runs" and "DDEStatus" of the first on its way out, or served
// beside it on the same settings.
TEST_F(TarvolnNativeTest, ASecondInstanceNeverTouchesTheFirstOnesState)
{
    const std::filesystem::path registry = dir_.Path() / "config" / "tarvolino" / "registry.reg";
    struct Case {
        const char* what;
        bool stopFirst;
        const char* runtime;
    } cases[] = {{"first stopped", true, "run"}, {"another runtime folder", false, "run-ssh"}};
    const pid_t first = StartServing();
    // Served after the start-up's settings were saved.
    ASSERT_EQ(Tool("request Topics").status, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string status_before = Slurp(StatusFile()), registry_before = Slurp(registry);
        if (c.stopFirst) {
            ASSERT_EQ(::kill(first, SIGSTOP), 0);
        }
        const pid_t second = Start({}, Launch{c.runtime, false});
        const std::optional<int> exit = WaitForExit(second);
        if (c.stopFirst) ::kill(first, SIGCONT);
        ASSERT_TRUE(exit.has_value()) << "the second instance did not end";
        EXPECT_EQ(*exit, 1);
        EXPECT_NE(ErrorsOf(second).find("Tarvolino l\xC3\xA4uft bereits."), std::string::npos) << ErrorsOf(second);
        EXPECT_EQ(Slurp(StatusFile()), status_before);
        EXPECT_EQ(Slurp(registry), registry_before);
        const Run run = Tool("poke Filter TestConnection request Filter");
        EXPECT_EQ(run.out, "[OK]\r\n") << run.err;
    }
    EXPECT_EQ(Status("Runs"), "1");
    EXPECT_EQ(Status("DDEStatus"), "OK");
    EndWith(first, SIGTERM);
}

// The settings folder carries the file transport's document text and the settings: it is
// the owner's only, also when an older version left it open.
TEST_F(TarvolnNativeTest, TheStateFilesAreTheOwnersOnly)
{
    const std::filesystem::path folder = dir_.Path() / "config" / "tarvolino";
    namespace fs = std::filesystem;
    for (bool left_open : {false, true}) {
        SCOPED_TRACE(left_open ? "left open" : "new");
        fs::remove_all(folder);
        if (left_open) {
            fs::create_directories(folder);
            fs::permissions(folder, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                        fs::perms::others_read | fs::perms::others_exec);
            std::ofstream(folder / "TARVOLN.INI") << "[General]\r\n";
            fs::permissions(folder / "TARVOLN.INI", fs::perms::owner_read | fs::perms::owner_write |
                                                        fs::perms::group_read | fs::perms::others_read);
        }
        const pid_t pid = StartServing();
        ASSERT_EQ(Tool("request Topics").status, 0);
        EXPECT_EQ(fs::status(folder).permissions(), fs::perms::owner_all);
        for (const char* file : {"TARVOLN.INI", "registry.reg"}) {
            EXPECT_EQ(fs::status(folder / file).permissions(), fs::perms::owner_read | fs::perms::owner_write) << file;
        }
        EndWith(pid, SIGTERM);
    }
}

// Clients that send garbage, promise more than they send, or vanish in the middle of a
// frame cost only their own connection.
TEST_F(TarvolnNativeTest, BadClientsDoNotHarmTheServer)
{
    const pid_t pid = StartServing();
    const std::filesystem::path socket = dir_.Path() / "run" / "tarvolino" / "tarvoln.dde";
    // Whole transactions whose client is gone before their replies.
    std::string vanishing;
    AppendDdeFrame(vanishing, DdeFrameKind::Connect, {"Tarvoln", "System"});
    AppendDdeFrame(vanishing, DdeFrameKind::Poke, {"Filter", "opensession(Gone,0)"});
    AppendDdeFrame(vanishing, DdeFrameKind::Request, {"Filter"});
    const std::string sends[] = {
        vanishing,
        std::string("GET / HTTP/1.0\r\n\r\n"),
        std::string("\x7f\xff\xff\xff", 4),        // a frame far over the limit
        std::string("\x00\x00\x01\x00\x01zz", 7),  // a frame cut off, then gone
        std::string(70000, '\0'),
    };
    for (const std::string& bytes : sends) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        ASSERT_GE(fd, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, socket.c_str(), sizeof(address.sun_path) - 1);
        ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0) << socket;
        EXPECT_GT(::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL), 0);
        ::close(fd);
    }
    const Run run = Tool("poke Filter TestConnection request Filter");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "[OK]\r\n");
    EndWith(pid, SIGTERM);
}

// From the 65th connection on, clients were accepted and closed without a word: a few
// idle connections locked everybody out. Idle ones now give way to a new client.
TEST_F(TarvolnNativeTest, SeventyIdleConnectionsLockNobodyOut)
{
    const pid_t pid = StartServing();
    const std::filesystem::path socket = dir_.Path() / "run" / "tarvolino" / "tarvoln.dde";
    std::vector<int> idle;
    for (int i = 0; i < 70; ++i) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        ASSERT_GE(fd, 0);
        idle.push_back(fd);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, socket.c_str(), sizeof(address.sun_path) - 1);
        ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0) << i;
    }
    const Run run = Tool("request Topics");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "Calculator\r\nFilter\r\nSettings\r\n");
    for (int fd : idle) ::close(fd);
    EndWith(pid, SIGTERM);
}

// The line on standard error for a constant of a spreadsheet formula showed the formula
// before the change; it shows the formula as "Ja" leaves it.
TEST_F(TarvolnNativeTest, AFormulasLineShowsTheFormulaAfterTheChange)
{
    const pid_t pid = StartServing();
    const Run run = Tool("poke Filter 'opensession(Excel,0)' poke Filter 'transfertext:=5+10' "
                         "poke Filter 'convertexcelformula(0,3,0)' request Filter");
    EXPECT_EQ(run.out, "[=2,56+5,11]\r\n") << run.err;
    const std::string errors = ErrorsOf(pid);
    EXPECT_NE(errors.find("\"=5+10\" -> \"=2,56+10\": Ja\n"), std::string::npos) << errors;
    EXPECT_NE(errors.find("\"=5+10\" -> \"=2,56+5,11\": Ja\n"), std::string::npos) << errors;
    EndWith(pid, SIGTERM);
}

}  // namespace
}  // namespace tarvolino
