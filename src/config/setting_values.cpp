/*
 * Converts a setting between its field and its stored text. Both directions visit the typed
 * pointer that the table row yields for the record, so a new kind of field needs a branch in each
 * visitor. Reading does not report bad text but falls back to a value.
 */
#include "config/setting_values.h"

#include "config/overloaded.h"
#include "money/regional.h"
#include "money/regional_number.h"
#include "money/symbol_list_text.h"
#include "base/text_utils.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace tarvolino {

namespace {

// Text that is no 32-bit decimal number gives the row's fallback, or 0 without one. The 64-bit
// result lets the char branch negate even the lowest 32-bit value without overflow.
std::int64_t ReadNumber(const TSettingRow& row, std::string_view text)
{
    if (const std::optional<std::int32_t> value = ParseDecimalInt(text)) return *value;
    return row.IntFallback.value_or(0);
}

}  // namespace

std::string SettingValueText(const TSettingRow& row, const TSettings& settings)
{
    // Rows hand out pointers into a mutable record; this read does not change it.
    const TFieldRef field = row.FieldOf(const_cast<TSettings&>(settings));
    return std::visit(Overloaded{
                          [](bool* v) -> std::string { return *v ? "1" : "0"; },
                          [](std::int32_t* v) { return IntToStr(*v); },
                          [](double* v) { return FloatToStr(*v, SystemDecimalSymbol()); },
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
                       // The sign is dropped before the remainder: "-300" gives 300 % 256 = 44, a
                       // comma.
                       const std::int64_t n = ReadNumber(row, text);
                       *v = static_cast<char>((n < 0 ? -n : n) % 256);
                   },
                   [&](std::uint8_t* v) { *v = static_cast<std::uint8_t>(ReadNumber(row, text) & 0xFF); },
                   [&](std::string* v) { *v = std::string(text); },
                   [&](TSymbolList* v) {
                       v->Clear();
                       // Strips the first and last character, the brackets added on writing; "()"
                       // leaves the list empty.
                       if (text.size() > 2) SymbolListFromText(text.substr(1, text.size() - 2), *v);
                   },
                   [&](std::uint16_t* v) { *v = static_cast<std::uint16_t>(ReadNumber(row, text) & 0xFFFF); },
               },
               row.FieldOf(settings));
}

}  // namespace tarvolino
