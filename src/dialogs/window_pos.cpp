/*
 * Carries a window's left and top edges between the window and the settings store. The two
 * TransferWindowPos functions work in either direction, the shorter one filling in the usual path
 * and section. RestoreWindowPos only reads, and leaves the final placing to PlaceForm.
 */
#include "dialogs/window_pos.h"

#include "config/transfer_ini_file.h"
#include "ui/form.h"
#include "ui/window_placement.h"

#include <optional>
#include <string>

namespace tarvolino {

void TransferWindowPos(Registry& registry, std::string_view path, std::string_view section, std::string_view prefix,
                       TControl& window, bool write)
{
    TTransferIniFile store(registry, std::string(path));
    // The current edge goes in as the starting value: it is what gets written, or what remains
    // when reading finds nothing.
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

void RestoreWindowPos(Registry& registry, std::string_view prefix, TForm& window, const TForm* beside)
{
    TTransferIniFile store(registry, std::string(kSettingsStorePath));
    const std::string x_key = std::string(prefix) + "XPos", y_key = std::string(prefix) + "YPos";
    std::optional<TPoint> stored;
    // A missing edge stays where the window is.
    if (store.ValueExists(kGeneralSection, x_key) || store.ValueExists(kGeneralSection, y_key)) {
        // With only an XPos of 300 stored and the window's top at 40, the point is (300, 40).
        TPoint at{window.Left(), window.Top()};
        store.TransferInteger(false, kGeneralSection, at.x, x_key);
        store.TransferInteger(false, kGeneralSection, at.y, y_key);
        stored = at;
    }
    PlaceForm(window, stored, beside);
}

}  // namespace tarvolino
