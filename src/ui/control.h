// The base of every control and form: the tree of child controls, the common properties
// and events, focus, and the link to the backend peer.
//
// Ownership: a control owns its children (created with Add, kept in creation order) and
// its peer. Remove takes a child out at once and frees it later, when no event handler
// or nested message loop can still be using it (see TApplication::ReleaseLater).
//
// Events on programmatic changes, the rule of the whole toolkit (as the Windows class
// library does it):
//   - setting Checked of a check box fires OnClick when the value changes; setting a radio
//     button's Checked to true fires its OnClick (its siblings are unticked silently);
//   - setting Text of an edit, memo or rich edit fires OnChange, even with the same text;
//   - setting ItemIndex of a list or combo box, Position of an up-down, HotKey of a hot
//     key field, or the active page of a page control fires nothing;
//   - moving the focus fires OnExit/OnEnter whether the user or the program moves it;
//   - Caption, Enabled, Visible, fonts and positions fire nothing.
// A user action fires what the property setter fires plus the events of the action
// itself (OnChange and OnClick for a pick in a combo box, OnClick for a list box, an
// up-down or a tab).
//
// Mouse, as the system delivers it: a double click is the first click's events followed
// by OnDblClick (the second press makes no click of its own). Drop-down, up-down, hot
// key and page controls have no OnDblClick.
//
// Accelerators: the letter after "&" in a caption. Alt+letter, or the letter alone while
// the focused control takes no characters (or nothing has the focus), acts on the first
// showing, enabled control whose caption carries it, in creation order: a button is
// clicked, a check box or radio button takes the focus and is clicked, a label focuses
// the next focusable control after it, a group box its first focusable control, a tab
// sheet becomes the active page.
//
// Exceptions thrown by a handler run during a dispatch go to TApplication::
// HandleException; a control whose handler threw keeps taking input afterwards.
#pragma once

#include "ui/component.h"
#include "ui/peer.h"
#include "ui/types.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tarvolino {

class TForm;

enum class ControlKind {
    Form,
    Label,
    Button,
    CheckBox,
    RadioButton,
    GroupBox,
    Panel,
    Edit,
    Memo,
    RichEdit,
    ListBox,
    ComboBox,
    PageControl,
    TabSheet,
    UpDown,
    HotKey,
    Image
};

enum class TAlignment { LeftJustify, RightJustify, Center };

class TControl : public TComponent {
public:
    TControl(TControl* parent, std::string name, ControlKind kind);
    ~TControl() override;

    ControlKind Kind() const { return kind_; }
    TControl* Parent() const { return parent_; }
    // The form this control stands on; a form answers itself.
    TForm* ParentForm();
    const TForm* ParentForm() const;

    // Children in creation order.
    const std::vector<std::unique_ptr<TControl>>& Controls() const { return children_; }
    template <class T, class... Args>
    T& Add(std::string name, Args&&... args)
    {
        auto child = std::make_unique<T>(this, std::move(name), std::forward<Args>(args)...);
        T& added = *child;
        Adopt(std::move(child));
        return added;
    }
    void Remove(TControl& child);
    // This control or a descendant with that name, depth first; nullptr when none.
    TControl* Find(std::string_view name);

    // Caption and Text are one value, the window text.
    const std::string& Caption() const { return text_; }
    void SetCaption(std::string_view caption) { SetText(caption); }
    const std::string& Text() const { return text_; }
    void SetText(std::string_view text);

    // The translation key of the control.
    const std::string& Hint() const { return hint_; }
    void SetHint(std::string_view hint);

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool Visible() const { return visible_; }
    virtual void SetVisible(bool visible);
    // Visible itself and all the way up, on the active page of a page control, on a
    // form that is shown.
    bool Showing() const;

    int Left() const { return bounds_.left; }
    int Top() const { return bounds_.top; }
    int Width() const { return bounds_.Width(); }
    int Height() const { return bounds_.Height(); }
    TRect BoundsRect() const { return bounds_; }
    void SetBounds(int left, int top, int width, int height);
    void SetLeft(int left) { SetBounds(left, Top(), Width(), Height()); }
    void SetTop(int top) { SetBounds(Left(), top, Width(), Height()); }
    void SetWidth(int width) { SetBounds(Left(), Top(), width, Height()); }
    void SetHeight(int height) { SetBounds(Left(), Top(), Width(), height); }

    const TFont& Font() const { return font_; }
    void SetFont(const TFont& font);
    void SetFontStyle(TFontStyles style);
    void SetFontColor(TColor color);
    TColor Color() const { return color_; }
    void SetColor(TColor color);

    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment alignment);

    // Focus within the control's form. SetFocus returns false and changes nothing when
    // the control cannot take the focus (a kind that never does, disabled, or not
    // showing on a shown form).
    bool Focused() const;
    virtual bool CanFocus() const;
    bool SetFocus();

    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;
    TKeyEvent OnKeyDown;
    TKeyPressEvent OnKeyPress;

    // Performs a click as the program would (a button's Click, a check box toggle...).
    virtual void Click();

    // Input entry points, called by the simulation and by the backend's windows.
    // A click of the mouse (after the focus has moved, if it moves).
    virtual void HandleClick() { Click(); }
    virtual void HandleDoubleClick();
    // The window's own handling of a key that no handler consumed (caret moves, list
    // navigation, hot key capture); returns true when the key was used.
    virtual bool DefaultKeyDown(TKey key, TShiftState shift);
    // The window's own handling of a typed character that no handler discarded.
    virtual void DefaultChar(char ch);
    // The control's own rule for a typed character, after the OnKeyPress handlers saw
    // it: the character to take, 0 to discard it (both backends ask before the window
    // takes the character).
    virtual char FilterChar(char ch) const { return ch; }
    // Whether the control keeps Enter, Esc or Tab for itself instead of the dialog.
    virtual bool WantsKey(TKey key) const;
    // Whether typed characters are the control's own (edits, lists, hot key fields);
    // elsewhere a typed letter is an accelerator.
    bool TakesCharacters() const;
    // Whether the system tells the control of a double click.
    bool TakesDoubleClicks() const;
    // The control's accelerator was pressed; false when it does nothing for this kind.
    bool Accelerate();
    // Enabled itself and all the way up.
    bool EnabledInTree() const;

    ControlPeer* Peer() const { return peer_.get(); }
    // Creates the missing peers of this control and its children.
    void CreatePeers(PeerFactory& factory);
    // Drops the peers of this control and its children (their windows go away).
    void DestroyPeers();

protected:
    // Tells the peer, if any, that a property changed.
    void Changed(Property property);
    // Runs after the text changed through SetText; edits fire OnChange here.
    virtual void TextSet() {}
    // Replaces the text without telling the peer (it came from the peer's window).
    void StoreText(std::string_view text) { text_ = text; }
    virtual void ChildRemoved(TControl& child);
    // Whether a visible child is on screen when this control is (a page control shows
    // only its active page).
    virtual bool ChildShowing(const TControl& child) const;

private:
    friend class TForm;
    void Adopt(std::unique_ptr<TControl> child);

    ControlKind kind_;
    TControl* parent_;
    std::vector<std::unique_ptr<TControl>> children_;
    std::unique_ptr<ControlPeer> peer_;
    std::string text_;
    std::string hint_;
    bool enabled_ = true;
    bool visible_ = true;
    TRect bounds_;
    TFont font_;
    TColor color_ = clBtnFace;
    TAlignment alignment_ = TAlignment::LeftJustify;
};

// The control's window text with "&" accelerators removed ("&&" shows one "&").
std::string StripAccelerator(std::string_view caption);
// The accelerator character of a caption in lower case, 0 when it has none.
char AcceleratorOf(std::string_view caption);
// A character in lower case (Windows-1252 letters too), for accelerator matching.
char AcceleratorChar(char ch);

}  // namespace tarvolino
