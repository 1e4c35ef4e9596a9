// The paragraphs of DrawingML parts: shapes' text in a workbook's drawings, chart titles
// and labels. Cached chart data and field results stay: the office program fills them
// from their sources.
#include "documents/office_document.h"

#include <cstring>

#include "documents/xml_walk.h"

namespace tarvolino {
namespace {

bool Is(pugi::xml_node node, const char* name)
{
    return std::strcmp(node.name(), name) == 0;
}

void Gather(TDocumentParagraph& paragraph)
{
    WalkXml(paragraph.Element, [&](pugi::xml_node n) {
        if (n.type() != pugi::node_element || Is(n, "a:pPr") || Is(n, "a:rPr") || Is(n, "a:fld") ||
            Is(n, "a:endParaRPr"))
            return false;
        if (Is(n, "a:t")) {
            if (pugi::xml_node text = n.first_child(); text && text.type() == pugi::node_pcdata) paragraph.AddText(text);
            return false;
        }
        if (Is(n, "a:br")) paragraph.AddFixed(n, "\n");
        return true;
    });
}

}  // namespace

void CollectDrawingParagraphs(const pugi::xml_document& part, const std::string& location, std::size_t part_index,
                              std::vector<TDocumentParagraph>& out)
{
    WalkXml(part, [&](pugi::xml_node n) {
        if (n.type() != pugi::node_element || Is(n, "c:strCache") || Is(n, "c:numCache")) return false;
        if (!Is(n, "a:p")) return true;
        TDocumentParagraph paragraph;
        paragraph.Element = n;
        paragraph.Part = part_index;
        paragraph.Location = location;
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
