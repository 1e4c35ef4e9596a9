// The settings the fuzz targets start from: the defaults of a German system.
#pragma once

#include "config/settings.h"
#include "config/settings_defaults.h"
#include "money/regional.h"

namespace tarvolino {

inline const CapturedRegionalValues kGerman{',', '.', language_index::German, country_index::Germany,
                                            language_index::German};

inline const TSettings& GermanDefaultSettings()
{
    static const TSettings settings = [] {
        TSettings s;
        SettingsToDefaults(s, kGerman);
        FillEmptySymbolLists(s, kGerman);
        RebuildSymbolSets(s);
        return s;
    }();
    return settings;
}

}  // namespace tarvolino
