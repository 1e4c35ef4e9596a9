// Converts the paragraphs of a document through the engine as one text, each paragraph a
// paragraph of the session, and puts the replacements back into the document.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/text_converter.h"
#include "documents/office_document.h"

namespace tarvolino {

// Each applied change, with its paragraph (offsets in the amount within the paragraph)
// and the text that replaces it.
using TDocumentChangeSink =
    std::function<void(const TDocumentParagraph&, const TConvertedAmount&, std::string_view replacement)>;

// Converts texts as the paragraphs of one session; each applied change that alters its
// text goes to changed with the paragraph's index (offsets within the paragraph). True
// when cancelled.
using TParagraphChangeSink = std::function<void(std::size_t paragraph, const TConvertedAmount&, std::string replacement)>;
bool ConvertParagraphs(const std::vector<std::string_view>& paragraphs, TTextConverter& converter,
                       const TConvertOptions& options, const TParagraphChangeSink& changed);

// Converts every paragraph; with edit, the document is changed. True when cancelled.
bool ConvertDocument(TOfficeDocument& document, TTextConverter& converter, const TConvertOptions& options,
                     bool edit, const TDocumentChangeSink& changed);

}  // namespace tarvolino
