/*
 * Joins the text nodes of a paragraph into one string and puts replacements back into the nodes
 * they came from. Each appended piece records its stretch of the joined text, and these offsets
 * are the only link between an edit and the XML. Pieces must be added in document order before
 * edits are applied. ApplyEdits changes the nodes but not the joined text or the offsets, so all
 * edits of a paragraph belong in one call.
 */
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
    // Must be read before the characters are appended, as it is the length of the text so far.
    piece.Start = Text.size();
    // Counted in Windows-1252 characters, not UTF-8 bytes: "Löhne" has length 5, though its node
    // holds six bytes.
    piece.Length = decoded->Text.size();
    piece.IsText = true;
    Text += decoded->Text;
    piece.Decoded = std::move(*decoded);
    Pieces.push_back(std::move(piece));
}

// IsText stays false and nothing is decoded, so ApplyEdits can drop such an element but never
// writes characters into it.
void TDocumentParagraph::AddFixed(pugi::xml_node element, std::string_view characters)
{
    TTextPiece piece;
    piece.Node = element;
    piece.Start = Text.size();
    piece.Length = characters.size();
    Text += characters;
    Pieces.push_back(std::move(piece));
}

TDocumentParagraph ParagraphAt(pugi::xml_node element, std::size_t part, std::string location)
{
    TDocumentParagraph paragraph;
    paragraph.Element = element;
    paragraph.Part = part;
    paragraph.Location = std::move(location);
    return paragraph;
}

namespace {

// Removes node and then each container above it that it leaves empty.
void RemoveUpwards(pugi::xml_node node, pugi::xml_node paragraph, const TEditRules& rules)
{
    // The parent has to be fetched first, since the node's handle is not usable after the removal;
    // the loop does the same with above. It stops at the paragraph's element, which itself stays.
    pugi::xml_node parent = node.parent();
    parent.remove_child(node);
    while (parent && parent != paragraph && rules.IsEmptyContainer(parent)) {
        pugi::xml_node above = parent.parent();
        above.remove_child(parent);
        parent = above;
    }
}

}  // namespace

namespace {

// The found text of an edit as it stands in the document (UTF-8).
std::string FoundText(const TDocumentParagraph& paragraph, const TTextEdit& edit)
{
    std::string found;
    for (const TTextPiece& piece : paragraph.Pieces) {
        const std::size_t piece_end = piece.Start + piece.Length;
        if (piece_end <= edit.Offset || piece.Start >= edit.Offset + edit.Length) continue;
        // Offsets relative to the piece. An edit at 8 of length 6 over pieces 0 to 10 and 10 to 20
        // takes 8 to 10 from the first and 0 to 4 from the second.
        const std::size_t from = std::max(edit.Offset, piece.Start) - piece.Start;
        const std::size_t to = std::min(edit.Offset + edit.Length, piece_end) - piece.Start;
        // A text piece is copied from its decoded form, which still knows the characters
        // Windows-1252 lacks; the joined text has only placeholders for them.
        if (piece.IsText)
            AppendUtf8Span(piece.Decoded, from, to, found);
        else
            AppendUtf8(std::string_view(paragraph.Text).substr(piece.Start + from, to - from), found);
    }
    return found;
}

}  // namespace

// Pieces "Preis 10" and "0 DM netto" with an edit at 6 of length 6 and the replacement "51,13 EUR"
// become "Preis 51,13 EUR" and " netto": the first keeps 0 to 6 and takes the replacement, the
// second loses its first four characters.
void ApplyEdits(TDocumentParagraph& paragraph, const std::vector<TTextEdit>& edits, const TEditRules& rules)
{
    if (edits.empty()) return;
    std::size_t next_edit = 0;
    std::vector<TTextSegment> segments;
    // Neighbouring kept stretches join into one segment; a new one starts only after a change.
    auto keep = [&](std::size_t from, std::size_t to, const TTextPiece& piece) {
        if (from == to) return;
        if (segments.empty() || segments.back().IsChange) segments.emplace_back();
        AppendUtf8Span(piece.Decoded, from, to, segments.back().Text);
    };
    for (TTextPiece& piece : paragraph.Pieces) {
        const std::size_t piece_end = piece.Start + piece.Length;
        // Drops only edits that end before this piece. One that reaches into the next piece is met
        // again there, which is why the inner loop counts with its own k.
        while (next_edit < edits.size() && edits[next_edit].Offset + edits[next_edit].Length <= piece.Start)
            ++next_edit;
        // Edits that touch this piece, each cut to it.
        bool touched = false, changes = false;
        std::size_t copied = 0;  // within the piece
        segments.clear();
        for (std::size_t k = next_edit; k < edits.size() && edits[k].Offset < piece_end; ++k) {
            const TTextEdit& edit = edits[k];
            const std::size_t from = std::max(edit.Offset, piece.Start) - piece.Start;
            const std::size_t to = std::min(edit.Offset + edit.Length, piece_end) - piece.Start;
            // The replacement is written once, in the piece where the amount begins; later pieces
            // only lose their share.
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
            keep(copied, from, piece);
            if (begins_here) {
                TTextSegment change;
                change.IsChange = true;
                AppendUtf8(edit.Replacement, change.Text);
                if (rules.WriteTracked) change.Found = FoundText(paragraph, edit);
                segments.push_back(std::move(change));
                changes = true;
            }
            copied = to;
        }
        // Pieces without an edit keep their node as it was, and TextChanged is not called for
        // them.
        if (!touched) continue;
        keep(copied, piece.Length, piece);
        // A piece that an amount merely runs into has no change of its own and takes the plain way
        // below; its lost text is already in the change's Found.
        if (changes && rules.WriteTracked) {
            rules.WriteTracked(piece.Node, segments);
            piece.Node = pugi::xml_node();
            continue;
        }
        std::string value;
        for (const TTextSegment& segment : segments) value += segment.Text;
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
