// The text of one paragraph of a document, joined across the elements that format it,
// and the edits that put replacements back into those elements.
#pragma once

#include <pugixml.hpp>

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "documents/xml_walk.h"
#include "platform/utf8_text.h"

namespace tarvolino {

// A stretch of the paragraph's text: a text node, or an element that stands for
// characters (a tab, a line break, a run of spaces).
struct TTextPiece {
    pugi::xml_node Node;
    std::size_t Start = 0;  // in the paragraph's text
    std::size_t Length = 0;
    bool IsText = false;
    TDecodedText Decoded;  // for text: its characters as in the paragraph
};

struct TDocumentParagraph {
    std::string Location;  // where a person finds it ("Absatz 12", "Kopfzeile")
    std::size_t Part = 0;  // of the document that holds it
    pugi::xml_node Element;
    std::string Text;  // Windows-1252, placeholders for characters it lacks
    std::vector<TTextPiece> Pieces;

    // Appends a text node's characters; throws BadDocument for invalid UTF-8.
    void AddText(pugi::xml_node text);
    // Appends an element that stands for the given characters.
    void AddFixed(pugi::xml_node element, std::string_view characters);
};

// The paragraph that element of the document's part holds; its text is still to gather.
TDocumentParagraph ParagraphAt(pugi::xml_node element, std::size_t part, std::string location);

// Gathers a paragraph of a format that keeps characters in text elements inside runs
// (is_text tells them): a subtree for which skipped(node) holds has no text of the
// paragraph, and an element that stands for characters is added by fixed(paragraph, node).
template <class IsText, class Skipped, class Fixed>
void GatherTextElements(TDocumentParagraph& paragraph, IsText&& is_text, Skipped&& skipped, Fixed&& fixed)
{
    WalkXml(paragraph.Element, [&](pugi::xml_node n) {
        if (n.type() != pugi::node_element || skipped(n)) return false;
        if (is_text(n)) {
            if (pugi::xml_node text = n.first_child(); text && text.type() == pugi::node_pcdata)
                paragraph.AddText(text);
            return false;
        }
        fixed(paragraph, n);
        return true;
    });
}

// One found amount of a paragraph and the Windows-1252 text that replaces it.
struct TTextEdit {
    std::size_t Offset = 0;
    std::size_t Length = 0;
    std::string Replacement;
};

// A text node's new content when changes are tracked: its kept text and, where an
// amount begins, the change (UTF-8).
struct TTextSegment {
    std::string Text;  // kept text, or the replacement of a change
    std::string Found;  // the whole found text of a change
    bool IsChange = false;
};

// What a format says about its elements while edits are applied.
struct TEditRules {
    // Whether the element, emptied by an edit, goes (a run holding only its formatting).
    std::function<bool(pugi::xml_node)> IsEmptyContainer;
    // Told about each text node whose value was changed (for whitespace marks).
    std::function<void(pugi::xml_node)> TextChanged;
    // Set when changes are tracked: puts the text node's new content in its place, each
    // change as a tracked deletion and insertion.
    std::function<void(pugi::xml_node text, const std::vector<TTextSegment>& segments)> WriteTracked;
};

// Applies edits (in text order, not overlapping): the replacement goes where the amount
// begins, the rest of its text leaves the following pieces, and containers left empty
// are removed.
void ApplyEdits(TDocumentParagraph& paragraph, const std::vector<TTextEdit>& edits, const TEditRules& rules);

}  // namespace tarvolino
