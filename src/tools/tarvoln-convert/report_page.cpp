/*
 * Builds an HTML report of text replacements and trims the context shown around a found text.
 * ReportPage writes the whole page into one string, in a single pass over the entries, and sends
 * names, cell texts and non-ASCII labels through AppendHtml, which converts and escapes them;
 * plain ASCII markup is appended directly. The two context functions work on raw text, so their
 * result still has to be escaped when it reaches the page.
 */
#include "tools/tarvoln-convert/report_page.h"

#include "platform/utf8_text.h"

namespace tarvolino {
namespace {

// Converts first and escapes afterwards, byte by byte. That works because the bytes of a
// multi-byte UTF-8 character are 0x80 or above and cannot be taken for one of the ASCII characters
// below.
void AppendHtml(std::string_view cp1252, std::string& out)
{
    std::string utf8;
    AppendUtf8(cp1252, utf8);
    for (char c : utf8) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\n': out += "<br>"; break;
        default: out += c;
        }
    }
}

}  // namespace

std::string ContextBefore(std::string_view before, std::size_t width)
{
    if (before.size() <= width) return std::string(before);
    // With "Preis von 100" and width 6, kept starts as "on 100", loses the piece "on " and gives
    // "…100". The mark is added on top of width.
    std::string_view kept = before.substr(before.size() - width);
    // The first word may be a piece: it goes, unless it is all there is.
    if (const std::size_t blank = kept.find_first_of(" \t\n"); blank != std::string_view::npos)
        kept.remove_prefix(blank + 1);
    return "…" + std::string(kept);
}

std::string ContextAfter(std::string_view after, std::size_t width)
{
    if (after.size() <= width) return std::string(after);
    // "Euro pro Tag" with width 6 is cut to "Euro p", then at its last blank to "Euro".
    std::string_view kept = after.substr(0, width);
    if (const std::size_t blank = kept.find_last_of(" \t\n"); blank != std::string_view::npos)
        kept = kept.substr(0, blank);
    return std::string(kept) + "…";
}

std::string ReportPage(const std::string& document_name, const std::vector<TReportEntry>& entries)
{
    std::string page =
        "<!DOCTYPE html>\n<html lang=\"de\"><head><meta charset=\"utf-8\"><title>Tarvolino: ";
    AppendHtml(document_name, page);
    page += "</title>\n<style>body{font-family:sans-serif;margin:2em}table{border-collapse:collapse;width:100%}"
            "th,td{border:1px solid #bbb;padding:.3em .5em;text-align:left;vertical-align:top}"
            "th{background:#eee}del{background:#fdd}ins{background:#dfd;text-decoration:none}"
            "mark{background:#ff9}td.n{text-align:right;color:#666}</style></head>\n<body>\n<h1>";
    AppendHtml(document_name, page);
    // No entries give "0 Änderungen" and a table with just its heading row.
    page += "</h1>\n<p>" + std::to_string(entries.size());
    AppendHtml(entries.size() == 1 ? " Änderung" : " Änderungen", page);
    page += "</p>\n<table>\n<tr><th>Nr.</th><th>Ort</th><th>Zusammenhang</th><th>Gefunden</th><th>";
    AppendHtml("Währung", page);
    page += "</th><th>Ersetzt durch</th></tr>\n";
    std::size_t number = 0;
    for (const TReportEntry& e : entries) {
        page += "<tr><td class=\"n\">" + std::to_string(++number) + "</td><td>";
        AppendHtml(e.Location, page);
        page += "</td><td>";
        AppendHtml(e.Before, page);
        page += "<mark>";
        AppendHtml(e.Found, page);
        page += "</mark>";
        AppendHtml(e.After, page);
        page += "</td><td><del>";
        AppendHtml(e.Found, page);
        page += "</del></td><td>";
        AppendHtml(e.Currency, page);
        page += " &rarr; ";
        AppendHtml(e.Target, page);
        page += "</td><td><ins>";
        AppendHtml(e.Replacement, page);
        page += "</ins></td></tr>\n";
    }
    page += "</table>\n</body></html>\n";
    return page;
}

}  // namespace tarvolino
