// Changes written as tracked changes, which the office program shows and the reader
// accepts or rejects: a deletion of the found text and an insertion of the replacement,
// with author and time.
#pragma once

#include <pugixml.hpp>

#include <string>

#include "documents/paragraph_text.h"

namespace tarvolino {

struct TChangeAuthor {
    std::string Name;  // UTF-8
    std::string Time;  // UTC, as 2026-12-16T10:30:00Z
};

// WordprocessingML revision marks (w:del, w:ins).
TEditRules DocxTrackedRules(const TChangeAuthor& author);
// OpenDocument changed regions, listed in the content part's office:text.
TEditRules OdtTrackedRules(const TChangeAuthor& author, pugi::xml_document& content);

}  // namespace tarvolino
