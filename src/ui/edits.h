// Text fields: one-line edit, memo and rich edit. Setting Text fires OnChange (always,
// even with the same text, as the system's edit control does); so does every change the
// user makes by typing. The caret sits at the start after Text is set.
#pragma once

#include "ui/control.h"

#include <cstddef>
#include <string>
#include <vector>

namespace tarvolino {

class TCustomEdit : public TControl {
public:
    TCustomEdit(TControl* parent, std::string name, ControlKind kind);

    bool ReadOnly() const { return read_only_; }
    void SetReadOnly(bool on);
    // 0 means no limit; the limit applies to typing, not to Text.
    std::size_t MaxLength() const { return max_length_; }
    void SetMaxLength(std::size_t length) { max_length_ = length; }
    // A field without its sunken frame shows its text straight on its colour, as a
    // read-only display does.
    bool Framed() const { return framed_; }
    void SetFramed(bool on);

    std::size_t SelStart() const { return sel_start_; }
    std::size_t SelLength() const { return sel_length_; }
    // Both clamp to the text.
    void SetSelStart(std::size_t start);
    void SetSelLength(std::size_t length);
    void Select(std::size_t start, std::size_t length);
    void SelectAll() { Select(0, Text().size()); }
    std::string SelText() const { return Text().substr(sel_start_, sel_length_); }
    // Replaces the selection as typing would (ignores ReadOnly and MaxLength); fires OnChange.
    void SetSelText(std::string_view text);

    // The selection to and from the application's clipboard service, as the system's
    // edit control does it (Ctrl+C, Ctrl+X, Ctrl+V, Ctrl+Insert, Shift+Delete,
    // Shift+Insert); cut and paste change nothing in a read-only field.
    void CopyToClipboard();
    void CutToClipboard();
    void PasteFromClipboard();

    TNotifyEvent OnChange;

    // Input entry points.
    // The backend's window changed its text itself (the user typed there).
    void HandleTextChanged(std::string_view text);
    void HandleSelectionChanged(std::size_t start, std::size_t length);
    bool DefaultKeyDown(TKey key, TShiftState shift) override;
    void DefaultChar(char ch) override;

protected:
    void TextSet() override;
    // The text between `at` and `at + removed` became `inserted` characters long.
    virtual void Spliced(std::size_t at, std::size_t removed, std::size_t inserted);
    void Replace(std::string_view text);

private:
    bool read_only_ = false;
    bool framed_ = true;
    std::size_t max_length_ = 0;
    std::size_t sel_start_ = 0;
    std::size_t sel_length_ = 0;
};

class TEdit : public TCustomEdit {
public:
    TEdit(TControl* parent, std::string name) : TCustomEdit(parent, std::move(name), ControlKind::Edit) {}
};

enum class TScrollStyle { None, Horizontal, Vertical, Both };

class TMemo : public TCustomEdit {
public:
    TMemo(TControl* parent, std::string name) : TMemo(parent, std::move(name), ControlKind::Memo) {}

    // The lines of the text, split at CR LF.
    std::vector<std::string> Lines() const;
    void SetLines(const std::vector<std::string>& lines);
    // Appends a line (a CR LF goes between it and the text before); fires OnChange.
    void AddLine(std::string_view line);

    bool WantReturns() const { return want_returns_; }
    void SetWantReturns(bool on) { want_returns_ = on; }
    bool WantTabs() const { return want_tabs_; }
    void SetWantTabs(bool on) { want_tabs_ = on; }
    TScrollStyle ScrollBars() const { return scroll_bars_; }
    void SetScrollBars(TScrollStyle style);
    bool WordWrap() const { return word_wrap_; }
    void SetWordWrap(bool on);

    bool WantsKey(TKey key) const override;
    void DefaultChar(char ch) override;

protected:
    TMemo(TControl* parent, std::string name, ControlKind kind) : TCustomEdit(parent, std::move(name), kind) {}

private:
    bool want_returns_ = true;
    bool want_tabs_ = false;
    bool word_wrap_ = true;
    TScrollStyle scroll_bars_ = TScrollStyle::None;
};

// The format of one character of a rich edit.
struct TCharFormat {
    TFontStyles style = fsNone;
    TColor color = clWindowText;
    friend bool operator==(const TCharFormat&, const TCharFormat&) = default;
};

// A rich edit: every character has its own style and colour. Setting Text gives every
// character the control's font; typed characters take the format of the one before.
class TRichEdit : public TMemo {
public:
    TRichEdit(TControl* parent, std::string name) : TMemo(parent, std::move(name), ControlKind::RichEdit) {}

    // Format of the character at `index` (the control's font past the end).
    TCharFormat CharFormatAt(std::size_t index) const;
    // Apply to the selected characters.
    void SetSelStyle(TFontStyles style);
    void SetSelColor(TColor color);
    void SetSelFormat(const TCharFormat& format);

    bool HideSelection() const { return hide_selection_; }
    void SetHideSelection(bool on) { hide_selection_ = on; }

protected:
    void TextSet() override;
    void Spliced(std::size_t at, std::size_t removed, std::size_t inserted) override;

private:
    TCharFormat DefaultFormat() const { return {Font().style, Font().color}; }
    template <class Change>
    void ChangeSelection(Change change);

    std::vector<TCharFormat> formats_;
    bool hide_selection_ = true;
};

}  // namespace tarvolino
