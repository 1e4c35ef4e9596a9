// The paragraphs of an OpenDocument text's content and styles (headers and footers).
#include "documents/office_document.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "documents/xml_walk.h"

namespace tarvolino {
namespace {

bool IsParagraph(pugi::xml_node n)
{
    return Is(n, "text:p") || Is(n, "text:h");
}

// Within a paragraph: nested paragraphs (notes, frames, comments) are paragraphs of
// their own; a note's citation is its number; tracked changes hold deleted text.
bool Skipped(pugi::xml_node e)
{
    return IsParagraph(e) || Is(e, "text:note") || Is(e, "text:note-citation") || Is(e, "draw:frame") ||
           Is(e, "office:annotation") || Is(e, "text:tracked-changes") || Is(e, "text:bookmark-ref") ||
           std::strncmp(e.name(), "draw:", 5) == 0;
}

}  // namespace

void GatherOdtParagraph(TDocumentParagraph& paragraph)
{
    WalkXml(paragraph.Element, [&](pugi::xml_node n) {
        if (n.type() == pugi::node_pcdata) {
            paragraph.AddText(n);
            return false;
        }
        if (n.type() != pugi::node_element || Skipped(n)) return false;
        if (Is(n, "text:s")) {
            const char* count = n.attribute("text:c").value();
            const long spaces = *count ? std::strtol(count, nullptr, 10) : 1;
            paragraph.AddFixed(n, std::string(static_cast<std::size_t>(spaces > 0 && spaces < 1000 ? spaces : 1), ' '));
            return false;
        }
        if (Is(n, "text:tab")) {
            paragraph.AddFixed(n, "\t");
            return false;
        }
        if (Is(n, "text:line-break")) {
            paragraph.AddFixed(n, "\n");
            return false;
        }
        return true;
    });
}

namespace {

// Where a paragraph lies: its nearest container that a person would name.
std::string Location(pugi::xml_node paragraph, std::size_t& body_number)
{
    for (pugi::xml_node up = paragraph.parent(); up; up = up.parent()) {
        if (Is(up, "text:note"))
            return std::strcmp(up.attribute("text:note-class").value(), "endnote") == 0 ? "Endnote" : "Fußnote";
        if (Is(up, "office:annotation")) return "Kommentar";
        if (std::strncmp(up.name(), "style:header", 12) == 0) return "Kopfzeile";
        if (std::strncmp(up.name(), "style:footer", 12) == 0) return "Fußzeile";
    }
    return "Absatz " + std::to_string(++body_number);
}

}  // namespace

void CollectOdtParagraphs(const pugi::xml_document& part, bool styles, std::size_t part_index,
                          std::vector<TDocumentParagraph>& out)
{
    std::size_t number = 0;
    WalkXml(part, [&](pugi::xml_node n) {
        if (n.type() != pugi::node_element) return false;
        if (Is(n, "text:tracked-changes")) return false;
        // Styles hold text only in the master pages' headers and footers.
        if (styles && (Is(n, "office:styles") || Is(n, "office:automatic-styles"))) return false;
        if (IsParagraph(n)) {
            TDocumentParagraph paragraph = ParagraphAt(n, part_index, Location(n, number));
            GatherOdtParagraph(paragraph);
            out.push_back(std::move(paragraph));
        }
        return true;
    });
}

TEditRules OdtEditRules()
{
    TEditRules rules;
    rules.IsEmptyContainer = [](pugi::xml_node e) { return Is(e, "text:span") && !e.first_child(); };
    return rules;
}

}  // namespace tarvolino
