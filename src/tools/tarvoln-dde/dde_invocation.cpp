/*
 * Turns the argument list of the tool into a DdeInvocation, or into a reason why it cannot. One
 * index walks the list once: a first loop takes the leading options, a second takes commands,
 * whose argument counts come from a table. The caller should pass a fresh invocation, because
 * options overwrite its defaults, commands are appended, and a failure leaves behind what was
 * already read.
 */
#include "tools/tarvoln-dde/dde_invocation.h"

#include "base/text_utils.h"

namespace tarvolino {

const char kDdeToolUsage[] = "Usage: tarvoln-dde [--service NAME] [--topic NAME] [--timeout MS] [--raw] COMMAND...\n"
                             "Talks to the DDE service NAME (default Tarvoln) on topic NAME (default System); the\n"
                             "commands run in order on one conversation:\n"
                             "  request ITEM         prints the item's data exactly as received\n"
                             "  poke ITEM TEXT       sends TEXT to the item\n"
                             "  execute TEXT         sends TEXT as a command\n"
                             "  advise ITEM N        prints the item's next N values, one per line, while the later\n"
                             "                       commands run; the tool waits for them at the end\n"
                             "  message TITLE NUMBER sends the window message NUMBER to the window titled TITLE\n"
                             "--timeout MS limits each transaction and each wait for a value (default 30000).\n"
                             "Texts are converted between UTF-8 and Windows-1252 unless --raw is given (then\n"
                             "they pass as bytes). Exit status: 0 when every transaction succeeded, 1 when one\n"
                             "failed (it stops there), 2 for bad usage. --help prints this text.\n";

namespace {

// ParseDecimalInt yields a signed 32-bit value, so after the test for 0 and below the cast keeps
// the number unchanged; the largest result is 2147483647.
std::optional<unsigned> PositiveNumber(std::string_view text)
{
    const std::optional<std::int32_t> value = ParseDecimalInt(text);
    if (!value || *value <= 0) return std::nullopt;
    return static_cast<unsigned>(*value);
}

}  // namespace

bool ParseDdeInvocation(const std::vector<std::string>& args, DdeInvocation& invocation, std::string* error)
{
    // Returns false so that a caller can report and leave in one statement; a null error pointer
    // just drops the reason.
    const auto fail = [&](std::string why) {
        if (error) *error = std::move(why);
        return false;
    };
    std::size_t i = 0;
    // Moves i onto the value, and the loop's own ++i then steps past it. The value is taken as it
    // stands, even when it starts with "--".
    const auto value_of = [&](std::string_view option, std::string& out) {
        if (i + 1 >= args.size()) return fail(std::string(option) + " needs a value");
        out = args[++i];
        return true;
    };
    // The first argument without a leading "--" ends the options. A later one, as in "request A
    // --raw", is read as a command name and refused.
    for (; i < args.size() && args[i].rfind("--", 0) == 0; ++i) {
        const std::string& option = args[i];
        std::string text;
        if (option == "--help") {
            invocation.help = true;
        } else if (option == "--raw") {
            invocation.raw = true;
        } else if (option == "--service") {
            if (!value_of(option, invocation.service)) return false;
        } else if (option == "--topic") {
            if (!value_of(option, invocation.topic)) return false;
        } else if (option == "--timeout") {
            if (!value_of(option, text)) return false;
            const auto ms = PositiveNumber(text);
            if (!ms) return fail("--timeout needs a number of milliseconds above 0, not \"" + text + "\"");
            invocation.timeout_ms = *ms;
        } else {
            return fail("unknown option " + option);
        }
    }
    // Help needs no command, so this comes before the test for one. A bad option has already
    // failed above, even next to --help.
    if (invocation.help) return true;
    if (i == args.size()) return fail("no command given");
    using Kind = DdeToolCommand::Kind;
    while (i < args.size()) {
        const std::string& name = args[i];
        struct Shape {
            const char* name;
            Kind kind;
            std::size_t arguments;
        };
        static const Shape shapes[] = {{"request", Kind::Request, 1},
                                       {"poke", Kind::Poke, 2},
                                       {"execute", Kind::Execute, 1},
                                       {"advise", Kind::Advise, 2},
                                       {"message", Kind::Message, 2}};
        const Shape* shape = nullptr;
        for (const Shape& s : shapes) {
            if (name == s.name) shape = &s;
        }
        if (!shape) return fail("unknown command \"" + name + "\"");
        // i is below args.size() here, so the unsigned subtraction cannot wrap.
        if (args.size() - i - 1 < shape->arguments) {
            return fail(name + " needs " + (shape->arguments == 1 ? "1 argument" : "2 arguments"));
        }
        DdeToolCommand command{shape->kind, args[i + 1], {}, 0};
        if (shape->kind == Kind::Poke) command.second = args[i + 2];
        if (shape->kind == Kind::Advise || shape->kind == Kind::Message) {
            const std::string& count = args[i + 2];
            const std::optional<std::int32_t> number = ParseDecimalInt(count);
            // advise must wait for at least one value, while 0 is accepted as a message number.
            const std::int32_t least = shape->kind == Kind::Advise ? 1 : 0;
            if (!number || *number < least) {
                return fail(name + " needs a number" + (shape->kind == Kind::Advise ? " above 0" : "") + ", not \"" +
                            count + "\"");
            }
            command.number = static_cast<unsigned>(*number);
        }
        invocation.commands.push_back(std::move(command));
        // Steps over the name and its arguments: "poke A x request B" goes from 0 to 3, where
        // "request" stands.
        i += 1 + shape->arguments;
    }
    return true;
}

}  // namespace tarvolino
