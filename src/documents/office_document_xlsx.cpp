// The parts of an Office Open XML workbook: its sheets' cells, shared strings and styles.
#include "documents/office_document.h"

#include <cstring>
#include <map>
#include <string>

#include "config/currency_lookups.h"
#include "core/planned_change.h"
#include "money/rounding.h"
#include "documents/number_format.h"
#include "documents/xml_part.h"
#include "documents/xml_walk.h"
#include "platform/utf8_text.h"

namespace tarvolino {
namespace {

// The element's name without its namespace prefix.
std::string_view LocalName(pugi::xml_node node)
{
    // The view points into the node's own name, so it must not outlive the document. With "x:row"
    // the colon is at 1 and the result is "row"; a name without a colon comes back whole.
    const std::string_view name = node.name();
    const std::size_t colon = name.find(':');
    return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

bool IsLocal(pugi::xml_node node, std::string_view local)
{
    return LocalName(node) == local;
}

// Keeps the trailing slash, so that a file name can be appended directly:
// "xl/worksheets/sheet1.xml" gives "xl/worksheets/". A part at the package root has an empty
// folder.
std::string Folder(std::string_view part)
{
    const std::size_t slash = part.rfind('/');
    return slash == std::string_view::npos ? std::string() : std::string(part.substr(0, slash + 1));
}

// A relationship target as a part name: relative to the source part's folder, "/" from
// the package root; "." and ".." steps resolved.
std::string ResolveTarget(const std::string& folder, std::string_view target)
{
    // With folder "xl/worksheets/" and target "../comments1.xml" the steps are "xl", "worksheets",
    // "..", "comments1.xml"; ".." takes "worksheets" off again and the result is
    // "xl/comments1.xml".
    std::string path = target.starts_with("/") ? std::string(target.substr(1)) : folder + std::string(target);
    std::vector<std::string> steps;
    std::size_t start = 0;
    // The last step has no slash behind it, so find returns npos and min turns that into the
    // path's size; start then becomes size + 1, which ends the loop.
    while (start <= path.size()) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        const std::string step = path.substr(start, end - start);
        if (step == "..") {
            // A ".." with nothing left to leave is dropped, so a target cannot climb above the
            // package root.
            if (!steps.empty()) steps.pop_back();
        } else if (!step.empty() && step != ".") {
            steps.push_back(step);
        }
        start = end + 1;
    }
    std::string joined;
    for (const std::string& step : steps) joined += (joined.empty() ? "" : "/") + step;
    return joined;
}

// Type is a long URI whose beginning may differ between documents; LoadXlsxSheetNotes therefore
// compares only its ending.
struct TRelationship {
    std::string Type;
    std::string Target;  // the part's name in the package
};

// A part's relationships to other parts of the package, by id.
std::map<std::string, TRelationship> ReadRelationships(const TZipPackage& package, const std::string& part_name)
{
    const std::string folder = Folder(part_name);
    // A part's relationships lie in a "_rels" folder beside it: for "xl/workbook.xml" that is
    // "xl/_rels/workbook.xml.rels".
    const std::string rels_name = folder + "_rels/" + part_name.substr(folder.size()) + ".rels";
    std::map<std::string, TRelationship> relationships;
    const std::optional<std::size_t> entry = package.Find(rels_name);
    // A part without relationships simply has no such file. The empty map makes the callers find
    // no targets; it is no error.
    if (!entry) return relationships;
    pugi::xml_document rels;
    ParseXmlPart(rels, package.Read(*entry), rels_name);
    // External targets, such as web links, name nothing inside the package and are left out. If an
    // id occurs twice, the later entry replaces the earlier one.
    for (pugi::xml_node r : rels.document_element().children())
        if (IsLocal(r, "Relationship") && std::strcmp(r.attribute("TargetMode").value(), "External") != 0)
            relationships[r.attribute("Id").value()] = {r.attribute("Type").value(),
                                                        ResolveTarget(folder, r.attribute("Target").value())};
    return relationships;
}

// Hides the codes of a header or footer (&L, &P, &"Arial,Bold", &12, &KFF0000 ...) from
// the recognizer: each becomes line breaks, at least two, which end a paragraph for the
// engine, so that an amount is found only in plain text between codes and no code is
// ever replaced.
void MaskHeaderCodes(std::string& text, std::size_t from)
{
    // Characters are overwritten one for one and none are inserted or removed. The offsets of the
    // paragraph's pieces, and so those of amounts found later, still fit the text node.
    std::size_t i = from;
    while (i < text.size()) {
        if (text[i] != '&') {
            ++i;
            continue;
        }
        // An ampersand at the very end has no code letter. The '\0' matches none of the cases
        // below, and the end is cut to the text's size before anything is written.
        const char c = i + 1 < text.size() ? text[i + 1] : '\0';
        std::size_t end = i + 2;
        if (c == '&') {
            // Both characters are passed at once; otherwise the second ampersand of "R&&D" would
            // be taken for the start of a code "&D".
            i += 2;  // one ampersand, as text
            continue;
        }
        if (c == '"') {
            const std::size_t close = text.find('"', i + 2);
            // A font name without its closing quote masks the rest of the text, since nothing
            // tells where the code ends.
            end = close == std::string::npos ? text.size() : close + 1;
        } else if (c >= '0' && c <= '9') {
            while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
        } else if (c == 'K') {
            // The ampersand, the K and the six characters make eight: "&KFF0000" at 0 is masked
            // from 0 up to 8.
            end = i + 8;  // a colour: six characters
        }
        end = std::min(end, text.size());
        for (std::size_t k = i; k < end; ++k) text[k] = '\n';
        i = end;
    }
}

// The characters of a shared or inline string: its text elements, not its phonetic runs.
void GatherString(TDocumentParagraph& paragraph)
{
    // Phonetic runs hold text elements of their own, so their whole subtree has to be skipped
    // before the test for "t" can see them. No element of a string stands for characters, which is
    // why the last function does nothing.
    GatherTextElements(
        paragraph, [](pugi::xml_node n) { return IsLocal(n, "t"); },
        [](pugi::xml_node n) { return IsLocal(n, "rPh") || IsLocal(n, "rPr"); },
        [](TDocumentParagraph&, pugi::xml_node) {});
}

// "[$F-40C]": a symbol with the locale id of a country whose former currency it is. Only
// for symbols the lists do not know; a symbol of the lists decides by itself.
struct TLocaleCurrency {
    unsigned Locale;
    TCurrencyId Currency;
};
// A country may have several locale ids, so a currency can occur more than once, as ESP does under
// 0x040A and 0x0C0A. Entries must fit in 16 bits, because LocaleCurrency compares only those.
constexpr TLocaleCurrency kLocaleCurrencies[] = {
    {0x0407, currency::DEM}, {0x0C07, currency::ATS}, {0x040C, currency::FRF}, {0x080C, currency::BEF},
    {0x0813, currency::BEF}, {0x140C, currency::BEF}, {0x1007, currency::BEF}, {0x0410, currency::ITL},
    {0x0413, currency::NLG}, {0x040A, currency::ESP}, {0x0C0A, currency::ESP}, {0x040B, currency::FIM},
    {0x081D, currency::FIM}, {0x1809, currency::IEP}, {0x083C, currency::IEP}, {0x0816, currency::PTE},
};

TCurrencyId LocaleCurrency(unsigned locale)
{
    // Only the low 16 bits are compared; higher bits of the format's locale value are ignored, so
    // 0x1000407 still finds 0x0407 and gives DEM.
    for (const TLocaleCurrency& entry : kLocaleCurrencies)
        if (entry.Locale == (locale & 0xFFFF)) return entry.Currency;
    return currency::UNDEF;
}

}  // namespace

// WriteTracked stays unset, so ApplyEdits writes new values straight into the text nodes.
TEditRules XlsxEditRules()
{
    TEditRules rules;
    rules.IsEmptyContainer = [](pugi::xml_node e) {
        // A "t" goes once its text node is gone, and a run goes when nothing but its formatting is
        // left. Other elements answer false, which stops RemoveUpwards from climbing further.
        if (IsLocal(e, "t")) return !e.first_child();
        if (!IsLocal(e, "r")) return false;
        for (pugi::xml_node child : e.children())
            if (child.type() == pugi::node_element && !IsLocal(child, "rPr")) return false;
        return true;
    };
    rules.TextChanged = [](pugi::xml_node text) {
        const std::string_view value = text.value();
        pugi::xml_node t = text.parent();
        if (!IsLocal(t, "t")) return;  // a header's or a threaded comment's text keeps its spaces anyway
        // Without this mark a reader may drop spaces at the ends of the text, and an edit can
        // leave such spaces, for instance where an amount at the end of a node moved out of it. A
        // mark already present is left as it stands.
        if ((value.starts_with(' ') || value.ends_with(' ')) && !t.attribute("xml:space"))
            t.append_attribute("xml:space") = "preserve";
    };
    return rules;
}

// Gives the part's index in parts_, loading it on the first request. Returns nothing if the
// package has no entry of that name; the callers decide whether that is an error.
std::optional<std::size_t> TOfficeDocument::AddPartNamed(std::string_view name)
{
    const std::optional<std::size_t> entry = package_->Find(name);
    if (!entry) return std::nullopt;
    // A part already loaded is reused, so that edits reached by different ways go to the same tree
    // and the same Changed flag.
    for (std::size_t i = 0; i < parts_.size(); ++i)
        if (parts_[i].Entry == *entry) return i;
    AddPart(*entry);
    // Relies on AddPart putting exactly one new part at the end of parts_.
    return parts_.size() - 1;
}

// Finds the main parts by content type, then walks the sheets, then the shared strings. The sheets
// must come first: their cells supply the locations under which the shared strings are listed. A
// missing workbook part is an error, while missing styles or strings only mean less to load.
void TOfficeDocument::LoadXlsx()
{
    const std::optional<std::size_t> types_entry = package_->Find("[Content_Types].xml");
    if (!types_entry) throw BadDocument("has no list of its parts");
    pugi::xml_document types;
    ParseXmlPart(types, package_->Read(*types_entry), "[Content_Types].xml");
    std::string workbook_name, strings_name, styles_name;
    for (pugi::xml_node o : types.document_element().children("Override")) {
        const std::string_view type = o.attribute("ContentType").value();
        const std::string_view name = o.attribute("PartName").value();
        // Part names are absolute here, but package entries are looked up without the leading
        // slash, hence the substr(1) below.
        if (!name.starts_with("/")) continue;
        if (type.ends_with("sheet.main+xml") || type.ends_with("macroEnabled.main+xml"))
            workbook_name = name.substr(1);
        else if (type.ends_with("spreadsheetml.sharedStrings+xml"))
            strings_name = name.substr(1);
        else if (type.ends_with("spreadsheetml.styles+xml"))
            styles_name = name.substr(1);
    }
    LoadDrawings(types);
    workbook_part_ = AddPartNamed(workbook_name);
    if (!workbook_part_) throw BadDocument("has no workbook part");
    // Styles are optional. Without them no cell's number format is known, and ConvertCurrencyCells
    // returns before touching a number cell.
    if (!styles_name.empty()) styles_part_ = AddPartNamed(styles_name);

    // The sheets by their relationships, in the workbook's order.
    const std::map<std::string, TRelationship> targets = ReadRelationships(*package_, workbook_name);
    std::map<std::size_t, std::string> string_locations;  // shared string -> its first cell
    const pugi::xml_node sheets = parts_[*workbook_part_].Xml->document_element().child("sheets");
    for (pugi::xml_node sheet : sheets.children()) {
        if (!IsLocal(sheet, "sheet")) continue;
        const auto target = targets.find(sheet.attribute("r:id").value());
        // A sheet whose relationship is missing or external, or whose part is not in the package,
        // is passed over; the others still load.
        if (target == targets.end()) continue;
        const std::optional<std::size_t> part = AddPartNamed(target->second.Target);
        if (!part) continue;
        const std::optional<TDecodedText> decoded_name = DecodeUtf8(sheet.attribute("name").value());
        if (!decoded_name) throw BadDocument("has a sheet name that is no valid UTF-8");
        LoadXlsxSheetNotes(target->second.Target, *part, decoded_name->Text);
        // A sheet without cell data, such as a chart sheet, gives a null node here, and the loop
        // over its children does nothing.
        const pugi::xml_node data = parts_[*part].Xml->document_element().child("sheetData");
        for (pugi::xml_node row : data.children()) {
            for (pugi::xml_node cell : row.children()) {
                if (!IsLocal(cell, "c")) continue;
                // The sheet's name and the cell's reference, as in "Tabelle1!B3".
                const std::string location = decoded_name->Text + "!" + cell.attribute("r").value();
                const std::string_view type = cell.attribute("t").value();
                // Formula cells are remembered whatever the type of their result, because
                // ConvertCurrencyCells has to drop cached results from all of them, not only from
                // those in a currency format.
                if (cell.child("f")) formula_cells_.emplace_back(cell, *part);
                if (type == "s") {
                    const char* index = cell.child_value("v");
                    // The cell holds only an index into the shared strings. Many cells may use the
                    // same string; emplace does not overwrite, so the first cell stays as its
                    // location.
                    string_locations.emplace(static_cast<std::size_t>(std::strtoull(index, nullptr, 10)), location);
                } else if (type == "inlineStr") {
                    TDocumentParagraph paragraph = ParagraphAt(cell.child("is"), *part, location);
                    GatherString(paragraph);
                    paragraphs_.push_back(std::move(paragraph));
                } else if (cell.attribute("s") &&
                           (cell.child("f") ? type.empty() || type == "n" || type == "e"
                                            : (type.empty() || type == "n") && cell.child("v"))) {
                    // Only cells with a style get here, since the currency is known from the
                    // number format alone. A formula may lack a result or hold an error, as its
                    // format and constants can still be converted; a plain number needs a stored
                    // value. Text and boolean results are left out.
                    number_cells_.push_back({cell, *part, location,
                                             static_cast<std::size_t>(cell.attribute("s").as_ullong()),
                                             static_cast<bool>(cell.child("f")), {}});
                }
            }
        }
    }
    if (!strings_name.empty()) {
        if (const std::optional<std::size_t> part = AddPartNamed(strings_name)) {
            // The index counts the "si" elements in document order, which is how cells refer to
            // them. Other children must not advance it, or the locations would shift.
            std::size_t index = 0;
            for (pugi::xml_node si : parts_[*part].Xml->document_element().children()) {
                if (!IsLocal(si, "si")) continue;
                // A string that no visited cell uses is listed by its number, counted from 1:
                // index 0 becomes "Zeichenfolge 1".
                const auto location = string_locations.find(index);
                TDocumentParagraph paragraph =
                    ParagraphAt(si, *part,
                                location != string_locations.end() ? location->second
                                                                   : "Zeichenfolge " + std::to_string(index + 1));
                ++index;
                GatherString(paragraph);
                paragraphs_.push_back(std::move(paragraph));
            }
        }
    }
}

// Here sheet_name is the name of the sheet's part, needed to find its relationships, while sheet
// is the name the user sees, used for locations. Both kinds of notes end up in paragraphs_ like
// ordinary cell text.
void TOfficeDocument::LoadXlsxSheetNotes(const std::string& sheet_name, std::size_t sheet_part, const std::string& sheet)
{
    // Headers and footers: their codes are no text.
    for (pugi::xml_node e : parts_[sheet_part].Xml->document_element().child("headerFooter").children()) {
        const std::string_view name = LocalName(e);
        pugi::xml_node text = e.first_child();
        // The ending covers the variants for odd, even and first pages, such as "oddHeader" and
        // "firstFooter". Elements without text are skipped.
        if (!text || text.type() != pugi::node_pcdata || !(name.ends_with("Header") || name.ends_with("Footer")))
            continue;
        TDocumentParagraph paragraph =
            ParagraphAt(e, sheet_part, sheet + (name.ends_with("Header") ? " Kopfzeile" : " Fußzeile"));
        paragraph.AddText(text);
        // Only the joined text is masked. The piece keeps its own decoded copy, and ApplyEdits
        // takes the kept characters from there, so the codes return to the document unchanged.
        MaskHeaderCodes(paragraph.Text, 0);
        paragraphs_.push_back(std::move(paragraph));
    }
    // Comments, and the threads of the newer comments.
    for (const auto& [id, relationship] : ReadRelationships(*package_, sheet_name)) {
        const bool legacy = relationship.Type.ends_with("/comments");
        if (!legacy && !relationship.Type.ends_with("/threadedComment")) continue;
        const std::optional<std::size_t> part = AddPartNamed(relationship.Target);
        if (!part) continue;
        const pugi::xml_node root = parts_[*part].Xml->document_element();
        // The two kinds differ in how they hold text: a legacy comment has runs with "t" elements
        // like a cell's string, a threaded one has its characters directly in the "text" element.
        auto add = [&](pugi::xml_node comment) {
            TDocumentParagraph paragraph = ParagraphAt(comment.child("text"), *part,
                                                       sheet + "!" + comment.attribute("ref").value() + " Kommentar");
            if (legacy) {
                GatherString(paragraph);
            } else if (pugi::xml_node text = paragraph.Element.first_child(); text && text.type() == pugi::node_pcdata) {
                paragraph.AddText(text);
            }
            paragraphs_.push_back(std::move(paragraph));
        };
        if (legacy) {
            for (pugi::xml_node comment : root.child("commentList").children())
                if (IsLocal(comment, "comment")) add(comment);
        } else {
            for (pugi::xml_node comment : root.children())
                if (IsLocal(comment, "threadedComment")) add(comment);
        }
    }
}

// Adds a copy of the given cell style that uses the format code and returns the copy's index. The
// original stays as it is, because cells that are not converted may still use it. Needs a loaded
// styles part and a style that exists.
std::size_t TOfficeDocument::StyleWithFormat(std::size_t style, const std::string& code)
{
    pugi::xml_node sheet = parts_[*styles_part_].Xml->document_element();
    pugi::xml_node formats = sheet.child("numFmts");
    // The standard fixes the order of a style sheet's children, and numFmts comes first.
    if (!formats) formats = sheet.prepend_child("numFmts");
    unsigned id = 164;  // the first id of a workbook's own formats
    for (pugi::xml_node f : formats.children("numFmt")) {
        // An equal format code is reused with its id, so converting several styles to one format
        // adds it only once.
        if (code == f.attribute("formatCode").value()) {
            id = f.attribute("numFmtId").as_uint();
            break;
        }
        // Stays above the ids seen so far: with 164 and 170 in use the new format gets 171.
        id = std::max(id, f.attribute("numFmtId").as_uint() + 1);
    }
    // This also tells how the loop ended: a reused id is found here and nothing is added, while a
    // new one lies above the existing ids.
    if (formats.find_child_by_attribute("numFmt", "numFmtId", std::to_string(id).c_str()).empty()) {
        pugi::xml_node f = formats.append_child("numFmt");
        f.append_attribute("numFmtId") = id;
        f.append_attribute("formatCode") = code.c_str();
        const std::size_t count = static_cast<std::size_t>(std::distance(formats.children("numFmt").begin(),
                                                                         formats.children("numFmt").end()));
        // In pugixml, assigning to an attribute that does not exist has no effect, so it has to be
        // appended first. The same holds for the attributes set below.
        if (!formats.attribute("count")) formats.append_attribute("count");
        formats.attribute("count") = count;
    }
    pugi::xml_node xfs = sheet.child("cellXfs");
    std::size_t index = 0;
    pugi::xml_node original;
    for (pugi::xml_node xf : xfs.children("xf")) {
        // The index runs on to the end on purpose: afterwards it is the number of styles, which is
        // the position of the appended copy. With five styles the copy gets index 5 and the count
        // becomes 6.
        if (index++ == style) original = xf;
    }
    // Cells refer to styles by position, so the copy must go to the end; inserted anywhere else it
    // would shift the styles of other cells.
    pugi::xml_node copy = xfs.append_copy(original);
    copy.attribute("numFmtId") = id;
    // Marks the style's own number format as the one to apply.
    if (!copy.attribute("applyNumberFormat")) copy.append_attribute("applyNumberFormat");
    copy.attribute("applyNumberFormat") = "1";
    if (!xfs.attribute("count")) xfs.append_attribute("count");
    xfs.attribute("count") = index + 1;
    return index;
}

// Takes each cell's currency from its number format, converts the stored value or the formula's
// constants, and gives the cell a new style with the target's symbol. With same set, cells already
// in the target currency are processed too. The callback may be empty.
void TOfficeDocument::ConvertCurrencyCells(const TSettings& settings, TCurrencyId target, bool same,
                                         const std::function<void(const TCellChange&)>& changed)
{
    if (format_ == TDocumentFormat::Ods) return ConvertOdsCurrencyCells(settings, target, same, changed);
    if (number_cells_.empty() || !styles_part_) return;
    pugi::xml_node sheet = parts_[*styles_part_].Xml->document_element();
    // Holds only the formats the workbook defines itself. A cell whose format id is not listed
    // here gets no currency and stays unchanged.
    std::map<unsigned, std::string> codes;
    for (pugi::xml_node f : sheet.child("numFmts").children("numFmt"))
        codes[f.attribute("numFmtId").as_uint()] = f.attribute("formatCode").value();
    // Gives access by a cell's style index. Styles that StyleWithFormat appends later are not in
    // it and need not be, since cell.Style keeps the index from loading.
    std::vector<pugi::xml_node> xfs;
    for (pugi::xml_node xf : sheet.child("cellXfs").children("xf")) xfs.push_back(xf);

    // Tries the symbol lists first, then the symbol as a currency code, and the locale id last, so
    // that the locale decides only when the symbol says nothing.
    auto currency_of = [&](const TFormatSymbol& format_symbol) -> TCurrencyId {
        const std::optional<TDecodedText> symbol = DecodeUtf8(format_symbol.Symbol);
        if (!symbol) return currency::UNDEF;
        const TSymbolMatch match = settings.SymbolLists.FindSymbol(symbol->Text);
        if (match.Definition && match.List < currency::Count) return match.List;
        const TCurrencyId id = CurrencyIdOfCode(settings, symbol->Text);
        if (id < currency::Count) return id;
        return format_symbol.Locale ? LocaleCurrency(*format_symbol.Locale) : currency::UNDEF;
    };
    // Without a configured symbol the currency's display code stands in the new format.
    std::string target_symbol;
    AppendUtf8(settings.Output[target].CurrencySymbol.empty() ? CurrencyDisplayCode(settings, target)
                                                               : settings.Output[target].CurrencySymbol,
               target_symbol);
    // The result goes into the XML as a number, not as text for a reader, so the user's separators
    // must not apply: with two decimals it is "-1234.50", never "1.234,50-".
    AmountFormat value_format = OutputAmountFormat(settings, target);
    value_format.UseThousandSymbol = false;
    value_format.DecimalSymbol = '.';
    value_format.MinusFirst = true;

    // What is known of one style, shared by the cells that use it. NewStyle is filled only when a
    // cell is really converted, so no unused styles are added.
    struct TStyleCurrency {
        TCurrencyId Currency = currency::UNDEF;
        std::string Symbol;
        std::optional<std::size_t> NewStyle;
    };
    std::map<std::size_t, TStyleCurrency> styles;
    bool formulas = false;
    for (TNumberCell& cell : number_cells_) {
        // The format is examined only for the first cell of a style. A style without a currency is
        // remembered as UNDEF too, and so is an index beyond the list, which keeps the access to
        // xfs further down within bounds.
        auto [known, added] = styles.try_emplace(cell.Style);
        TStyleCurrency& style = known->second;
        if (added && cell.Style < xfs.size()) {
            const auto code = codes.find(xfs[cell.Style].attribute("numFmtId").as_uint());
            if (code != codes.end()) {
                // The predicate accepts only symbols that lead to a currency, so the lookup after
                // it gives a defined one.
                if (const std::optional<TFormatSymbol> symbol = FormatCurrencySymbol(
                        code->second, [&](const TFormatSymbol& s) { return currency_of(s) != currency::UNDEF; })) {
                    style.Currency = currency_of(*symbol);
                    style.Symbol = symbol->Symbol;
                }
            }
        }
        if (style.Currency == currency::UNDEF || (style.Currency == target && !same)) continue;
        // A formula cell may have no result stored.
        const std::optional<Decimal> value = Decimal::Parse(cell.Cell.child_value("v"));
        // A plain cell whose value is no number stays as it is; a formula goes on without a value.
        if (!value && !cell.Formula) continue;
        std::string new_value;
        if (!cell.Formula) {
            const std::optional<TNewAmount> amount = FormatNewAmount(settings, *value, style.Currency, target);
            // Leaves before the style is touched, so that an amount that was not converted does
            // not appear with the new currency's symbol.
            if (!amount) continue;
            new_value = RoundAndFormat(value_format, amount->Amount);
        }
        if (!style.NewStyle) {
            // The entry exists, because the style got its currency from this very code.
            const std::string code = codes[xfs[cell.Style].attribute("numFmtId").as_uint()];
            style.NewStyle = StyleWithFormat(
                cell.Style, RetargetFormat(code, style.Symbol, target_symbol, settings.Output[target].Decimals));
            parts_[*styles_part_].Changed = true;
        }
        // From here on nothing is skipped: the new style and the new value or formula go in
        // together.
        cell.Cell.attribute("s") = *style.NewStyle;
        if (cell.Formula) {
            formulas = true;
        } else {
            cell.Cell.child("v").text().set(new_value.c_str());
        }
        parts_[cell.Part].Changed = true;
        if (changed) {
            std::string symbol_text;
            if (const std::optional<TDecodedText> decoded = DecodeUtf8(style.Symbol)) symbol_text = decoded->Text;
            // An example of the old text is "12.5 DM"; a formula without a stored result is shown
            // as "= DM". The new text of a formula is just "=", since its result is not known
            // before it is recomputed.
            changed({cell.Location, value ? value->ToPlainText('.') + " " + symbol_text : "= " + symbol_text,
                     style.Currency, value.value_or(Decimal()),
                     cell.Formula ? "=" : new_value + " " + CurrencyDisplayCode(settings, target), {}, {}});
        }
        if (cell.Formula) {
            // The constants in the formula are converted from the cell's currency and reported
            // through the same callback. Without a result the formula text stays.
            pugi::xml_node f = cell.Cell.child("f");
            if (const std::optional<std::string> formula =
                    ConvertFormula(settings, f.text().get(), cell.Location, style.Currency, target, changed))
                f.text().set(formula->c_str());
        }
    }
    if (formulas || std::any_of(parts_.begin(), parts_.end(), [](const TXmlPart& p) { return p.Changed; })) {
        // The office program recomputes every formula on opening: their cached results
        // may stand on converted cells. Programs that keep cached results whatever the
        // flag says compute the cells that have none.
        for (auto& [cell, part] : formula_cells_) {
            // Only the result goes; the formula and the style remain.
            if (pugi::xml_node v = cell.child("v")) {
                cell.remove_child(v);
                parts_[part].Changed = true;
            }
        }
        pugi::xml_node workbook = parts_[*workbook_part_].Xml->document_element();
        pugi::xml_node calc = workbook.child("calcPr");
        if (!calc) {
            // calcPr follows the sheets, function groups, external references and names.
            pugi::xml_node after;
            // The children come in document order and a later match replaces an earlier one, so
            // after ends as the last of these elements present.
            for (pugi::xml_node child : workbook.children())
                for (const char* name : {"sheets", "functionGroups", "externalReferences", "definedNames"})
                    if (IsLocal(child, name)) after = child;
            calc = after ? workbook.insert_child_after("calcPr", after) : workbook.append_child("calcPr");
        }
        if (!calc.attribute("fullCalcOnLoad")) calc.append_attribute("fullCalcOnLoad");
        calc.attribute("fullCalcOnLoad") = "1";
        parts_[*workbook_part_].Changed = true;
    }
}

}  // namespace tarvolino
