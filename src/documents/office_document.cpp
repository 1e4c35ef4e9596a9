/*
 * Parses the XML parts of a zip package that hold text, lists their paragraphs, puts edits into
 * the parsed trees and writes the package back. The document format decides in the constructor
 * which parts are loaded and which edit rules apply. Paragraphs refer to their part by its index
 * in parts_, so that order must stay fixed once they are collected. Edit uses the index to pick
 * the rules and to set the part's Changed flag, and Write serialises the flagged parts.
 * TrackChanges affects later edits, so it has to be called before the first one that should be
 * tracked.
 */
#include "documents/office_document.h"

#include <algorithm>
#include <map>
#include <optional>
#include <string_view>

#include "documents/xml_part.h"

namespace tarvolino {
namespace {

// Matches by suffix, so a document, a template and their macro-enabled forms count as the main
// part whatever prefix the type carries. Types not listed here give nullopt.
std::optional<TDocxPartKind> DocxKind(std::string_view content_type)
{
    if (content_type.ends_with("document.main+xml") || content_type.ends_with("template.main+xml") ||
        content_type.ends_with("macroEnabled.main+xml"))
        return TDocxPartKind::Main;
    if (content_type.ends_with("wordprocessingml.header+xml")) return TDocxPartKind::Header;
    if (content_type.ends_with("wordprocessingml.footer+xml")) return TDocxPartKind::Footer;
    if (content_type.ends_with("wordprocessingml.footnotes+xml")) return TDocxPartKind::Footnotes;
    if (content_type.ends_with("wordprocessingml.endnotes+xml")) return TDocxPartKind::Endnotes;
    if (content_type.ends_with("wordprocessingml.comments+xml")) return TDocxPartKind::Comments;
    return std::nullopt;
}

}  // namespace

TOfficeDocument::TOfficeDocument(std::unique_ptr<TZipPackage> package, TDocumentFormat format)
    : package_(std::move(package)), format_(format)
{
    if (format_ == TDocumentFormat::Docx) {
        rules_ = DocxEditRules();
        const std::optional<std::size_t> types_entry = package_->Find("[Content_Types].xml");
        if (!types_entry) throw BadDocument("has no list of its parts");
        pugi::xml_document types;
        ParseXmlPart(types, package_->Read(*types_entry), "[Content_Types].xml");
        // The main part first, then the others in the order the list names them.
        std::vector<std::pair<TDocxPartKind, std::size_t>> text_parts;
        for (pugi::xml_node o : types.document_element().children("Override")) {
            const std::optional<TDocxPartKind> kind = DocxKind(o.attribute("ContentType").value());
            std::string_view name = o.attribute("PartName").value();
            // Part names are absolute, as in /word/document.xml, while the package's entries are
            // looked up without the leading slash.
            if (!kind || !name.starts_with("/")) continue;
            if (const std::optional<std::size_t> entry = package_->Find(name.substr(1)))
                text_parts.emplace_back(*kind, *entry);
        }
        // Compares the order of the enumerators, so headers precede footers and notes wherever the
        // list puts them; stability keeps two headers in list order.
        std::stable_sort(text_parts.begin(), text_parts.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& [kind, entry] : text_parts) {
            AddPart(entry);
            CollectDocxParagraphs(*parts_.back().Xml, kind, parts_.size() - 1, paragraphs_);
        }
        LoadDrawings(types);
    } else if (format_ == TDocumentFormat::Odt) {
        rules_ = OdtEditRules();
        // content.xml has to come first because TrackChanges expects it as parts_[0]. A package
        // lacking one of the two is still loaded from the other.
        for (const char* name : {"content.xml", "styles.xml"}) {
            const std::optional<std::size_t> entry = package_->Find(name);
            if (!entry) continue;
            AddPart(*entry);
            CollectOdtParagraphs(*parts_.back().Xml, std::string_view(name) == "styles.xml", parts_.size() - 1,
                                 paragraphs_);
        }
    } else if (format_ == TDocumentFormat::Ods) {
        rules_ = OdtEditRules();
        LoadOds();
    } else if (format_ == TDocumentFormat::Xlsx) {
        rules_ = XlsxEditRules();
        LoadXlsx();
    } else {
        throw BadDocument("is no office document");
    }
}

// The tree sits behind a pointer, so node handles kept in paragraphs survive when parts_ grows.
// The returned reference does not: it holds until the next part is added.
TXmlPart& TOfficeDocument::AddPart(std::size_t entry)
{
    TXmlPart part;
    part.Entry = entry;
    part.Xml = std::make_unique<pugi::xml_document>();
    part.Frame = ParseXmlPart(*part.Xml, package_->Read(entry), package_->Entries()[entry].Name);
    parts_.push_back(std::move(part));
    return parts_.back();
}

void TOfficeDocument::LoadDrawings(const pugi::xml_document& types)
{
    for (pugi::xml_node o : types.document_element().children("Override")) {
        const std::string_view type = o.attribute("ContentType").value();
        const std::string_view name = o.attribute("PartName").value();
        const bool chart = type.ends_with("drawingml.chart+xml");
        if (!name.starts_with("/") || !(chart || type.ends_with("officedocument.drawing+xml"))) continue;
        const std::optional<std::size_t> part = AddPartNamed(name.substr(1));
        if (!part) continue;
        // Edit searches this list to choose the drawing rules before it considers tracked ones.
        drawing_parts_.push_back(*part);
        CollectDrawingParagraphs(*parts_[*part].Xml, chart ? "Diagramm" : "Zeichnung", *part, paragraphs_);
    }
}

// Spreadsheets match neither branch, so their edits stay direct. The entry name is checked for ODT
// because parts_[0] is styles.xml when content.xml is missing.
void TOfficeDocument::TrackChanges(const TChangeAuthor& author)
{
    if (format_ == TDocumentFormat::Docx) {
        tracked_rules_ = DocxTrackedRules(author);
    } else if (format_ == TDocumentFormat::Odt && !parts_.empty() &&
               package_->Entries()[parts_[0].Entry].Name == "content.xml") {
        tracked_rules_ = OdtTrackedRules(author, *parts_[0].Xml);
        tracked_part_ = 0;
    }
}

void TOfficeDocument::Edit(TDocumentParagraph& paragraph, const std::vector<TTextEdit>& edits)
{
    // Returns before Changed is set, so an empty list does not make Write serialise the part.
    if (edits.empty()) return;
    parts_.at(paragraph.Part).Changed = true;
    if (std::find(drawing_parts_.begin(), drawing_parts_.end(), paragraph.Part) != drawing_parts_.end())
        return ApplyEdits(paragraph, edits, DrawingEditRules());
    // An unset tracked_part_ admits whichever part the paragraph is in, as for DOCX. For ODT it is
    // 0, so a paragraph of styles.xml falls back to rules_.
    const bool tracked = tracked_rules_ && (!tracked_part_ || *tracked_part_ == paragraph.Part);
    ApplyEdits(paragraph, edits, tracked ? *tracked_rules_ : rules_);
}

bool TOfficeDocument::Changed() const noexcept
{
    return std::any_of(parts_.begin(), parts_.end(), [](const TXmlPart& p) { return p.Changed; });
}

bool TOfficeDocument::Write(const TZipPackage::TByteSink& write) const
{
    if (!Changed()) return package_->CopyUnchanged(write);
    // Keyed by the entry's index in the package, not by the part's index in parts_.
    std::map<std::size_t, std::string> replaced;
    for (const TXmlPart& part : parts_)
        if (part.Changed) replaced.emplace(part.Entry, SerialiseXmlPart(*part.Xml, part.Frame));
    return package_->Rewrite(replaced, write);
}

}  // namespace tarvolino
