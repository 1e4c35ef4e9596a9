// The currency calculator on the command line: converts an amount into every currency
// the calculator shows, with the calculator's own arithmetic, precision modes and
// texts, and the settings of the program.
#include <algorithm>
#include <cmath>
#include <iostream>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "config/configuration.h"
#include "config/currency_lookups.h"
#include "config/settings.h"
#include "money/regional.h"
#include "money/regional_number.h"
#include "dialogs/rechner_werte.h"
#include "base/text_utils.h"
#include "platform/text_encoding.h"
#include "tools/common/tool_settings.h"

namespace tarvolino {
namespace {

// BadToolInput ends the tool with 2; other exceptions and a failed write to standard output end it
// with 1.
constexpr int kExitBadInput = 2;
constexpr int kExitFailure = 1;

void PrintUsage(std::ostream& out)
{
    out << "Usage: tarvoln-calc [OPTIONS] AMOUNT CODE\n"
           "Converts AMOUNT in the currency CODE into every currency the calculator of\n"
           "Tarvolino shows, as it shows them: one row per currency, code and amount.\n"
           "AMOUNT uses the decimal separator of the locale (LC_ALL, LC_NUMERIC or LANG),\n"
           "without thousands separators.\n"
           "\n"
           "  --precision N       0 high precision, 1 smallest transfer unit, 2 smallest\n"
           "                      coin, 3 as in the currency settings (default: the stored\n"
           "                      CalculatorPrecision)\n"
           "  --names             add the currency names\n"
           "  --rates             add the rates per euro\n"
           "  --profile NAME      use the settings profile NAME instead of the active one\n"
           "  --set NAME=VALUE    set one stored value for this run (repeatable)\n"
           "  --help              this text\n";
}

struct Options {
    std::optional<int> precision;
    bool names = false;
    bool rates = false;
    std::optional<std::string> profile;
    std::vector<std::pair<std::string, std::string>> sets;
    // AMOUNT and CODE in this order, kept as typed: the amount is parsed and the code looked up
    // only when the settings are there.
    std::vector<std::string> operands;
};

Options ParseArguments(const std::vector<std::string_view>& args)
{
    Options o;
    bool options_end = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view a = args[i];
        // Advances i, so the loop does not see the value as an argument of its own. The next
        // argument is taken whatever it looks like: "--profile --names" asks for a profile called
        // "--names".
        auto value = [&]() -> std::string {
            if (i + 1 >= args.size()) throw BadToolInput{"option " + std::string(a) + " needs a value"};
            return std::string(args[++i]);
        };
        // Operands are: everything after "--", an empty argument, a lone "-", anything without a
        // leading "-", and a "-" followed by a digit, a comma or a point. So "-5" and "-.5" are
        // amounts, while "--rates" falls through to the options.
        if (options_end || a.empty() || a[0] != '-' || a.size() == 1 || (a[1] >= '0' && a[1] <= '9') || a[1] == ',' ||
            a[1] == '.') {
            o.operands.emplace_back(a);  // "-2,5" is an amount, not an option
        } else if (a == "--") {
            options_end = true;
        } else if (a == "--precision") {
            const std::string p = value();
            // Exactly one character from 0 to 3, so the subtraction below cannot leave that range;
            // "03" is refused for its length.
            if (p.size() != 1 || p[0] < '0' || p[0] > '3')
                throw BadToolInput{"--precision takes 0, 1, 2 or 3, not \"" + p + "\""};
            o.precision = p[0] - '0';
        } else if (a == "--names") {
            o.names = true;
        } else if (a == "--rates") {
            o.rates = true;
        } else if (a == "--profile") {
            o.profile = value();
        } else if (a == "--set") {
            o.sets.push_back(SettingAssignment(value()));
        } else {
            throw BadToolInput{"unknown option \"" + std::string(a) + "\" (use --help)"};
        }
    }
    if (o.operands.size() != 2) throw BadToolInput{"AMOUNT and CODE are needed (use --help)"};
    return o;
}

// Counts the bytes that do not continue a UTF-8 character (continuation bytes have the top bits
// 10). The euro sign is E2 82 AC: E2 counts, 82 and AC do not, so it is one character wide.
std::size_t CharacterCount(std::string_view utf8)
{
    return static_cast<std::size_t>(
        std::count_if(utf8.begin(), utf8.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

int Run(const std::vector<std::string_view>& args)
{
    if (AsksForHelp(args)) {
        PrintUsage(std::cout);
        return 0;
    }
    // Parsed before the settings are loaded, so a mistyped option is refused without reading the
    // store.
    const Options o = ParseArguments(args);

    TToolSettings tool("tarvoln-calc", std::cerr);
    tool.Apply(o.profile, o.sets, true);
    const TSettings& settings = tool.Configuration().Settings;

    const TCurrencyId source = ToolCurrencyOfCode(settings, ToolArgumentText(o.operands[1], true));
    // Must follow the construction of TToolSettings, which captures the regional values that
    // decide the decimal separator.
    const std::optional<Decimal> typed = ParseDecimal(o.operands[0]);
    if (!typed)
        throw BadToolInput{"\"" + o.operands[0] + "\" is not a number (decimal separator \"" +
                           Cp1252ToUtf8(std::string(1, SystemDecimalSymbol())) + "\", no thousands separators)"};
    const int precision = o.precision.value_or(settings.CalculatorPrecision);

    const Decimal& amount = *typed;
    const TRechnerWerte werte = RechnerUmrechnen(source, amount);
    // The fields are already UTF-8, as CharacterCount and the output below expect.
    struct Row {
        std::string code, amount, name, rate;
    };
    std::vector<Row> rows;
    const TCurrencySet shown = CalculatorCurrencySet(settings);
    for (TCurrencyId c = 0; c < currency::Count; ++c) {
        if (!shown[c]) continue;
        // The row typed in keeps the amount as entered; the others show the conversion.
        const std::string text =
            c == source ? RechnerZahlText(amount) : RechnerBetragText(settings, c, werte[c], precision);
        rows.push_back({Cp1252ToUtf8(CurrencyDisplayCode(settings, c)), Cp1252ToUtf8(text),
                        Cp1252ToUtf8(CurrencyName(c, SystemLanguage())), Cp1252ToUtf8(RechnerKursText(c))});
    }
    // Only a warning: the table is still printed and the exit code stays 0.
    if (!RechnerKursBrauchbar(source))
        std::cerr << "tarvoln-calc: " << Cp1252ToUtf8(CurrencyDisplayCode(settings, source))
                  << " has no usable rate; every amount is -1, as in the calculator\n";

    // Widths are counted in characters and not in bytes, or a symbol such as the euro sign would
    // shift its row.
    std::size_t code_width = 0, amount_width = 0, name_width = 0, rate_width = 0;
    for (const Row& r : rows) {
        code_width = std::max(code_width, CharacterCount(r.code));
        amount_width = std::max(amount_width, CharacterCount(r.amount));
        name_width = std::max(name_width, CharacterCount(r.name));
        rate_width = std::max(rate_width, CharacterCount(r.rate));
    }
    // The width is the largest count of the same column, so the subtraction cannot go below zero:
    // in a column of width 6 the text "12,50" gets one space.
    auto pad = [](std::size_t width, const std::string& text) {
        return std::string(width - CharacterCount(text), ' ');
    };
    std::string out;
    for (const Row& r : rows) {
        // Codes are padded behind and amounts in front, which lines the amounts up at their right
        // edge.
        std::string line = r.code + pad(code_width, r.code) + " " + pad(amount_width, r.amount) + r.amount;
        // The name is padded only when a rate follows, so that lines do not end in spaces.
        if (o.names) line += "  " + r.name + (o.rates ? pad(name_width, r.name) : std::string());
        if (o.rates) line += "  " + pad(rate_width, r.rate) + r.rate;
        out += line + "\n";
    }
    // Flushed before the check, because a full disk or a closed pipe may show only when the buffer
    // is really written.
    std::cout << out << std::flush;
    if (!std::cout) {
        std::cerr << "tarvoln-calc: cannot write standard output\n";
        return kExitFailure;
    }
    return 0;
}

}  // namespace
}  // namespace tarvolino

int main(int argc, char** argv)
{
    std::vector<std::string_view> args(argv + 1, argv + argc);
    // BadToolInput does not derive from std::exception, so it needs a handler of its own.
    try {
        return tarvolino::Run(args);
    } catch (const tarvolino::BadToolInput& bad) {
        std::cerr << "tarvoln-calc: " << bad.message << "\n";
        return tarvolino::kExitBadInput;
    } catch (const std::exception& e) {
        std::cerr << "tarvoln-calc: " << e.what() << "\n";
        return tarvolino::kExitFailure;
    }
}
