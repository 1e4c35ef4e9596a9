// The paragraphs of a WordprocessingML part.
#include "documents/office_document.h"

#include <string>

#include "documents/xml_walk.h"

namespace tarvolino {
namespace {

// Subtrees that hold no text of the paragraph: its and its runs' properties, text that a
// tracked change deleted or moved away, field instructions, text boxes (whose
// paragraphs are paragraphs of their own) and nested paragraphs.
bool Skipped(pugi::xml_node e)
{
    for (const char* name : {"w:p", "w:pPr", "w:rPr", "w:del", "w:moveFrom", "w:instrText", "w:delText",
                             "w:delInstrText", "w:txbxContent", "w:sdtPr", "w:fldData"})
        if (Is(e, name)) return true;
    return false;
}

std::string KindLocation(TDocxPartKind kind)
{
    switch (kind) {
    case TDocxPartKind::Main: return "Absatz";
    case TDocxPartKind::Header: return "Kopfzeile";
    case TDocxPartKind::Footer: return "Fußzeile";
    case TDocxPartKind::Footnotes: return "Fußnote";
    case TDocxPartKind::Endnotes: return "Endnote";
    case TDocxPartKind::Comments: return "Kommentar";
    }
    return {};
}

void Gather(TDocumentParagraph& paragraph)
{
    GatherTextElements(
        paragraph, [](pugi::xml_node n) { return Is(n, "w:t"); }, Skipped,
        [](TDocumentParagraph& p, pugi::xml_node n) {
            if (Is(n, "w:tab")) {
                p.AddFixed(n, "\t");
            } else if (Is(n, "w:br") || Is(n, "w:cr")) {
                p.AddFixed(n, "\n");
            } else if (Is(n, "w:noBreakHyphen")) {
                p.AddFixed(n, "-");
            } else if (Is(n, "w:sym")) {
                // A character of a symbol font: it stays, and no amount runs across it (for
                // the engine two line breaks end a paragraph).
                p.AddFixed(n, "\n\n");
            }
        });
}

}  // namespace

void CollectDocxParagraphs(const pugi::xml_document& part, TDocxPartKind kind, std::size_t part_index,
                           std::vector<TDocumentParagraph>& out)
{
    std::size_t number = 0;
    const std::string location = KindLocation(kind);
    WalkXml(part, [&](pugi::xml_node n) {
        if (n.type() != pugi::node_element) return false;
        if (Is(n, "w:del") || Is(n, "w:moveFrom") || Is(n, "w:pPr") || Is(n, "w:rPr")) return false;
        if (Is(n, "w:p")) {
            ++number;
            TDocumentParagraph paragraph = ParagraphAt(
                n, part_index, kind == TDocxPartKind::Main ? location + " " + std::to_string(number) : location);
            Gather(paragraph);
            out.push_back(std::move(paragraph));
        }
        return true;
    });
}

TEditRules DocxEditRules()
{
    TEditRules rules;
    rules.IsEmptyContainer = [](pugi::xml_node e) {
        if (Is(e, "w:t")) return !e.first_child();
        if (!Is(e, "w:r")) return false;
        for (pugi::xml_node child : e.children())
            if (child.type() == pugi::node_element && !Is(child, "w:rPr")) return false;
        return true;
    };
    rules.TextChanged = [](pugi::xml_node text) {
        const std::string_view value = text.value();
        pugi::xml_node t = text.parent();
        if ((value.starts_with(' ') || value.ends_with(' ') || value.find("  ") != std::string_view::npos) &&
            !t.attribute("xml:space"))
            t.append_attribute("xml:space") = "preserve";
    };
    return rules;
}

}  // namespace tarvolino
