/*
 * Lets DDE clients put an amount into the currency calculator and show or hide its window. A text
 * with the parse prefix goes through an engine session that looks for a currency amount in it;
 * other text is split into calls and run from the command table. Both routes set an amount through
 * SetValue, and the reply replaces the incoming text. The engine calls use EngineHandle, so the
 * owner sets it before the first request.
 */
#include "server/calculator_commands.h"

#include <cmath>

#include "config/currency_lookups.h"
#include "core/engine.h"
#include "money/regional_number.h"
#include "base/text_utils.h"
#include "server/dde_dispatch.h"

namespace tarvolino {

namespace {

// In lower case, because only the incoming text is folded before the comparison.
constexpr std::string_view kParsePrefix = "parseandsetvalue:";

// The dispatcher checks these argument counts before it runs a handler, so SetValueCommand reads
// args[0] and args[1] without a test of its own.
constexpr TDdeCommand<TCalculatorCommands> kCalculatorCommands[] = {
    {"setvalue", 2, &TCalculatorCommands::SetValueCommand},
    {"show", 0, &TCalculatorCommands::ShowCommand},
    {"hide", 0, &TCalculatorCommands::HideCommand},
};

}  // namespace

TCalculatorCommands::TCalculatorCommands(TConversionEngine& engine, std::function<const TSettings&()> settings,
                                         TCalculatorAccess calculator)
    : engine_(engine), settings_(std::move(settings)), calculator_(std::move(calculator))
{}

void TCalculatorCommands::HandleCalculatorText(std::string& text)
{
    if (text.size() >= kParsePrefix.size() &&
        LowerCaseLatin1(std::string_view(text).substr(0, kParsePrefix.size())) == kParsePrefix) {
        const std::string rest = text.substr(kParsePrefix.size());
        const int session = engine_.OpenSession(EngineHandle, "internaltransfer", false);
        engine_.TransferText(EngineHandle, session, rest);
        const TFoundChange found = engine_.FindNextChange(EngineHandle, session);
        engine_.CloseSession(EngineHandle, session);
        if (found.Found != 0) {
            SetValue(found.Currency, found.Value);
            text = "OK";
        } else {
            text = "ERROR. No currency value found.";
        }
        return;
    }
    // The parser reads text through a view, so the reply is collected apart and moved in only
    // after parsing ends.
    std::string reply;
    ParseDdeCommands(text, reply, [this](std::string_view name, const TDdeArguments& args, std::string& r) {
        DispatchCalculatorCommand(name, args, r);
    });
    text = std::move(reply);
}

void TCalculatorCommands::DispatchCalculatorCommand(std::string_view name, const TDdeArguments& args,
                                                    std::string& reply)
{
    DispatchDdeCommand(kCalculatorCommands, kCalculatorItemName, *this, name, args, reply);
}

void TCalculatorCommands::SetValue(TCurrencyId currency, const Decimal& value)
{
    // An unset callback is skipped. The amount is passed on before the window is shown.
    if (calculator_.WertSetzen) calculator_.WertSetzen(currency, true, value);
    if (calculator_.Show) calculator_.Show();
}

void TCalculatorCommands::SetValueCommand(const TDdeArguments& args, std::string& reply)
{
    const TCurrencyId currency = CurrencyIdOfCode(settings_(), args[0]);
    // An id at or above the count is no usable currency; the reply then names the argument and the
    // calculator stays unchanged.
    if (currency >= currency::Count) {
        reply = std::string(kDdeInvalidArgument) + "setvalue: " + args[0];
        return;
    }
    const std::optional<Decimal> value = ParseDecimal(args[1]);
    if (!value) {
        reply = std::string(kDdeInvalidArgument) + "setvalue: " + args[1];
        return;
    }
    SetValue(currency, *value);
    reply = "OK";
}

void TCalculatorCommands::ShowCommand(const TDdeArguments&, std::string& reply)
{
    if (calculator_.Show) calculator_.Show();
    reply = "OK";
}

void TCalculatorCommands::HideCommand(const TDdeArguments&, std::string& reply)
{
    if (calculator_.Hide) calculator_.Hide();
    reply = "OK";
}

}  // namespace tarvolino
