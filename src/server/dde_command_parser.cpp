/*
 * Splits a command text into calls in one pass over its characters. For "setvalue(EUR,12)" the
 * opening parenthesis turns the collected token into the name, the comma and the closing
 * parenthesis each add an argument, and the end of the text dispatches the call.
 */
#include "server/dde_command_parser.h"

namespace tarvolino {

void ParseDdeCommands(std::string_view text, std::string& reply, const TDdeDispatch& dispatch)
{
    std::string token;
    std::string name;
    int depth = 0;
    bool in_quotes = false;
    TDdeArguments args;

    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // Takes the next character literally, also inside quotes, so \" gives a quote mark and \,
        // a comma within an argument. A backslash at the very end is dropped.
        if (c == '\\') {
            if (i + 1 < text.size()) token += text[++i];
        } else if (c == '"') {
            in_quotes = !in_quotes;
        } else if (in_quotes) {
            token += c;
        } else if (c == '(') {
            if (depth == 0) name = std::move(token), token.clear();
            ++depth;
        } else if (c == ')') {
            // A stray ")" at depth 0 drives the depth negative; that is a syntax error at
            // the end, as an unbalanced text is.
            if (--depth == 0) args.push_back(std::move(token)), token.clear();
        } else if (c == ',') {
            if (depth > 0) args.push_back(std::move(token)), token.clear();
        } else if (c == ';' || c == '\r' || c == '\n') {
            if (depth == 0 && !name.empty()) {
                dispatch(name, args, reply);
                name.clear();
                args.clear();
            }
        } else {
            token += c;
        }
    }

    if (depth != 0 || in_quotes) {
        reply = std::string(kDdeSyntaxError) + name;
        return;
    }
    // A last command without parentheses, such as "show", is still in the token.
    if (name.empty()) name = std::move(token);
    if (!name.empty()) dispatch(name, args, reply);
}

}  // namespace tarvolino
