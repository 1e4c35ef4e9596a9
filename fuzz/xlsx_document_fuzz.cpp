// XLSX: the fuzzed bytes are split into a sheet, the shared strings and the styles of a
// workbook with one sheet; the shared strings' bytes also serve as the sheet's comments
// and as a drawing.
#include <fuzzer/FuzzedDataProvider.h>

#include "document_fuzz.h"

using namespace tarvolino;

// Only the three fuzzed parts vary; the fixed parts around them are well formed, so that a reader
// can get from the workbook to the sheet and on to its comments.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider in(data, size);
    const std::string sheet = in.ConsumeRandomLengthString(4096);
    const std::string strings = in.ConsumeRandomLengthString(4096);
    const std::string styles = in.ConsumeRemainingBytesAsString();
    // Gives the content types of the workbook, shared strings, styles and drawing; the sheet and
    // the comments are found through relationships instead.
    const std::string types =
        R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
        R"(<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>)"
        R"(<Override PartName="/xl/sharedStrings.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml"/>)"
        R"(<Override PartName="/xl/styles.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml"/>)"
        R"(<Override PartName="/xl/drawings/drawing1.xml" ContentType="application/vnd.openxmlformats-officedocument.drawing+xml"/>)"
        R"(</Types>)";
    // The target is relative to the sheet's folder xl/worksheets, so "../comments1.xml" means
    // xl/comments1.xml, the name used in the archive below.
    const std::string sheet_rels =
        R"(<Relationships><Relationship Id="rId1" Type="x/comments" Target="../comments1.xml"/></Relationships>)";
    // The sheet's r:id must equal the Id in the workbook's relationships, or the fuzzed sheet
    // would not be reached.
    const std::string workbook =
        R"(<workbook xmlns:r="urn:r"><sheets><sheet name="S" sheetId="1" r:id="rId1"/></sheets></workbook>)";
    // The detour in the target has to be resolved: from xl/ it leads to xl/worksheets/sheet1.xml.
    const std::string rels =
        R"(<Relationships><Relationship Id="rId1" Type="t" Target="worksheets/../worksheets/sheet1.xml"/></Relationships>)";
    const std::string archive = fuzzing::ZipBytes({{"[Content_Types].xml", types},
                                  {"xl/workbook.xml", workbook},
                                  {"xl/_rels/workbook.xml.rels", rels},
                                  {"xl/worksheets/sheet1.xml", sheet},
                                  {"xl/sharedStrings.xml", strings},
                                  {"xl/styles.xml", styles},
                                  {"xl/worksheets/_rels/sheet1.xml.rels", sheet_rels},
                                  {"xl/comments1.xml", strings},
                                  {"xl/drawings/drawing1.xml", strings}});
    fuzzing::ConvertPackage(archive, TDocumentFormat::Xlsx, false);
    return 0;
}
