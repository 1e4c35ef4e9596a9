/*
 * Builds the German text of a shortcut value: ShortCutToText splits it, KeyName names the key and
 * ShiftStateToText writes the modifiers in front.
 */
#include "ui/types.h"

namespace tarvolino {

namespace {

// The empty string means the key has no name; ShortCutToText relies on that.
std::string KeyName(TKey key)
{
    if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9')) return std::string(1, static_cast<char>(key));
    // Appending, not "F" + ...: gcc 12 warns falsely on that form (-Wrestrict).
    std::string numbered;
    // Covers F1 to F24: F12 is 0x7B, and 0x7B - 0x70 + 1 = 12.
    if (key >= vk::F1 && key <= vk::F1 + 23) numbered.append("F").append(std::to_string(key - vk::F1 + 1));
    // The digits of the numeric pad: 0x65 gives "Num 5".
    if (key >= 0x60 && key <= 0x69) numbered.append("Num ").append(std::to_string(key - 0x60));
    if (!numbered.empty()) return numbered;
    switch (key) {
    case vk::Back:
        return "Rücktaste";
    case vk::Tab:
        return "Tab";
    case vk::Return:
        return "Eingabe";
    case vk::Escape:
        return "Esc";
    case vk::Space:
        return "Leertaste";
    case vk::PageUp:
        return "Bild auf";
    case vk::PageDown:
        return "Bild ab";
    case vk::End:
        return "Ende";
    case vk::Home:
        return "Pos1";
    case vk::Left:
        return "Links";
    case vk::Up:
        return "Nach oben";
    case vk::Right:
        return "Rechts";
    case vk::Down:
        return "Nach unten";
    case vk::Insert:
        return "Einfg";
    case vk::Delete:
        return "Entf";
    case vk::OemComma:
        return ",";
    case vk::OemMinus:
        return "-";
    case vk::OemPeriod:
        return ".";
    case 0xBB:
        return "+";
    case 0x6A:
        return "Num *";
    case 0x6B:
        return "Num +";
    case vk::Subtract:
        return "Num -";
    case vk::Decimal:
        return "Num ,";
    case 0x6F:
        return "Num /";
    default:
        return std::string();
    }
}

}  // namespace

std::string ShiftStateToText(TShiftState shift)
{
    std::string text;
    // The order is fixed, and each part ends in "+" so that the key name can follow directly.
    if (shift & ssShift) text += "Umschalt+";
    if (shift & ssCtrl) text += "Strg+";
    if (shift & ssAlt) text += "Alt+";
    return text;
}

// 0xC052 has the Ctrl and Alt bits and the key 0x52, so it becomes "Strg+Alt+R".
std::string ShortCutToText(TShortCut shortcut)
{
    const std::string name = KeyName(ShortCutKey(shortcut));
    // Without this, modifiers on an unnamed key would give a dangling "Strg+".
    if (name.empty()) return std::string();
    return ShiftStateToText(ShortCutShift(shortcut)) + name;
}

}  // namespace tarvolino
