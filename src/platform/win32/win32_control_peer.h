// One control of the toolkit as a real window: created from the control, kept in sync
// with its state, and feeding the window's notifications back into the control.
#pragma once

#include <windows.h>
#include <commctrl.h>
#include <windowsx.h>

#include <map>
#include <optional>
#include <string>

#include "platform/win32/wide_text.h"
#include "platform/win32/win32_canvas.h"
#include "platform/win32/win32_gdi.h"
#include "platform/win32/win32_peers.h"
#include "platform/win32/win32_windows.h"
#include "ui/buttons.h"
#include "ui/containers.h"
#include "ui/edits.h"
#include "ui/form.h"
#include "ui/lists.h"
#include "ui/misc_controls.h"
#include "ui/peer.h"

namespace tarvolino::win32_toolkit {

constexpr wchar_t kFormClass[] = L"TarvolinoForm";  // FormWindowClass
constexpr wchar_t kContainerClass[] = L"TarvolinoContainer";

class Win32ControlPeer;

// Marks the peer's own updates of its window, whose notifications are not user input.
// Scoped, so that an exception thrown by a handler meanwhile cannot leave the peer
// ignoring its window for good.
class Updating {
public:
    explicit Updating(int& depth) : depth_(depth) { ++depth_; }
    ~Updating() { --depth_; }
    Updating(const Updating&) = delete;
    Updating& operator=(const Updating&) = delete;

private:
    int& depth_;
};

// Children are found by their control identifier: WM_MEASUREITEM arrives while the

// Children are found by their control identifier: WM_MEASUREITEM arrives while the
// child is still being created, before anything else could be attached to it.
std::map<int, Win32ControlPeer*>& PeersById();
std::map<HWND, Win32ControlPeer*>& PeersByWindow();
int NextControlId();

DWORD LabelAlignment(TAlignment alignment);
// The window styles of a form's border and stacking.
void FormStyles(const TForm& form, DWORD& style, DWORD& ex_style);
// The modifiers held with the key message being handled.
TShiftState CurrentShift();
bool HasCaption(HWND hwnd);
std::wstring WindowText(HWND hwnd);
// Rich edits count a line break as one character; the toolkit counts CR LF as two.
long RichOffset(const std::string& text, std::size_t offset);

class Win32ControlPeer final : public ControlPeer {
public:
    Win32ControlPeer(TControl& control)
        : control_(control), id_(control.Kind() == ControlKind::Form ? 0 : NextControlId())
    {
        if (id_ != 0) PeersById()[id_] = this;
        Create();
        if (hwnd_ != nullptr) PeersByWindow()[hwnd_] = this;
        for (Property p :
             {Property::Font, Property::Text, Property::Bounds, Property::Enabled, Property::Checked, Property::Items,
              Property::ItemIndex, Property::ReadOnly, Property::Position, Property::HotKey, Property::ActivePage,
              Property::Default, Property::CharFormat, Property::Color, Property::Visible}) {
            Sync(p);
        }
    }

    ~Win32ControlPeer() override
    {
        if (id_ != 0) PeersById().erase(id_);
        // A removed control's window may have gone with its parent's before the release,
        // and its handle may belong to another window by now.
        auto mine = PeersByWindow().find(hwnd_);
        if (hwnd_ != nullptr && mine != PeersByWindow().end() && mine->second == this) {
            PeersByWindow().erase(mine);
            if (control_.Kind() == ControlKind::Form) SetMenu(hwnd_, nullptr);  // the menu peer owns it
            if (IsWindow(hwnd_)) DestroyWindow(hwnd_);
        }
    }

    HWND hwnd() const { return hwnd_; }
    WindowHandle Handle() const override { return ToHandle(hwnd_); }
    std::optional<TRect> FrameRect() const override
    {
        RECT r{};
        if (control_.Kind() != ControlKind::Form || !GetWindowRect(hwnd_, &r)) return std::nullopt;
        return TRect{ScaleFromScreen(r.left), ScaleFromScreen(r.top), ScaleFromScreen(r.right),
                     ScaleFromScreen(r.bottom)};
    }
    // The form's window was moved: its position becomes the form's.
    void FollowWindow()
    {
        RECT r{};
        if (following_ || updating() || IsIconic(hwnd_) || IsZoomed(hwnd_) || !IsWindowVisible(hwnd_) ||
            !GetWindowRect(hwnd_, &r))
            return;
        const int left = ScaleFromScreen(r.left), top = ScaleFromScreen(r.top);
        if (left == control_.Left() && top == control_.Top()) return;
        following_ = true;
        control_.SetBounds(left, top, control_.Width(), control_.Height());
        following_ = false;
    }
    TControl& control() { return control_; }
    bool updating() const { return updating_ > 0; }

    void Sync(Property property) override
    {
        if (hwnd_ == nullptr) return;
        Updating guard(updating_);
        Apply(property);
    }

    // A notification from the control's window (WM_COMMAND code or WM_NOTIFY).
    LRESULT Command(UINT code);
    LRESULT Notify(NMHDR* header);
    // A combo box's list opened or closed: the control learns it from the window.
    void SyncDroppedDown();
    void DrawItem(DRAWITEMSTRUCT& draw);
    void MeasureItem(MEASUREITEMSTRUCT& measure)
    {
        if (auto* list = dynamic_cast<TListControl*>(&control_)) measure.itemHeight = ScaleToScreen(list->ItemHeight());
    }

    // The answer to WM_CTLCOLOR*: colours set in the control's device context and the
    // brush its background is painted with.
    HBRUSH Colors(HDC dc)
    {
        SetTextColor(dc, ToColorRef(control_.Font().color));
        switch (control_.Kind()) {
        case ControlKind::Label:
        case ControlKind::Button:
        case ControlKind::CheckBox:
        case ControlKind::RadioButton: {
            SetBkMode(dc, TRANSPARENT);
            auto* label = dynamic_cast<TLabel*>(&control_);
            if (label != nullptr && label->Transparent()) {
                PaintBehind(dc);
                return static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
            }
            // The face colour they start with stands for "as the parent": a label on a
            // coloured panel is painted in the panel's colour.
            if (control_.Color() == clBtnFace) {
                return BrushFor(control_.Parent() != nullptr ? control_.Parent()->Color() : clBtnFace);
            }
            return background_.For(control_.Color());
        }
        default:
            // Edits (read-only ones too), list and combo boxes: text on the control's colour.
            SetBkMode(dc, OPAQUE);
            SetBkColor(dc, ToColorRef(control_.Color()));
            return background_.For(control_.Color());
        }
    }

    void PaintContainer(HDC dc)
    {
        RECT r;
        GetClientRect(hwnd_, &r);
        if (control_.Kind() == ControlKind::GroupBox) {
            HGDIOBJ old = SelectObject(dc, FontFor(control_.Font()));
            TEXTMETRICW tm{};
            GetTextMetricsW(dc, &tm);
            RECT frame = r;
            frame.top += tm.tmHeight / 2;
            DrawEdge(dc, &frame, EDGE_ETCHED, BF_RECT);
            std::wstring caption = L" ";
            caption.append(Wide(StripAccelerator(control_.Caption()))).append(L" ");
            SetBkColor(dc, ToColorRef(control_.Color()));
            SetTextColor(dc, ToColorRef(control_.Font().color));
            SetBkMode(dc, OPAQUE);
            if (caption.size() > 2) TextOutW(dc, 8, 0, caption.c_str(), static_cast<int>(caption.size()));
            SelectObject(dc, old);
        } else if (control_.Kind() == ControlKind::Image) {
            const auto& image = static_cast<TImage&>(control_);
            const TBitmap& picture = image.Picture();
            if (image.Stretch()) {
                DrawPicture(dc, r, picture);
                return;
            }
            // Pictures are designed in the same units as the layout and scale with it.
            int width = ScaleToScreen(picture.Width());
            int height = ScaleToScreen(picture.Height());
            int x = image.Center() ? (r.right - width) / 2 : 0;
            int y = image.Center() ? (r.bottom - height) / 2 : 0;
            DrawPicture(dc, {x, y, x + width, y + height}, picture);
        }
    }

    // The background a container shows where it paints nothing: an image has none of its
    // own and shows its parent's colour.
    TColor BackgroundColor() const
    {
        if (control_.Kind() == ControlKind::Image && control_.Parent() != nullptr) return control_.Parent()->Color();
        return control_.Color();
    }

    // What lies behind a transparent label, painted into the label's device context: its
    // parent's colour and the pictures and panels below it.
    void PaintBehind(HDC dc)
    {
        TControl* parent = control_.Parent();
        if (parent == nullptr) return;
        RECT mine;
        GetClientRect(hwnd_, &mine);
        FillRect(dc, &mine, BrushFor(parent->Color()));
        POINT origin{0, 0};
        MapWindowPoints(hwnd_, GetParent(hwnd_), &origin, 1);
        for (const auto& sibling : parent->Controls()) {
            if (sibling.get() == &control_) break;  // only what lies below
            auto* below = static_cast<Win32ControlPeer*>(sibling->Peer());
            const ControlKind kind = sibling->Kind();
            if (below == nullptr || !IsWindowVisible(below->hwnd_) ||
                (kind != ControlKind::Image && kind != ControlKind::Panel && kind != ControlKind::GroupBox)) {
                continue;
            }
            POINT at{0, 0};
            MapWindowPoints(below->hwnd_, GetParent(hwnd_), &at, 1);
            RECT area;
            GetClientRect(below->hwnd_, &area);
            POINT saved;
            OffsetViewportOrgEx(dc, at.x - origin.x, at.y - origin.y, &saved);
            FillRect(dc, &area, BrushFor(below->BackgroundColor()));
            below->PaintContainer(dc);
            SetViewportOrgEx(dc, saved.x, saved.y, nullptr);
        }
    }

    // The mouse on a window that reports no clicks itself (forms, containers, edits): a
    // press and release inside is a click; the second press of a double click is the
    // double click and makes no click of its own.
    void MouseDown(bool capture)
    {
        pressed_ = true;
        if (capture) SetCapture(hwnd_);
    }
    void MouseUp(LPARAM lp, bool capture)
    {
        if (capture && GetCapture() == hwnd_) ReleaseCapture();
        if (!pressed_) return;
        pressed_ = false;
        POINT at{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
        RECT client;
        GetClientRect(hwnd_, &client);
        if (PtInRect(&client, at)) control_.HandleClick();
    }
    void MouseDoubleClick()
    {
        pressed_ = false;
        control_.HandleDoubleClick();
    }

private:
    HWND ParentWindow() const
    {
        TControl* parent = control_.Parent();
        if (parent == nullptr) return nullptr;
        return PeerWindow(*parent);
    }

    void Create();
    void Apply(Property property);
    bool ShownInParent() const
    {
        if (!control_.Visible()) return false;
        TControl* parent = control_.Parent();
        if (parent == nullptr) return false;  // removed; the window waits for its release
        if (parent != nullptr && parent->Kind() == ControlKind::PageControl) {
            return static_cast<TPageControl*>(parent)->ActivePage() == &control_;
        }
        return true;
    }
    static LRESULT CALLBACK EditMouseProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR self);
    void PlaceSheet();
    void PlaceSheets();
    void ApplyCharFormats();
    void Restyle();
    void CentreLine();

    TControl& control_;
    int id_;
    HWND hwnd_ = nullptr;
    int updating_ = 0;
    bool following_ = false;  // the window moved; the form takes its place, not back
    bool pressed_ = false;
    OwnedBrush background_;
};

// The peer of a child window, of the control whose part asks for its colours, of a
// control identifier; nullptr when there is none.
Win32ControlPeer* PeerOfChild(HWND child);
Win32ControlPeer* PeerOfColored(HWND window);
Win32ControlPeer* PeerOfId(UINT id);

}  // namespace tarvolino::win32_toolkit
