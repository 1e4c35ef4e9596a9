// Regional settings on a system without Windows: derived from the locale name alone,
// through the values Windows uses for that language and country (the C library's locale
// data is often not installed and must not change what the program sees).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/regional_settings.h"

namespace tarvolino {

struct LocaleRegionalData {
    char decimalSeparator = '.';
    char thousandSeparator = ',';
    std::optional<std::uint16_t> languageId;
};

// "de_DE.UTF-8" and the like; "C", "POSIX", "" and unknown names give the neutral data.
// A language without country ("de") takes its main country.
LocaleRegionalData RegionalDataOfLocaleName(std::string_view localeName);

// LC_ALL, else LC_NUMERIC, else LANG (empty variables count as unset); "" when none.
std::string LocaleNameFromEnvironment();

class LocaleRegionalSettings final : public RegionalSettings {
public:
    explicit LocaleRegionalSettings(std::string_view localeName) : data_(RegionalDataOfLocaleName(localeName)) {}

    char DecimalSeparator() const override { return data_.decimalSeparator; }
    char ThousandSeparator() const override { return data_.thousandSeparator; }
    std::optional<std::uint16_t> SystemDefaultLanguageId() const override { return data_.languageId; }

private:
    LocaleRegionalData data_;
};

}  // namespace tarvolino
