// Controls that hold others: group box, panel, page control with its tab sheets.
#pragma once

#include "ui/control.h"

namespace tarvolino {

class TGroupBox : public TControl {
public:
    TGroupBox(TControl* parent, std::string name) : TControl(parent, std::move(name), ControlKind::GroupBox) {}
};

class TPanel : public TControl {
public:
    TPanel(TControl* parent, std::string name) : TControl(parent, std::move(name), ControlKind::Panel) {}
};

class TTabSheet : public TControl {
public:
    TTabSheet(TControl* parent, std::string name);
    int HelpContext() const { return help_context_; }
    void SetHelpContext(int context) { help_context_ = context; }
    // The position of the page among its page control's pages.
    int PageIndex() const;

private:
    int help_context_ = 0;
};

// Pages are the tab sheets added to it, in creation order; the first one is active
// until another is chosen. Only the active page shows.
class TPageControl : public TControl {
public:
    TPageControl(TControl* parent, std::string name) : TControl(parent, std::move(name), ControlKind::PageControl) {}

    int PageCount() const;
    TTabSheet& Page(int index) const;
    TTabSheet* ActivePage() const;
    int ActivePageIndex() const;
    // Changing the page in code fires nothing.
    void SetActivePage(TTabSheet& page);
    void SetActivePageIndex(int index);
    bool MultiLine() const { return multi_line_; }
    void SetMultiLine(bool on) { multi_line_ = on; }

    // OnChanging may refuse a change the user asks for.
    std::function<void(TComponent& sender, bool& allow)> OnChanging;
    TNotifyEvent OnChange;

    // Input entry point: the user clicked tab `index`.
    void HandleTabClick(int index);
    // The user asked for the next (or previous) page with the keyboard: as a click on
    // its tab, round from the last page to the first and back.
    void SelectNextPage(bool forward);
    bool DefaultKeyDown(TKey key, TShiftState shift) override;

protected:
    bool ChildShowing(const TControl& child) const override;
    void ChildRemoved(TControl& child) override;

private:
    const TTabSheet* active_ = nullptr;
    bool multi_line_ = false;
};

}  // namespace tarvolino
