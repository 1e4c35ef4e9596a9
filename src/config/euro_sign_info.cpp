/*
 * Decides from the system version whether the euro sign may be missing and tells the user once.
 * The start-up step reads the seen flag and, while it is unset, runs the display step, which sets
 * it.
 */
#include "config/euro_sign_info.h"

#include "config/configuration.h"
#include "config/transfer_ini_file.h"
#include "i18n/message_box.h"
#include "i18n/translation.h"
#include "platform/platform.h"

#include <string>

namespace tarvolino {

namespace {
constexpr std::string_view kInfoSeenKey = "EuroCurrencySymbolInfoSeen";
}

bool OsMayLackEuroSign(const OsVersion& version)
{
    if (version.family == OsFamily::WindowsNt)
        return version.major < 4 || (version.major == 4 && version.minor == 0 &&
                                     std::string_view(version.servicePack) < std::string_view("Service Pack 4"));
    // Windows 95 is 4.0 and gives true; Windows 98 is 4.10 and gives false.
    return version.major < 4 || (version.major == 4 && version.minor < 10);
}

void ShowEuroSignInfo(TTransferIniFile& store, Platform& platform, std::string_view helpFile)
{
    if (OsMayLackEuroSign(platform.os.Version())) {
        const std::string text =
            Translate("WaehrungssymbolInformation1") + "\r\r" + Translate("WaehrungssymbolInformation2");
        const int answer =
            ShowMessageBox(platform.messageBoxes, WindowHandle::None, text, "Tarvolino", MbYesNo | MbIconInformation);
        if (answer == IdYes) platform.help.ShowTopic(helpFile, kEuroSignHelpTopic);
    }
    // Set even if no box appeared, so later starts skip the version check too.
    bool seen = true;
    store.TransferBool(true, kGeneralSection, seen, kInfoSeenKey);
}

void EuroSignInfoAtStartUp(TTransferIniFile& store, Platform& platform, std::string_view helpFile)
{
    bool seen = false;
    store.TransferBool(false, kGeneralSection, seen, kInfoSeenKey);
    if (!seen) ShowEuroSignInfo(store, platform, helpFile);
}

}  // namespace tarvolino
