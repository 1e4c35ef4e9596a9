/*
 * Answers the commands of the Filter item. A transfer text is only put aside, as one pending text
 * for the whole server; FindNextChangeCommand hands it to the engine and
 * ConvertExcelFormulaCommand to the formula converter, so a client has to transfer first. Other
 * commands go through the parser and the table below to a handler that fills the reply. Sessions
 * belong to the engine and are named by the number that opensession replies with.
 */
#include "server/filter_commands.h"

#include "core/engine.h"
#include "money/currency.h"
#include "money/regional_number.h"
#include "base/text_utils.h"
#include "server/dde_dispatch.h"
#include "server/dde_integer.h"

namespace tarvolino {

namespace {

constexpr std::string_view kTransferPrefix = "transfertext";

// The number must cover the arguments its handler indexes, since the handlers do not check the
// size of args themselves.
constexpr TDdeCommand<TFilterCommands> kFilterCommands[] = {
    {"opensession", 2, &TFilterCommands::OpenSessionCommand},
    {"closesession", 1, &TFilterCommands::CloseSessionCommand},
    {"findnextchange", 1, &TFilterCommands::FindNextChangeCommand},
    {"confirmchange", 2, &TFilterCommands::ConfirmChangeCommand},
    {"convertexcelformula", 3, &TFilterCommands::ConvertExcelFormulaCommand},
    {"testconnection", 0, &TFilterCommands::TestConnectionCommand},
};

}  // namespace

TFilterCommands::TFilterCommands(TConversionEngine& engine, TFormulaConverter formula)
    : engine_(engine), formula_(std::move(formula))
{}

void TFilterCommands::HandleFilterText(std::string& text)
{
    // Dealt with before the parser, so the text after the colon is taken raw. "TransferText5:a;b"
    // skips the digit, finds the colon at 13 and keeps "a;b"; the number is optional and its value
    // is not used. On success the command itself stays in text as the reply.
    if (text.size() >= kTransferPrefix.size() &&
        LowerCaseLatin1(std::string_view(text).substr(0, kTransferPrefix.size())) == kTransferPrefix) {
        std::size_t i = kTransferPrefix.size();
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
        if (i < text.size() && text[i] == ':') {
            PendingTransferText = text.substr(i + 1);
            PendingTransfer = true;
        } else {
            text = "ERROR. Invalid syntax for TransferText!";
        }
        return;
    }
    std::string reply;
    ParseDdeCommands(text, reply, [this](std::string_view name, const TDdeArguments& args, std::string& r) {
        DispatchFilterCommand(name, args, r);
    });
    text = std::move(reply);
}

void TFilterCommands::DispatchFilterCommand(std::string_view name, const TDdeArguments& args, std::string& reply)
{
    DispatchDdeCommand(kFilterCommands, kFilterItemName, *this, name, args, reply);
}

bool TFilterCommands::CheckSession(std::string_view argument, std::string& reply) const
{
    // Set before the session is looked up, so a closed session leaves "OK" in the reply when the
    // callers return early.
    reply = "OK";
    const std::optional<std::int32_t> session = ParseDdeInteger(argument);
    if (!session) {
        reply = "ERROR. Invalid session: " + std::string(argument);
        return false;
    }
    return engine_.SessionIsValid(EngineHandle, *session);
}

void TFilterCommands::OpenSessionCommand(const TDdeArguments& args, std::string& reply)
{
    // Only an integer zero as second argument gives false; text that is no integer counts as 1.
    reply = IntToStr(engine_.OpenSession(EngineHandle, args[0], DdeNumber(args[1], 1) != 0));
}

void TFilterCommands::CloseSessionCommand(const TDdeArguments& args, std::string& reply)
{
    engine_.CloseSession(EngineHandle, DdeNumber(args[0], 0));
    reply = "OK";
}

void TFilterCommands::FindNextChangeCommand(const TDdeArguments& args, std::string& reply)
{
    const std::int32_t session = DdeNumber(args[0], 0);
    if (PendingTransfer) {
        // The engine dispatches messages before it takes the text, and a transfer that
        // arrives meanwhile replaces the pending one: it gets its own copy.
        const std::string text = PendingTransferText;
        // Cleared before the call, so that a transfer arriving during it sets the flag again and
        // waits for the next command.
        PendingTransfer = false;
        engine_.TransferText(EngineHandle, session, text);
    }
    if (!CheckSession(args[0], reply)) return;
    const TFoundChange found = engine_.FindNextChange(EngineHandle, session);
    FormatChangeReply(found.Start, found.End, found.Currency, found.Value, reply);
}

void TFilterCommands::ConfirmChangeCommand(const TDdeArguments& args, std::string& reply)
{
    if (!CheckSession(args[0], reply)) return;
    const TConfirmResult result =
        engine_.ConfirmChange(EngineHandle, DdeNumber(args[0], 0), DdeNumber(args[1], 1) != 0);
    if (result.Status == TConfirmStatus::Declined) {
        reply = "NO";
    } else if (result.Status == TConfirmStatus::Accepted) {
        reply = "YES;" + EscapeReplyPiece(result.Pieces.AusgabeVorher) + ';' +
                EscapeReplyPiece(result.Pieces.AusgabeBetrag) + ';' + EscapeReplyPiece(result.Pieces.AusgabeNachher);
    } else {
        reply = "CANCEL";
    }
}

// The formula comes from the pending transfer; args[0] is not read. Currency arguments that are no
// integers count as item 0, and without a converter the answer is "CANCEL".
void TFilterCommands::ConvertExcelFormulaCommand(const TDdeArguments& args, std::string& reply)
{
    if (!PendingTransfer) {
        reply = "ERROR. Transfer forumla with transfertext first, then call function.";
        return;
    }
    const TCurrencyId from = ItemToCurrency(DdeNumber(args[1], 0));
    const TCurrencyId to = ItemToCurrency(DdeNumber(args[2], 0));
    // A copy: the dialog waits in a nested loop where a new transfer may arrive.
    const std::string formula = PendingTransferText;
    reply = formula_ ? formula_(formula, from, to) : std::string("CANCEL");
    PendingTransferText.clear();
    PendingTransfer = false;
}

void TFilterCommands::TestConnectionCommand(const TDdeArguments&, std::string& reply)
{
    reply = "OK";
}

void FormatChangeReply(int start, int end, TCurrencyId currency, const Decimal& value, std::string& reply)
{
    // An empty or reversed range gives the same bare "OK" as a closed session. Start 3, end 8 and
    // the code "EUR" give "3;8;EUR;" followed by the value.
    if (start >= end) {
        reply = "OK";
        return;
    }
    reply = IntToStr(start) + ';' + IntToStr(end) + ';' + std::string(ReplyCurrencyCode(currency)) + ';' +
            DecimalToStr(value);
}

std::string_view ReplyCurrencyCode(TCurrencyId id) noexcept
{
    // The test keeps ids past the known currencies away from CurrencyCode.
    return id < currency::Count ? CurrencyCode(id) : std::string_view("UNDEF");
}

// "a;b" comes out as "a\;b"; text without semicolons is copied unchanged within the reserved size.
std::string EscapeReplyPiece(std::string_view piece)
{
    std::string out;
    out.reserve(piece.size());
    for (char c : piece) {
        if (c == ';') out += '\\';
        out += c;
    }
    return out;
}

}  // namespace tarvolino
