/*
 * Builds edit rules whose WriteTracked callback puts a list of segments in place of one text node:
 * unchanged segments as plain text, changed ones as a deletion and, unless the replacement is
 * empty, an insertion. In both formats a cursor moves behind each inserted node, which keeps the
 * segments in order, and the old text is removed last because the first insertion is anchored to
 * it or its run. Copies of a callback share one id counter, so ids run on from text to text.
 */
#include "documents/tracked_changes.h"

#include <memory>
#include <string_view>

#include "documents/office_document.h"

namespace tarvolino {
namespace {

// Without xml:space a word processor drops spaces at the ends of the text, and "Pay " would run
// into the change after it.
void SetPreservedText(pugi::xml_node element, const std::string& text)
{
    element.append_attribute("xml:space") = "preserve";
    element.append_child(pugi::node_pcdata).set_value(text.c_str());
}

}  // namespace

TEditRules DocxTrackedRules(const TChangeAuthor& author)
{
    TEditRules rules = DocxEditRules();
    // Revision ids apart from the ones an office program gives.
    auto next_id = std::make_shared<long>(900000);
    // plain is copied before WriteTracked is set, so the callback carries the untracked rules and
    // not itself. The text must sit in a text element directly inside a run.
    rules.WriteTracked = [author, next_id, plain = rules](pugi::xml_node text, const std::vector<TTextSegment>& segments) {
        pugi::xml_node t = text.parent();
        pugi::xml_node run = t.parent();
        pugi::xml_node parent = run.parent();
        const pugi::xml_node properties = run.child("w:rPr");
        // What follows the text in its run moves to a run of its own after the changes.
        if (t.next_sibling()) {
            // This run goes in before any segment does; the segments are then placed directly
            // behind the old run and so end up ahead of it.
            pugi::xml_node rest = parent.insert_child_after("w:r", run);
            if (properties) rest.append_copy(properties);
            while (t.next_sibling()) rest.append_move(t.next_sibling());
        }
        pugi::xml_node at = run;
        auto add_run = [&](pugi::xml_node into, const char* element, const std::string& content) {
            pugi::xml_node r = into.append_child("w:r");
            if (properties) r.append_copy(properties);
            SetPreservedText(r.append_child(element), content);
        };
        auto add_mark = [&](const char* name) {
            pugi::xml_node mark = parent.insert_child_after(name, at);
            mark.append_attribute("w:id") = (*next_id)++;
            mark.append_attribute("w:author") = author.Name.c_str();
            mark.append_attribute("w:date") = author.Time.c_str();
            at = mark;
            return mark;
        };
        // Changing 10 to 12 in "Pay 10 now" first gives a run "Pay ", a w:del with id 900000
        // around 10, a w:ins with id 900001 around 12 and a run " now".
        for (const TTextSegment& segment : segments) {
            if (!segment.IsChange) {
                pugi::xml_node r = parent.insert_child_after("w:r", at);
                if (properties) r.append_copy(properties);
                SetPreservedText(r.append_child("w:t"), segment.Text);
                at = r;
                continue;
            }
            add_run(add_mark("w:del"), "w:delText", segment.Found);
            if (!segment.Text.empty()) add_run(add_mark("w:ins"), "w:t", segment.Text);
        }
        // properties points into the old run, so the run has to last until the final copy of them
        // is made.
        run.remove_child(t);
        if (plain.IsEmptyContainer(run)) parent.remove_child(run);
    };
    return rules;
}

// The callback keeps a node of content, so content must outlive the returned rules. Without an
// office:text element the plain rules are returned as they are.
TEditRules OdtTrackedRules(const TChangeAuthor& author, pugi::xml_document& content)
{
    TEditRules rules = OdtEditRules();
    pugi::xml_node root = content.document_element();
    pugi::xml_node body_text = root.child("office:body").child("office:text");
    if (!body_text) return rules;
    if (!root.attribute("xmlns:dc")) root.append_attribute("xmlns:dc") = "http://purl.org/dc/elements/1.1/";
    pugi::xml_node regions = body_text.child("text:tracked-changes");
    if (!regions) regions = body_text.prepend_child("text:tracked-changes");
    auto next_id = std::make_shared<long>(1);
    rules.WriteTracked = [author, regions, next_id](pugi::xml_node text, const std::vector<TTextSegment>& segments) {
        pugi::xml_node parent = text.parent();
        pugi::xml_node at = text;
        auto insert = [&](pugi::xml_node_type type, const char* name = nullptr) {
            pugi::xml_node node = parent.insert_child_after(type, at);
            if (name) node.set_name(name);
            at = node;
            return node;
        };
        auto region = [&](const char* kind) {
            const std::string id = "tarvolino" + std::to_string((*next_id)++);
            pugi::xml_node changed = pugi::xml_node(regions).append_child("text:changed-region");
            changed.append_attribute("text:id") = id.c_str();
            changed.append_attribute("xml:id") = id.c_str();
            pugi::xml_node change = changed.append_child(kind);
            pugi::xml_node info = change.append_child("office:change-info");
            info.append_child("dc:creator").append_child(pugi::node_pcdata).set_value(author.Name.c_str());
            std::string time = author.Time;
            if (time.ends_with('Z')) time.pop_back();
            info.append_child("dc:date").append_child(pugi::node_pcdata).set_value(time.c_str());
            return std::pair{id, change};
        };
        for (const TTextSegment& segment : segments) {
            if (!segment.IsChange) {
                insert(pugi::node_pcdata).set_value(segment.Text.c_str());
                continue;
            }
            // Deleted text goes into the region and leaves a point mark in the body; inserted text
            // stays in the body between two marks. Replacing 10 by 12 first gives tarvolino1 for
            // the deletion, with 10 in its paragraph, then tarvolino2 on the marks before and
            // after 12.
            auto [deleted, deletion] = region("text:deletion");
            deletion.append_child("text:p").append_child(pugi::node_pcdata).set_value(segment.Found.c_str());
            insert(pugi::node_element, "text:change").append_attribute("text:change-id") = deleted.c_str();
            if (segment.Text.empty()) continue;
            const std::string inserted = region("text:insertion").first;
            insert(pugi::node_element, "text:change-start").append_attribute("text:change-id") = inserted.c_str();
            insert(pugi::node_pcdata).set_value(segment.Text.c_str());
            insert(pugi::node_element, "text:change-end").append_attribute("text:change-id") = inserted.c_str();
        }
        parent.remove_child(text);
    };
    return rules;
}

}  // namespace tarvolino
