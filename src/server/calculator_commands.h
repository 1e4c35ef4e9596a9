// The command set of the DDE item "Calculator": the currency calculator shown, hidden
// and given an amount, also one found in a text ("parseandsetvalue:").
#pragma once

#include "money/currency.h"
#include "server/dde_command_parser.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace tarvolino {

class TConversionEngine;
struct TSettings;

inline constexpr std::string_view kCalculatorItemName = "Calculator";

// The calculator window as the commands use it.
struct TCalculatorAccess {
    std::function<void()> Show;  // shows it if hidden
    std::function<void()> Hide;
    std::function<void(TCurrencyId currency, bool show_input, const Decimal& value)> WertSetzen;
};

class TCalculatorCommands {
public:
    TCalculatorCommands(TConversionEngine& engine, std::function<const TSettings&()> settings,
                        TCalculatorAccess calculator);

    // A poked first line, or the command part of an execute: on return the reply.
    void HandleCalculatorText(std::string& text);
    void DispatchCalculatorCommand(std::string_view name, const TDdeArguments& args, std::string& reply);

    void SetValueCommand(const TDdeArguments& args, std::string& reply);
    void ShowCommand(const TDdeArguments& args, std::string& reply);
    void HideCommand(const TDdeArguments& args, std::string& reply);

    std::int32_t EngineHandle = 0;

private:
    void SetValue(TCurrencyId currency, const Decimal& value);

    TConversionEngine& engine_;
    std::function<const TSettings&()> settings_;
    TCalculatorAccess calculator_;
};

}  // namespace tarvolino
