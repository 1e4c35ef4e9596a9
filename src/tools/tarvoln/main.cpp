// tarvoln, natively: the program's entry sequence, loop and shutdown on the headless
// platform, its DDE service and windows reachable over the user's local sockets. Where the
// program would wait for a person, it answers as an accepting user would and says so on
// standard error; SIGTERM, SIGINT, SIGHUP, SIGUSR1 and SIGUSR2 end it as "Beenden" does,
// without the question.
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "dialogs/bestaetigung_form.h"
#include "i18n/translation.h"
#include "platform/headless/headless_platform.h"
#include "platform/posix/dde_socket_folder.h"
#include "platform/posix/file_lock.h"
#include "platform/posix/poller.h"
#include "platform/posix/program_data.h"
#include "platform/posix/signal_pipe.h"
#include "platform/posix/socket_dde_server.h"
#include "platform/posix/socket_windows.h"
#include "platform/text_encoding.h"
#include "server/dde_service.h"
#include "server/tarvoln_program.h"

namespace tarvolino {
namespace {

constexpr const char* kUsage = "usage: tarvoln [/nowarning]\n"
                               "Runs Tarvolino's conversion service until SIGTERM, SIGINT or SIGHUP; clients talk to\n"
                               "it with tarvoln-dde. /nowarning: end quietly when it runs already.\n"
                               "--help: this text.\n";

// Held in the settings folder for the program's whole life.
constexpr const char* kInstanceLock = "tarvoln.lock";

// Signals whose default would end the program without the quit path: the status file
// would say it still runs. SIGHUP comes when its terminal closes.
struct EndingSignal {
    int number;
    const char* name;
};
constexpr EndingSignal kEndingSignals[] = {
    {SIGTERM, "SIGTERM"}, {SIGINT, "SIGINT"}, {SIGHUP, "SIGHUP"}, {SIGUSR1, "SIGUSR1"}, {SIGUSR2, "SIGUSR2"},
};

// How long a look into another program's socket may take (the single-instance test,
// messages to another program's window).
constexpr Milliseconds kPeerTimeout{5000};

void Report(const std::string& text)
{
    std::fprintf(stderr, "tarvoln: %s\n", Cp1252ToUtf8(text).c_str());
    std::fflush(stderr);
}

std::filesystem::path ProgramFile()
{
    const std::filesystem::path exe = RunningProgramFile();
    return exe.empty() ? std::filesystem::path("tarvoln") : exe;
}

// The platform as the program sees it, with the windows of the other native programs.
Platform WithWindows(const Platform& p, TopLevelWindows& windows)
{
    return Platform{p.registry,  p.messageBoxes, windows,     p.clipboard,   p.hotkeys, p.trayIcons, p.help,
                    p.shell,     p.shellLinks,   p.processes, p.directories, p.os,      p.regional,  p.profiles,
                    p.ddeServer, p.ddeClient,    p.loop,      p.cursor,      p.files};
}

// The change is accepted, as the user's "Ja" does.
void AcceptChange(TBestaetigungForm& dialog)
{
    Report(dialog.Caption() + ": \"" + dialog.AltbetragStringEdit.Text() + "\" -> \"" + dialog.AusgabeBeiJa() +
           "\": " + StripAccelerator(dialog.JaButton.Caption()));
    dialog.JaButton.Click();
}

int Run(int argc, char** argv)
{
    std::vector<std::string> arguments(argv + 1, argv + argc);
    for (const std::string& argument : arguments) {
        if (argument == "--help" || argument == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
    }
    // A closed standard error (its reader gone) must not end the program in the middle of a
    // transaction: a write that fails is lost, nothing more.
    std::signal(SIGPIPE, SIG_IGN);
    const std::filesystem::path program_file = ProgramFile();
    HeadlessOptions options = HeadlessOptions::ForNativeProgram();
    // One program at a time owns the settings and the status file, taken before anything
    // is written: a second start, even one that sees another socket folder (an ssh or cron
    // session), or one whose first instance is stopped and cannot answer, writes nothing.
    const FileLock instance = TakeFileLock(options.root / kInstanceLock);
    if (instance.outcome == FileLock::Outcome::Failed) {
        Report(instance.error);
        return 1;
    }
    const bool owner = instance.outcome == FileLock::Outcome::Taken;
    if (!owner) options.registrySaving = RegistrySaving::Never;

    Poller poller;
    HeadlessPlatform headless(options);
    headless.loop.SetEventSource(&poller);
    const std::filesystem::path folder = DdeSocketFolder();
    SocketDdeServer server(poller, headless.loop, headless.platform().windows, folder);
    SocketWindows windows(headless.platform().windows, folder, kPeerTimeout, [&server] { return server.SocketPath(); });
    Platform platform = WithWindows(headless.platform(), windows);

    TTarvolnStart start(platform);
    // The translation and the help pages: installed under share/, or beside the program.
    start.programDirectory = ProgramDataFolder(program_file, kTranslationFileName).string();
    start.programFile = program_file.string();
    start.arguments = std::move(arguments);
    start.showExceptions = true;
    if (owner) start.extraTransports = {&server};
    start.instanceElsewhere = [owner, &server] { return !owner || server.NameTaken(); };
    start.answerConfirmation = AcceptChange;

    TTarvolnProgram program(std::move(start));
    // A signal is only written down here; the loop's next wait runs the quit path.
    std::vector<int> ending;
    for (const EndingSignal& known : kEndingSignals) ending.push_back(known.number);
    SignalPipe signals(poller, ending, [&program](int number) {
        for (const EndingSignal& known : kEndingSignals)
            if (known.number == number) Report(std::string("ending on ") + known.name);
        program.Quit();
    });
    // A program that cannot serve ends before it writes anything.
    if (owner && !server.NameTaken() && server.SocketPath().empty()) {
        Report("the DDE service cannot listen in " + folder.string() + ": " + server.LastError());
        return 1;
    }
    if (!program.Start()) return 1;
    Report("serving DDE service \"" + program.Service().Name() + "\" at " + server.SocketPath().string());
    program.Run();
    return 0;
}

}  // namespace
}  // namespace tarvolino

int main(int argc, char** argv)
{
    try {
        return tarvolino::Run(argc, argv);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "tarvoln: %s\n", error.what());
        return 3;
    }
}
