// The one-time information that the operating system may lack the euro sign.
#pragma once

#include "platform/os_version.h"

#include <string_view>

namespace tarvolino {

struct Platform;
class TTransferIniFile;

inline constexpr long kEuroSignHelpTopic = 1130;

// NT below 4, or 4.0 with a service pack text sorting before "Service Pack 4"; the 95
// family below 4, or 4 with a minor version below 10.
bool OsMayLackEuroSign(const OsVersion& version);

// Shows the information when the system may lack the sign (Yes opens the help at its
// topic) and stores "EuroCurrencySymbolInfoSeen" as true in every case.
void ShowEuroSignInfo(TTransferIniFile& store, Platform& platform, std::string_view helpFile);

// Start-up step: runs ShowEuroSignInfo unless "EuroCurrencySymbolInfoSeen" is set.
void EuroSignInfoAtStartUp(TTransferIniFile& store, Platform& platform, std::string_view helpFile);

}  // namespace tarvolino
