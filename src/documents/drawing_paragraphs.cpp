// The paragraphs of DrawingML parts: shapes' text in a workbook's drawings, chart titles
// and labels. Cached chart data and field results stay: the office program fills them
// from their sources.
#include "documents/office_document.h"

#include "documents/xml_walk.h"

namespace tarvolino {
namespace {

void Gather(TDocumentParagraph& paragraph)
{
    GatherTextElements(
        paragraph, [](pugi::xml_node n) { return Is(n, "a:t"); },
        [](pugi::xml_node n) { return Is(n, "a:pPr") || Is(n, "a:rPr") || Is(n, "a:fld") || Is(n, "a:endParaRPr"); },
        [](TDocumentParagraph& p, pugi::xml_node n) {
            if (Is(n, "a:br")) p.AddFixed(n, "\n");
        });
}

}  // namespace

void CollectDrawingParagraphs(const pugi::xml_document& part, const std::string& location, std::size_t part_index,
                              std::vector<TDocumentParagraph>& out)
{
    WalkXml(part, [&](pugi::xml_node n) {
        if (n.type() != pugi::node_element || Is(n, "c:strCache") || Is(n, "c:numCache")) return false;
        if (!Is(n, "a:p")) return true;
        TDocumentParagraph paragraph = ParagraphAt(n, part_index, location);
        Gather(paragraph);
        out.push_back(std::move(paragraph));
        return false;
    });
}

TEditRules DrawingEditRules()
{
    TEditRules rules;
    rules.IsEmptyContainer = [](pugi::xml_node e) {
        if (Is(e, "a:t")) return !e.first_child();
        if (!Is(e, "a:r")) return false;
        for (pugi::xml_node child : e.children())
            if (child.type() == pugi::node_element && !Is(child, "a:rPr")) return false;
        return true;
    };
    return rules;
}

}  // namespace tarvolino
