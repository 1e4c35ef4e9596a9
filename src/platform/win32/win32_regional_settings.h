// The user's regional settings and the system language from the locale functions.
#pragma once

#include "platform/regional_settings.h"

namespace tarvolino {

class Win32RegionalSettings final : public RegionalSettings {
public:
    char DecimalSeparator() const override;
    char ThousandSeparator() const override;
    std::optional<std::uint16_t> SystemDefaultLanguageId() const override;
};

}  // namespace tarvolino
