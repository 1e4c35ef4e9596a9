// The command set of the DDE item "Filter": conversion sessions driven by a client —
// open, transfer a piece of text, find the next amount, confirm it, convert a
// spreadsheet formula, close.
#pragma once

#include "money/currency.h"
#include "server/dde_command_parser.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace tarvolino {

class TConversionEngine;

inline constexpr std::string_view kFilterItemName = "Filter";

// Converts a formula between two currencies through the confirmation dialog; answers
// the converted formula or "CANCEL".
using TFormulaConverter = std::function<std::string(std::string_view formula, TCurrencyId from, TCurrencyId to)>;

class TFilterCommands {
public:
    TFilterCommands(TConversionEngine& engine, TFormulaConverter formula);

    // A poked first line, or the command part of an execute: on return the reply.
    void HandleFilterText(std::string& text);
    // One parsed call.
    void DispatchFilterCommand(std::string_view name, const TDdeArguments& args, std::string& reply);

    // True for an open session; the reply is "OK" then, and also when the number names no
    // open session; for an argument that is no integer it is the invalid-session error.
    bool CheckSession(std::string_view argument, std::string& reply) const;

    std::int32_t EngineHandle = 0;
    // The text of the last transfer and whether it still waits; one for the whole server.
    std::string PendingTransferText;
    bool PendingTransfer = false;

    void OpenSessionCommand(const TDdeArguments& args, std::string& reply);
    void CloseSessionCommand(const TDdeArguments& args, std::string& reply);
    void FindNextChangeCommand(const TDdeArguments& args, std::string& reply);
    void ConfirmChangeCommand(const TDdeArguments& args, std::string& reply);
    void ConvertExcelFormulaCommand(const TDdeArguments& args, std::string& reply);
    void TestConnectionCommand(const TDdeArguments& args, std::string& reply);

private:
    TConversionEngine& engine_;
    TFormulaConverter formula_;
};

// "start;end;code;value" for a found amount (start < end), else "OK".
void FormatChangeReply(int start, int end, TCurrencyId currency, const Decimal& value, std::string& reply);

// The currency code of an id as replies write it: "EUR" to "CUS3", else "UNDEF".
std::string_view ReplyCurrencyCode(TCurrencyId id) noexcept;

// A reply piece with a backslash before every ";".
std::string EscapeReplyPiece(std::string_view piece);

}  // namespace tarvolino
