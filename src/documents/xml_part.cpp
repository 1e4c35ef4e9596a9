#include "documents/xml_part.h"

#include "documents/zip_package.h"

namespace tarvolino {

TXmlFrame ParseXmlPart(pugi::xml_document& document, std::string_view bytes, std::string_view part_name)
{
    // Whitespace text, comments and processing instructions are kept so that the part is
    // written back with everything it held; the doctype is parsed only to refuse it.
    constexpr unsigned kFlags = pugi::parse_cdata | pugi::parse_escapes | pugi::parse_ws_pcdata |
                                pugi::parse_declaration | pugi::parse_pi | pugi::parse_comments |
                                pugi::parse_doctype;
    const pugi::xml_parse_result result =
        document.load_buffer(bytes.data(), bytes.size(), kFlags, pugi::encoding_utf8);
    if (!result)
        throw BadDocument("has a part that is no well-formed XML (\"" + std::string(part_name) + "\", byte " +
                          std::to_string(result.offset) + ": " + result.description() + ")");
    for (pugi::xml_node node : document.children())
        if (node.type() == pugi::node_doctype)
            throw BadDocument("has a part with a document type declaration (\"" + std::string(part_name) + "\")");
    const pugi::xml_node root = document.document_element();
    if (!root) throw BadDocument("has a part without content (\"" + std::string(part_name) + "\")");
    TXmlFrame frame;
    // The parser names the offset of the root's name, just after its "<".
    const std::ptrdiff_t root_at = root.offset_debug() - 1;
    if (root_at > 0 && static_cast<std::size_t>(root_at) < bytes.size() && bytes[root_at] == '<')
        frame.Prolog = bytes.substr(0, static_cast<std::size_t>(root_at));
    // Only line ends may follow the root element here; anything else is written anew.
    const std::size_t last = bytes.find_last_not_of("\r\n");
    if (last != std::string_view::npos && bytes[last] == '>') frame.Epilog = bytes.substr(last + 1);
    return frame;
}

std::string SerialiseXmlPart(const pugi::xml_document& document, const TXmlFrame& frame)
{
    struct Writer final : pugi::xml_writer {
        std::string out;
        void write(const void* data, std::size_t size) override { out.append(static_cast<const char*>(data), size); }
    } writer;
    if (frame.Prolog.empty()) {
        document.save(writer, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
    } else {
        // The prolog holds the declaration and everything else before the root.
        writer.out = frame.Prolog;
        document.document_element().print(writer, "", pugi::format_raw, pugi::encoding_utf8);
    }
    writer.out += frame.Epilog;
    return std::move(writer.out);
}

}  // namespace tarvolino
