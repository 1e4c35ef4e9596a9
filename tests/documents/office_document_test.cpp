/*
 * Word, Writer, Excel and Calc packages are converted from old currencies to the euro, and the
 * written parts are compared byte for byte. Most tests build the parts as strings, pass them to
 * Converted, and check both the parts and the locations reported on the way. Text goes through the
 * conversion engine as paragraphs, whereas currency cells of spreadsheets are converted in a
 * second step from their values and formats. The remaining tests work on the package directly:
 * unchanged output, recognising the format and refusing bad parts.
 */
#include "documents/office_document.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/test_settings.h"
#include "documents/document_conversion.h"
#include "documents/test_zip.h"
#include "support/temp_dir.h"

namespace tarvolino {
namespace {

using testing::TTestEntry;

// The content types name the role of a part, such as main document, header or footnotes. A part
// that is to be recognised as one of these needs an Override here, and tests with further parts
// add their own.
constexpr const char* kDocxTypes =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    "\n"
    R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
    R"(<Default Extension="xml" ContentType="application/xml"/>)"
    R"(<Override PartName="/word/document.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"/>)"
    R"(<Override PartName="/word/header1.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.header+xml"/>)"
    R"(<Override PartName="/word/footnotes.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.footnotes+xml"/>)"
    R"(</Types>)";

constexpr const char* kW = R"(xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main")";

// The parts are UTF-8; the literals here are the program's Windows-1252.
std::string Utf8(std::string_view cp1252)
{
    // Source literals with an umlaut or a euro sign must pass through here once before they are
    // compared with a written part.
    std::string out;
    AppendUtf8(cp1252, out);
    return out;
}

std::string WordPart(const std::string& root, const std::string& body)
{
    // The finished part is converted to UTF-8 here, so `body` must still be Windows-1252; text
    // already converted would be encoded twice. Expected parts are built by the same function, so
    // the XML declaration and the line break after it must also survive the conversion unchanged.
    return Utf8(std::string(R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)") + "\r\n<w:" + root + " " +
                kW + ">" + body + "</w:" + root + ">");
}

// A workbook of one sheet "Kasse" (xl/worksheets/sheet1.xml).
const std::string kSheetNs = R"( xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="urn:r")";
// The order of the returned entries matters, because tests address the written parts by index: 1
// is the workbook, 3 the styles, 4 the shared strings and 5 the sheet. Entries a test appends
// therefore start at 6. `more_types` goes in before the closing tag for parts that need a content
// type.
std::vector<TTestEntry> XlsxEntries(const std::string& styles, const std::string& strings, const std::string& sheet,
                                    const std::string& more_types = "")
{
    const std::string types =
        R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
        R"(<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>)"
        R"(<Override PartName="/xl/worksheets/sheet1.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>)"
        R"(<Override PartName="/xl/sharedStrings.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml"/>)"
        R"(<Override PartName="/xl/styles.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml"/>)" +
        more_types + R"(</Types>)";
    const std::string workbook =
        "<workbook" + kSheetNs + R"(><sheets><sheet name="Kasse" sheetId="1" r:id="rId1"/></sheets></workbook>)";
    // The sheet is reached in two steps: the workbook gives the name "Kasse" and the id rId1, and
    // this relationship leads from rId1 to the part. The target is relative to the xl folder. The
    // name is what appears in locations such as Kasse!B1.
    const std::string rels = R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
                             R"(<Relationship Id="rId1" Type="t" Target="worksheets/sheet1.xml"/></Relationships>)";
    return {{"[Content_Types].xml", types},   {"xl/workbook.xml", workbook}, {"xl/_rels/workbook.xml.rels", rels},
            {"xl/styles.xml", styles},         {"xl/sharedStrings.xml", strings},
            {"xl/worksheets/sheet1.xml", sheet}};
}

// A conversion engine with German settings and no real dialogs, shared by the tests. The callbacks
// read `settings` through the fixture when they are called, so a test may change it before
// converting.
class OfficeDocumentTest : public ::testing::Test {
protected:
    // The euro amount takes the place of the old one, which is what the expected texts rely on.
    OfficeDocumentTest() { settings.OutputReplace = true; }

    // Converts the document and returns its parts as written.
    std::vector<std::pair<std::string, std::string>> Converted(const std::vector<TTestEntry>& entries,
                                                               TDocumentFormat format,
                                                               std::vector<std::string>* locations = nullptr,
                                                               const TChangeAuthor* author = nullptr)
    {
        const std::string in = dir.File("in"), out = dir.File("out");
        // Input and output are separate files, so the source stays intact while the document still
        // owns the package opened on it.
        testing::WriteTestZip(in, entries);
        TOfficeDocument document(std::make_unique<TZipPackage>(in), format);
        // Tracking and formula conversion are chosen before any text is converted, because they
        // determine how the changes are recorded.
        if (author) document.TrackChanges(*author);
        if (formulas) document.ConvertFormulaConstants(*formulas);
        TTextConverter converter(engine, handle);
        // Text comes first and cells second, and both add to the same vector. Locations of
        // paragraphs therefore precede those of cells: a text entry is the bare location, a cell
        // entry has the replacement after it.
        ConvertDocument(document, converter, {}, true,
                        [&](const TDocumentParagraph& p, const TConvertedAmount&, std::string_view) {
                            if (locations) locations->push_back(p.Location);
                        });
        // For documents without currency cells, such as docx and odt, this step adds nothing to
        // the expected locations.
        document.ConvertCurrencyCells(settings, currency::EUR, false, [&](const TCellChange& cell) {
            if (locations) locations->push_back(cell.Location + " " + cell.Replacement);
        });
        // The output is gathered in memory, written to disk and read back as a zip, so the tests
        // see the parts as a reader of the file would.
        std::string bytes;
        EXPECT_TRUE(document.Write([&](std::string_view b) {
            bytes += b;
            return true;
        }));
        EXPECT_TRUE(WriteFileAtomically(out, bytes));
        return testing::ReadTestZip(out);
    }

    testing::TempDir dir;
    // Left unset, ConvertFormulaConstants is not called at all and numbers inside formulas stay as
    // they are.
    std::optional<TFormulaDecision> formulas;  // set: formula constants are converted
    TSettings settings = testing::GermanSettings();
    THeadlessConfirmation dialog{[this]() -> const TSettings& { return settings; }};
    // A message from the engine fails the test with its text, so no test passes while the engine
    // is complaining. The members are built in the order they are declared: the engine needs
    // `settings` and `dialog`, and the handle needs the engine, so this order has to be kept.
    TConversionEngine engine{{[this]() -> const TSettings& { return settings; }, [] {},
                              [](TEngineMessage, const std::string& text) { ADD_FAILURE() << text; },
                              [](const std::string&) { return 6; }, [] {}},
                             dialog};
    std::int32_t handle = engine.InitEngine();
};

TEST_F(OfficeDocumentTest, DocxAmountsAcrossRunsGoIntoTheFirstRunAndEmptiedRunsLeave)
{
    // The first amount reads "DM 1.234,56" only when three runs are joined. Divided by 1.95583 it
    // gives 631,22, which goes into the bold run where the amount begins. The italic run loses its
    // whole text and disappears, and the last run keeps " im Monat".
    const std::string document = WordPart(
        "document",
        "<w:body>"
        // An amount over three runs, the second of which it empties whole.
        R"(<w:p><w:r><w:t xml:space="preserve">Miete </w:t></w:r><w:r><w:rPr><w:b/></w:rPr><w:t>DM 1.2</w:t></w:r>)"
        R"(<w:r><w:rPr><w:i/></w:rPr><w:t>34</w:t></w:r><w:r><w:t>,56 im Monat</w:t></w:r></w:p>)"
        // Field instructions, deleted text and bookmarks stay; a hyperlink's text converts.
        R"(<w:p><w:r><w:fldChar w:fldCharType="begin"/></w:r><w:r><w:instrText> DM 5 </w:instrText></w:r>)"
        R"(<w:r><w:fldChar w:fldCharType="end"/></w:r><w:del w:id="1" w:author="X"><w:r><w:delText>DM 7</w:delText></w:r></w:del>)"
        R"(<w:bookmarkStart w:id="0" w:name="DM_8"/><w:hyperlink r:id="rId5" xmlns:r="urn:r"><w:r><w:t>DM 10</w:t></w:r></w:hyperlink></w:p>)"
        // A table cell and a text box inside a run: paragraphs of their own.
        R"(<w:tbl><w:tr><w:tc><w:p><w:r><w:t>20 DM</w:t></w:r></w:p></w:tc></w:tr></w:tbl>)"
        R"(<w:p><w:r><w:t>Kasten: </w:t></w:r><w:r><w:drawing><w:txbxContent><w:p><w:r><w:t>DM 2</w:t></w:r></w:p></w:txbxContent></w:drawing></w:r><w:r><w:t>,00 bleibt</w:t></w:r></w:p>)"
        // Tabs and breaks are characters of the text, as in plain text: an amount over a
        // tab takes it along, a break ends it.
        R"(<w:p><w:r><w:t>DM</w:t><w:tab/><w:t>3</w:t><w:br/><w:t>4 DM</w:t></w:r></w:p>)"
        "</w:body>");
    const std::string header = WordPart("hdr", R"(<w:p><w:r><w:t>Preis DM 1,00</w:t></w:r></w:p>)");
    const std::string footnotes =
        WordPart("footnotes", R"(<w:footnote w:id="1"><w:p><w:r><w:t>FRF 100</w:t></w:r></w:p></w:footnote>)");
    std::vector<std::string> locations;
    // The image holds the bytes "DM 10" but is no text part, so it has to come back unchanged.
    const auto parts = Converted({{"[Content_Types].xml", kDocxTypes},
                                  {"word/document.xml", document},
                                  {"word/header1.xml", header},
                                  {"word/footnotes.xml", footnotes},
                                  {"word/media/image1.png", "\x89PNG DM 10"}},
                                 TDocumentFormat::Docx, &locations);
    ASSERT_EQ(parts.size(), 5u);
    EXPECT_EQ(parts[0].second, kDocxTypes);
    // The run left with " im Monat" gains xml:space="preserve", since its text now begins with a
    // blank that readers could otherwise drop. In the last paragraph the tab lay inside the found
    // text and goes with it, while the break stays between the two amounts.
    EXPECT_EQ(parts[1].second,
              WordPart("document",
                       "<w:body>"
                       R"(<w:p><w:r><w:t xml:space="preserve">Miete </w:t></w:r><w:r><w:rPr><w:b/></w:rPr><w:t>€ 631,22</w:t></w:r>)"
                       R"(<w:r><w:t xml:space="preserve"> im Monat</w:t></w:r></w:p>)"
                       R"(<w:p><w:r><w:fldChar w:fldCharType="begin"/></w:r><w:r><w:instrText> DM 5 </w:instrText></w:r>)"
                       R"(<w:r><w:fldChar w:fldCharType="end"/></w:r><w:del w:id="1" w:author="X"><w:r><w:delText>DM 7</w:delText></w:r></w:del>)"
                       R"(<w:bookmarkStart w:id="0" w:name="DM_8"/><w:hyperlink r:id="rId5" xmlns:r="urn:r"><w:r><w:t>€ 5,11</w:t></w:r></w:hyperlink></w:p>)"
                       R"(<w:tbl><w:tr><w:tc><w:p><w:r><w:t>€ 10,23</w:t></w:r></w:p></w:tc></w:tr></w:tbl>)"
                       R"(<w:p><w:r><w:t>Kasten: </w:t></w:r><w:r><w:drawing><w:txbxContent><w:p><w:r><w:t>€ 1,02</w:t></w:r></w:p></w:txbxContent></w:drawing></w:r><w:r><w:t>,00 bleibt</w:t></w:r></w:p>)"
                       R"(<w:p><w:r><w:t>€ 1,53</w:t><w:br/><w:t>€ 2,05</w:t></w:r></w:p>)"
                       "</w:body>"));
    EXPECT_EQ(parts[2].second, WordPart("hdr", R"(<w:p><w:r><w:t>Preis € 0,51</w:t></w:r></w:p>)"));
    EXPECT_EQ(parts[3].second, WordPart("footnotes", R"(<w:footnote w:id="1"><w:p><w:r><w:t>€ 15,24</w:t></w:r></w:p></w:footnote>)"));
    EXPECT_EQ(parts[4].second, "\x89PNG DM 10");
    // Absatz 4 is the paragraph around the text box: it is counted but has no amount, since
    // "Kasten: " and ",00 bleibt" contain none. The box inside it is Absatz 5, and its "DM 2" does
    // not join with the ",00" that follows the box. Absatz 6 appears twice, once for each side of
    // the break.
    EXPECT_EQ(locations, (std::vector<std::string>{"Absatz 1", "Absatz 2", "Absatz 3", "Absatz 5", "Absatz 6",
                                                   "Absatz 6", "Kopfzeile", "Fußnote"}));
}

TEST_F(OfficeDocumentTest, OdtSpansSpacesNotesAndHeadersConvertTrackedDeletionsStay)
{
    const std::string head = R"(<?xml version="1.0" encoding="UTF-8"?>)"
                             "\n"
                             R"(<office:document-content xmlns:office="urn:o" xmlns:text="urn:t"><office:body><office:text>)";
    const std::string tail = "</office:text></office:body></office:document-content>\n";
    // The text:s element stands for two blanks, so the amount reads "DM  10" and the element
    // vanishes with it. The deletion recorded in the tracked changes is no longer text of the
    // document and keeps its DM 9. The footnote lies inside the second paragraph but is a
    // paragraph of its own.
    const std::string content =
        head +
        R"(<text:tracked-changes><text:changed-region text:id="c1"><text:deletion><text:p>DM 9</text:p></text:deletion></text:changed-region></text:tracked-changes>)"
        R"(<text:h>Kosten <text:span text:style-name="T1">DM 1.2</text:span><text:span>34,56</text:span> gesamt</text:h>)"
        R"(<text:p>DM<text:s text:c="2"/>10 und<text:tab/>FRF 100<text:note text:note-class="footnote"><text:note-citation>1</text:note-citation>)"
        R"(<text:note-body><text:p>FRF 100</text:p></text:note-body></text:note></text:p>)" +
        tail;
    // Only the footer of the master page is text that the reader sees on the page; the paragraph
    // in office:styles must keep its DM 3.
    const std::string styles = R"(<office:document-styles xmlns:office="urn:o" xmlns:style="urn:s" xmlns:text="urn:t">)"
                               R"(<office:styles><text:p>DM 3</text:p></office:styles><office:master-styles><style:master-page>)"
                               R"(<style:footer><text:p>Seite DM 4</text:p></style:footer></style:master-page></office:master-styles></office:document-styles>)";
    std::vector<std::string> locations;
    const auto parts = Converted({{"mimetype", "application/vnd.oasis.opendocument.text", true},
                                  {"content.xml", Utf8(content)},
                                  {"styles.xml", Utf8(styles)}},
                                 TDocumentFormat::Odt, &locations);
    ASSERT_EQ(parts.size(), 3u);
    // The second span is emptied by the edit and is removed, while the first one keeps its style
    // name.
    EXPECT_EQ(parts[1].second,
              Utf8(head +
                  R"(<text:tracked-changes><text:changed-region text:id="c1"><text:deletion><text:p>DM 9</text:p></text:deletion></text:changed-region></text:tracked-changes>)"
                  R"(<text:h>Kosten <text:span text:style-name="T1">€ 631,22</text:span> gesamt</text:h>)"
                  R"(<text:p>€ 5,11 und<text:tab/>€ 15,24<text:note text:note-class="footnote"><text:note-citation>1</text:note-citation>)"
                  R"(<text:note-body><text:p>€ 15,24</text:p></text:note-body></text:note></text:p>)" +
                  tail));
    EXPECT_NE(parts[2].second.find("<text:p>DM 3</text:p>"), std::string::npos);
    EXPECT_NE(parts[2].second.find(Utf8("<text:p>Seite € 2,05</text:p>")), std::string::npos);
    // Both amounts of the second paragraph, on either side of the tab, are reported under Absatz
    // 2. The note follows its paragraph, and the part styles.xml comes after content.xml.
    EXPECT_EQ(locations, (std::vector<std::string>{"Absatz 1", "Absatz 2", "Absatz 2", "Fußnote", "Fußzeile"}));
}

TEST_F(OfficeDocumentTest, TrackedChangesDeleteTheFoundTextAndInsertTheReplacementByTheAuthor)
{
    // The author's name is handed over in UTF-8, since it is written into the XML as it is. The Z
    // of the date is kept in Word but dropped in the OpenDocument part below.
    const TChangeAuthor author{Utf8("Anna Prüfer"), "2026-12-16T10:30:00Z"};
    const auto docx = Converted(
        {{"[Content_Types].xml", kDocxTypes},
         {"word/document.xml",
          WordPart("document", R"(<w:body><w:p><w:r><w:rPr><w:b/></w:rPr><w:t>Miete DM 1.2</w:t></w:r>)"
                               R"(<w:r><w:t>34,56 bar</w:t><w:tab/></w:r></w:p></w:body>)")}},
        TDocumentFormat::Docx, nullptr, &author);
    // The deletion takes the whole found text, in the formatting of the run it begins in;
    // the rest of the amount leaves the following run.
    const std::string mark = R"( w:author="Anna Prüfer" w:date="2026-12-16T10:30:00Z">)";
    // The del and ins elements stand between runs, so the bold run is cut: "Miete " stays in
    // front, and both new runs repeat its formatting. The second run keeps " bar" and its tab. The
    // two changes get ids of their own, 900000 and 900001.
    EXPECT_EQ(docx[1].second,
              WordPart("document",
                       R"(<w:body><w:p><w:r><w:rPr><w:b/></w:rPr><w:t xml:space="preserve">Miete </w:t></w:r>)"
                       R"(<w:del w:id="900000")" + mark +
                           R"(<w:r><w:rPr><w:b/></w:rPr><w:delText xml:space="preserve">DM 1.234,56</w:delText></w:r></w:del>)"
                           R"(<w:ins w:id="900001")" + mark +
                           R"(<w:r><w:rPr><w:b/></w:rPr><w:t xml:space="preserve">€ 631,22</w:t></w:r></w:ins>)"
                           R"(<w:r><w:t xml:space="preserve"> bar</w:t><w:tab/></w:r></w:p></w:body>)"));

    // This root declares no dc namespace, although the change information needs dc:creator and
    // dc:date. The expected result shows the declaration added to the root element.
    const std::string head = R"(<office:document-content xmlns:office="urn:o" xmlns:text="urn:t"><office:body><office:text>)";
    const auto odt = Converted({{"mimetype", "application/vnd.oasis.opendocument.text", true},
                                {"content.xml", head + "<text:p>Miete DM 10 bar</text:p></office:text></office:body></office:document-content>"}},
                               TDocumentFormat::Odt, nullptr, &author);
    const std::string info = Utf8("<office:change-info><dc:creator>Anna Prüfer</dc:creator><dc:date>2026-12-16T10:30:00</dc:date></office:change-info>");
    // The deleted text moves out of the paragraph into a changed region ahead of it, and only a
    // marker remains in its place. The inserted text stays in the paragraph between a start and an
    // end marker. The ids tie the three markers to the two regions, so they must agree.
    EXPECT_EQ(odt[1].second,
              Utf8(R"(<office:document-content xmlns:office="urn:o" xmlns:text="urn:t" xmlns:dc="http://purl.org/dc/elements/1.1/"><office:body><office:text>)"
                   R"(<text:tracked-changes><text:changed-region text:id="tarvolino1" xml:id="tarvolino1"><text:deletion>)") +
                  info +
                  R"(<text:p>DM 10</text:p></text:deletion></text:changed-region><text:changed-region text:id="tarvolino2" xml:id="tarvolino2"><text:insertion>)" +
                  info +
                  Utf8(R"(</text:insertion></text:changed-region></text:tracked-changes>)"
                       R"(<text:p>Miete <text:change text:change-id="tarvolino1"/><text:change-start text:change-id="tarvolino2"/>€ 5,11<text:change-end text:change-id="tarvolino2"/> bar</text:p>)"
                       "</office:text></office:body></office:document-content>"));
}

TEST_F(OfficeDocumentTest, XlsxCurrencyCellsGetTheEuroValueAndFormatStringsAreRecognisedFormulasRecompute)
{
    const std::string& ns = kSheetNs;
    // Style 1: a quoted symbol the lists know; style 2: a plain number format.
    const std::string styles = "<styleSheet" + ns +
                               R"(><numFmts count="1"><numFmt numFmtId="170" formatCode="#,##0.00 &quot;DM&quot;"/></numFmts>)"
                               R"(<cellXfs count="3"><xf numFmtId="0"/><xf numFmtId="170"/><xf numFmtId="4"/></cellXfs></styleSheet>)";
    const std::string strings = "<sst" + ns +
                                R"(><si><r><rPr><b/></rPr><t>Miete DM 1.2</t></r><r><t>34,56</t></r></si><si><t>Summe</t></si></sst>)";
    // Four situations meet here. B1 is a plain value in the DM format, B2 the same number in a
    // format without currency, B3 a formula in the DM format, and the texts come both from the
    // shared strings and inline from the cell.
    const std::string sheet = "<worksheet" + ns + "><sheetData>" +
                              R"(<row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1" s="1"><v>1234.56</v></c></row>)"
                              R"(<row r="2"><c r="A2" t="inlineStr"><is><t>Porto 500 FRF</t></is></c><c r="B2" s="2"><v>1234.56</v></c></row>)"
                              R"(<row r="3"><c r="A3" t="s"><v>1</v></c><c r="B3" s="1"><f>B1*2</f><v>2469.12</v></c></row>)" +
                              "</sheetData></worksheet>";
    std::vector<std::string> changes;
    const auto parts = Converted(XlsxEntries(styles, strings, sheet), TDocumentFormat::Xlsx, &changes);
    ASSERT_EQ(parts.size(), 6u);
    // Stored results are no longer right once B1 has changed, so the workbook is told to
    // recalculate completely when it is loaded.
    EXPECT_EQ(parts[1].second, "<workbook" + ns +
                                   R"(><sheets><sheet name="Kasse" sheetId="1" r:id="rId1"/></sheets><calcPr fullCalcOnLoad="1"/></workbook>)");
    // The format and the cell style in euro are appended, and nothing existing is altered. Other
    // cells refer to styles by position, so changing style 1 in place or inserting before it would
    // affect cells that are not converted. The new style gets position 3.
    EXPECT_EQ(parts[3].second, Utf8("<styleSheet" + ns +
                                    R"(><numFmts count="2"><numFmt numFmtId="170" formatCode="#,##0.00 &quot;DM&quot;"/><numFmt numFmtId="171" formatCode="#,##0.00 &quot;€&quot;"/></numFmts>)"
                                    R"(<cellXfs count="4"><xf numFmtId="0"/><xf numFmtId="170"/><xf numFmtId="4"/><xf numFmtId="171" applyNumberFormat="1"/></cellXfs></styleSheet>)"));
    // The shared string is changed once in its own part; cell A1 still refers to it by index 0.
    // The second run is emptied and goes away.
    EXPECT_EQ(parts[4].second, Utf8("<sst" + ns +
                                    R"(><si><r><rPr><b/></rPr><t>Miete € 631,22</t></r></si><si><t>Summe</t></si></sst>)"));
    // B1 becomes 1234.56 / 1.95583 = 631.22, with a point as the file format needs. B2 keeps its
    // number because nothing marks it as money. B3 follows B1 by itself, so just its style changes
    // and its stored result is removed; converting its factor 2 would be wrong.
    EXPECT_EQ(parts[5].second, Utf8("<worksheet" + ns + "><sheetData>" +
                                    R"(<row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1" s="3"><v>631.22</v></c></row>)"
                                    R"(<row r="2"><c r="A2" t="inlineStr"><is><t>Porto € 76,22</t></is></c><c r="B2" s="2"><v>1234.56</v></c></row>)"
                                    R"(<row r="3"><c r="A3" t="s"><v>1</v></c><c r="B3" s="3"><f>B1*2</f></c></row>)" +
                                    "</sheetData></worksheet>"));
    // A2 comes before A1 because the inline text is reported ahead of the shared strings. A
    // formula cell shows "=" in place of a new value.
    EXPECT_EQ(changes, (std::vector<std::string>{"Kasse!A2", "Kasse!A1", "Kasse!B1 631.22 EUR", "Kasse!B3 ="}));
}

TEST_F(OfficeDocumentTest, XlsxFormulaConstantsOfCurrencyCellsConvertAsTheWalkDoesReferencesStay)
{
    const std::string& ns = kSheetNs;
    const std::string styles = "<styleSheet" + ns +
                               R"(><numFmts count="1"><numFmt numFmtId="170" formatCode="#,##0.00 [$DM-407]"/></numFmts>)"
                               R"(<cellXfs count="3"><xf numFmtId="0"/><xf numFmtId="170"/><xf numFmtId="4"/></cellXfs></styleSheet>)";
    // The formulas mix numbers that are amounts with ones that only look like it: the 2 in a sheet
    // name, rows in SUM(1:1), a factor in exponent form and a quoted "DM 10". C3 has a constant
    // too, but its format carries no currency.
    const std::string sheet =
        "<worksheet" + ns + "><sheetData>" +
        R"(<row r="1"><c r="B1" s="1"><v>100</v></c></row>)"
        R"(<row r="2"><c r="B2" s="1"><f>B1+100-'Blatt 2'!A1*2+SUM(1:1)</f><v>1</v></c></row>)"
        R"(<row r="3"><c r="B3" s="1"><f>B1*1E-5+&quot;DM 10&quot;+7</f></c><c r="C3" s="2"><f>B1+100</f><v>200</v></c></row>)" +
        "</sheetData></worksheet>";
    std::vector<std::string> offered;
    // The decision receives the whole formula with the position of the constant, and the test cuts
    // the number out again to show that the position is right. Answering Nein for 7 must leave
    // that constant as it is, although its replacement 3.58 had been worked out.
    formulas = [&](const TFormulaConstant& k) {
        offered.push_back(k.Location + " " + k.Formula.substr(k.Start, k.Length) + ">" + k.Replacement);
        return k.Formula.substr(k.Start, k.Length) == "7" ? TAntwort::Nein : TAntwort::Ja;
    };
    std::vector<std::string> changes;
    const auto parts = Converted(XlsxEntries(styles, "<sst" + ns + "/>", sheet), TDocumentFormat::Xlsx, &changes);
    ASSERT_EQ(parts.size(), 6u);
    // 100 becomes 51.13, and 2 becomes 1.02 after rounding to the two decimals of the format. C3
    // keeps its constant but loses the stored 200, because its result depends on B1. The escaped
    // quotes in the formula come back as plain ones, which means the same in element text.
    EXPECT_EQ(parts[5].second,
              "<worksheet" + ns + "><sheetData>" +
                  R"(<row r="1"><c r="B1" s="3"><v>51.13</v></c></row>)"
                  R"(<row r="2"><c r="B2" s="3"><f>B1+51.13-'Blatt 2'!A1*1.02+SUM(1:1)</f></c></row>)"
                  R"(<row r="3"><c r="B3" s="3"><f>B1*1E-5+"DM 10"+7</f></c><c r="C3" s="2"><f>B1+100</f></c></row>)" +
                  "</sheetData></worksheet>");
    EXPECT_EQ(offered, (std::vector<std::string>{"Kasse!B2 100>51.13", "Kasse!B2 2>1.02", "Kasse!B3 7>3.58"}));
    // The "=" of a formula cell precedes its accepted constants. The refused 7 does not appear,
    // and neither does C3, whose formula was not changed.
    EXPECT_EQ(changes, (std::vector<std::string>{"Kasse!B1 51.13 EUR", "Kasse!B2 =", "Kasse!B2 51.13", "Kasse!B2 1.02",
                                                 "Kasse!B3 ="}));
}

TEST_F(OfficeDocumentTest, XlsxHeadersFootersAndCommentsConvertTheirCodesStay)
{
    const std::string& ns = kSheetNs;
    // Header text is mixed with codes that begin with an ampersand, and digits may belong to them:
    // &12 is a font size in front of "DM 5", not part of an amount. In the footer the doubled
    // ampersand is a literal one. The zeros of the colour FF0000 must not make an amount with the
    // DM behind them, and &B separates that DM from the 7.
    const std::string sheet = "<worksheet" + ns + R"(><sheetData/><headerFooter>)"
                              R"(<oddHeader>&amp;L&amp;"Arial,Fett"Kasse DM 10&amp;R&amp;12DM 5 &amp;P</oddHeader>)"
                              R"(<oddFooter>&amp;CPorto&amp;&amp;Co 20 DM&amp;KFF0000 DM&amp;B 7</oddFooter>)"
                              R"(</headerFooter></worksheet>)";
    // The comment parts have no entry in the content types of this workbook. They are found
    // through the relationships of the sheet, which also supply the sheet name for their location.
    const std::string sheet_rels =
        R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
        R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/comments" Target="../comments1.xml"/>)"
        R"(<Relationship Id="rId2" Type="http://schemas.microsoft.com/office/2017/10/relationships/threadedComment" Target="../threadedComments/threadedComment1.xml"/>)"
        R"(</Relationships>)";
    const std::string comments = "<comments" + ns +
                                 R"(><authors><author>Anna</author></authors><commentList><comment ref="B1" authorId="0">)"
                                 R"(<text><r><rPr><b/></rPr><t>Anna:</t></r><r><t xml:space="preserve"> Porto 10 DM</t></r></text>)"
                                 R"(</comment></commentList></comments>)";
    const std::string threaded = R"(<ThreadedComments xmlns="urn:t"><threadedComment ref="B1" id="{1}"><text>Porto 10 DM</text></threadedComment></ThreadedComments>)";
    std::vector<TTestEntry> entries = XlsxEntries("<styleSheet" + ns + "/>", "<sst" + ns + "/>", sheet);
    entries.push_back({"xl/worksheets/_rels/sheet1.xml.rels", sheet_rels});
    entries.push_back({"xl/comments1.xml", comments});
    entries.push_back({"xl/threadedComments/threadedComment1.xml", threaded});
    std::vector<std::string> locations;
    const auto parts = Converted(entries, TDocumentFormat::Xlsx, &locations);
    ASSERT_EQ(parts.size(), 9u);
    // A code before an amount, inside one or after one stays as it was.
    EXPECT_EQ(parts[5].second, Utf8("<worksheet" + ns + R"(><sheetData/><headerFooter>)"
                                    R"(<oddHeader>&amp;L&amp;"Arial,Fett"Kasse € 5,11&amp;R&amp;12€ 2,56 &amp;P</oddHeader>)"
                                    R"(<oddFooter>&amp;CPorto&amp;&amp;Co € 10,23&amp;KFF0000 DM&amp;B 7</oddFooter>)"
                                    R"(</headerFooter></worksheet>)"));
    // Just the run with the amount changes; the author's name keeps its own bold run in front.
    EXPECT_EQ(parts[7].second, Utf8("<comments" + ns +
                                    R"(><authors><author>Anna</author></authors><commentList><comment ref="B1" authorId="0">)"
                                    R"(<text><r><rPr><b/></rPr><t>Anna:</t></r><r><t xml:space="preserve"> Porto € 5,11</t></r></text>)"
                                    R"(</comment></commentList></comments>)"));
    EXPECT_EQ(parts[8].second, Utf8(R"(<ThreadedComments xmlns="urn:t"><threadedComment ref="B1" id="{1}"><text>Porto € 5,11</text></threadedComment></ThreadedComments>)"));
    // A threaded comment is stored twice, in its own part and as an ordinary comment for older
    // programs. Both copies are converted, so that they still agree, and both are reported for the
    // same cell.
    EXPECT_EQ(locations, (std::vector<std::string>{"Kasse Kopfzeile", "Kasse Kopfzeile", "Kasse Fußzeile",
                                                   "Kasse!B1 Kommentar", "Kasse!B1 Kommentar"}));
}

TEST_F(OfficeDocumentTest, XlsxShapesAndChartTitlesConvertChartCachesStay)
{
    const std::string& ns = kSheetNs;
    const std::string a = R"(xmlns:a="urn:a")";
    // The amount is split over two runs of the shape, "Porto DM" and " 10". The field after them
    // holds computed text, so its DM 3 has to stay out of the conversion.
    const std::string drawing =
        R"(<xdr:wsDr xmlns:xdr="urn:x" )" + a + R"(><xdr:sp><xdr:txBody><a:p><a:r><a:rPr b="1"/><a:t>Porto DM</a:t></a:r>)"
        R"(<a:r><a:t> 10</a:t></a:r><a:fld type="slidenum"><a:t>DM 3</a:t></a:fld></a:p></xdr:txBody></xdr:sp></xdr:wsDr>)";
    // The title is typed text and converts. The string cache is a copy of what cells contain, kept
    // by the chart, and must stay as it is.
    const std::string chart = R"(<c:chartSpace xmlns:c="urn:c" )" + a +
                              R"(><c:title><c:tx><c:rich><a:p><a:r><a:t>Kosten bis 100 DM</a:t></a:r></a:p></c:rich></c:tx></c:title>)"
                              R"(<c:cat><c:strRef><c:strCache><c:pt><c:v>DM 5</c:v></c:pt></c:strCache></c:strRef></c:cat></c:chartSpace>)";
    // Unlike the comments, the drawing and the chart are declared by content type, and the sheet
    // has no relationship to them here. That is why their locations are general words without a
    // sheet name.
    std::vector<TTestEntry> entries = XlsxEntries(
        "<styleSheet" + ns + "/>", "<sst" + ns + "/>", "<worksheet" + ns + "><sheetData/></worksheet>",
        R"(<Override PartName="/xl/drawings/drawing1.xml" ContentType="application/vnd.openxmlformats-officedocument.drawing+xml"/>)"
        R"(<Override PartName="/xl/charts/chart1.xml" ContentType="application/vnd.openxmlformats-officedocument.drawingml.chart+xml"/>)");
    entries.push_back({"xl/drawings/drawing1.xml", drawing});
    entries.push_back({"xl/charts/chart1.xml", chart});
    std::vector<std::string> locations;
    const auto parts = Converted(entries, TDocumentFormat::Xlsx, &locations);
    ASSERT_EQ(parts.size(), 8u);
    EXPECT_EQ(parts[6].second,
              Utf8(R"(<xdr:wsDr xmlns:xdr="urn:x" )" + a + R"(><xdr:sp><xdr:txBody><a:p><a:r><a:rPr b="1"/><a:t>Porto € 5,11</a:t></a:r>)"
                   R"(<a:fld type="slidenum"><a:t>DM 3</a:t></a:fld></a:p></xdr:txBody></xdr:sp></xdr:wsDr>)"));
    EXPECT_EQ(parts[7].second, Utf8(R"(<c:chartSpace xmlns:c="urn:c" )" + a +
                                    R"(><c:title><c:tx><c:rich><a:p><a:r><a:t>Kosten bis € 51,13</a:t></a:r></a:p></c:rich></c:tx></c:title>)"
                                    R"(<c:cat><c:strRef><c:strCache><c:pt><c:v>DM 5</c:v></c:pt></c:strCache></c:strRef></c:cat></c:chartSpace>)"));
    EXPECT_EQ(locations, (std::vector<std::string>{"Zeichnung", "Diagramm"}));
}

TEST_F(OfficeDocumentTest, OdsCommentsColumnStylesAndFormulaConstantsConvert)
{
    // The first column element counts for two columns, so the DM style is the default of the
    // third, C. Cell C1 names no style itself and gets its format only through that column. D1
    // names the style directly and has a formula.
    const std::string content = Utf8(
        R"(<office:document-content xmlns:office="o" xmlns:table="t" xmlns:text="x" xmlns:number="n" xmlns:style="s">)"
        R"(<office:automatic-styles>)"
        R"(<number:currency-style style:name="N1"><number:number number:decimal-places="2"/><number:text> </number:text><number:currency-symbol number:country="DE">DM</number:currency-symbol></number:currency-style>)"
        R"(<style:style style:name="cDM" style:family="table-cell" style:data-style-name="N1"/>)"
        R"(</office:automatic-styles><office:body><office:spreadsheet><table:table table:name="Kasse">)"
        R"(<table:table-column table:number-columns-repeated="2"/><table:table-column table:default-cell-style-name="cDM"/>)"
        R"(<table:table-row><table:table-cell><text:p>Miete</text:p></table:table-cell><table:table-cell/>)"
        R"(<table:table-cell office:value-type="currency" office:currency="DEM" office:value="100">)"
        R"(<office:annotation><text:p>Porto 10 DM</text:p></office:annotation><text:p>100,00 DM</text:p></table:table-cell>)"
        R"(<table:table-cell table:style-name="cDM" table:formula="of:=[.C1]+100*['Blatt 2'.A1]" office:value-type="currency" office:currency="DEM" office:value="200"><text:p>200,00 DM</text:p></table:table-cell>)"
        R"(</table:table-row></table:table></office:spreadsheet></office:body></office:document-content>)");
    // A default decision still sets the optional, so constants in formulas are converted without
    // being offered to the test first.
    formulas = TFormulaDecision();
    std::vector<std::string> locations;
    const auto parts = Converted({{"mimetype", "application/vnd.oasis.opendocument.spreadsheet", true}, {"content.xml", content}},
                                 TDocumentFormat::Ods, &locations);
    ASSERT_EQ(parts.size(), 2u);
    // The style and the data style are copied under names ending in -EUR, since the column and
    // other cells may still use the old ones. C1 now names the new style itself, because the
    // default of the column remains cDM. In D1 the 100 becomes 51.13 and both references stay,
    // while the stored value and the shown text are dropped.
    EXPECT_EQ(parts[1].second,
              Utf8(R"(<office:document-content xmlns:office="o" xmlns:table="t" xmlns:text="x" xmlns:number="n" xmlns:style="s">)"
                   R"(<office:automatic-styles>)"
                   R"(<number:currency-style style:name="N1"><number:number number:decimal-places="2"/><number:text> </number:text><number:currency-symbol number:country="DE">DM</number:currency-symbol></number:currency-style>)"
                   R"(<style:style style:name="cDM" style:family="table-cell" style:data-style-name="N1"/>)"
                   R"(<style:style style:name="cDM-EUR" style:family="table-cell" style:data-style-name="N1-EUR"/>)"
                   R"(<number:currency-style style:name="N1-EUR"><number:number number:decimal-places="2"/><number:text> </number:text><number:currency-symbol number:country="DE">€</number:currency-symbol></number:currency-style>)"
                   R"(</office:automatic-styles><office:body><office:spreadsheet><table:table table:name="Kasse">)"
                   R"(<table:table-column table:number-columns-repeated="2"/><table:table-column table:default-cell-style-name="cDM"/>)"
                   R"(<table:table-row><table:table-cell><text:p>Miete</text:p></table:table-cell><table:table-cell/>)"
                   R"(<table:table-cell table:style-name="cDM-EUR" office:value-type="currency" office:currency="EUR" office:value="51.13">)"
                   R"(<office:annotation><text:p>Porto € 5,11</text:p></office:annotation><text:p>51,13</text:p></table:table-cell>)"
                   R"(<table:table-cell table:style-name="cDM-EUR" table:formula="of:=[.C1]+51.13*['Blatt 2'.A1]" office:value-type="currency" office:currency="EUR"/>)"
                   R"(</table:table-row></table:table></office:spreadsheet></office:body></office:document-content>)"));
    // The shown text "100,00 DM" of C1 is not reported as a paragraph: the cell is converted from
    // its value, and treating its text as well would count the amount twice.
    EXPECT_EQ(locations, (std::vector<std::string>{"Kasse!C1 Kommentar", "Kasse!C1 51.13 EUR", "Kasse!D1 =", "Kasse!D1 51.13"}));
}

TEST_F(OfficeDocumentTest, DocxSymbolsStayAndEndAnAmountTheGlossaryIsNoDocumentText)
{
    std::string types = kDocxTypes;
    // The extra type is put into a copy just before the closing tag, so the shared constant keeps
    // describing the simple case.
    types.insert(types.find("</Types>"),
                 R"(<Override PartName="/word/glossary/document.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.document.glossary+xml"/>)");
    // Without the symbols the runs would read "DM10" and "DM 5 DM". Each symbol ends the text
    // before it, so the first DM finds no number, and the last amount is "5 DM" alone, which gives
    // 2,56.
    const std::string body = WordPart(
        "document", R"(<w:body><w:p><w:r><w:t>DM</w:t></w:r><w:r><w:sym w:font="Wingdings" w:char="F0E0"/></w:r>)"
                    R"(<w:r><w:t>10 und DM </w:t></w:r><w:r><w:sym w:font="Symbol" w:char="F0B7"/><w:t>5 DM</w:t></w:r></w:p></w:body>)");
    const std::string glossary = WordPart("glossaryDocument", "<w:docParts><w:docPart><w:docPartBody><w:p><w:r><w:t>DM 10</w:t></w:r></w:p></w:docPartBody></w:docPart></w:docParts>");
    const auto parts = Converted({{"[Content_Types].xml", types}, {"word/document.xml", body}, {"word/glossary/document.xml", glossary}},
                                 TDocumentFormat::Docx);
    ASSERT_EQ(parts.size(), 3u);
    EXPECT_EQ(parts[1].second, WordPart("document", R"(<w:body><w:p><w:r><w:t>DM</w:t></w:r><w:r><w:sym w:font="Wingdings" w:char="F0E0"/></w:r>)"
                                                    R"(<w:r><w:t>10 und DM </w:t></w:r><w:r><w:sym w:font="Symbol" w:char="F0B7"/><w:t>€ 2,56</w:t></w:r></w:p></w:body>)"));
    // The glossary holds stored building blocks. Its DM 10 would have been converted in the main
    // document, so this shows that the part is left out by its content type.
    EXPECT_EQ(parts[2].second, glossary);
}

TEST_F(OfficeDocumentTest, ADocumentWithoutAmountsIsWrittenByteForByte)
{
    const std::string in = dir.File("plain");
    // The Ä would show a wrong re-encoding, and the 42 is a number without a currency, so the
    // converter has something to look at but nothing to change.
    testing::WriteTestZip(in, {{"[Content_Types].xml", kDocxTypes},
                               {"word/document.xml", WordPart("document", "<w:body><w:p><w:r><w:t>42 Äpfel</w:t></w:r></w:p></w:body>")}});
    TOfficeDocument document(std::make_unique<TZipPackage>(in), TDocumentFormat::Docx);
    TTextConverter converter(engine, handle);
    ConvertDocument(document, converter, {}, true, nullptr);
    EXPECT_FALSE(document.Changed());
    std::string bytes;
    ASSERT_TRUE(document.Write([&](std::string_view b) {
        bytes += b;
        return true;
    }));
    // The whole package is compared here, not just its parts, so even the compression and the
    // order of the entries must be those of the source.
    EXPECT_EQ(bytes, testing::FileContent(in));
}

TEST_F(OfficeDocumentTest, TheFormatIsToldByTheContentAndAPasswordIsNamed)
{
    // The name has no telling extension, so the format can come only from the content.
    const std::string path = dir.File("any.name");
    const struct {
        std::vector<TTestEntry> entries;
        std::optional<TDocumentFormat> format;  // none: refused
        std::string message;
    } cases[] = {
        {{{"mimetype", "application/vnd.oasis.opendocument.text"}}, TDocumentFormat::Odt, ""},
        {{{"mimetype", "application/vnd.oasis.opendocument.spreadsheet"}}, TDocumentFormat::Ods, ""},
        {{{"[Content_Types].xml", kDocxTypes}}, TDocumentFormat::Docx, ""},
        {{{"mimetype", "application/vnd.oasis.opendocument.text"},
          {"META-INF/manifest.xml", "<manifest:file-entry><manifest:encryption-data/></manifest:file-entry>"}},
         std::nullopt, "password"},
        {{{"mimetype", "application/vnd.oasis.opendocument.presentation"}}, std::nullopt, "not converted"},
        {{{"readme.txt", "DM 10"}}, std::nullopt, "no document of a known kind"},
    };
    for (const auto& c : cases) {
        testing::WriteTestZip(path, c.entries);
        const TZipPackage package(path);
        // Both outcomes are checked against the table. If a package is accepted, the format must
        // equal the expected one, which fails for a case that should be refused. If it is refused,
        // the case must have no format, and the message must contain the given words.
        try {
            const TDocumentFormat format = PackageFormat(package);
            EXPECT_EQ(std::optional(format), c.format) << c.entries[0].Content;
        } catch (const BadDocument& bad) {
            EXPECT_FALSE(c.format) << bad.what();
            EXPECT_NE(std::string(bad.what()).find(c.message), std::string::npos) << bad.what();
        }
    }
}

TEST_F(OfficeDocumentTest, MalformedOrDtdPartsAreRefused)
{
    // The first body never closes its elements. The second one does, but starts with a DOCTYPE
    // that declares an external entity, and is refused for it.
    for (const std::string& body : {std::string("<w:body><w:p>"),
                                   std::string("<!DOCTYPE x [<!ENTITY e SYSTEM \"file:///etc/passwd\">]><w:document/>")}) {
        const std::string in = dir.File("bad");
        testing::WriteTestZip(in, {{"[Content_Types].xml", kDocxTypes}, {"word/document.xml", body}});
        // The refusal comes from the constructor, so no document object exists that could be
        // converted or written afterwards.
        EXPECT_THROW(TOfficeDocument(std::make_unique<TZipPackage>(in), TDocumentFormat::Docx), BadDocument) << body;
    }
}

}  // namespace
}  // namespace tarvolino
