/*
 * Converts the amounts in many paragraphs with a single run of the text converter.
 * ConvertParagraphs joins the paragraphs into one text, remembers where each starts and reports
 * each change with its paragraph and an offset inside it. ConvertDocument passes these changes on,
 * collects them per paragraph and edits the document after the run.
 */
#include "documents/document_conversion.h"

#include <algorithm>
#include <string>
#include <vector>

namespace tarvolino {

bool ConvertParagraphs(const std::vector<std::string_view>& paragraphs, TTextConverter& converter,
                       const TConvertOptions& options, const TParagraphChangeSink& changed)
{
    // Paragraphs joined by empty lines: the engine takes each as a paragraph of its own.
    constexpr std::string_view kBetween = "\n\n";
    std::vector<std::size_t> starts;
    starts.reserve(paragraphs.size());
    std::string text;
    for (std::size_t i = 0; i < paragraphs.size(); ++i) {
        if (i > 0) text += kBetween;
        starts.push_back(text.size());
        text += paragraphs[i];
    }
    return converter.Convert(text, options, [&](TConvertedAmount&& a) {
        if (!a.Applied) return;
        // The last start not beyond the offset marks the paragraph. For "ab" and "cd" the starts
        // are 0 and 4, so offset 5 gives index 1 and, after the subtraction below, offset 1.
        const std::size_t index =
            static_cast<std::size_t>(std::upper_bound(starts.begin(), starts.end(), a.Offset) - starts.begin()) - 1;
        std::string replacement = a.Pieces.Joined();
        // A replacement equal to the text it replaces isn't reported as a change.
        if (std::string_view(text).substr(a.Offset, a.Length) == replacement) return;
        a.Offset -= starts[index];
        changed(index, a, std::move(replacement));
    });
}

bool ConvertDocument(TOfficeDocument& document, TTextConverter& converter, const TConvertOptions& options,
                     bool edit, const TDocumentChangeSink& changed)
{
    std::vector<TDocumentParagraph>& paragraphs = document.Paragraphs();
    std::vector<std::string_view> texts;
    texts.reserve(paragraphs.size());
    for (const TDocumentParagraph& p : paragraphs) texts.push_back(p.Text);
    std::vector<std::vector<TTextEdit>> edits(paragraphs.size());
    const bool cancelled = ConvertParagraphs(texts, converter, options,
                                             [&](std::size_t index, const TConvertedAmount& a, std::string replacement) {
                                                 if (changed) changed(paragraphs[index], a, replacement);
                                                 edits[index].push_back(TTextEdit{a.Offset, a.Length, std::move(replacement)});
                                             });
    // Edits wait until here because their offsets refer to the unchanged text. Those found before
    // a cancel are applied too.
    if (edit)
        for (std::size_t i = 0; i < paragraphs.size(); ++i) document.Edit(paragraphs[i], edits[i]);
    return cancelled;
}

}  // namespace tarvolino
