/*
 * Decides which tab sheet of a page control shows. Pages have no list of their own: counts and
 * indexes come from walking the children and skipping other kinds. A change by the user goes
 * through HandleTabClick, which asks OnChanging, switches the page and then fires OnChange; a
 * change in code enters at SetActivePage and skips both events.
 */
#include "ui/containers.h"

#include "ui/form.h"

#include <cassert>

namespace tarvolino {

TTabSheet::TTabSheet(TControl* parent, std::string name) : TControl(parent, std::move(name), ControlKind::TabSheet)
{
    assert(parent->Kind() == ControlKind::PageControl && "a tab sheet stands on a page control");
}

// Counts the tab sheets that stand before this one. The result is -1 while the sheet is not among
// its parent's children, as before it is adopted.
int TTabSheet::PageIndex() const
{
    int index = 0;
    for (const auto& child : Parent()->Controls()) {
        if (child.get() == this) return index;
        if (child->Kind() == ControlKind::TabSheet) ++index;
    }
    return -1;
}

int TPageControl::PageCount() const
{
    int count = 0;
    for (const auto& child : Controls())
        if (child->Kind() == ControlKind::TabSheet) ++count;
    return count;
}

TTabSheet& TPageControl::Page(int index) const
{
    int at = 0;
    // The index advances only on tab sheets, so with the children sheet, button, sheet, index 1 is
    // the last one.
    for (const auto& child : Controls())
        if (child->Kind() == ControlKind::TabSheet && at++ == index) return static_cast<TTabSheet&>(*child);
    assert(false && "page index inside the page control");
    return static_cast<TTabSheet&>(*Controls().front());
}

TTabSheet* TPageControl::ActivePage() const
{
    // A null active_ means no page was chosen, and the first page is then looked up afresh on each
    // call.
    if (active_) return const_cast<TTabSheet*>(active_);
    return PageCount() ? &Page(0) : nullptr;
}

int TPageControl::ActivePageIndex() const
{
    const TTabSheet* page = ActivePage();
    return page ? page->PageIndex() : -1;
}

void TPageControl::SetActivePage(TTabSheet& page)
{
    assert(page.Parent() == this && "a page of this page control");
    if (ActivePage() == &page) return;
    active_ = &page;
    Changed(Property::ActivePage);
    // The focus cannot stay on a page that is no longer shown.
    if (TForm* form = ParentForm(); form && form->ActiveControl() && !form->ActiveControl()->CanFocus())
        form->SelectNext(true);
}

void TPageControl::SetActivePageIndex(int index)
{
    if (index >= 0 && index < PageCount()) SetActivePage(Page(index));
}

void TPageControl::HandleTabClick(int index)
{
    if (index < 0 || index >= PageCount() || index == ActivePageIndex()) return;
    bool allow = true;
    Fire(OnChanging, *this, allow);
    if (!allow) return;
    // The index is tested again in there, as the OnChanging handler may have changed the number of
    // pages.
    SetActivePageIndex(index);
    Fire(OnChange, *this);
}

void TPageControl::SelectNextPage(bool forward)
{
    const int count = PageCount();
    if (count < 2) return;
    // The focus leaves a page that goes away for the tabs, where the next keys turn on.
    if (TForm* form = ParentForm(); form && form->ActiveControl()) {
        // The walk starts at the parent of the focused control, so a focus already on the page
        // control itself stays put.
        for (const TControl* c = form->ActiveControl()->Parent(); c; c = c->Parent()) {
            if (c != this) continue;
            SetFocus();
            break;
        }
    }
    const int at = ActivePageIndex();
    // Adding count - 1 steps back without going negative: from page 0 of 3, (0 + 2) % 3 is 2.
    HandleTabClick(forward ? (at + 1) % count : (at + count - 1) % count);
}

bool TPageControl::DefaultKeyDown(TKey key, TShiftState shift)
{
    if (shift != ssNone || PageCount() == 0) return false;
    // Unlike SelectNextPage, the arrows stop at the ends; there the key still counts as handled.
    if (key == vk::Left && ActivePageIndex() > 0)
        HandleTabClick(ActivePageIndex() - 1);
    else if (key == vk::Right && ActivePageIndex() + 1 < PageCount())
        HandleTabClick(ActivePageIndex() + 1);
    else
        return key == vk::Left || key == vk::Right;
    return true;
}

bool TPageControl::ChildShowing(const TControl& child) const
{
    return child.Kind() != ControlKind::TabSheet || &child == ActivePage();
}

void TPageControl::ChildRemoved(TControl& child)
{
    // The pointer must not outlive the page; clearing it makes the first remaining page active.
    if (&child == active_) active_ = nullptr;
}

}  // namespace tarvolino
