// The review page of a run: every change with its place, the found text in its context,
// the replacement and the currencies, as one HTML file.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tarvolino {

// Windows-1252 texts of the program.
struct TReportEntry {
    std::string Location;
    std::string Before, Found, After;  // the found text in its context
    std::string Currency, Target;
    std::string Replacement;
};

// The context of a found text on the page: at most width characters of the text before
// (or after) it, cut at a whole word, with "…" where the text goes on.
std::string ContextBefore(std::string_view before, std::size_t width);
std::string ContextAfter(std::string_view after, std::size_t width);

// The page in UTF-8.
std::string ReportPage(const std::string& document_name, const std::vector<TReportEntry>& entries);

}  // namespace tarvolino
