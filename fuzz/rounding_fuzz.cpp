// RoundAndFormat on random parameters: a bounded text of the documented shape, and
// commercial rounding to a power of ten lands within half a unit of the amount.
#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "money/rounding.h"
#include "fuzz_check.h"

using namespace tarvolino;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider in(data, size);
    const bool group = in.ConsumeBool();
    char thousand = in.ConsumeBool() ? '~' : static_cast<char>(in.ConsumeIntegral<std::uint8_t>());
    // Any byte but those the shape check reads otherwise.
    if ((thousand >= '0' && thousand <= '9') || thousand == '?' || thousand == '-') thousand = '~';
    const bool minusFirst = in.ConsumeBool();
    const int decimals = in.ConsumeBool() ? in.ConsumeIntegralInRange(-8, 20) : in.ConsumeIntegral<int>();
    const auto strategy = in.ConsumeIntegral<std::uint8_t>();
    const auto direction = in.ConsumeIntegral<std::uint8_t>();
    const auto significant = in.ConsumeIntegral<std::int32_t>();
    const double step = in.ConsumeFloatingPoint<double>();
    const double coin = in.ConsumeFloatingPoint<double>();
    const double transfer = in.ConsumeFloatingPoint<double>();
    const double value = in.ConsumeFloatingPoint<double>();

    const std::string text = RoundAndFormat(group, thousand, '?', value, decimals, minusFirst, strategy, step, coin,
                                            transfer, direction, significant);
    FUZZ_CHECK(!text.empty() && text.size() <= 700);
    std::string body = text;
    const bool negative = value < 0;
    if (negative) {
        FUZZ_CHECK(minusFirst ? body.front() == '-' : body.back() == '-');
        if (minusFirst)
            body.erase(0, 1);
        else
            body.pop_back();
    }
    if (std::isnan(value)) {
        FUZZ_CHECK(body == "NAN");
        return 0;
    }
    if (std::isinf(value)) {
        FUZZ_CHECK(body == "INF");
        return 0;
    }
    const int shown = decimals < 0 ? 0 : decimals > 255 ? 255 : decimals;
    const std::size_t point = body.find('?');
    FUZZ_CHECK(shown == 0 ? point == std::string::npos : point == body.size() - static_cast<std::size_t>(shown) - 1);
    const bool grouped = group && thousand != '\0';
    std::string digits;
    for (std::size_t i = 0; i < body.size(); ++i) {
        const char c = body[i];
        if (c >= '0' && c <= '9') {
            digits += c;
        } else if (c == '?' && i == point) {
            digits += '.';
        } else {
            // A group symbol stands after every third integer digit from the point.
            const std::size_t integerEnd = point == std::string::npos ? body.size() : point;
            FUZZ_CHECK(grouped && c == thousand && i > 0 && i < integerEnd && (integerEnd - i - 1) % 4 == 3);
        }
    }

    // Commercial rounding to one unit of the last decimal: within half a unit, give or
    // take the fifteen digits the text shows.
    const bool plainUnit = strategy == 2 && step == 0 && direction != 1 && direction != 2;
    if (plainUnit && decimals >= 0 && decimals <= 20 && std::fabs(value) < 1e15) {
        const double read = std::strtod(digits.c_str(), nullptr);
        const double half = 0.5 * std::pow(10.0, -decimals);
        FUZZ_CHECK(std::fabs(read - std::fabs(value)) <= half * (1 + 1e-9) + std::fabs(value) * 1e-14);
    }
    return 0;
}
