/*
 * Keeps the tree of controls: a parent owns its children, and a child points back to its parent.
 * Setters store the value first and then tell the peer, if there is one, so the tree also works
 * without peers. Whether a control shows or is enabled depends on its ancestors too, while the
 * focus is kept by the form at the root. A removed control leaves the tree at once but is freed
 * later by the application.
 */
#include "ui/control.h"

#include "ui/application.h"
#include "ui/containers.h"
#include "ui/form.h"

#include <algorithm>
#include <cassert>

namespace tarvolino {

TControl::TControl(TControl* parent, std::string name, ControlKind kind)
    : TComponent(std::move(name)), kind_(kind), parent_(parent)
{
    assert((parent != nullptr || kind == ControlKind::Form) && "a control needs a parent");
    // The font is copied once, so a later change of the parent's font does not reach this control.
    if (parent) font_ = parent->font_;
}

TControl::~TControl()
{
    // Children go first, last created first, so that a peer never outlives its parent's.
    while (!children_.empty()) children_.pop_back();
    peer_.reset();
}

// Climbs to the root, so a form finds itself. The result is nullptr when the root is no form, as
// for a control that was removed.
TForm* TControl::ParentForm()
{
    TControl* control = this;
    while (control->parent_) control = control->parent_;
    return control->kind_ == ControlKind::Form ? static_cast<TForm*>(control) : nullptr;
}

const TForm* TControl::ParentForm() const
{
    return const_cast<TControl*>(this)->ParentForm();
}

void TControl::Adopt(std::unique_ptr<TControl> child)
{
    assert(child->parent_ == this && "a child is adopted by the parent it was made for");
    TControl& added = *child;
    children_.push_back(std::move(child));
    // A child added after the peers were made gets its own now; otherwise a later CreatePeers on
    // the parent reaches it.
    if (peer_ && HasApplication() && Application().Peers()) added.CreatePeers(*Application().Peers());
}

void TControl::Remove(TControl& child)
{
    auto it = std::find_if(children_.begin(), children_.end(), [&](const auto& c) { return c.get() == &child; });
    assert(it != children_.end() && "Remove takes a child of this control");
    if (TForm* form = ParentForm()) form->ForgetControl(child);
    // Ownership is taken out before the slot is erased; erasing it directly would destroy the
    // child here.
    std::unique_ptr<TControl> removed = std::move(*it);
    children_.erase(it);
    ChildRemoved(*removed);
    // From here on ParentForm gives nullptr for the removed control, so calls still running on it,
    // such as SetFocus, can no longer move the form's focus.
    removed->parent_ = nullptr;
    // Its window only hides: a handler of its own may still be running on it, and the
    // window goes with the control when the outermost dispatch is done.
    removed->Changed(Property::Visible);
    Application().ReleaseLater(std::move(removed));
}

void TControl::ChildRemoved(TControl&) {}

bool TControl::ChildShowing(const TControl&) const
{
    return true;
}

// Searches depth first, starting with this control; among equal names the first one met wins.
TControl* TControl::Find(std::string_view name)
{
    if (Name() == name) return this;
    for (auto& child : children_)
        if (TControl* found = child->Find(name)) return found;
    return nullptr;
}

void TControl::SetText(std::string_view text)
{
    text_ = text;
    // There is no test for an unchanged text, so setting the same text again still reaches the
    // peer and TextSet.
    Changed(Property::Text);
    TextSet();
}

void TControl::SetHint(std::string_view hint)
{
    hint_ = hint;
    Changed(Property::Hint);
}

void TControl::SetEnabled(bool enabled)
{
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    Changed(Property::Enabled);
    // A control that loses its usability loses the focus too.
    if (!enabled && HasApplication())
        if (TForm* form = ParentForm(); form && form->active_control_ && !form->active_control_->CanFocus())
            form->MoveFocus(nullptr);
}

void TControl::SetVisible(bool visible)
{
    if (visible_ == visible) return;
    visible_ = visible;
    Changed(Property::Visible);
    // The focused control may be a descendant, so it is asked whether it can keep the focus:
    // hiding a panel also takes the focus from an edit on it.
    if (!visible)
        if (TForm* form = ParentForm(); form && form->active_control_ && !form->active_control_->CanFocus())
            form->MoveFocus(nullptr);
}

bool TControl::Showing() const
{
    if (!visible_) return false;
    // The parent has a say as well: a page control answers no for a sheet that is not active,
    // which hides everything on that sheet.
    return parent_ ? parent_->ChildShowing(*this) && parent_->Showing() : true;
}

bool TControl::EnabledInTree() const
{
    // The walk includes the form, so disabling it makes its controls unusable without touching
    // their own flags.
    for (const TControl* c = this; c; c = c->parent_)
        if (!c->enabled_) return false;
    return true;
}

void TControl::SetBounds(int left, int top, int width, int height)
{
    // Bounds are kept as edges: left 10 and width 50 give right 60.
    const TRect bounds{left, top, left + width, top + height};
    if (bounds == bounds_) return;
    bounds_ = bounds;
    Changed(Property::Bounds);
}

void TControl::SetFont(const TFont& font)
{
    if (font == font_) return;
    font_ = font;
    Changed(Property::Font);
}

void TControl::SetFontStyle(TFontStyles style)
{
    // Changing a copy and passing it to SetFont keeps the test for equal fonts and the notice to
    // the peer in one place.
    TFont font = font_;
    font.style = style;
    SetFont(font);
}

void TControl::SetFontColor(TColor color)
{
    TFont font = font_;
    font.color = color;
    SetFont(font);
}

void TControl::SetColor(TColor color)
{
    if (color == color_) return;
    color_ = color;
    Changed(Property::Color);
}

void TControl::SetAlignment(TAlignment alignment)
{
    if (alignment == alignment_) return;
    alignment_ = alignment;
    Changed(Property::Style);
}

bool TControl::Focused() const
{
    const TForm* form = ParentForm();
    return form && form->ActiveControl() == this;
}

bool TControl::CanFocus() const
{
    // These kinds refuse the focus even when shown and enabled; a kind not listed here can take
    // it.
    switch (kind_) {
    case ControlKind::Form:
    case ControlKind::Label:
    case ControlKind::GroupBox:
    case ControlKind::Panel:
    case ControlKind::TabSheet:
    case ControlKind::Image:
    case ControlKind::UpDown:
        return false;
    default:
        break;
    }
    return Showing() && EnabledInTree();
}

bool TControl::SetFocus()
{
    TForm* form = ParentForm();
    if (!form || !CanFocus()) return false;
    form->MoveFocus(this);
    return true;
}

void TControl::Click()
{
    Fire(OnClick, *this);
}

void TControl::HandleDoubleClick()
{
    Fire(OnDblClick, *this);
}

bool TControl::DefaultKeyDown(TKey, TShiftState)
{
    return false;
}

void TControl::DefaultChar(char) {}

bool TControl::WantsKey(TKey) const
{
    return false;
}

bool TControl::TakesCharacters() const
{
    switch (kind_) {
    case ControlKind::Edit:
    case ControlKind::Memo:
    case ControlKind::RichEdit:
    case ControlKind::ListBox:
    case ControlKind::ComboBox:
    case ControlKind::HotKey:
        return true;
    default:
        return false;
    }
}

bool TControl::TakesDoubleClicks() const
{
    switch (kind_) {
    case ControlKind::ComboBox:
    case ControlKind::UpDown:
    case ControlKind::HotKey:
    case ControlKind::PageControl:
        return false;
    default:
        return true;
    }
}

// Acts on the control's accelerator according to its kind and returns whether it was used.
bool TControl::Accelerate()
{
    TForm* form = ParentForm();
    if (!form) return false;
    switch (kind_) {
    case ControlKind::Button:
        // A hidden or disabled button refuses. The focus is not moved by this code.
        if (!CanFocus()) return false;
        Click();
        return true;
    case ControlKind::CheckBox:
    case ControlKind::RadioButton:
        // The focus moves first, and a control that cannot take it is not clicked.
        if (!SetFocus()) return false;
        HandleClick();
        return true;
    case ControlKind::Label:
        // A label cannot take the focus, so it hands it to the next control that can.
        if (TControl* next = form->NextFocusable(*this)) return next->SetFocus();
        return false;
    // The next focusable control may lie beyond a box that has none inside, so the climb through
    // its parents checks that it is in this box.
    case ControlKind::GroupBox:
        // Its children come right after it in creation order.
        if (TControl* next = form->NextFocusable(*this))
            for (const TControl* c = next->Parent(); c; c = c->Parent())
                if (c == this) return next->SetFocus();
        return false;
    case ControlKind::TabSheet:
        if (parent_ && parent_->Kind() == ControlKind::PageControl) {
            auto& pages = static_cast<TPageControl&>(*parent_);
            // HandleTabClick takes an index, so the sheet is looked up by address. The accelerator
            // counts as used even when OnChanging refuses the change.
            for (int i = 0; i < pages.PageCount(); ++i)
                if (&pages.Page(i) == this) pages.HandleTabClick(i);
            return true;
        }
        return false;
    default:
        return false;
    }
}

void TControl::CreatePeers(PeerFactory& factory)
{
    // An existing peer is kept, so a repeated call only fills gaps. The parent's peer is made
    // before those of its children.
    if (!peer_) peer_ = factory.CreatePeer(*this);
    for (auto& child : children_) child->CreatePeers(factory);
}

void TControl::DestroyPeers()
{
    // The reverse of creation: the children's peers go first, the last child leading.
    for (auto it = children_.rbegin(); it != children_.rend(); ++it) (*it)->DestroyPeers();
    peer_.reset();
}

void TControl::Changed(Property property)
{
    if (peer_) peer_->Sync(property);
}

// A single ampersand is dropped and a double one becomes one: "Save && E&xit" gives "Save & Exit".
// A lone one at the end is dropped too.
std::string StripAccelerator(std::string_view caption)
{
    std::string result;
    result.reserve(caption.size());
    for (std::size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] != '&') {
            result += caption[i];
        } else if (i + 1 < caption.size() && caption[i + 1] == '&') {
            result += '&';
            ++i;
        }
    }
    return result;
}

}  // namespace tarvolino

namespace tarvolino {

char AcceleratorChar(char ch)
{
    // Where char is signed, bytes from 0x80 up are negative and would fail the range tests without
    // this cast.
    const auto c = static_cast<unsigned char>(ch);
    // Capitals lie 0x20 below their small letters: 'S' (0x53) becomes 's' (0x73), and 0xC4 becomes
    // 0xE4. In Latin-1, 0xD7 is the multiplication sign and has no small form.
    if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) return static_cast<char>(c + 0x20);
    return ch;
}

char AcceleratorOf(std::string_view caption)
{
    // Stopping one short keeps caption[i + 1] in range and ignores an ampersand at the end; an
    // empty caption skips the loop.
    for (std::size_t i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != '&') continue;
        if (caption[i + 1] != '&') return AcceleratorChar(caption[i + 1]);
        // Steps over the second ampersand of a pair; otherwise "A&&B" would give 'b' instead of 0.
        ++i;
    }
    return 0;
}

}  // namespace tarvolino
