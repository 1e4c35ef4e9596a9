/*
 * Walks a control tree or a menu tree and sets captions from the keys in the hints. The
 * one-argument overloads pass TranslateKey to the two-argument ones, which recurse with that same
 * translator.
 */
#include "ui/translate_control.h"

#include "i18n/translation.h"
#include "ui/control.h"
#include "ui/menu.h"

namespace tarvolino {

namespace {

bool TakesTranslatedCaption(ControlKind kind)
{
    switch (kind) {
    case ControlKind::Button:
    case ControlKind::CheckBox:
    case ControlKind::RadioButton:
    case ControlKind::GroupBox:
    case ControlKind::Label:
    case ControlKind::TabSheet:
    case ControlKind::Form:
        return true;
    default:
        return false;
    }
}

std::string TranslateKey(std::string_view key)
{
    return Translate(key);
}

}  // namespace

void TranslateControl(TControl& control)
{
    TranslateControl(control, TranslateKey);
}

void TranslateControl(TControl& control, const Translator& translate)
{
    // An empty hint means no key. The children are still visited, so a panel without a key does
    // not hide the keys inside it. An empty translator throws std::bad_function_call at the first
    // key.
    if (!control.Hint().empty()) {
        // The lookup happens for every key (a missing one is recorded), whatever the class.
        std::string text = translate(control.Hint());
        if (TakesTranslatedCaption(control.Kind())) control.SetCaption(text);
    }
    for (const auto& child : control.Controls()) TranslateControl(*child, translate);
}

void TranslateMenuItem(TMenuItem& item)
{
    TranslateMenuItem(item, TranslateKey);
}

void TranslateMenuItem(TMenuItem& item, const Translator& translate)
{
    // No class test here, unlike for controls.
    if (!item.Hint().empty()) item.SetCaption(translate(item.Hint()));
    for (int i = 0; i < item.Count(); ++i) TranslateMenuItem(item.Items(i), translate);
}

}  // namespace tarvolino
