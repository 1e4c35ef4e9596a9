// An office document in a zip package (DOCX, ODT, XLSX, ODS): its text as paragraphs and,
// for spreadsheets, its currency cells; the XML parts that hold them are parsed, every
// other part stays as packed bytes.
#pragma once

#include <pugixml.hpp>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "config/settings.h"
#include "core/confirmation.h"
#include "money/currency.h"
#include "money/decimal.h"
#include "documents/document_format.h"
#include "documents/paragraph_text.h"
#include "documents/tracked_changes.h"
#include "documents/xml_part.h"
#include "documents/zip_package.h"

namespace tarvolino {

// A numeric cell of a spreadsheet that may carry a currency format.
struct TNumberCell {
    pugi::xml_node Cell;
    std::size_t Part = 0;
    std::string Location;  // "Tabelle1!B7"
    std::size_t Style = 0;
    bool Formula = false;
    std::string StyleName;  // OpenDocument: its own style, or its row's or column's default
};

// A changed cell, or a converted constant of its formula, for the listing.
struct TCellChange {
    std::string Location;
    std::string Found;  // the value and the format's symbol, or the constant
    TCurrencyId Currency = 0;
    Decimal Value;
    std::string Replacement;
    std::string Before, After;  // a constant's formula around it
};

// A constant of a currency cell's formula and what it would become.
struct TFormulaConstant {
    std::string Location;
    std::string Formula;  // Windows-1252
    std::size_t Start = 0;
    std::size_t Length = 0;
    TCurrencyId Currency = 0;
    Decimal Value;
    std::string Replacement;
};
// Ja converts the constant, Nein keeps it, Abbrechen keeps this formula and ends the walk.
using TFormulaDecision = std::function<TAntwort(const TFormulaConstant&)>;

struct TXmlPart {
    std::size_t Entry = 0;
    std::unique_ptr<pugi::xml_document> Xml;
    TXmlFrame Frame;
    bool Changed = false;
};

class TOfficeDocument {
public:
    // Throws BadDocument when the package or one of its text parts cannot be read.
    TOfficeDocument(std::unique_ptr<TZipPackage> package, TDocumentFormat format);

    TDocumentFormat Format() const noexcept { return format_; }
    std::vector<TDocumentParagraph>& Paragraphs() noexcept { return paragraphs_; }
    // From now on edits are written as tracked changes of the author (where the format
    // keeps them: an OpenDocument's headers and footers are changed directly).
    void TrackChanges(const TChangeAuthor& author);
    // Spreadsheets: each numeric cell whose number format names a currency of the symbol
    // lists gets the exact value in the target currency and a format for it; formula cells
    // keep their formula, get the new format and are recalculated on opening. Cells of
    // the target currency stay unless same.
    void ConvertCurrencyCells(const TSettings& settings, TCurrencyId target, bool same,
                              const std::function<void(const TCellChange&)>& changed);
    // From now on ConvertCurrencyCells also converts the constants of a currency cell's
    // formula from the cell's currency, as the formula walk does, each as decide answers
    // (every one without it).
    void ConvertFormulaConstants(TFormulaDecision decide = nullptr);
    // Whether a decision ended the walk over the formulas.
    bool FormulasCancelled() const noexcept { return formulas_cancelled_; }
    // Puts the edits into the paragraph's elements.
    void Edit(TDocumentParagraph& paragraph, const std::vector<TTextEdit>& edits);
    bool Changed() const noexcept;
    // The whole document, changed parts written anew, the rest as it was.
    bool Write(const TZipPackage::TByteSink& write) const;

private:
    TXmlPart& AddPart(std::size_t entry);
    void LoadXlsx();
    // A sheet's headers, footers and comments.
    void LoadXlsxSheetNotes(const std::string& sheet_name, std::size_t sheet_part, const std::string& sheet);
    void LoadOds();
    void ConvertOdsCurrencyCells(const TSettings& settings, TCurrencyId target, bool same,
                                 const std::function<void(const TCellChange&)>& changed);
    std::optional<std::size_t> AddPartNamed(std::string_view name);
    // The stored formula with its constants converted from source into target; nothing
    // when none changed.
    std::optional<std::string> ConvertFormula(const TSettings& settings, std::string_view formula,
                                              const std::string& location, TCurrencyId source, TCurrencyId target,
                                              const std::function<void(const TCellChange&)>& changed);
    // The cellXfs index of a style like style but with the format code.
    std::size_t StyleWithFormat(std::size_t style, const std::string& code);

    std::unique_ptr<TZipPackage> package_;
    TDocumentFormat format_;
    std::vector<TXmlPart> parts_;
    std::vector<TDocumentParagraph> paragraphs_;
    TEditRules rules_;
    std::optional<TEditRules> tracked_rules_;
    std::optional<std::size_t> tracked_part_;  // the one part tracked changes may be in
    std::vector<std::size_t> drawing_parts_;    // edited by their own rules, never tracked
    // Adds the drawings and charts the list of parts names.
    void LoadDrawings(const pugi::xml_document& types);
    // Spreadsheets.
    std::optional<std::size_t> workbook_part_, styles_part_;
    std::vector<TNumberCell> number_cells_;
    std::vector<std::pair<pugi::xml_node, std::size_t>> formula_cells_;  // with their part
    std::optional<TFormulaDecision> formula_decision_;
    bool formulas_cancelled_ = false;
};

// The collectors of each format: append the paragraphs of one part.
enum class TDocxPartKind { Main, Header, Footer, Footnotes, Endnotes, Comments };
void CollectDocxParagraphs(const pugi::xml_document& part, TDocxPartKind kind, std::size_t part_index,
                           std::vector<TDocumentParagraph>& out);
TEditRules DocxEditRules();
void CollectOdtParagraphs(const pugi::xml_document& part, bool styles, std::size_t part_index,
                          std::vector<TDocumentParagraph>& out);
TEditRules OdtEditRules();
// The characters of one OpenDocument paragraph (text:p, text:h).
void GatherOdtParagraph(TDocumentParagraph& paragraph);
TEditRules XlsxEditRules();
// DrawingML: shapes' text and charts (location "Zeichnung", "Diagramm").
void CollectDrawingParagraphs(const pugi::xml_document& part, const std::string& location, std::size_t part_index,
                              std::vector<TDocumentParagraph>& out);
TEditRules DrawingEditRules();

}  // namespace tarvolino
