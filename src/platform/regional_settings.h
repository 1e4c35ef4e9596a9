// The user's regional number settings and the system's default language.
#pragma once

#include <cstdint>
#include <optional>

namespace tarvolino {

class RegionalSettings {
public:
    virtual ~RegionalSettings() = default;
    // Windows-1252 characters.
    virtual char DecimalSeparator() const = 0;
    virtual char ThousandSeparator() const = 0;
    // Primary language in the low bits, sub-language in bits 10 to 15; none when
    // the system has no such identifier.
    virtual std::optional<std::uint16_t> SystemDefaultLanguageId() const = 0;
};

}  // namespace tarvolino
