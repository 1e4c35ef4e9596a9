/*
 * HTML pages are read as paragraphs of plain text, edited by offsets in that text and written back
 * with their markup and encoding kept. Paragraph texts and replacements are in the program's
 * Windows-1252, whatever the page uses, so expected UTF-8 output is spelled out as byte escapes.
 * The helper Edited runs the whole path from bytes through an edit to bytes, and both tests
 * compare its result exactly.
 */
#include "documents/html_document.h"

#include <gtest/gtest.h>

#include "documents/zip_package.h"

#include <string>
#include <vector>

namespace tarvolino {
namespace {

// Each paragraph's first amount-like stretch replaced, as the engine's edits would.
std::string Edited(const std::string& page_bytes, const std::string& found, const std::string& replacement)
{
    THtmlDocument page(page_bytes);
    for (std::size_t i = 0; i < page.Paragraphs().size(); ++i) {
        // The offset counts characters of the joined paragraph text, not bytes of the page, so one
        // edit may span several elements. Only the first match in a paragraph is replaced.
        const std::size_t at = page.Paragraphs()[i].Text.find(found);
        if (at != std::string::npos) page.Edit(i, {TTextEdit{at, found.size(), replacement}});
    }
    return page.Write();
}

TEST(HtmlDocument, TextJoinsAcrossInlineMarkupAndSkipsAttributesScriptsStylesAndComments)
{
    // The numbered amounts mark the places: DM 1 in the title is text, while DM 2 to DM 5 sit in a
    // style, an attribute, a comment and a script and must not appear. The script also contains
    // "a<b" and a "</p>", which must not be taken for markup.
    const std::string page = R"(<html><head><title>DM 1</title><style>b:after{content:"DM 2"}</style></head>)"
                             R"(<body><p class="DM 3">Miete <b>DM 1.2</b><i>34</i>,56<!-- DM 4 --></p>)"
                             R"(<script>if (a<b) x="</p>DM 5";</script><div>Zeile<br>DM&nbsp;6 &amp; &euro; 7</div></body></html>)";
    THtmlDocument document(page);
    std::vector<std::string> texts;
    for (const THtmlParagraph& p : document.Paragraphs()) texts.push_back(p.Text);
    // The literal is split after \xA0 because the 6 behind it would be read as another hex digit.
    // A br becomes a line feed and entities become single characters.
    EXPECT_EQ(texts, (std::vector<std::string>{"DM 1", "Miete DM 1.234,56", "Zeile\nDM\xA0" "6 & € 7"}));
    // The replacement goes where the amount begins, the rest leaves the following
    // elements, the markup stays.
    EXPECT_EQ(Edited(page, "DM 1.234,56", "€ 631,22"),
              R"(<html><head><title>DM 1</title><style>b:after{content:"DM 2"}</style></head>)"
              R"(<body><p class="DM 3">Miete <b>)" "\xE2\x82\xAC" R"( 631,22</b><i></i><!-- DM 4 --></p>)"
              R"(<script>if (a<b) x="</p>DM 5";</script><div>Zeile<br>DM&nbsp;6 &amp; &euro; 7</div></body></html>)");
}

TEST(HtmlDocument, KeepsItsEncodingAndWritesWhatItLacksAsReferences)
{
    // ISO-8859-1 is treated as Windows-1252, so the euro sign can be written as 0x80. Latin-9 has
    // the euro at 0xA4 but no such quotation marks, so those become the references 8222 and 8220.
    // A byte order mark stays in front.
    const struct {
        std::string page;
        THtmlEncoding encoding;
        std::string replaced;  // "Preis X" with X = "€ 5 „gut“"
    } cases[] = {
        {"<p>Preis DM 10</p>", THtmlEncoding::Utf8, "<p>Preis \xE2\x82\xAC 5 \xE2\x80\x9Egut\xE2\x80\x9C</p>"},
        {"\xEF\xBB\xBF<p>Preis DM 10 \xC3\xA4</p>", THtmlEncoding::Utf8,
         "\xEF\xBB\xBF<p>Preis \xE2\x82\xAC 5 \xE2\x80\x9Egut\xE2\x80\x9C \xC3\xA4</p>"},
        {"<meta charset=windows-1252><p>Preis DM 10 \xE4</p>", THtmlEncoding::Windows1252,
         "<meta charset=windows-1252><p>Preis \x80 5 \x84gut\x93 \xE4</p>"},
        {"<meta http-equiv=\"Content-Type\" content=\"text/html; charset=ISO-8859-1\"><p>Preis DM 10</p>",
         THtmlEncoding::Windows1252,
         "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=ISO-8859-1\"><p>Preis \x80 5 \x84gut\x93</p>"},
        {"<meta charset=\"iso-8859-15\"><p>Preis DM 10 \xA4</p>", THtmlEncoding::Latin9,
         "<meta charset=\"iso-8859-15\"><p>Preis \xA4 5 &#8222;gut&#8220; \xA4</p>"},
        // Not UTF-8 and no charset: Windows-1252.
        {"<p>Preis DM 10 \xE4</p>", THtmlEncoding::Windows1252, "<p>Preis \x80 5 \x84gut\x93 \xE4</p>"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SniffHtmlEncoding(c.page), c.encoding) << c.page;
        EXPECT_EQ(Edited(c.page, "DM 10", "€ 5 „gut“"), c.replaced) << c.page;
    }
    // The length 8 is given because the text contains zero bytes, at which the constructor would
    // otherwise stop. UTF-16 pages are refused.
    EXPECT_THROW(THtmlDocument(std::string("\xFF\xFE<\0p\0>\0", 8)), BadDocument);
}

}  // namespace
}  // namespace tarvolino
