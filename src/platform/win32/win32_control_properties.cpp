// The control peer's property switch: one control property carried to its window.
#include "platform/win32/win32_control_peer.h"

#include <richedit.h>
#include <windowsx.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/win32/win32_hot_key_field.h"
#include "platform/win32/win32_windows.h"
#include "ui/application.h"

namespace tarvolino::win32_toolkit {

// Reads the property's current value from control_ and writes it to hwnd_. The kind is tested
// before each static_cast, so a property that a kind does not have does nothing. Some cases lead
// on to others: Items ends with ItemIndex, a form's Visible runs WindowState, and a page control
// passes Bounds and ActivePage to its children through their peers.
void Win32ControlPeer::Apply(Property property)
{
    const ControlKind kind = control_.Kind();
    switch (property) {
    case Property::Text: {
        // A sheet's caption is drawn by the tab control that holds it, so it goes to the parent
        // window as the text of the tab at PageIndex. The local copy is needed because pszText
        // points to writable text.
        if (kind == ControlKind::TabSheet) {
            std::wstring caption = Wide(control_.Caption());
            TCITEMW item{};
            item.mask = TCIF_TEXT;
            item.pszText = caption.data();
            SendMessageW(ParentWindow(), TCM_SETITEMW, static_cast<TTabSheet&>(control_).PageIndex(),
                         reinterpret_cast<LPARAM>(&item));
            PlaceSheets();
            return;
        }
        // These kinds take no window text here: a list box is filled by Items, a page control gets
        // its captions from its sheets, and UpDown and HotKey have the cases Position and HotKey.
        if (kind == ControlKind::ListBox || kind == ControlKind::PageControl || kind == ControlKind::UpDown ||
            kind == ControlKind::HotKey) {
            return;
        }
        if (kind == ControlKind::ComboBox &&
            static_cast<TComboBox&>(control_).Style() == TComboBoxStyle::DropDownList) {
            return;  // shows the selected row
        }
        std::wstring text = Wide(control_.Text());
        SetWindowTextW(hwnd_, text.c_str());
        // Setting the window text replaces the whole content of a rich edit and its formatting
        // with it, so the formats go on again afterwards.
        if (kind == ControlKind::RichEdit) ApplyCharFormats();
        if (kind == ControlKind::GroupBox) InvalidateRect(hwnd_, nullptr, TRUE);
        return;
    }
    case Property::Bounds: {
        if (kind == ControlKind::TabSheet) {
            PlaceSheet();
            return;
        }
        if (following_) return;  // the window is where the form now says
        // A maximised form keeps the screen.
        if (kind == ControlKind::Form && static_cast<TForm&>(control_).WindowState() == TWindowState::Maximized &&
            control_.Visible())
            return;
        // A maximised form gets this far only while it is hidden; it then takes its ordinary
        // bounds.
        TRect b = control_.BoundsRect();
        int width = ScaleToScreen(b.Width());
        int height = ScaleToScreen(b.Height());
        if (kind == ControlKind::Form) {
            const auto& form = static_cast<TForm&>(control_);
            // A form with a client size is sized from that and not from its bounds.
            // AdjustWindowRectEx grows the rectangle outwards, so its left and top turn negative
            // and the size must be taken as a difference. With a client area of 400 by 300 and a
            // frame of 8 at the sides and bottom and 31 at the top, r becomes -8, -31, 408, 308,
            // which gives 416 by 339.
            if (form.ClientWidth() > 0 && form.ClientHeight() > 0) {
                RECT r{0, 0, ScaleToScreen(form.ClientWidth()), ScaleToScreen(form.ClientHeight())};
                AdjustWindowRectEx(&r, static_cast<DWORD>(GetWindowLongPtrW(hwnd_, GWL_STYLE)),
                                   GetMenu(hwnd_) != nullptr,
                                   static_cast<DWORD>(GetWindowLongPtrW(hwnd_, GWL_EXSTYLE)));
                width = r.right - r.left;
                height = r.bottom - r.top;
            }
        }
        if (kind == ControlKind::ComboBox) {
            // The height of a combo box's window includes its drop-down list.
            height += ScaleToScreen(static_cast<TComboBox&>(control_).ItemHeight()) *
                      std::max(1, static_cast<TComboBox&>(control_).DropDownCount());
        }
        MoveWindow(hwnd_, ScaleToScreen(b.left), ScaleToScreen(b.top), width, height, TRUE);
        CentreLine();
        // The sheets lie inside the page control, so they are placed anew once it has its new
        // size. A child without a peer is passed over.
        if (kind == ControlKind::PageControl) {
            for (const auto& child : control_.Controls()) {
                if (child->Peer() != nullptr) child->Peer()->Sync(Property::Bounds);
            }
        }
        return;
    }
    case Property::Visible:
        if (kind == ControlKind::Form) {
            const auto& form = static_cast<TForm&>(control_);
            if (!form.Visible()) {
                ShowWindow(hwnd_, SW_HIDE);
                return;
            }
            // A modal form is owned by the form it came from, and so stays above it; so does
            // a form over its background (with the message boxes it owns).
            const TForm* above = form.ModalOwner() != nullptr ? form.ModalOwner() : form.StaysAbove();
            HWND owner = above != nullptr ? PeerWindow(*above) : nullptr;
            // For a top-level window this index sets the owner, not a parent. It is written at
            // each showing, and a null clears the owner left from an earlier one.
            SetWindowLongPtrW(hwnd_, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(owner));
            // The size is read from the window itself, frame included, so the bounds must have
            // been applied before. On a screen of 1920 by 1080, a window of 416 by 339 goes to x =
            // 752 and y = 370. The zeros passed as size are ignored because of SWP_NOSIZE.
            if (form.Position() == TPosition::ScreenCenter) {
                RECT r;
                GetWindowRect(hwnd_, &r);
                int x = (GetSystemMetrics(SM_CXSCREEN) - (r.right - r.left)) / 2;
                int y = (GetSystemMetrics(SM_CYSCREEN) - (r.bottom - r.top)) / 2;
                SetWindowPos(hwnd_, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            }
            // A caption-less form that covers the screen is sized while still hidden, so it
            // is never seen at its normal size.
            const bool covers_screen = form.WindowState() == TWindowState::Maximized && !HasCaption(hwnd_);
            if (covers_screen) Apply(Property::WindowState);
            // Shown without activation: the form becomes active after its OnShow, when the
            // toolkit activates it (Property::Active).
            ShowWindow(hwnd_, SW_SHOWNA);
            // The other forms are shown first and then minimised, zoomed or left as they are.
            // WindowState does its work only for a visible form, which this one is by now.
            if (!covers_screen) Apply(Property::WindowState);
        } else {
            // The test is ShownInParent and not the control's own Visible, since ActivePage sends
            // its page control's children here to be shown or hidden.
            ShowWindow(hwnd_, ShownInParent() ? SW_SHOWNA : SW_HIDE);
        }
        return;
    case Property::Enabled:
        if (kind == ControlKind::Form) {
            // A form held back by a modal one stays disabled whatever its own Enabled says, so
            // this property must be applied again when either of the two changes.
            EnableWindow(hwnd_, control_.Enabled() && !static_cast<TForm&>(control_).DisabledByModal());
        } else {
            EnableWindow(hwnd_, control_.Enabled());
        }
        return;
    case Property::WindowState:
        // A hidden form is left alone, because these ShowWindow commands would make it appear. Its
        // state is applied when Visible next shows it.
        if (kind == ControlKind::Form && control_.Visible()) {
            switch (static_cast<TForm&>(control_).WindowState()) {
            case TWindowState::Normal:
                // SW_RESTORE also activates the window, so it is sent only when there is something
                // to restore.
                if (IsIconic(hwnd_) || IsZoomed(hwnd_)) ShowWindow(hwnd_, SW_RESTORE);
                break;
            case TWindowState::Minimized:
                ShowWindow(hwnd_, SW_MINIMIZE);
                break;
            case TWindowState::Maximized:
                if (HasCaption(hwnd_)) {
                    ShowWindow(hwnd_, SW_MAXIMIZE);
                } else {
                    // A window without caption covers the screen itself: zoomed, it would
                    // wait for a window manager to size it (Wine without one never does).
                    SetWindowPos(hwnd_, nullptr, 0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN),
                                 SWP_NOZORDER | SWP_NOACTIVATE);
                }
                break;
            }
        }
        return;
    case Property::Font:
        // The window goes on using this font handle and makes no copy, so the font must live as
        // long as the window draws with it.
        SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(FontFor(control_.Font())), TRUE);
        if (kind == ControlKind::RichEdit) ApplyCharFormats();
        CentreLine();
        return;
    case Property::Checked:
        if (kind == ControlKind::CheckBox) {
            SendMessageW(hwnd_, BM_SETCHECK, static_cast<TCheckBox&>(control_).Checked() ? BST_CHECKED : BST_UNCHECKED,
                         0);
        } else if (kind == ControlKind::RadioButton) {
            // The message sets this one button and does not clear the others of its group.
            SendMessageW(hwnd_, BM_SETCHECK,
                         static_cast<TRadioButton&>(control_).Checked() ? BST_CHECKED : BST_UNCHECKED, 0);
        }
        return;
    case Property::Items: {
        if (kind != ControlKind::ListBox && kind != ControlKind::ComboBox) return;
        auto& list = static_cast<TListControl&>(control_);
        const bool combo = kind == ControlKind::ComboBox;
        // The list is filled from scratch each time. The reset also drops the selected row, which
        // is why ItemIndex is applied after the last item is in.
        SendMessageW(hwnd_, combo ? CB_RESETCONTENT : LB_RESETCONTENT, 0, 0);
        for (int i = 0; i < list.ItemCount(); ++i) {
            std::wstring item = Wide(list.Item(i));
            SendMessageW(hwnd_, combo ? CB_ADDSTRING : LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
        }
        Apply(Property::ItemIndex);
        return;
    }
    case Property::ItemIndex:
        if (kind == ControlKind::ComboBox) {
            const auto& combo = static_cast<TComboBox&>(control_);
            // Without a selection CB_GETCURSEL answers CB_ERR, which is -1, so an ItemIndex of -1
            // counts as equal here.
            if (SendMessageW(hwnd_, CB_GETCURSEL, 0, 0) == combo.ItemIndex())
                return;  // typing there cleared it already
            // Clearing the selection clears an editable combo's text too; the text is a
            // property of its own.
            std::wstring text = WindowText(hwnd_);
            SendMessageW(hwnd_, CB_SETCURSEL, static_cast<WPARAM>(combo.ItemIndex()), 0);
            // The text is put back only when the selection was cleared. With a row selected, the
            // combo box shows that row's text, which must stay.
            if (combo.ItemIndex() < 0 && combo.Style() == TComboBoxStyle::DropDown) SetWindowTextW(hwnd_, text.c_str());
        } else if (kind == ControlKind::ListBox) {
            SendMessageW(hwnd_, LB_SETCURSEL, static_cast<WPARAM>(static_cast<TListBox&>(control_).ItemIndex()), 0);
        }
        return;
    case Property::Selection:
        if (auto* edit = dynamic_cast<TCustomEdit*>(&control_)) {
            const std::string& text = edit->Text();
            if (kind == ControlKind::RichEdit) {
                // Both ends are converted from the start of the text. Converting the length alone
                // would go wrong wherever the offset of a position depends on the text before it.
                CHARRANGE range{RichOffset(text, edit->SelStart()),
                                RichOffset(text, edit->SelStart() + edit->SelLength())};
                SendMessageW(hwnd_, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&range));
            } else {
                // The end is the position after the last selected character: start 5 and length 3
                // select from 5 to 8. A length of 0 only places the caret.
                SendMessageW(hwnd_, EM_SETSEL, edit->SelStart(), edit->SelStart() + edit->SelLength());
            }
        }
        return;
    case Property::ReadOnly:
        if (auto* edit = dynamic_cast<TCustomEdit*>(&control_))
            SendMessageW(hwnd_, EM_SETREADONLY, edit->ReadOnly(), 0);
        return;
    case Property::Position:
        if (kind == ControlKind::UpDown) {
            const auto& updown = static_cast<TUpDown&>(control_);
            // The range goes first because the position is clamped to the range in force. Going
            // from 0..10 to 0..100 with position 50, the other order would stop at 10.
            SendMessageW(hwnd_, UDM_SETRANGE32, updown.Min(), updown.Max());
            SendMessageW(hwnd_, UDM_SETPOS32, 0, updown.Position());
        }
        return;
    case Property::HotKey:
        // The field's window shows its text: the combination named as the menus name it.
        if (kind == ControlKind::HotKey)
            SetWindowTextW(hwnd_, HotKeyFieldText(static_cast<THotKey&>(control_).HotKey()).c_str());
        return;
    case Property::ActivePage:
        if (kind == ControlKind::PageControl) {
            SendMessageW(hwnd_, TCM_SETCURSEL,
                         static_cast<WPARAM>(static_cast<TPageControl&>(control_).ActivePageIndex()), 0);
            // Selecting a tab by message neither notifies the parent nor swaps the pages, so each
            // child is asked to show or hide itself.
            for (const auto& child : control_.Controls()) {
                if (child->Peer() != nullptr) child->Peer()->Sync(Property::Visible);
            }
        }
        return;
    case Property::Focus:
        // Only inside the active window: an inactive form gets its focus back from
        // WM_SETFOCUS when it is activated, and must not steal the activation meanwhile.
        if (GetActiveWindow() == GetAncestor(hwnd_, GA_ROOT)) SetFocus(hwnd_);
        return;
    case Property::Active:
        if (kind == ControlKind::Form && IsWindowVisible(hwnd_)) {
            // While a message box or modal window of the form is open, that one comes to
            // the front with it and takes the activation.
            HWND popup = GetLastActivePopup(hwnd_);
            // GetLastActivePopup answers the form itself when it has no popup. A popup that is
            // hidden or disabled cannot take the activation, so the form takes it then.
            if (popup == nullptr || !IsWindowVisible(popup) || !IsWindowEnabled(popup)) popup = hwnd_;
            if (GetForegroundWindow() != popup) SetForegroundWindow(popup);
            if (GetActiveWindow() != popup) SetActiveWindow(popup);
            // The form is raised first and its popup second, so that the popup ends up on top.
            SetWindowPos(hwnd_, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
            if (popup != hwnd_) SetWindowPos(popup, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        }
        return;
    case Property::Default:
        if (kind == ControlKind::Button) {
            SendMessageW(hwnd_, BM_SETSTYLE,
                         static_cast<TButton&>(control_).Default() ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
        }
        return;
    case Property::CharFormat:
        if (kind == ControlKind::RichEdit) ApplyCharFormats();
        return;
    case Property::Color:
        // A rich edit holds its background colour itself and must be told of it. The other kinds
        // are only asked to repaint.
        if (kind == ControlKind::RichEdit)
            SendMessageW(hwnd_, EM_SETBKGNDCOLOR, 0, static_cast<LPARAM>(ToColorRef(control_.Color())));
        InvalidateRect(hwnd_, nullptr, TRUE);
        return;
    case Property::Picture:
        InvalidateRect(hwnd_, nullptr, TRUE);
        return;
    case Property::Style:
        if (kind == ControlKind::Form) Restyle();
        if (auto* edit = dynamic_cast<TCustomEdit*>(&control_)) {
            const auto ex_style = static_cast<DWORD>(GetWindowLongPtrW(hwnd_, GWL_EXSTYLE));
            const DWORD framed = edit->Framed() ? ex_style | WS_EX_CLIENTEDGE : ex_style & ~WS_EX_CLIENTEDGE;
            SetWindowLongPtrW(hwnd_, GWL_EXSTYLE, static_cast<LONG_PTR>(framed));
            // Windows keeps the old frame measurements after a style change until SWP_FRAMECHANGED
            // makes it work them out again. CentreLine comes after that, when the client area has
            // its new size.
            SetWindowPos(hwnd_, nullptr, 0, 0, 0, 0,
                         SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
            CentreLine();
        }
        if (kind == ControlKind::Label) {
            // The alignments are values of one field and not separate bits, so the old one is
            // cleared first. Centre (1) put over right (2) would give 3, which is SS_ICON.
            DWORD style = static_cast<DWORD>(GetWindowLongPtrW(hwnd_, GWL_STYLE)) & ~static_cast<DWORD>(SS_TYPEMASK);
            SetWindowLongPtrW(hwnd_, GWL_STYLE, static_cast<LONG_PTR>(style | LabelAlignment(control_.Alignment())));
            InvalidateRect(hwnd_, nullptr, TRUE);
        }
        return;
    case Property::Hint:
        return;  // a translation key, not for the user's eyes
    }
}


}  // namespace tarvolino::win32_toolkit
