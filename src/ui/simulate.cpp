/*
 * Plays user input into forms and controls through their Handle and Default methods. An action
 * first checks that its target can be reached, then opens a DispatchScope around the events it
 * causes, activates the form if needed, and only then delivers the input. Keys go to the form's
 * dialog handling first, then to its key handlers and the focused control, and last as a
 * character. The result tells whether the action could be tried, not whether a handler reacted to
 * it.
 */
#include "ui/simulate.h"

#include "ui/application.h"
#include "ui/containers.h"
#include "ui/edits.h"
#include "ui/form.h"
#include "ui/menu.h"
#include "ui/misc_controls.h"

namespace tarvolino::user {

namespace {

// The key that types `ch`, with Shift for capitals; 0 for characters without a key of
// their own (they still arrive as characters).
TKey KeyOfChar(char ch, TShiftState& shift)
{
    // Unsigned, so that a byte above 127 stays positive and ends in the default case with key 0.
    const auto c = static_cast<unsigned char>(ch);
    shift = ssNone;
    if (c >= 'a' && c <= 'z') return static_cast<TKey>(c - 'a' + 'A');
    if (c >= 'A' && c <= 'Z') {
        shift = ssShift;
        return c;
    }
    if (c >= '0' && c <= '9') return c;
    switch (c) {
    case ' ':
        return vk::Space;
    case ',':
        return vk::OemComma;
    case '.':
        return vk::OemPeriod;
    case '-':
        return vk::OemMinus;
    case '\r':
        return vk::Return;
    case '\b':
        return vk::Back;
    case '\t':
        return vk::Tab;
    case 0x1B:
        return vk::Escape;
    default:
        return 0;
    }
}

void ActivateFor(TForm& form)
{
    // A form that is active already is left alone, so repeated input does not activate it again.
    if (Application().ActiveForm() != &form) form.HandleActivate(true);
}

// Steps 2 to 4 of the keyboard routing, after the dialog keys.
void KeyAndChar(TForm& form, TKey key, TShiftState shift, char ch)
{
    // The target is fixed before the handlers run: a key handler that moves the focus does not
    // redirect this key's default action or its character.
    TControl* target = form.ActiveControl() ? form.ActiveControl() : &form;
    // A true result from HandleKeyDown suppresses only the default action; the character below is
    // still sent. Key 0 skips this step.
    if (key != 0 && !form.HandleKeyDown(key, shift)) target->DefaultKeyDown(key, shift);
    // True for Alt without Ctrl; Ctrl+Alt goes on below. Only Shift is passed to CharOfKey, which
    // would return 0 with Alt held: Alt+F offers 'f'.
    if ((shift & (ssAlt | ssCtrl)) == ssAlt) {
        // The system makes no character of Alt+key; it offers the key as an accelerator.
        if (const char sys = CharOfKey(key, shift & ssShift)) form.HandleSysChar(sys);
        return;
    }
    if (ch == 0) return;
    // The form's handlers may replace the character, or drop it by giving 0.
    ch = form.HandleChar(ch);
    if (ch != 0) target->DefaultChar(ch);
}

}  // namespace

char CharOfKey(TKey key, TShiftState shift)
{
    const bool ctrl = (shift & ssCtrl) != 0, alt = (shift & ssAlt) != 0;
    // Ctrl with a letter makes a control character counted from 1: Ctrl+A gives 1, Ctrl+C gives 3.
    // Shift makes no difference here.
    if (ctrl && !alt && key >= 'A' && key <= 'Z') return static_cast<char>(key - 'A' + 1);
    if (ctrl || alt) return 0;
    const bool upper = (shift & ssShift) != 0;
    if (key >= 'A' && key <= 'Z') return static_cast<char>(upper ? key : key - 'A' + 'a');
    // A shifted digit falls through to the default case and makes no character.
    if (key >= '0' && key <= '9' && !upper) return static_cast<char>(key);
    switch (key) {
    case vk::Space:
        return ' ';
    case vk::Return:
        return '\r';
    case vk::Escape:
        return 0x1B;
    case vk::Back:
        return '\b';
    case vk::Tab:
        return '\t';
    case vk::OemComma:
        return upper ? ';' : ',';
    case vk::OemPeriod:
        return upper ? ':' : '.';
    case vk::OemMinus:
        return upper ? '_' : '-';
    case vk::Subtract:
        return '-';
    default:
        return 0;
    }
}

bool CanReach(const TControl& control)
{
    const TForm* form = control.ParentForm();
    // A control without a parent form can't be reached, so callers may dereference ParentForm()
    // once this has returned true.
    return form && form->AcceptsInput() && control.Showing() && control.EnabledInTree();
}

bool Click(TControl& control)
{
    if (!CanReach(control)) return false;
    DispatchScope scope;
    ActivateFor(*control.ParentForm());
    if (control.CanFocus()) control.SetFocus();
    control.HandleClick();
    return true;
}

bool DoubleClick(TControl& control)
{
    if (!CanReach(control)) return false;
    DispatchScope scope;
    // The first press is a click of its own; the second one is the double click.
    Click(control);
    // The handlers of the first click may have hidden or disabled the control, so it is checked
    // again. The result stays true because that click was delivered.
    if (CanReach(control) && control.TakesDoubleClicks()) control.HandleDoubleClick();
    return true;
}

bool Focus(TControl& control)
{
    if (!CanReach(control) || !control.CanFocus()) return false;
    DispatchScope scope;
    ActivateFor(*control.ParentForm());
    return control.SetFocus();
}

bool PressKey(TForm& form, TKey key, TShiftState shift)
{
    if (!form.AcceptsInput()) return false;
    DispatchScope scope;
    ActivateFor(form);
    // A key taken as a dialog key reaches neither the key handlers nor the character step.
    if (form.HandleDialogKey(key, shift)) return true;
    KeyAndChar(form, key, shift, CharOfKey(key, shift));
    return true;
}

bool TypeText(TForm& form, std::string_view text)
{
    if (!form.AcceptsInput()) return false;
    DispatchScope scope;
    ActivateFor(form);
    // KeyAndChar looks up the active control for each character, so when one moves the focus, the
    // rest of the text goes to the new control.
    for (char ch : text) {
        TShiftState shift = ssNone;
        const TKey key = KeyOfChar(ch, shift);
        if (key != 0 && form.HandleDialogKey(key, shift)) continue;
        // Passes the character itself instead of deriving it from the key, so one without a key is
        // still typed.
        KeyAndChar(form, key, shift, ch);
    }
    return true;
}

bool TypeInto(TControl& control, std::string_view text)
{
    return Focus(control) && TypeText(*control.ParentForm(), text);
}

bool SelectText(TCustomEdit& edit, std::size_t start, std::size_t length)
{
    if (!Focus(edit)) return false;
    edit.Select(start, length);
    return true;
}

bool Pick(TListControl& list, int index)
{
    if (index < 0 || index >= list.ItemCount() || !CanReach(list)) return false;
    DispatchScope scope;
    ActivateFor(*list.ParentForm());
    list.SetFocus();
    list.HandlePick(index);
    // A row picked with the mouse closes an open drop-down list.
    if (list.Kind() == ControlKind::ComboBox) static_cast<TComboBox&>(list).HandleDropDown(false);
    return true;
}

bool DropDown(TComboBox& combo)
{
    if (!CanReach(combo)) return false;
    DispatchScope scope;
    ActivateFor(*combo.ParentForm());
    combo.SetFocus();
    combo.HandleDropDown(!combo.DroppedDown());
    return true;
}

bool ClickTab(TPageControl& pages, int index)
{
    if (index < 0 || index >= pages.PageCount() || !CanReach(pages)) return false;
    DispatchScope scope;
    ActivateFor(*pages.ParentForm());
    pages.HandleTabClick(index);
    return true;
}

bool ClickUpDown(TUpDown& up_down, bool up)
{
    if (!CanReach(up_down)) return false;
    DispatchScope scope;
    ActivateFor(*up_down.ParentForm());
    up_down.HandleButtonClick(up ? TUpDown::TUDBtnType::Up : TUpDown::TUDBtnType::Down);
    return true;
}

bool ClickMenuItem(TMenuItem& item)
{
    // The walk ends at the item without a parent, whose own flags are not checked.
    for (const TMenuItem* i = &item; i && i->Parent(); i = i->Parent())
        if (!i->Visible() || !i->Enabled()) return false;
    // Only an item at the end of a branch can be picked; one with sub-items is refused even when
    // enabled.
    if (!item.Menu() || item.Count() > 0 || item.IsSeparator()) return false;
    // A main menu is reached through its form; a popup menu opens on its own.
    if (const TForm* owner = item.Menu()->Owner(); owner && owner->Menu() == item.Menu() && !owner->AcceptsInput())
        return false;
    DispatchScope scope;
    item.Click();
    return true;
}

bool CloseBox(TForm& form)
{
    if (!form.AcceptsInput()) return false;
    DispatchScope scope;
    form.Close();
    return true;
}

bool Activate(TForm& form)
{
    if (!form.AcceptsInput()) return false;
    DispatchScope scope;
    ActivateFor(form);
    return true;
}

void SwitchToOtherProgram()
{
    DispatchScope scope;
    Application().HandleActivate(false);
}

void SwitchBack()
{
    DispatchScope scope;
    Application().HandleActivate(true);
}

TBitmap DrawRow(TListControl& list, int index, TOwnerDrawStates state, std::vector<TBitmapCanvas::Text>* texts,
                int width)
{
    TBitmap row(width, list.ItemHeight());
    TBitmapCanvas canvas(row);
    // There is no reach check here, so a row can be painted while its list is hidden or disabled.
    DispatchScope scope;
    list.DrawItem(index, canvas, {0, 0, width, list.ItemHeight()}, state);
    if (texts) *texts = canvas.Texts();
    return row;
}

}  // namespace tarvolino::user
