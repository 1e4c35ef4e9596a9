// Load on the native service: starts the built tarvoln in a temporary home and drives it
// over its socket as the office clients do, then prints transactions per second, latency
// percentiles and the program's resident size. A benchmark, not a test: it judges nothing.
//
//   tarvoln-load [--tarvoln PATH] soak [CLIENTS [TRANSACTIONS]]
//       mixed transactions (sessions, conversions, refused commands with their message
//       box, help requests, executes, requests) from CLIENTS clients, TRANSACTIONS in all;
//       resident size after a warm-up and at the end.
//   tarvoln-load [--tarvoln PATH] clients [CLIENTS [TRANSACTIONS_EACH]]
//       CLIENTS clients at once, each poking and requesting Filter.
//   tarvoln-load [--tarvoln PATH] document [MEGABYTES]
//       a German business text converted the way the Word client does it: each paragraph
//       transferred, then find and confirm until the session answers OK.
//   tarvoln-load [--tarvoln PATH] busy [OTHERS [POKES]]
//       one client's pokes while OTHERS clients keep the server busy with 1,000-word
//       "parseandsetvalue:" texts.
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/posix/dde_socket_folder.h"
#include "platform/posix/socket_dde_client.h"

namespace tarvolino {
namespace {

using Clock = std::chrono::steady_clock;

// Filled by one thread at a time: each client has its own, and OnClients merges them under a lock.
struct Figures {
    std::vector<double> micros;  // one per transaction
    void Add(Clock::duration d) { micros.push_back(std::chrono::duration<double, std::micro>(d).count()); }
    void Merge(const Figures& other) { micros.insert(micros.end(), other.micros.begin(), other.micros.end()); }
    // Takes p from 0 to 1 and sorts the values in place, so their order in time is lost after the
    // first call. No transactions give 0.
    double Percentile(double p)
    {
        if (micros.empty()) return 0;
        std::sort(micros.begin(), micros.end());
        // The index is cut down to a whole number, with no interpolation: for 200 values and p =
        // 0.99 it is 0.99 * 199 = 197.01, so 197, the third largest. p = 1.0 gives the maximum.
        const auto at = static_cast<std::size_t>(p * static_cast<double>(micros.size() - 1));
        return micros[at];
    }
};

// The program under load, in a home of its own; ended with SIGTERM, its home removed.
class Service {
public:
    explicit Service(const std::string& program)
    {
        // A writable array, because mkdtemp puts the real name in place of the six X characters.
        char pattern[] = "/tmp/tarvoln-load-XXXXXX";
        if (!::mkdtemp(pattern)) throw std::runtime_error("no temporary folder");
        home_ = pattern;
        // The folders are made before the environment names them. The variables are set in this
        // process, not just in the child, so the service and the clients here work with the same
        // values.
        for (const char* sub : {"run", "config", "cache"}) std::filesystem::create_directories(home_ / sub);
        ::setenv("XDG_RUNTIME_DIR", (home_ / "run").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (home_ / "config").c_str(), 1);
        ::setenv("XDG_CACHE_HOME", (home_ / "cache").c_str(), 1);
        ::setenv("LC_ALL", "de_DE.UTF-8", 1);
        // The child inherits the environment set above. execl returns only when it fails; _exit
        // then ends the child without running the exit handlers or flushing the output buffers it
        // copied from this process.
        pid_ = ::fork();
        if (pid_ == 0) {
            // Its reports of every confirmed change would cost more than the work.
            std::freopen("/dev/null", "w", stderr);
            ::execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        const auto give_up = Clock::now() + std::chrono::seconds(60);
        // Tries every 20 ms until a conversation opens, which is then dropped at once. A result
        // other than 0 from waitpid means that the child is no longer running, for example after a
        // failed execl, so the wait ends there and not after the full 60 seconds.
        while (!Connect()) {
            if (Clock::now() > give_up || ::waitpid(pid_, nullptr, WNOHANG) != 0)
                throw std::runtime_error("tarvoln did not come up: " + program);
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    ~Service()
    {
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
        // The home is removed only after waitpid has seen the program end, so nothing is still
        // writing there. The error code keeps remove_all from throwing out of a destructor.
        std::error_code ignored;
        std::filesystem::remove_all(home_, ignored);
    }

    // Gives a null pointer when no conversation opens: the constructor takes that as "not yet up",
    // Client as a failure. The caller owns the conversation, which outlives the local client
    // object that made it.
    std::unique_ptr<DdeConversation> Connect() const
    {
        SocketDdeClient client(nullptr, DdeSocketFolder());
        return client.Connect("Tarvoln", "System", DdeConnectOptions{60000}, nullptr);
    }

    // VmRSS in kB.
    long ResidentKb() const
    {
        // Reads the process entry in /proc, so this works on Linux. From "VmRSS:   12345 kB"
        // strtol skips the blanks after the six-character label and stops at the unit, giving
        // 12345. Without such a line the result is -1.
        std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
        std::string line;
        while (std::getline(status, line))
            if (line.rfind("VmRSS:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
        return -1;
    }

private:
    std::filesystem::path home_;
    pid_t pid_ = -1;
};

// One transaction, timed; a failure ends the benchmark.
class Client {
public:
    // Connecting happens before any timing, so the latencies hold transactions only.
    explicit Client(const Service& service) : c_(service.Connect())
    {
        if (!c_) throw std::runtime_error("cannot connect");
    }
    void Poke(const std::string& item, const std::string& data)
    {
        Timed([&] { return c_->Poke(item, data); });
    }
    std::string Request(const std::string& item)
    {
        std::optional<std::string> value;
        Timed([&] { return (value = c_->Request(item)).has_value(); });
        // Timed throws when the request brought no value, so there is one here.
        return *value;
    }
    void Execute(const std::string& command)
    {
        Timed([&] { return c_->Execute(command); });
    }
    // Poke, then the reply without its brackets and line end.
    std::string Ask(const std::string& item, const std::string& data)
    {
        Poke(item, data);
        std::string reply = Request(item);
        // Drops one character in front and three at the end: "[OK]\r\n" has six characters, and
        // substr(1, 2) leaves "OK". A reply shorter than four characters is returned as it is.
        // Each Ask counts as two transactions in the figures.
        if (reply.size() >= 4) reply = reply.substr(1, reply.size() - 4);
        return reply;
    }
    Figures figures;

private:
    // A failed transaction throws before Add, so the figures hold successful ones only.
    void Timed(const std::function<bool()>& transaction)
    {
        const auto begin = Clock::now();
        if (!transaction()) throw std::runtime_error("transaction failed: " + c_->LastError());
        figures.Add(Clock::now() - begin);
    }
    std::unique_ptr<DdeConversation> c_;
};

// German business text, one paragraph a line, about one amount in twenty words.
std::vector<std::string> GermanParagraphs(std::size_t bytes)
{
    // One byte per umlaut, unlike UTF-8. Some literals are split because a hex escape takes every
    // hex digit that follows: without the split, \xFC before "ber" would swallow the b and the e
    // as well.
    static const char* const sentences[] = {
        "Sehr geehrte Damen und Herren, wir bedanken uns f\xFCr Ihre Anfrage vom 12. M\xE4rz und bieten Ihnen an: ",
        "Der Preis betr\xE4gt DM 1.234,56 zuz\xFCglich der gesetzlichen Mehrwertsteuer von 16 %. ",
        "F\xFCr die Lieferung berechnen wir pauschal 45,00 DM, bei Abholung entf\xE4llt dieser Betrag. ",
        "Die Anzahlung von 500 deutsche Mark ist bis zum 31.12. f\xE4llig; der Rest in drei Raten zu je 250,00. ",
        "Bitte beachten Sie, dass das Gewicht von 12,5 kg die Versandkosten erh\xF6ht. ",
        "Unser Angebot Nr. 4711 gilt vier Wochen; Skonto 2 % bei Zahlung innerhalb von 10 Tagen. ",
        "Im Vorjahr lag der Umsatz bei 12.345.678 DM, davon entfielen 2.500.000,00 DM auf den Export. ",
        "Die Rechnung \xFC"
        "ber 99DM wurde mit Scheck beglichen, die Gutschrift \xFC"
        "ber -15,30 DM folgt. ",
        "F\xFCr Kunden in Frankreich gelten 350 FRF, in \xD6sterreich \xF6S 1.200 und in Italien 500.000 Lire. ",
        "Mit freundlichen Gr\xFC\xDF"
        "en aus Frankfurt am Main, Ihr Vertriebsteam der Muster GmbH & Co. KG.",
    };
    std::vector<std::string> paragraphs;
    std::string paragraph;
    std::size_t size = 0;
    unsigned seed = 7;
    while (size < bytes) {
        // Unsigned arithmetic wraps around, so the sequence is the same on every run. The upper
        // bits are used because the low bits of such a generator repeat quickly. Seed 7 becomes
        // 3429651764; shifted by 16 that is 52332, and modulo 10 it picks sentence 2.
        seed = seed * 1103515245u + 12345u;
        const std::size_t pick = (seed >> 16) % std::size(sentences);
        paragraph += sentences[pick];
        size += std::strlen(sentences[pick]);
        // The closing formula ends a paragraph, so paragraphs differ in length, with about ten
        // sentences on average.
        if (pick == std::size(sentences) - 1) {
            paragraphs.push_back(paragraph);
            paragraph.clear();
        }
    }
    // Text after the last closing formula is kept as a final paragraph.
    if (!paragraph.empty()) paragraphs.push_back(paragraph);
    return paragraphs;
}

// The figures are not const because Percentile sorts them. The rate divides by the elapsed time
// the caller measured, so with several clients it is the throughput of all together, not of one.
void Print(const char* what, Figures& f, double seconds, const Service& service)
{
    std::printf("%s: %zu transactions in %.2f s, %.0f per second, p50 %.0f us, p99 %.0f us, max %.0f us, "
                "resident %ld kB\n",
                what, f.micros.size(), seconds, static_cast<double>(f.micros.size()) / seconds, f.Percentile(0.5),
                f.Percentile(0.99), f.Percentile(1.0), service.ResidentKb());
}

double Since(Clock::time_point begin)
{
    return std::chrono::duration<double>(Clock::now() - begin).count();
}

// Runs `work(client, index)` on `clients` threads, each with its own conversation.
Figures OnClients(const Service& service, int clients, const std::function<void(Client&, int)>& work)
{
    Figures all;
    // Guards the merged figures. Each thread takes it once, after its work is done, so waiting for
    // it adds nothing to the measured latencies.
    std::mutex merge;
    std::vector<std::thread> threads;
    std::atomic<bool> failed{false};
    for (int i = 0; i < clients; ++i) {
        // The index is copied because the loop variable changes while the threads run. The rest is
        // captured by reference, which holds because all threads are joined before the function
        // returns.
        threads.emplace_back([&, i] {
            try {
                Client client(service);
                work(client, i);
                std::lock_guard<std::mutex> lock(merge);
                all.Merge(client.figures);
            } catch (const std::exception& e) {
                std::fprintf(stderr, "client %d: %s\n", i, e.what());
                // An exception leaving a thread would end the whole process, so it is reported
                // here and the flag carries the failure to the calling thread. The figures of that
                // client are not merged.
                failed = true;
            }
        });
    }
    // All threads are joined before the flag and the merged figures are read. A single failed
    // client makes the whole run fail, but only after the others have finished.
    for (std::thread& t : threads) t.join();
    if (failed) throw std::runtime_error("a client failed");
    return all;
}

// One round of the mixed work: about a dozen transactions.
void MixedRound(Client& c, long round)
{
    // Six rounds in a row make one full cycle of 19 transactions: nine in the session round and
    // two in each of the others.
    switch (round % 6) {
    case 0: {
        // The number in the reply names the session in the later commands, so each client finds,
        // confirms and closes in the session it opened.
        const std::string session = c.Ask("Filter", "opensession(Soak,0)");
        c.Poke("Filter", "transfertext:Die Miete von 1.234,50 DM und 100 DEM");
        c.Ask("Filter", "findnextchange(" + session + ")");
        c.Ask("Filter", "confirmchange(" + session + ",1)");
        c.Ask("Filter", "closesession(" + session + ")");
        break;
    }
    case 1:
        c.Ask("Filter", "closesession(99)");  // refused, with its message box
        break;
    case 2:
        c.Ask("Settings", "showhelp(12)");
        break;
    case 3:
        c.Execute("Filter:TestConnection");
        c.Request("Topics");
        break;
    case 4:
        c.Ask("Calculator", "setvalue(DEM,100)");
        break;
    default:
        c.Ask("Settings", "TestConnection");
        break;
    }
}

int Soak(const std::string& program, int clients, long transactions)
{
    Service service(program);
    const long before_warm_up = service.ResidentKb();
    // 600 rounds are 100 full cycles, 1,900 transactions per client. Memory the service takes once
    // and keeps is in place afterwards and does not count as growth in the measured part.
    OnClients(service, clients, [](Client& c, int) {
        for (long round = 0; round < 600; ++round) MixedRound(c, round);
    });
    const long start = service.ResidentKb();
    const auto begin = Clock::now();
    // Shared by all clients, so the limit holds for their sum.
    std::atomic<long> done{0};
    Figures f = OnClients(service, clients, [&](Client& c, int) {
        // The limit is checked between rounds only, so a client always finishes its round. The
        // total can go over the limit by up to one round per client, less than 72 transactions
        // with eight clients.
        for (long round = 0; done < transactions; ++round) {
            const std::size_t before = c.figures.micros.size();
            MixedRound(c, round);
            // Rounds differ in length, so the count comes from the growth of the client's own
            // figures.
            done += static_cast<long>(c.figures.micros.size() - before);
        }
    });
    const long end = service.ResidentKb();
    Print("soak", f, Since(begin), service);
    std::printf("resident: %ld kB at start, %ld kB after the warm-up, %ld kB at the end: %+ld kB\n", before_warm_up,
                start, end, end - start);
    return 0;
}

int ManyClients(const std::string& program, int clients, int each)
{
    Service service(program);
    const auto begin = Clock::now();
    Figures f = OnClients(service, clients, [each](Client& c, int) {
        // An Ask is two transactions, hence the half: 200 gives 100 calls, and so does 201. The
        // measured time includes connecting, because OnClients opens the conversations inside its
        // threads.
        for (int i = 0; i < each / 2; ++i) c.Ask("Filter", "TestConnection");
    });
    Print(("clients " + std::to_string(clients)).c_str(), f, Since(begin), service);
    return 0;
}

int Document(const std::string& program, double megabytes)
{
    Service service(program);
    // Built before the clock starts, so making the text is not part of the result.
    const std::vector<std::string> paragraphs = GermanParagraphs(static_cast<std::size_t>(megabytes * 1024 * 1024));
    Client c(service);
    long changes = 0;
    const auto begin = Clock::now();
    const std::string session = c.Ask("Filter", "opensession(WinWord7,0)");
    for (const std::string& paragraph : paragraphs) {
        c.Poke("Filter", "transfertext:" + paragraph);
        // Every change found is confirmed before the next search, until the reply is OK. A
        // paragraph with two changes costs 11 transactions: one transfer, three searches and two
        // confirmations of two each.
        for (;;) {
            const std::string found = c.Ask("Filter", "findnextchange(" + session + ")");
            if (found == "OK") break;
            // Without this check an error reply would be taken for a change, confirmed and
            // counted. Only the start of the reply is compared.
            if (found.rfind("ERROR", 0) == 0) throw std::runtime_error("findnextchange: " + found);
            c.Ask("Filter", "confirmchange(" + session + ",1)");
            ++changes;
        }
    }
    c.Ask("Filter", "closesession(" + session + ")");
    const double seconds = Since(begin);
    std::printf("document: %.1f MB in %zu paragraphs, %ld changes\n", megabytes, paragraphs.size(), changes);
    Print("document", c.figures, seconds, service);
    return 0;
}

int Busy(const std::string& program, int others, int pokes)
{
    Service service(program);
    std::string words;
    // The single amount stands at the very end, behind 999 ordinary words.
    for (int i = 0; i < 999; ++i) words += i % 2 ? "Wort " : "und ";
    words += "100 DM";
    std::atomic<bool> done{false};
    // OnClients returns only when its clients have finished, so it needs a thread of its own to
    // run beside the measured client. The figures of the busy clients are thrown away.
    std::thread load([&] {
        OnClients(service, others, [&](Client& c, int) {
            while (!done) c.Poke("Calculator", "parseandsetvalue:" + words);
        });
    });
    // Gives the busy clients time to connect and start their load before the measuring begins.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    Client c(service);
    const auto begin = Clock::now();
    for (int i = 0; i < pokes; ++i) c.Poke("Filter", "TestConnection");
    // Taken before the others are told to stop, so waiting for their last pokes is not counted.
    const double seconds = Since(begin);
    // Must come before the join: the busy clients loop until they see this flag.
    done = true;
    load.join();
    Print(("one client beside " + std::to_string(others) + " busy ones").c_str(), c.figures, seconds, service);
    return 0;
}

// Exit code 2 marks a wrong call; main returns 1 for a run that failed.
int Usage()
{
    std::fputs("usage: tarvoln-load [--tarvoln PATH] soak [CLIENTS [TRANSACTIONS]] | clients [CLIENTS [EACH]] |\n"
               "       document [MEGABYTES] | busy [OTHERS [POKES]]\n",
               stderr);
    return 2;
}

int Main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    // By default the program is looked for beside this one: build/tarvoln-load starts
    // build/tarvoln.
    std::string program = (std::filesystem::path(argv[0]).parent_path() / "tarvoln").string();
    // Accepted only as the first argument. Both words are removed, so args[0] is the mode from
    // here on; without a path after it the call ends in the usage text.
    if (args.size() >= 2 && args[0] == "--tarvoln") {
        program = args[1];
        args.erase(args.begin(), args.begin() + 2);
    }
    if (args.empty()) return Usage();
    // Reads numbers as double, so "1e6" is a valid count; the casts below cut off fractions. Text
    // that is no number throws, and main reports it.
    const auto number = [&](std::size_t i, double fallback) { return args.size() > i ? std::stod(args[i]) : fallback; };
    ::signal(SIGPIPE, SIG_IGN);
    // SIGPIPE is ignored by now, so writing to a closed socket gives an error instead of ending
    // this process. The service is started later and inherits that setting across fork and exec.
    if (args[0] == "soak") return Soak(program, static_cast<int>(number(1, 8)), static_cast<long>(number(2, 1e6)));
    if (args[0] == "clients")
        return ManyClients(program, static_cast<int>(number(1, 50)), static_cast<int>(number(2, 200)));
    if (args[0] == "document") return Document(program, number(1, 1));
    if (args[0] == "busy") return Busy(program, static_cast<int>(number(1, 10)), static_cast<int>(number(2, 200)));
    return Usage();
}

}  // namespace
}  // namespace tarvolino

int main(int argc, char** argv)
{
    // Catching here makes sure the stack is unwound, so the destructor of Service ends the program
    // and removes its home after a failed run too.
    try {
        return tarvolino::Main(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tarvoln-load: %s\n", e.what());
        return 1;
    }
}
