/*
 * Keeps the text, the selection and the character formats of the edit fields in step with each
 * other and with the backend's window. Typing, cutting and pasting end in Replace, which stores
 * the text, tells the peer and fires OnChange. What the window changed itself comes in through
 * HandleTextChanged and HandleSelectionChanged, which do not tell it back. Both directions clamp
 * the selection to the text, and Spliced lets the rich edit hold one format per character.
 */
#include "ui/edits.h"

#include "platform/clipboard.h"
#include "ui/application.h"

#include <algorithm>

namespace tarvolino {

TCustomEdit::TCustomEdit(TControl* parent, std::string name, ControlKind kind) : TControl(parent, std::move(name), kind)
{
    SetColor(clWindow);
}

void TCustomEdit::SetReadOnly(bool on)
{
    if (read_only_ == on) return;
    read_only_ = on;
    Changed(Property::ReadOnly);
}

void TCustomEdit::SetFramed(bool on)
{
    if (framed_ == on) return;
    framed_ = on;
    Changed(Property::Style);
}

void TCustomEdit::SetSelStart(std::size_t start)
{
    // Drops the selected length, so a caller sets the start before the length.
    Select(start, 0);
}

void TCustomEdit::SetSelLength(std::size_t length)
{
    Select(sel_start_, length);
}

void TCustomEdit::Select(std::size_t start, std::size_t length)
{
    // The start is clamped first so that the subtraction below cannot wrap: with five characters,
    // Select(3, 10) gives start 3 and length 2.
    sel_start_ = std::min(start, Text().size());
    sel_length_ = std::min(length, Text().size() - sel_start_);
    Changed(Property::Selection);
}

void TCustomEdit::SetSelText(std::string_view text)
{
    Replace(text);
}

void TCustomEdit::CopyToClipboard()
{
    Clipboard* clipboard = HasApplication() ? Application().ClipboardService() : nullptr;
    // An empty selection leaves the clipboard's content alone.
    if (clipboard && sel_length_ > 0) clipboard->SetText(SelText());
}

void TCustomEdit::CutToClipboard()
{
    if (read_only_) return;
    CopyToClipboard();
    if (sel_length_ > 0) Replace("");
}

void TCustomEdit::PasteFromClipboard()
{
    Clipboard* clipboard = HasApplication() ? Application().ClipboardService() : nullptr;
    if (read_only_ || !clipboard) return;
    if (const std::optional<std::string> text = clipboard->GetText()) {
        // A one-line field takes the text up to its first line break, as the system's does.
        const std::string_view line = Kind() == ControlKind::Edit
                                          ? std::string_view(*text).substr(0, text->find_first_of("\r\n"))
                                          : std::string_view(*text);
        Replace(line);
    }
}

// Does not look at ReadOnly, so the input paths test that first. With "abcde", start 1, length 2
// and "X", the text becomes "aXde" and the caret stands at 2.
void TCustomEdit::Replace(std::string_view text)
{
    std::string updated = Text();
    const std::size_t at = sel_start_;
    const std::size_t removed = sel_length_;
    updated.replace(at, removed, text);
    StoreText(updated);
    // The formats must fit the new text before the peer or an OnChange handler reads them.
    Spliced(at, removed, text.size());
    sel_start_ = at + text.size();
    sel_length_ = 0;
    Changed(Property::Text);
    Changed(Property::Selection);
    Fire(OnChange, *this);
}

void TCustomEdit::TextSet()
{
    sel_start_ = 0;
    sel_length_ = 0;
    Fire(OnChange, *this);
}

void TCustomEdit::Spliced(std::size_t, std::size_t, std::size_t) {}

void TCustomEdit::HandleTextChanged(std::string_view text)
{
    // Read before StoreText overwrites it. The window reports only its whole new text, so the
    // splice covers everything.
    const std::size_t old_size = Text().size();
    StoreText(text);
    Spliced(0, old_size, text.size());
    // A shorter text can leave the caret behind its end: start 5 in three characters becomes 3,
    // with length 0.
    sel_start_ = std::min(sel_start_, Text().size());
    sel_length_ = std::min(sel_length_, Text().size() - sel_start_);
    Fire(OnChange, *this);
}

void TCustomEdit::HandleSelectionChanged(std::size_t start, std::size_t length)
{
    sel_start_ = std::min(start, Text().size());
    sel_length_ = std::min(length, Text().size() - sel_start_);
}

bool TCustomEdit::DefaultKeyDown(TKey key, TShiftState shift)
{
    // The clipboard keys are tested before the Ctrl and Alt check below, which would turn
    // Ctrl+Insert away.
    if (key == vk::Insert && shift == ssCtrl) {
        CopyToClipboard();
        return true;
    }
    if (key == vk::Insert && shift == ssShift) {
        PasteFromClipboard();
        return true;
    }
    if (key == vk::Delete && shift == ssShift) {
        CutToClipboard();
        return true;
    }
    if ((shift & (ssCtrl | ssAlt)) != 0) return false;
    const std::size_t end = sel_start_ + sel_length_;
    switch (key) {
    case vk::Left:
        Select(sel_length_ ? sel_start_ : (sel_start_ ? sel_start_ - 1 : 0), 0);
        return true;
    case vk::Right:
        // Select clamps end + 1, so Right at the end of the text stays there.
        Select(sel_length_ ? end : end + 1, 0);
        return true;
    case vk::Home:
        Select(0, 0);
        return true;
    case vk::End:
        Select(Text().size(), 0);
        return true;
    case vk::Delete:
        if (read_only_) return true;
        // With nothing selected, the character after the caret becomes the selection that Replace
        // removes.
        if (sel_length_ == 0 && sel_start_ < Text().size()) sel_length_ = 1;
        if (sel_length_) Replace("");
        return true;
    default:
        return false;
    }
}

void TCustomEdit::DefaultChar(char ch)
{
    switch (ch) {
    case 0x03:
        CopyToClipboard();
        return;  // Ctrl+C
    case 0x18:
        CutToClipboard();
        return;  // Ctrl+X
    case 0x16:
        PasteFromClipboard();
        return;  // Ctrl+V
    default:
        break;
    }
    if (read_only_) return;
    if (ch == '\b') {
        // Backspace selects the character before the caret and removes it; at the start of the
        // text nothing happens and OnChange does not fire.
        if (sel_length_ == 0 && sel_start_ > 0) {
            --sel_start_;
            sel_length_ = 1;
        }
        if (sel_length_) Replace("");
        return;
    }
    // The cast matters where char is signed: letters from 0x80 up would be negative and be dropped
    // as control characters.
    if (static_cast<unsigned char>(ch) < 32) return;  // other control characters do not type
    // The selection is about to go, so it does not count: with a limit of 5, a full field with two
    // characters selected gives 5 - 2 + 1 = 4 and takes the character.
    if (max_length_ && Text().size() - sel_length_ + 1 > max_length_) return;
    Replace(std::string_view(&ch, 1));
}

std::vector<std::string> TMemo::Lines() const
{
    std::vector<std::string> lines;
    const std::string& text = Text();
    // An empty text has no lines, rather than one empty line.
    if (text.empty()) return lines;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find("\r\n", start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
        if (start == text.size()) break;  // a final line break ends the last line
    }
    return lines;
}

void TMemo::SetLines(const std::vector<std::string>& lines)
{
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i) text += "\r\n";
        text += lines[i];
    }
    SetText(text);
}

void TMemo::AddLine(std::string_view line)
{
    std::string text = Text();
    if (!text.empty()) text += "\r\n";
    text += line;
    // SetText leads to TextSet, so the caret goes back to the start and a rich edit loses its
    // character formats.
    SetText(text);
}

void TMemo::SetScrollBars(TScrollStyle style)
{
    scroll_bars_ = style;
    Changed(Property::Style);
}

void TMemo::SetWordWrap(bool on)
{
    word_wrap_ = on;
    Changed(Property::Style);
}

bool TMemo::WantsKey(TKey key) const
{
    return (key == vk::Return && want_returns_) || (key == vk::Tab && want_tabs_);
}

void TMemo::DefaultChar(char ch)
{
    if (ReadOnly()) return;
    if (ch == '\r' && want_returns_) {
        SetSelText("\r\n");
        return;
    }
    if (ch == '\t' && want_tabs_) {
        SetSelText("\t");
        return;
    }
    // An Enter or Tab the memo does not want is below 32 and is dropped there.
    TCustomEdit::DefaultChar(ch);
}

TCharFormat TRichEdit::CharFormatAt(std::size_t index) const
{
    return index < formats_.size() ? formats_[index] : DefaultFormat();
}

template <class Change>
void TRichEdit::ChangeSelection(Change change)
{
    const std::size_t end = std::min(SelStart() + SelLength(), formats_.size());
    for (std::size_t i = SelStart(); i < end; ++i) change(formats_[i]);
    // The text is the same, so only the peer is told and OnChange does not fire.
    Changed(Property::CharFormat);
}

void TRichEdit::SetSelStyle(TFontStyles style)
{
    ChangeSelection([&](TCharFormat& f) { f.style = style; });
}

void TRichEdit::SetSelColor(TColor color)
{
    ChangeSelection([&](TCharFormat& f) { f.color = color; });
}

void TRichEdit::SetSelFormat(const TCharFormat& format)
{
    ChangeSelection([&](TCharFormat& f) { f = format; });
}

void TRichEdit::TextSet()
{
    // Done before the base call, which fires OnChange: a handler may already ask for formats of
    // the new text.
    formats_.assign(Text().size(), DefaultFormat());
    TMemo::TextSet();
}

// Keeps formats_ as long as the text. Inserted characters copy the format just before the splice;
// at position 0, where HandleTextChanged splices, they get the control's font.
void TRichEdit::Spliced(std::size_t at, std::size_t removed, std::size_t inserted)
{
    const TCharFormat typed = at > 0 && at - 1 < formats_.size() ? formats_[at - 1] : DefaultFormat();
    const auto first = formats_.begin() + static_cast<std::ptrdiff_t>(std::min(at, formats_.size()));
    const auto last = formats_.begin() + static_cast<std::ptrdiff_t>(std::min(at + removed, formats_.size()));
    // The erase invalidates first and last, so the insert uses the iterator it returns.
    const auto pos = formats_.erase(first, last);
    formats_.insert(pos, inserted, typed);
}

}  // namespace tarvolino
