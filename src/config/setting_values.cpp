#include "config/setting_values.h"

#include "config/overloaded.h"
#include "core/regional.h"
#include "core/regional_number.h"
#include "core/symbol_list_text.h"
#include "i18n/text_utils.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace tarvolino {

namespace {

std::int64_t ReadNumber(const TSettingRow& row, std::string_view text)
{
    if (const std::optional<std::int32_t> value = ParseDecimalInt(text)) return *value;
    return row.IntFallback.value_or(0);
}

}  // namespace

namespace {

// Fifteen significant digits, in exponent form only when asked to and the value is very
// large or very small.
std::string FifteenDigitText(double value, char decimalSymbol, bool exponent_allowed)
{
    if (std::isnan(value)) return "NAN";
    if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
    if (value == 0) return "0";

    // Fifteen significant digits d.dddddddddddddde±x, then trailing zeros dropped.
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.14e", value);
    const std::string_view scientific(buffer);
    const std::size_t e = scientific.find('e');
    const bool negative = scientific.front() == '-';
    std::string digits;
    for (char c : scientific.substr(0, e))
        if (c >= '0' && c <= '9') digits += c;
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    const int exponent = std::atoi(buffer + e + 1);  // value = d.ddd × 10^exponent

    std::string text = negative ? "-" : "";
    const bool fixed = !exponent_allowed || (exponent >= -5 && exponent < 15);
    if (fixed) {
        if (exponent < 0) {
            text += '0';
            text += decimalSymbol;
            text.append(static_cast<std::size_t>(-exponent - 1), '0');
            text += digits;
        } else {
            const std::size_t integer_digits = static_cast<std::size_t>(exponent) + 1;
            if (digits.size() <= integer_digits) {
                text += digits;
                text.append(integer_digits - digits.size(), '0');
            } else {
                text += digits.substr(0, integer_digits);
                text += decimalSymbol;
                text += digits.substr(integer_digits);
            }
        }
        return text;
    }
    text += digits.front();
    if (digits.size() > 1) {
        text += decimalSymbol;
        text += digits.substr(1);
    }
    text += 'E';
    text += IntToStr(exponent);
    return text;
}

}  // namespace

std::string FloatToGeneralText(double value, char decimalSymbol)
{
    return FifteenDigitText(value, decimalSymbol, true);
}

std::string FloatToPlainText(double value, char decimalSymbol)
{
    return FifteenDigitText(value, decimalSymbol, false);
}

std::string SettingValueText(const TSettingRow& row, const TSettings& settings)
{
    // Rows hand out pointers into a mutable record; this read does not change it.
    const TFieldRef field = row.FieldOf(const_cast<TSettings&>(settings));
    return std::visit(Overloaded{
                          [](bool* v) -> std::string { return *v ? "1" : "0"; },
                          [](std::int32_t* v) { return IntToStr(*v); },
                          [](double* v) { return FloatToGeneralText(*v, SystemDecimalSymbol()); },
                          [](char* v) { return IntToStr(static_cast<unsigned char>(*v)); },
                          [](std::uint8_t* v) { return IntToStr(*v); },
                          [](std::string* v) { return *v; },
                          [](TSymbolList* v) {
                              std::string text(1, '(');
                              text += SymbolListToText(*v);
                              text += ')';
                              return text;
                          },
                          [](std::uint16_t* v) { return IntToStr(*v); },
                      },
                      field);
}

void SetSettingValueFromText(const TSettingRow& row, TSettings& settings, std::string_view text)
{
    std::visit(Overloaded{
                   [&](bool* v) { *v = !text.empty() && text != "0"; },
                   [&](std::int32_t* v) { *v = static_cast<std::int32_t>(ReadNumber(row, text)); },
                   [&](double* v) { *v = ParseFloatDef(text, 0.0); },
                   [&](char* v) {
                       const std::int64_t n = ReadNumber(row, text);
                       *v = static_cast<char>((n < 0 ? -n : n) % 256);
                   },
                   [&](std::uint8_t* v) { *v = static_cast<std::uint8_t>(ReadNumber(row, text) & 0xFF); },
                   [&](std::string* v) { *v = std::string(text); },
                   [&](TSymbolList* v) {
                       v->Clear();
                       if (text.size() > 2) SymbolListFromText(text.substr(1, text.size() - 2), *v);
                   },
                   [&](std::uint16_t* v) { *v = static_cast<std::uint16_t>(ReadNumber(row, text) & 0xFFFF); },
               },
               row.FieldOf(settings));
}

}  // namespace tarvolino
