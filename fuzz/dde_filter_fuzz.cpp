// The command language of the DDE items and the Filter command set as a client drives
// them: random texts through ParseDdeCommands alone, then a sequence of random commands
// (with well-formed ones mixed in, so sessions open and find amounts) through
// HandleFilterText against a real engine. Besides the sanitizers: the parser hands out
// only pieces of its text, and a syntax error is the only reply it writes itself.
#include <fuzzer/FuzzedDataProvider.h>

#include <string>

#include "config/settings.h"
#include "config/settings_defaults.h"
#include "core/engine.h"
#include "money/regional.h"
#include "platform/message_box.h"
#include "core/text_converter.h"
#include "fuzz_check.h"
#include "german_settings.h"
#include "server/dde_command_parser.h"
#include "server/filter_commands.h"

using namespace tarvolino;

namespace {

void CheckParser(std::string_view text)
{
    std::size_t handed_out = 0;
    bool dispatched = false;
    std::string reply = "untouched";
    ParseDdeCommands(text, reply, [&](std::string_view name, const TDdeArguments& args, std::string& r) {
        FUZZ_CHECK(!name.empty());
        handed_out += name.size();
        for (const std::string& a : args) handed_out += a.size();
        dispatched = true;
        r = "dispatched";
    });
    // Every byte handed out is a byte of the text (escapes and quotes only remove).
    FUZZ_CHECK(handed_out <= text.size());
    FUZZ_CHECK(reply == "dispatched" || reply.rfind(kDdeSyntaxError, 0) == 0 || (!dispatched && reply == "untouched"));
}

// Commands a client sends, so that the fuzzer reaches open sessions quickly.
constexpr const char* kCommands[] = {
    "opensession(Fuzz,0)", "opensession(Fuzz,1)", "findnextchange(0)", "findnextchange(1)",
    "confirmchange(0,0)",  "confirmchange(0,1)",  "closesession(0)",   "convertexcelformula(0,3,0)",
    "testconnection",      "transfertext:",       "TransferText7:",
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const ScopedRegionalValues regional(kGerman);
    FuzzedDataProvider in(data, size);
    CheckParser(in.ConsumeRandomLengthString(512));

    const TSettings& settings = GermanDefaultSettings();
    THeadlessConfirmation confirmation([&]() -> const TSettings& { return settings; },
                                       [](const TGeplanteAenderung&, const TReplacement&) { return TAntwort::Ja; });
    TEngineServices services{[&]() -> const TSettings& { return settings; }, [] {},
                             [](TEngineMessage, const std::string&) {}, [](const std::string&) { return IdYes; }, [] {}};
    TConversionEngine engine(services, confirmation);
    TFilterCommands filter(engine,
                           [](std::string_view formula, TCurrencyId, TCurrencyId) { return std::string(formula); });
    filter.EngineHandle = engine.InitEngine();
    while (in.remaining_bytes() > 0) {
        std::string text;
        if (in.ConsumeBool()) {
            text = kCommands[in.ConsumeIntegralInRange<std::size_t>(0, std::size(kCommands) - 1)];
            if (text.back() == ':') text += in.ConsumeRandomLengthString(256);
        } else {
            text = in.ConsumeRandomLengthString(256);
        }
        // A text of separators only dispatches nothing and leaves the reply empty.
        filter.HandleFilterText(text);
    }
    return 0;
}
