#include "documents/paragraph_text.h"

#include <algorithm>

#include "documents/zip_package.h"

namespace tarvolino {

void TDocumentParagraph::AddText(pugi::xml_node text)
{
    std::optional<TDecodedText> decoded = DecodeUtf8(text.value());
    if (!decoded) throw BadDocument("holds text that is no valid UTF-8");
    TTextPiece piece;
    piece.Node = text;
    piece.Start = Text.size();
    piece.Length = decoded->Text.size();
    piece.IsText = true;
    Text += decoded->Text;
    piece.Decoded = std::move(*decoded);
    Pieces.push_back(std::move(piece));
}

void TDocumentParagraph::AddFixed(pugi::xml_node element, std::string_view characters)
{
    TTextPiece piece;
    piece.Node = element;
    piece.Start = Text.size();
    piece.Length = characters.size();
    Text += characters;
    Pieces.push_back(std::move(piece));
}

namespace {

// Removes node and then each container above it that it leaves empty.
void RemoveUpwards(pugi::xml_node node, pugi::xml_node paragraph, const TEditRules& rules)
{
    pugi::xml_node parent = node.parent();
    parent.remove_child(node);
    while (parent && parent != paragraph && rules.IsEmptyContainer(parent)) {
        pugi::xml_node above = parent.parent();
        above.remove_child(parent);
        parent = above;
    }
}

}  // namespace

void ApplyEdits(TDocumentParagraph& paragraph, const std::vector<TTextEdit>& edits, const TEditRules& rules)
{
    if (edits.empty()) return;
    std::size_t next_edit = 0;
    std::string value;
    for (TTextPiece& piece : paragraph.Pieces) {
        const std::size_t piece_end = piece.Start + piece.Length;
        while (next_edit < edits.size() && edits[next_edit].Offset + edits[next_edit].Length <= piece.Start)
            ++next_edit;
        // Edits that touch this piece, each cut to it.
        bool touched = false;
        std::size_t copied = 0;  // within the piece
        value.clear();
        for (std::size_t k = next_edit; k < edits.size() && edits[k].Offset < piece_end; ++k) {
            const TTextEdit& edit = edits[k];
            const std::size_t from = std::max(edit.Offset, piece.Start) - piece.Start;
            const std::size_t to = std::min(edit.Offset + edit.Length, piece_end) - piece.Start;
            const bool begins_here = edit.Offset >= piece.Start;
            if (!piece.IsText) {
                // An element is dropped when the amount covers it whole; an amount never
                // begins in one (it begins with a sign, a symbol or a digit).
                if (from == 0 && to == piece.Length && !begins_here) {
                    RemoveUpwards(piece.Node, paragraph.Element, rules);
                    piece.Node = pugi::xml_node();
                }
                break;
            }
            touched = true;
            AppendUtf8Span(piece.Decoded, copied, from, value);
            if (begins_here) AppendUtf8(edit.Replacement, value);
            copied = to;
        }
        if (!touched) continue;
        AppendUtf8Span(piece.Decoded, copied, piece.Length, value);
        if (value.empty()) {
            RemoveUpwards(piece.Node, paragraph.Element, rules);
            piece.Node = pugi::xml_node();
        } else {
            piece.Node.set_value(value.c_str());
            if (rules.TextChanged) rules.TextChanged(piece.Node);
        }
    }
}

}  // namespace tarvolino
