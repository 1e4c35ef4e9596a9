#include "server/dde_command_parser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "server/dde_dispatch.h"

namespace tarvolino {
namespace {

// Every dispatched call written as name[arg|arg], joined by spaces; the reply is the
// last call's text.
struct Parsed {
    std::string calls;
    std::string reply;
};

Parsed Parse(std::string_view text)
{
    Parsed p;
    ParseDdeCommands(text, p.reply, [&](std::string_view name, const TDdeArguments& args, std::string& reply) {
        std::string call = std::string(name) + "[";
        for (std::size_t i = 0; i < args.size(); ++i) call += (i ? "|" : "") + args[i];
        call += "]";
        if (!p.calls.empty()) p.calls += ' ';
        p.calls += call;
        reply = "reply of " + call;
    });
    return p;
}

TEST(ParseDdeCommands, SplitsCallsNamesAndArguments)
{
    struct Case {
        const char* text;
        const char* calls;
    };
    const Case cases[] = {
        {"TestConnection", "TestConnection[]"},
        {"testconnection()", "testconnection[]"},  // one empty argument
        {"opensession(WinWord7,1)", "opensession[WinWord7|1]"},
        {"f(a,,b)", "f[a||b]"},
        {"show;hide", "showhide[]"},  // without parentheses only the last call counts
        {"f(1);g(2)", "f[1] g[2]"},
        {"f(1)\r\ng(2)\nh(3)\r", "f[1] g[2] h[3]"},
        {"a(1)b(2)", "b[1|2]"},        // a second "(" at depth 0 replaces the name
        {"f(g(1,2),3)", "f[g1|2|3]"},  // an inner "(" is dropped, its name stays in the token
        {"f(\"a,b;c\")", "f[a,b;c]"},  // quotes keep separators in the argument
        {"f(a\\,b)", "f[a,b]"},        // so does a backslash
        {"f(\"a\\\"b\")", "f[a\"b]"},  // a backslash escapes a quote inside quotes
        {"f(a)\\", "f[a]"},            // a final backslash is dropped
        {" f(1)", " f[1]"},            // blanks belong to names
        {"f( 1 , 2 )", "f[ 1 | 2 ]"},
        {"f(1)x;g", "f[1] xg[]"},  // text after ")" stays in the token across ";"
        {"f(1;2)", "f[12]"},       // separators inside parentheses are dropped
        {"TRANSFERTEXT:abc", "TRANSFERTEXT:abc[]"},
    };
    for (const Case& c : cases) {
        const Parsed p = Parse(c.text);
        EXPECT_EQ(p.calls, c.calls) << c.text;
    }
}

TEST(ParseDdeCommands, TextWithoutCallsLeavesTheReplyEmpty)
{
    for (const char* text : {"", ";", ";;;", "\r\n", "()"}) {
        const Parsed p = Parse(text);
        EXPECT_EQ(p.calls, "") << text;
        EXPECT_EQ(p.reply, "") << text;
    }
}

TEST(ParseDdeCommands, UnbalancedTextIsASyntaxErrorAfterEarlierCalls)
{
    struct Case {
        const char* text;
        const char* calls;
        const char* reply;
    };
    const Case cases[] = {
        {"f(1", "", "ERROR. Syntax error parsing DDE command: f"},
        {"f(\"1)", "", "ERROR. Syntax error parsing DDE command: f"},  // ")" inside the open quote
        {"\"abc", "", "ERROR. Syntax error parsing DDE command: "},
        {"g(2);f(1", "g[2]", "ERROR. Syntax error parsing DDE command: f"},
        {"f)", "", "ERROR. Syntax error parsing DDE command: "},
        {"x(", "", "ERROR. Syntax error parsing DDE command: x"},
    };
    for (const Case& c : cases) {
        const Parsed p = Parse(c.text);
        EXPECT_EQ(p.calls, c.calls) << c.text;
        EXPECT_EQ(p.reply, c.reply) << c.text;
    }
}

TEST(ParseDdeCommands, TheLastCallAnswers)
{
    EXPECT_EQ(Parse("f(1);g(2)").reply, "reply of g[2]");
}

struct Owner {
    std::vector<std::string> ran;
    void Zero(const TDdeArguments&, std::string& reply) { ran.push_back("zero"), reply = "OK"; }
    void Two(const TDdeArguments& args, std::string&) { ran.push_back("two " + args[0] + args[1]); }
};

constexpr TDdeCommand<Owner> kTable[] = {
    {"zero", 0, &Owner::Zero},
    {"zweiärmig", 2, &Owner::Two},
};

TEST(DispatchDdeCommand, ConventionsOfEveryCommandSet)
{
    struct Case {
        const char* name;
        TDdeArguments args;
        const char* reply;
        const char* ran;
    };
    const Case cases[] = {
        {"zero", {}, "OK", "zero"},
        {"ZeRo", {}, "OK", "zero"},
        {"ZWEIÄRMIG", {"a", "b"}, "<NIL>", "two ab"},  // accented capitals fold too
        {"zero", {""}, "ERROR. Invalid numer of arguments in call to function zero", ""},
        {"ZWEIÄRMIG", {"a"}, "ERROR. Invalid numer of arguments in call to function zweiärmig", ""},
        {"Nope", {}, "ERROR. Unknown function for DDE-item \"Filter\": nope", ""},
        {" zero", {}, "ERROR. Unknown function for DDE-item \"Filter\":  zero", ""},
    };
    for (const Case& c : cases) {
        Owner owner;
        std::string reply = "stale";
        DispatchDdeCommand(kTable, "Filter", owner, c.name, c.args, reply);
        EXPECT_EQ(reply, c.reply) << c.name;
        EXPECT_EQ(owner.ran.empty() ? "" : owner.ran.front(), c.ran) << c.name;
    }
}

}  // namespace
}  // namespace tarvolino
