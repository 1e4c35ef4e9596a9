// The review page of a run: every change with its place, the found text in its context,
// the replacement and the currencies, as one HTML file.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace tarvolino {

// Windows-1252 texts of the program.
struct TReportEntry {
    std::string Location;
    std::string Before, Found, After;  // the found text in its context
    std::string Currency, Target;
    std::string Replacement;
};

// The page in UTF-8.
std::string ReportPage(const std::string& document_name, const std::vector<TReportEntry>& entries);

}  // namespace tarvolino
