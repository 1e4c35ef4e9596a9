/*
 * Reads an HTML page into paragraphs of Windows-1252 text and writes it back with some stretches
 * replaced. The constructor settles the encoding and parses once, recording for each character of
 * text which bytes of the page it came from. Edit turns text offsets into byte ranges through that
 * record and collects them as patches, and Write copies the page around them. The original bytes
 * and the paragraphs stay unchanged throughout, so offsets remain valid across several Edit calls
 * and Write can be called repeatedly.
 */
#include "documents/html_document.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <optional>

#include "documents/zip_package.h"
#include "platform/utf8_text.h"

namespace tarvolino {
namespace {

// The cast to unsigned char is needed because std::tolower is undefined for negative values, which
// bytes from 0x80 up would be where char is signed.
std::string Lower(std::string_view text)
{
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// ISO-8859-15's eight characters that differ from ISO-8859-1, with their Windows-1252 byte.
constexpr std::array<std::pair<unsigned char, unsigned char>, 8> kLatin9 = {{
    {0xA4, 0x80}, {0xA6, 0x8A}, {0xA8, 0x9A}, {0xB4, 0x8E}, {0xB8, 0x9E}, {0xBC, 0x8C}, {0xBD, 0x9C}, {0xBE, 0x9F}}};

// Unicode of the Windows-1252 bytes 0x80..0x9F (0: undefined).
constexpr std::array<char16_t, 32> kCp1252High = {
    0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0,
    0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178};

// The Windows-1252 character of a code point; kPlaceholder when it has none.
char Cp1252Of(char32_t code)
{
    // ASCII and 0xA0 to 0xFF have the same numbers in Unicode and Windows-1252; only 0x80 to 0x9F
    // need the table.
    if (code < 0x80 || (code >= 0xA0 && code <= 0xFF)) return static_cast<char>(code);
    for (std::size_t i = 0; i < kCp1252High.size(); ++i)
        if (kCp1252High[i] != 0 && kCp1252High[i] == code) return static_cast<char>(0x80 + i);
    return kPlaceholder;
}

// The reverse of Cp1252Of. A byte Windows-1252 leaves undefined yields its own value, so there is
// a number to write in a reference.
char32_t UnicodeOf(unsigned char c)
{
    if (c >= 0x80 && c < 0xA0) return kCp1252High[c - 0x80] ? kCp1252High[c - 0x80] : c;
    return c;
}

// Named references a text may hold for the characters of Windows-1252 beyond ASCII.
struct TNamed {
    const char* Name;
    char32_t Code;
};
// Names are matched with their case, as "auml" and "Auml" are different letters. A name not listed
// here leaves its "&" in the text as an ordinary character.
constexpr TNamed kNamed[] = {
    {"nbsp", 0xA0},  {"amp", '&'},     {"lt", '<'},      {"gt", '>'},      {"quot", '"'},    {"apos", '\''},
    {"euro", 0x20AC}, {"auml", 0xE4},  {"ouml", 0xF6},   {"uuml", 0xFC},   {"Auml", 0xC4},   {"Ouml", 0xD6},
    {"Uuml", 0xDC},  {"szlig", 0xDF},  {"pound", 0xA3},  {"cent", 0xA2},   {"yen", 0xA5},    {"copy", 0xA9},
    {"reg", 0xAE},   {"eacute", 0xE9}, {"egrave", 0xE8}, {"agrave", 0xE0}, {"aacute", 0xE1}, {"ccedil", 0xE7},
    {"ecirc", 0xEA}, {"ocirc", 0xF4},  {"ucirc", 0xFB},  {"icirc", 0xEE},  {"acirc", 0xE2},  {"Eacute", 0xC9},
    {"ndash", 0x2013}, {"mdash", 0x2014}, {"hellip", 0x2026}, {"laquo", 0xAB}, {"raquo", 0xBB}, {"bdquo", 0x201E},
    {"ldquo", 0x201C}, {"rdquo", 0x201D}, {"lsquo", 0x2018}, {"rsquo", 0x2019}, {"sbquo", 0x201A}, {"middot", 0xB7},
    {"sect", 0xA7},  {"deg", 0xB0},    {"plusmn", 0xB1}, {"times", 0xD7},  {"divide", 0xF7}, {"trade", 0x2122},
};

// Elements whose content is no text of the page, and those that end a paragraph.
bool IsRawText(std::string_view tag)
{
    return tag == "script" || tag == "style" || tag == "textarea" || tag == "template" || tag == "noscript";
}

// Asked for opening and closing tags alike. Tags not listed, such as "b" or "span", let the
// paragraph run on, so an amount can be found even when markup stands inside it.
bool EndsParagraph(std::string_view tag)
{
    static constexpr const char* kBlocks[] = {
        "p", "div", "li", "td", "th", "tr", "table", "ul", "ol", "dl", "dt", "dd", "h1", "h2", "h3", "h4", "h5", "h6",
        "blockquote", "pre", "section", "article", "header", "footer", "nav", "aside", "main", "figure", "figcaption",
        "caption", "title", "head", "body", "html", "hr", "address", "form", "fieldset", "legend", "option", "select",
        "thead", "tbody", "tfoot", "center"};
    for (const char* block : kBlocks)
        if (tag == block) return true;
    return false;
}

}  // namespace

THtmlEncoding SniffHtmlEncoding(std::string_view bytes)
{
    // A byte order mark outranks whatever charset the page declares.
    if (bytes.starts_with("\xEF\xBB\xBF")) return THtmlEncoding::Utf8;
    const std::string head = Lower(bytes.substr(0, 2048));
    std::size_t at = head.find("charset");
    // Each "charset" in the lowered head is tried until one is followed by a known name. For
    // charset="iso-8859-15" the step of 7 passes the word, the next loop passes the equals sign
    // and quote, and the name runs up to the closing quote.
    while (at != std::string::npos) {
        std::size_t i = at + 7;
        while (i < head.size() && (head[i] == ' ' || head[i] == '=' || head[i] == '"' || head[i] == '\'')) ++i;
        std::size_t j = i;
        while (j < head.size() && (std::isalnum(static_cast<unsigned char>(head[j])) || head[j] == '-' || head[j] == '_')) ++j;
        const std::string name = head.substr(i, j - i);
        if (name == "utf-8" || name == "utf8") return THtmlEncoding::Utf8;
        if (name == "iso-8859-15" || name == "latin9" || name == "latin-9" || name == "l9") return THtmlEncoding::Latin9;
        if (name == "windows-1252" || name == "cp1252" || name == "iso-8859-1" || name == "latin1" ||
            name == "us-ascii" || name == "ascii" || name == "x-cp1252" || name == "l1")
            return THtmlEncoding::Windows1252;
        // An unknown name does not end the search; it goes on behind that name.
        at = head.find("charset", j);
    }
    // No usable declaration: the whole page is checked here, not only its head.
    return DecodeUtf8(bytes) ? THtmlEncoding::Utf8 : THtmlEncoding::Windows1252;
}

THtmlDocument::THtmlDocument(std::string bytes) : bytes_(std::move(bytes))
{
    // Byte positions are kept as 32-bit numbers in Begin, End and the patches, so a larger page
    // could not be addressed.
    if (bytes_.size() >= 0xFFFFFFFFu) throw BadDocument("is larger than an HTML page may be here (4 GiB)");
    if (bytes_.starts_with("\xFF\xFE") || bytes_.starts_with("\xFE\xFF"))
        throw BadDocument("is an HTML page in UTF-16, which is not supported (save it as UTF-8)");
    // Must come before Parse, which reads encoding_ to decode the bytes.
    encoding_ = SniffHtmlEncoding(bytes_);
    Parse();
}

// One pass over the page that either skips markup or adds a character to the current paragraph.
// Each branch moves i forward before the loop goes on, so malformed markup cannot stall it.
void THtmlDocument::Parse()
{
    const std::string_view page = bytes_;
    THtmlParagraph current;
    std::size_t number = 0;
    // Closes the current paragraph. One with nothing but white space is dropped and takes no
    // number, so the "Absatz" numbers count only paragraphs that are kept.
    auto end_paragraph = [&] {
        const bool has_text = std::any_of(current.Text.begin(), current.Text.end(),
                                          [](char c) { return !std::isspace(static_cast<unsigned char>(c)); });
        if (has_text) {
            current.Location = "Absatz " + std::to_string(++number);
            paragraphs_.push_back(std::move(current));
        }
        // The object may have been moved from, so it is replaced by a fresh one before more text
        // is added.
        current = THtmlParagraph();
    };
    // Text, Begin and End must grow together, as Edit uses one index for all three. A reference
    // "&euro;" at byte 10 adds the single character 0x80 with Begin 10 and End 16.
    auto add = [&](char c, std::size_t from, std::size_t to) {
        current.Text += c;
        current.Begin.push_back(static_cast<std::uint32_t>(from));
        current.End.push_back(static_cast<std::uint32_t>(to));
    };
    std::size_t i = page.starts_with("\xEF\xBB\xBF") ? 3 : 0;
    while (i < page.size()) {
        const char c = page[i];
        if (c == '<') {
            if (page.substr(i, 4) == "<!--") {
                const std::size_t end = page.find("-->", i + 4);
                // A comment that is never closed takes the rest of the page with it.
                i = end == std::string_view::npos ? page.size() : end + 3;
                continue;
            }
            // A tag: its name, then to its end outside quoted attribute values.
            std::size_t j = i + 1;
            const bool closing = j < page.size() && page[j] == '/';
            if (closing) ++j;
            std::size_t name_end = j;
            while (name_end < page.size() && (std::isalnum(static_cast<unsigned char>(page[name_end])) || page[name_end] == '-'))
                ++name_end;
            // In "5 < 6" a space follows the "<", so no name is found and the sign is kept as
            // text. Declarations such as "<!DOCTYPE" and "<?xml" have no name here either, but are
            // passed over as tags.
            if (name_end == j && !(j < page.size() && (page[j] == '!' || page[j] == '?'))) {
                add('<', i, i + 1);  // a "<" that begins no tag is text
                ++i;
                continue;
            }
            // A ">" inside a quoted value, as in title="a > b", must not end the tag, or the rest
            // of the value would be read as page text.
            char quote = 0;
            std::size_t k = name_end;
            for (; k < page.size(); ++k) {
                if (quote) {
                    if (page[k] == quote) quote = 0;
                } else if (page[k] == '"' || page[k] == '\'') {
                    quote = page[k];
                } else if (page[k] == '>') {
                    break;
                }
            }
            const std::size_t tag_end = k < page.size() ? k + 1 : page.size();
            const std::string name = Lower(page.substr(j, name_end - j));
            if (name == "br") {
                // The break becomes one character covering the whole tag, so text on both sides
                // stays in the same paragraph.
                add('\n', i, tag_end);
            } else if (EndsParagraph(name)) {
                end_paragraph();
            }
            i = tag_end;
            if (!closing && IsRawText(name)) {
                // The content is skipped up to its closing tag, compared without regard to case. i
                // is left on that "</", so the main loop then handles it like any other tag;
                // without one, the rest of the page is skipped.
                const std::string lower_close = "</" + name;
                std::size_t close = i;
                for (;;) {
                    close = page.find("</", close);
                    if (close == std::string_view::npos || Lower(page.substr(close, lower_close.size())) == lower_close) break;
                    close += 2;
                }
                i = close == std::string_view::npos ? page.size() : close;
            }
            continue;
        }
        if (c == '&') {
            // A character reference stands for its character.
            const std::size_t semicolon = page.find(';', i);
            // Looks at most ten bytes ahead, so a semicolon later in the sentence does not turn a
            // plain "&" into a reference.
            if (semicolon != std::string_view::npos && semicolon - i <= 10) {
                const std::string_view name = page.substr(i + 1, semicolon - i - 1);
                std::optional<char32_t> code;
                if (name.starts_with("#x") || name.starts_with("#X")) {
                    char32_t value = 0;
                    bool ok = name.size() > 2;
                    for (char h : name.substr(2)) {
                        // The range test comes before the multiplication: value is at most
                        // 0x10FFFF there, and sixteen times that still fits in 32 bits. One bad
                        // digit rejects the whole reference.
                        if (!std::isxdigit(static_cast<unsigned char>(h)) || value > 0x10FFFF) ok = false;
                        else value = value * 16 + static_cast<char32_t>(std::isdigit(static_cast<unsigned char>(h)) ? h - '0' : (h | 0x20) - 'a' + 10);
                    }
                    if (ok) code = value;
                } else if (name.starts_with("#")) {
                    char32_t value = 0;
                    bool ok = name.size() > 1;
                    for (char d : name.substr(1)) {
                        if (!std::isdigit(static_cast<unsigned char>(d)) || value > 0x10FFFF) ok = false;
                        else value = value * 10 + static_cast<char32_t>(d - '0');
                    }
                    if (ok) code = value;
                } else {
                    for (const TNamed& named : kNamed)
                        if (name == named.Name) code = named.Code;
                }
                if (code) {
                    // A character without a Windows-1252 counterpart becomes a placeholder but
                    // still covers the whole reference in the page.
                    add(Cp1252Of(*code), i, semicolon + 1);
                    i = semicolon + 1;
                    continue;
                }
            }
            add('&', i, i + 1);
            ++i;
            continue;
        }
        const auto byte = static_cast<unsigned char>(c);
        if (encoding_ == THtmlEncoding::Utf8 && byte >= 0x80) {
            // The lead byte gives the length: the euro sign's E2 82 AC starts with a byte from
            // 0xE0 up, hence 3. A stray continuation byte counts as 1, so reading resumes at the
            // next byte.
            const std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
            const std::optional<TDecodedText> one = DecodeUtf8(page.substr(i, std::min(length, page.size() - i)));
            // Whatever does not decode to exactly one character takes one placeholder. The end is
            // cut to the page size, because a sequence may be broken off there.
            add(one && one->Text.size() == 1 ? one->Text[0] : kPlaceholder, i, std::min(i + length, page.size()));
            i += length;
            continue;
        }
        char character = c;
        if (encoding_ == THtmlEncoding::Latin9) {
            if (byte >= 0x80 && byte < 0xA0) character = kPlaceholder;  // control characters there
            // Text is Windows-1252 whatever the page uses, so the ISO-8859-15 euro sign 0xA4 is
            // stored as 0x80.
            for (const auto& [latin9, cp1252] : kLatin9)
                if (byte == latin9) character = static_cast<char>(cp1252);
        }
        add(character, i, i + 1);
        ++i;
    }
    // Text after the last block tag still has to be stored.
    end_paragraph();
}

std::string THtmlDocument::Encoded(std::string_view cp1252) const
{
    std::string out;
    for (char c : cp1252) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            out += c;
        } else if (encoding_ == THtmlEncoding::Utf8) {
            AppendUtf8(std::string_view(&c, 1), out);
        } else if (encoding_ == THtmlEncoding::Windows1252) {
            // An undefined byte is written as a numeric reference, 0x81 as "&#129;".
            if (byte >= 0x80 && byte < 0xA0 && kCp1252High[byte - 0x80] == 0)
                out += "&#" + std::to_string(byte) + ";";
            else
                out += c;
        } else {
            // Three outcomes: the euro sign 0x80 is found in the table and written as 0xA4; 0xE4
            // means the same in both sets and is copied; 0xBD, the one-half sign, means another
            // character in ISO-8859-15 and becomes "&#189;". The en dash 0x96 is in neither group
            // and becomes "&#8211;".
            int latin9 = -1;  // the ISO-8859-15 byte of this character
            bool differs = false;  // the byte means another character in ISO-8859-15
            for (const auto& [l9, cp] : kLatin9) {
                if (byte == cp) latin9 = l9;
                differs = differs || byte == l9;
            }
            if (latin9 >= 0) out += static_cast<char>(latin9);
            else if (byte >= 0xA0 && !differs) out += c;
            else out += "&#" + std::to_string(static_cast<std::uint32_t>(UnicodeOf(byte))) + ";";
        }
    }
    return out;
}

// Only adds patches; an index out of range throws std::out_of_range through at().
void THtmlDocument::Edit(std::size_t index, const std::vector<TTextEdit>& edits)
{
    const THtmlParagraph& p = paragraphs_.at(index);
    for (const TTextEdit& edit : edits) {
        // Edits that are empty or reach past the paragraph's text are passed over without notice.
        if (edit.Length == 0 || edit.Offset + edit.Length > p.Text.size()) continue;
        // Stretches of the amount's characters that stand together in the page.
        std::size_t i = edit.Offset;
        bool first = true;
        // For "12<b>34</b>" at byte 0 and an edit of all four characters, the first stretch covers
        // bytes 0 to 2 and takes the replacement, the second covers 5 to 7 and becomes empty. The
        // page then holds the replacement followed by "<b></b>", so its tags stay balanced.
        while (i < edit.Offset + edit.Length) {
            std::size_t j = i;
            while (j + 1 < edit.Offset + edit.Length && p.End[j] == p.Begin[j + 1]) ++j;
            patches_.push_back({p.Begin[i], p.End[j], first ? Encoded(edit.Replacement) : std::string()});
            first = false;
            i = j + 1;
        }
    }
}

std::string THtmlDocument::Write() const
{
    // Sorting a copy keeps this method const and lets paragraphs be edited in any order.
    std::vector<TPatch> patches = patches_;
    std::sort(patches.begin(), patches.end(), [](const TPatch& a, const TPatch& b) { return a.From < b.From; });
    std::string out;
    out.reserve(bytes_.size() + bytes_.size() / 8);
    std::size_t at = 0;
    for (const TPatch& patch : patches) {
        // A patch that begins inside one already written is dropped; otherwise the length in the
        // next line would wrap around.
        if (patch.From < at) continue;
        out.append(bytes_, at, patch.From - at);
        out += patch.Text;
        at = patch.To;
    }
    out.append(bytes_, at, std::string::npos);
    return out;
}

}  // namespace tarvolino
