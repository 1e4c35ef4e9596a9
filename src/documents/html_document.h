// An HTML page as paragraphs of text, in its own encoding: markup, attributes, scripts,
// styles and comments are passed over and written back as they were.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "documents/paragraph_text.h"

namespace tarvolino {

enum class THtmlEncoding { Utf8, Windows1252, Latin9 };

struct THtmlParagraph {
    std::string Location;
    std::string Text;  // Windows-1252, placeholders for characters it lacks
    // Each character's bytes in the page.
    std::vector<std::uint32_t> Begin, End;
};

class THtmlDocument {
public:
    // Throws BadDocument for a page it cannot read (UTF-16, more than 4 GiB).
    explicit THtmlDocument(std::string bytes);

    THtmlEncoding Encoding() const noexcept { return encoding_; }
    const std::vector<THtmlParagraph>& Paragraphs() const noexcept { return paragraphs_; }
    // The edits of one paragraph (in text order, not overlapping): the replacement where
    // the amount begins, the rest of its characters taken out, the markup between left.
    void Edit(std::size_t paragraph, const std::vector<TTextEdit>& edits);
    bool Changed() const noexcept { return !patches_.empty(); }
    std::string Write() const;

private:
    void Parse();
    // The replacement in the page's encoding; characters it lacks as references.
    std::string Encoded(std::string_view cp1252) const;

    struct TPatch {
        std::uint32_t From, To;
        std::string Text;
    };
    std::string bytes_;
    THtmlEncoding encoding_ = THtmlEncoding::Utf8;
    std::vector<THtmlParagraph> paragraphs_;
    std::vector<TPatch> patches_;
};

// The encoding a page declares (byte order mark, meta charset) or, without one, UTF-8
// when it is valid UTF-8, else Windows-1252 (as browsers read ISO-8859-1 too).
THtmlEncoding SniffHtmlEncoding(std::string_view bytes);

}  // namespace tarvolino
