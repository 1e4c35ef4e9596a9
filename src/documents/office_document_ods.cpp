// The cells of an OpenDocument spreadsheet: text cells through the recognizer, currency
// cells converted with a data style for the target currency.
#include "documents/office_document.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>

#include "config/currency_lookups.h"
#include "core/planned_change.h"
#include "money/rounding.h"
#include "documents/xml_walk.h"
#include "platform/utf8_text.h"

namespace tarvolino {
namespace {

// Takes a zero-based column and builds the letters from the right. There is no zero digit, hence
// the minus one in both steps: column 27 starts with n = 28, gives B, goes on with n = 1, gives A,
// and ends as AB.
std::string ColumnName(std::uint64_t column)
{
    std::string name;
    for (std::uint64_t n = column + 1; n > 0; n = (n - 1) / 26) name.insert(name.begin(), static_cast<char>('A' + (n - 1) % 26));
    return name;
}

// A missing attribute counts as one, and so does a zero, so a row, cell or column that is present
// takes up at least one position.
std::uint64_t Repeated(pugi::xml_node node, const char* attribute)
{
    const std::uint64_t count = node.attribute(attribute).as_ullong(1);
    return count == 0 ? 1 : count;
}

// The former currencies by the country of a currency symbol's locale.
TCurrencyId CountryCurrency(std::string_view country)
{
    // Belgium and Luxembourg share one currency id here. A country outside the table gives UNDEF,
    // which leaves the cell unconverted.
    static constexpr std::pair<const char*, TCurrencyId> kCountries[] = {
        {"DE", currency::DEM}, {"AT", currency::ATS}, {"FR", currency::FRF}, {"BE", currency::BEF},
        {"LU", currency::BEF}, {"IT", currency::ITL}, {"NL", currency::NLG}, {"ES", currency::ESP},
        {"FI", currency::FIM}, {"IE", currency::IEP}, {"PT", currency::PTE},
    };
    for (const auto& [code, id] : kCountries)
        if (country == code) return id;
    return currency::UNDEF;
}

// Appends each paragraph under root (comments have their own place).
void CollectParagraphsUnder(pugi::xml_node root, std::size_t part, const std::string& location,
                            std::vector<TDocumentParagraph>& out)
{
    WalkXml(root, [&](pugi::xml_node n) {
        // Returning false keeps the walk out of a node's children. Comments inside a cell are
        // passed over here because LoadOds collects them separately under their own location.
        if (n.type() != pugi::node_element || Is(n, "office:annotation")) return false;
        if (!Is(n, "text:p") && !Is(n, "text:h")) return true;
        TDocumentParagraph paragraph = ParagraphAt(n, part, location);
        GatherOdtParagraph(paragraph);
        out.push_back(std::move(paragraph));
        // The walk stops at a paragraph, so one nested inside it gets no entry of its own.
        return false;
    });
}

}  // namespace

// Loads the content part, which is required, and the styles part, which is not. Paragraphs go to
// paragraphs_ for text editing, while currency cells go to number_cells_ for
// ConvertOdsCurrencyCells.
void TOfficeDocument::LoadOds()
{
    const std::optional<std::size_t> content = AddPartNamed("content.xml");
    if (!content) throw BadDocument("has no content part");
    styles_part_ = AddPartNamed("styles.xml");
    // The master pages' headers and footers.
    if (styles_part_) CollectOdtParagraphs(*parts_[*styles_part_].Xml, true, *styles_part_, paragraphs_);
    // A missing element gives a null node in pugixml, whose children are an empty range, so a
    // content part without a spreadsheet yields no cells instead of failing.
    const pugi::xml_node spreadsheet =
        parts_[*content].Xml->document_element().child("office:body").child("office:spreadsheet");
    for (pugi::xml_node table : spreadsheet.children("table:table")) {
        // The name begins the location of whatever is found on the sheet, so an undecodable one
        // ends the loading.
        const std::optional<TDecodedText> name = DecodeUtf8(table.attribute("table:name").value());
        if (!name) throw BadDocument("has a sheet name that is no valid UTF-8");
        // Shapes drawn on the sheet.
        CollectParagraphsUnder(table.child("table:shapes"), *content, name->Text + " Zeichnung", paragraphs_);
        // The columns' default cell styles, as the column where each run of them ends.
        std::vector<std::pair<std::uint64_t, std::string>> column_styles;
        // The exclusive end of the runs so far: runs of 3 and 2 columns are stored with the ends 3
        // and 5.
        std::uint64_t columns = 0;
        WalkXml(table, [&](pugi::xml_node n) {
            // Rows are left to the second walk. Other elements are entered, so columns inside
            // column groups or header columns are counted as well.
            if (n.type() != pugi::node_element || Is(n, "table:table-row") || Is(n, "table:table-rows") ||
                Is(n, "table:table-header-rows") || Is(n, "table:table-row-group"))
                return false;
            if (!Is(n, "table:table-column")) return true;
            const std::uint64_t repeated = Repeated(n, "table:number-columns-repeated");
            // Saturates instead of wrapping. A wrapped sum would break the ascending order that
            // the binary search below relies on.
            columns = repeated > UINT64_MAX - columns ? UINT64_MAX : columns + repeated;
            column_styles.emplace_back(columns, n.attribute("table:default-cell-style-name").value());
            return false;
        });
        auto column_style = [&](std::uint64_t column) -> std::string_view {
            // Finds the first run whose end lies beyond the column. With the ends 3 and 5, column
            // 2 belongs to the first run and column 3 to the second; column 5 lies past both and
            // gets an empty name.
            const auto it = std::upper_bound(column_styles.begin(), column_styles.end(), column,
                                             [](std::uint64_t c, const auto& run) { return c < run.first; });
            return it == column_styles.end() ? std::string_view() : std::string_view(it->second);
        };
        std::uint64_t row_number = 0;
        WalkXml(table, [&](pugi::xml_node row) {
            if (row.type() != pugi::node_element) return false;
            // The 15 characters compared also match table:table-rows and table:table-row-group, so
            // rows are found inside nested groups. Header rows have another prefix and need their
            // own test.
            if (!Is(row, "table:table-row")) return std::strncmp(row.name(), "table:table-row", 15) == 0 ||
                                                        Is(row, "table:table-header-rows");
            std::uint64_t column = 0;
            for (pugi::xml_node cell : row.children()) {
                // Cells covered by a merge still take up their columns, so they are counted too;
                // skipping them would shift the location of the cells after them.
                if (!Is(cell, "table:table-cell") && !Is(cell, "table:covered-table-cell")) continue;
                const std::string location = name->Text + "!" + ColumnName(column) + std::to_string(row_number + 1);
                // The cell's own style wins, then the row's default, then the column's. The
                // column's has to be looked up before column moves past this cell.
                std::string_view style = cell.attribute("table:style-name").value();
                if (style.empty()) style = row.attribute("table:default-cell-style-name").value();
                if (style.empty()) style = column_style(column);
                const std::uint64_t repeated = Repeated(cell, "table:number-columns-repeated");
                // A repeated cell is stored once, under its first position. If it starts at B and
                // repeats three times, column goes from 1 to 4 and the next cell is at E.
                column = repeated > UINT64_MAX - column ? UINT64_MAX : column + repeated;
                // A cell's comment, whatever the cell holds.
                for (pugi::xml_node annotation : cell.children("office:annotation"))
                    CollectParagraphsUnder(annotation, *content, location + " Kommentar", paragraphs_);
                const std::string_view type = cell.attribute("office:value-type").value();
                // Currency cells need a stored value to convert. Cells of other numeric types,
                // such as percentages and dates, land in neither list.
                if (type == "currency" && cell.attribute("office:value")) {
                    number_cells_.push_back({cell, *content, location, 0, static_cast<bool>(cell.attribute("table:formula")),
                                             std::string(style)});
                } else if (type.empty() || type == "string") {
                    CollectParagraphsUnder(cell, *content, location, paragraphs_);
                }
            }
            row_number += Repeated(row, "table:number-rows-repeated");
            return false;
        });
    }
}

// Works out each cell's source currency, converts its value and points the cell to copies of its
// styles made for the target. The original styles stay as they are, since cells that are not
// converted may still use them.
void TOfficeDocument::ConvertOdsCurrencyCells(const TSettings& settings, TCurrencyId target, bool same,
                                            const std::function<void(const TCellChange&)>& changed)
{
    // The next line reads the first cell, so the list must not be empty. LoadOds gives its cells
    // the same part, hence one index serves them all.
    if (number_cells_.empty()) return;
    const std::size_t content = number_cells_.front().Part;
    pugi::xml_node automatic = parts_[content].Xml->document_element().child("office:automatic-styles");
    if (!automatic) automatic = parts_[content].Xml->document_element().prepend_child("office:automatic-styles");
    // Styles by name: the content's automatic styles, the styles part's common and
    // automatic styles.
    std::map<std::string, pugi::xml_node> styles;
    // emplace keeps the first node of a name, so the order of the calls below sets the precedence:
    // the content's automatic styles win over those of the styles part. Unnamed styles are left
    // out, so an empty name finds nothing.
    auto index = [&](pugi::xml_node container) {
        for (pugi::xml_node s : container.children())
            if (const char* name = s.attribute("style:name").value(); *name) styles.emplace(name, s);
    };
    index(automatic);
    if (styles_part_) {
        index(parts_[*styles_part_].Xml->document_element().child("office:styles"));
        index(parts_[*styles_part_].Xml->document_element().child("office:automatic-styles"));
    }
    // An unknown name gives a null node. The lookups for each cell rely on this and chain through
    // missing styles without checks.
    auto find = [&](const char* name) -> pugi::xml_node {
        const auto it = styles.find(name);
        return it == styles.end() ? pugi::xml_node() : it->second;
    };

    const std::string target_code = CurrencyDisplayCode(settings, target);
    std::string target_symbol;
    AppendUtf8(settings.Output[target].CurrencySymbol.empty() ? target_code : settings.Output[target].CurrencySymbol,
               target_symbol);
    const int decimals = settings.Output[target].Decimals;
    // The format for the office:value attribute, which needs a plain number: no grouping, a
    // decimal point and a leading minus, whatever the output settings use for display.
    AmountFormat value_format = OutputAmountFormat(settings, target);
    value_format.UseThousandSymbol = false;
    value_format.DecimalSymbol = '.';
    value_format.MinusFirst = true;

    // A data style for the target currency, made once per data style (with the styles
    // its conditions name).
    std::map<std::string, std::string> new_data_styles, new_cell_styles;
    // Returns the name of the copy made for the target, such as N104-EUR for N104 when the target
    // code is EUR. A name without a known style comes back unchanged. It is a std::function so
    // that it can call itself for the styles named by conditions.
    std::function<std::string(const std::string&)> retarget_data = [&](const std::string& name) -> std::string {
        if (const auto known = new_data_styles.find(name); known != new_data_styles.end()) return known->second;
        const pugi::xml_node original = find(name.c_str());
        if (!original) return name;
        const std::string new_name = name + "-" + target_code;
        // Recorded before the copy is walked, so styles whose conditions refer back to each other
        // find the name here instead of recursing without end.
        new_data_styles[name] = new_name;
        pugi::xml_node copy = automatic.append_copy(original);
        copy.attribute("style:name") = new_name.c_str();
        copy.remove_attribute("style:display-name");
        WalkXml(copy, [&](pugi::xml_node n) {
            if (Is(n, "number:currency-symbol")) {
                n.remove_children();
                n.append_child(pugi::node_pcdata).set_value(target_symbol.c_str());
                return false;
            }
            if (Is(n, "number:number")) {
                // Changes the attributes that exist and adds none, so a style that leaves its
                // decimals open keeps them open.
                for (const char* a : {"number:decimal-places", "number:min-decimal-places"})
                    if (pugi::xml_attribute attribute = n.attribute(a)) attribute = decimals;
                return false;
            }
            if (Is(n, "style:map")) {
                // A condition can switch to another data style, for instance for negative amounts.
                // That style needs a copy as well, or those amounts would still show the old
                // symbol.
                if (pugi::xml_attribute applied = n.attribute("style:apply-style-name"))
                    applied = retarget_data(applied.value()).c_str();
                return false;
            }
            return true;
        });
        return new_name;
    };

    for (TNumberCell& cell : number_cells_) {
        pugi::xml_node c = cell.Cell;
        const pugi::xml_node cell_style = find(cell.StyleName.c_str());
        const pugi::xml_node data_style = find(cell_style.attribute("style:data-style-name").value());
        const pugi::xml_node symbol_node = data_style.find_child([](pugi::xml_node n) { return Is(n, "number:currency-symbol"); });
        TCurrencyId source = currency::UNDEF;
        // The cell's own currency attribute is tried before the symbol in its data style. Either
        // text is looked up in the symbol lists first and then as a currency code, and the first
        // hit ends the search.
        for (const char* candidate : {c.attribute("office:currency").value(), symbol_node.child_value()}) {
            const std::optional<TDecodedText> text = DecodeUtf8(candidate);
            if (!text || text->Text.empty()) continue;
            const TSymbolMatch match = settings.SymbolLists.FindSymbol(text->Text);
            if (match.Definition && match.List < currency::Count) source = match.List;
            else if (CurrencyIdOfCode(settings, text->Text) < currency::Count) source = CurrencyIdOfCode(settings, text->Text);
            if (source != currency::UNDEF) break;
        }
        // The last resort when neither text was recognised: the country of the symbol's locale, so
        // AT gives ATS.
        if (source == currency::UNDEF && symbol_node) source = CountryCurrency(symbol_node.attribute("number:country").value());
        // This and the next two checks come before the first change to the cell, so a cell that is
        // skipped keeps its value and style.
        if (source == currency::UNDEF || (source == target && !same)) continue;
        const std::optional<Decimal> value = Decimal::Parse(c.attribute("office:value").value());
        if (!value) continue;
        const std::optional<TNewAmount> amount = FormatNewAmount(settings, *value, source, target);
        if (!amount) continue;
        if (cell_style) {
            const std::string old_name = cell_style.attribute("style:name").value();
            // Cells with the same style share one copy, made when the first of them is converted.
            // Later cells find the name already filled in.
            auto [known, added] = new_cell_styles.try_emplace(old_name);
            if (added) {
                known->second = old_name + "-" + target_code;
                pugi::xml_node copy = automatic.append_copy(cell_style);
                copy.attribute("style:name") = known->second.c_str();
                copy.remove_attribute("style:display-name");
                if (pugi::xml_attribute data = copy.attribute("style:data-style-name"))
                    data = retarget_data(data.value()).c_str();
            }
            // A cell that took its style from the row or column has no attribute yet. It gets its
            // own, because the default also serves other cells.
            if (!c.attribute("table:style-name")) c.prepend_attribute("table:style-name");
            c.attribute("table:style-name") = known->second.c_str();
        }
        if (pugi::xml_attribute code = c.attribute("office:currency")) code = target_code.c_str();
        std::string shown;
        AppendUtf8(amount->Text, shown);
        // Formats the amount as a plain number for storage, while shown holds the text for the
        // reader.
        std::string new_value = RoundAndFormat(value_format, amount->Amount);
        if (cell.Formula) {
            // Recomputed on opening: a cell without a cached result is calculated.
            c.remove_attribute("office:value");
            c.remove_attribute("calcext:value-type");
            while (pugi::xml_node p = c.child("text:p")) c.remove_child(p);
        } else {
            c.attribute("office:value") = new_value.c_str();
            // The first paragraph gets the new text; a cell without one is not given any.
            if (pugi::xml_node p = c.child("text:p")) {
                p.remove_children();
                p.append_child(pugi::node_pcdata).set_value(shown.c_str());
            }
        }
        // Set here because these changes do not go through Edit, and Write serialises only flagged
        // parts.
        parts_[cell.Part].Changed = true;
        if (changed) {
            std::string found_symbol;
            if (const std::optional<TDecodedText> decoded = DecodeUtf8(symbol_node.child_value())) found_symbol = decoded->Text;
            // A formula cell is reported with "=" as its replacement, since its new result is not
            // known until the file is opened.
            changed({cell.Location, value->ToPlainText('.') + " " + found_symbol, source, *value,
                     cell.Formula ? "=" : new_value + " " + target_code, {}, {}});
        }
        if (cell.Formula) {
            pugi::xml_attribute f = c.attribute("table:formula");
            // Runs after the cell's own report, so the changes of its constants follow it in the
            // listing. Without a result the formula stays as it is. After a cancelled walk this
            // holds for the remaining formulas too, though their cells still get the new format.
            if (const std::optional<std::string> formula =
                    ConvertFormula(settings, f.value(), cell.Location, source, target, changed))
                f = formula->c_str();
        }
    }
}

}  // namespace tarvolino
