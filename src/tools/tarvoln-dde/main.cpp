// tarvoln-dde: a client of the program's DDE service. On Windows it talks DDEML; natively
// it talks to the local sockets of the native programs.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/text_encoding.h"
#include "tools/tarvoln-dde/dde_invocation.h"
#include "tools/tarvoln-dde/dde_session.h"

#ifdef _WIN32
#include <windows.h>
#include <fcntl.h>
#include <io.h>
#include <shellapi.h>

#include "platform/win32/win32_dde.h"
#include "platform/win32/win32_message_loop.h"
#include "platform/win32/win32_windows.h"
#else
#include "platform/headless/headless_message_loop.h"
#include "platform/headless/headless_windows.h"
#include "platform/posix/dde_socket_folder.h"
#include "platform/posix/poller.h"
#include "platform/posix/socket_dde_client.h"
#include "platform/posix/socket_windows.h"
#include "platform/utf8_text.h"
#endif

namespace tarvolino {
namespace {

// Differs from the 1 that RunDdeInvocation returns for a failed command, so scripts can tell the
// two apart.
constexpr int kExitUsage = 2;

// The length is passed along, so zero bytes in the data get through. The flush makes advise values
// visible at once to a program reading a pipe, while the tool still waits for more.
void WriteBytes(std::FILE* stream, std::string_view bytes)
{
    std::fwrite(bytes.data(), 1, bytes.size(), stream);
    std::fflush(stream);
}

int Usage(std::string_view why)
{
    // A string_view need not end in a zero byte, hence the explicit length.
    std::fprintf(stderr, "tarvoln-dde: %.*s (tarvoln-dde --help shows the usage)\n", static_cast<int>(why.size()),
                 why.data());
    return kExitUsage;
}

#ifdef _WIN32

// The arguments as Windows-1252, from the wide command line; nothing when one holds a
// character that Windows-1252 cannot hold (it would reach the server changed).
std::optional<std::vector<std::string>> Arguments(std::string* error)
{
    int count = 0;
    LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::string> args;
    for (int i = 1; wide && i < count; ++i) {
        const std::u16string text(reinterpret_cast<const char16_t*>(wide[i]));
        std::string narrow = Utf16ToCp1252(text);
        // Converting back shows a loss: "€" exists in Windows-1252 and returns unchanged, while
        // "Ω" does not, so the texts differ and the argument is refused.
        if (Cp1252ToUtf16(narrow) != text) {
            *error = "argument " + std::to_string(i) + " holds a character that Windows-1252 cannot hold";
            // CommandLineToArgvW returns one block that the caller frees, so this early exit must
            // release it too.
            LocalFree(wide);
            return std::nullopt;
        }
        args.push_back(std::move(narrow));
    }
    if (wide) LocalFree(wide);
    return args;
}

int Run()
{
    std::string error;
    const std::optional<std::vector<std::string>> args = Arguments(&error);
    if (!args) return Usage(error);
    DdeInvocation invocation;
    if (!ParseDdeInvocation(*args, invocation, &error)) return Usage(error);
    if (invocation.help) {
        std::fputs(kDdeToolUsage, stdout);
        return 0;
    }
    // Data leaves as it came: CR LF stays CR LF.
    _setmode(_fileno(stdout), _O_BINARY);
    Win32MessageLoop loop;
    Win32TopLevelWindows windows;
    std::unique_ptr<DdeClient> client = MakeWin32DdeClient();
    DdeToolOutput output{
        [](std::string_view data) { WriteBytes(stdout, data); },
        [](std::string_view message) { WriteBytes(stderr, "tarvoln-dde: " + std::string(message) + "\n"); }};
    return RunDdeInvocation(invocation, *client, windows, loop, output);
}

#else

// Arguments arrive as UTF-8 and go out as Windows-1252.
bool ToCp1252(std::string& text, std::string* error)
{
    TDecodeError where{};
    const std::optional<TDecodedText> decoded = DecodeUtf8(text, &where);
    if (!decoded) {
        *error = "\"" + text + "\" is no UTF-8 text (byte " + std::to_string(where.ByteOffset + 1) + "); use --raw";
        return false;
    }
    if (!decoded->KeptCharacters.empty()) {
        *error = "\"" + text + "\" holds a character that Windows-1252 cannot hold";
        return false;
    }
    // Assigned last, because the messages above quote the text as it came.
    text = decoded->Text;
    return true;
}

int Run(int argc, char** argv)
{
    DdeInvocation invocation;
    std::string error;
    // The arguments are parsed while still UTF-8, since --raw has to be known before the
    // conversion; option and command names are ASCII and read the same either way.
    if (!ParseDdeInvocation(std::vector<std::string>(argv + 1, argv + argc), invocation, &error)) {
        return Usage(error);
    }
    if (invocation.help) {
        std::fputs(kDdeToolUsage, stdout);
        return 0;
    }
    if (!invocation.raw) {
        // The && chain stops at the first failure, so error keeps the reason of that one and later
        // texts are not converted.
        bool ok = ToCp1252(invocation.service, &error) && ToCp1252(invocation.topic, &error);
        for (DdeToolCommand& command : invocation.commands) {
            ok = ok && ToCp1252(command.first, &error) && ToCp1252(command.second, &error);
        }
        if (!ok) return Usage(error);
    }
    const bool raw = invocation.raw;
    // The poller is declared before the loop and the client that receive its address, so it is
    // destroyed after them.
    Poller poller;
    HeadlessMessageLoop loop;
    loop.SetEventSource(&poller);
    HeadlessWindows own;
    const std::filesystem::path folder = DdeSocketFolder();
    SocketWindows windows(own, folder, Milliseconds(invocation.timeout_ms));
    SocketDdeClient client(&poller, folder);
    // Without --raw the byte 0x80, the euro sign in Windows-1252, leaves as the three UTF-8 bytes
    // E2 82 AC; with it the byte passes unchanged.
    DdeToolOutput output{
        [raw](std::string_view data) { WriteBytes(stdout, raw ? std::string(data) : Cp1252ToUtf8(data)); },
        [](std::string_view message) { WriteBytes(stderr, "tarvoln-dde: " + Cp1252ToUtf8(message) + "\n"); }};
    return RunDdeInvocation(invocation, client, windows, loop, output);
}

#endif

}  // namespace
}  // namespace tarvolino

#ifdef _WIN32
// Takes no arguments because Run reads the wide command line itself: the narrow argv could already
// have lost characters.
int main()
{
    return tarvolino::Run();
}
#else
int main(int argc, char** argv)
{
    return tarvolino::Run(argc, argv);
}
#endif
