#include "dialogs/window_pos.h"

#include "config/transfer_ini_file.h"
#include "ui/control.h"

#include <string>

namespace tarvolino {

void TransferWindowPos(Registry& registry, std::string_view path, std::string_view section, std::string_view prefix,
                       TControl& window, bool write)
{
    TTransferIniFile store(registry, std::string(path));
    int left = window.Left();
    store.TransferInteger(write, section, left, std::string(prefix) + "XPos");
    if (!write) window.SetLeft(left);
    int top = window.Top();
    store.TransferInteger(write, section, top, std::string(prefix) + "YPos");
    if (!write) window.SetTop(top);
}

void TransferWindowPos(Registry& registry, std::string_view prefix, TControl& window, bool write)
{
    TransferWindowPos(registry, kSettingsStorePath, kGeneralSection, prefix, window, write);
}

}  // namespace tarvolino
