// The user, simulated: clicks, keys, typing, picks. Each action goes through the same
// input entry points that the backend's windows call for a real message, in the order
// the system delivers them (a click first moves the focus and activates the window).
// An action the user could not do (the form hidden or disabled by a modal form, the
// control not showing or disabled) does nothing and returns false.
#pragma once

#include "ui/canvas.h"
#include "ui/lists.h"
#include "ui/types.h"

#include <string_view>

namespace tarvolino {

class TControl;
class TComboBox;
class TCustomEdit;
class TForm;
class TMenuItem;
class TPageControl;
class TUpDown;

namespace user {

// Whether the user can reach the control now.
bool CanReach(const TControl& control);

bool Click(TControl& control);
// The first click's events, then OnDblClick where the system reports one.
bool DoubleClick(TControl& control);
// Moves the focus there (a click into it, or tabbing to it).
bool Focus(TControl& control);
// A key pressed where the focus is in the form (the form itself when nothing has it).
bool PressKey(TForm& form, TKey key, TShiftState shift = ssNone);
// Types each character as a key press where the focus is.
bool TypeText(TForm& form, std::string_view text);
// Focuses the control and types into it.
bool TypeInto(TControl& control, std::string_view text);
// Selects part of an edit's text with the mouse.
bool SelectText(TCustomEdit& edit, std::size_t start, std::size_t length);
// Picks a row of a list or combo box with the mouse.
bool Pick(TListControl& list, int index);
// A click on a combo box: its list opens, or closes when it was open.
bool DropDown(TComboBox& combo);
bool ClickTab(TPageControl& pages, int index);
bool ClickUpDown(TUpDown& up_down, bool up);
// Picks a menu item (it and all its parents visible and enabled).
bool ClickMenuItem(TMenuItem& item);
// The close box of the window.
bool CloseBox(TForm& form);
// Activates a window of the program, as a click on its frame does.
bool Activate(TForm& form);
// Another program becomes active, or ours again.
void SwitchToOtherProgram();
void SwitchBack();

// Paints one row of a list as the window would, into a bitmap of the row's size.
TBitmap DrawRow(TListControl& list, int index, TOwnerDrawStates state = odNone,
                std::vector<TBitmapCanvas::Text>* texts = nullptr, int width = 120);

// The character a key makes, 0 when it makes none.
char CharOfKey(TKey key, TShiftState shift);

}  // namespace user
}  // namespace tarvolino
