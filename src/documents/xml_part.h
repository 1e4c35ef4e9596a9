// An XML part of a document, parsed without any document type definition and written
// back as close to its bytes as the parser allows.
#pragma once

#include <pugixml.hpp>

#include <string>
#include <string_view>

namespace tarvolino {

// What stands around the root element, kept as it was.
struct TXmlFrame {
    std::string Prolog;  // declaration, comments and line ends before the root element
    std::string Epilog;
};

// Throws BadDocument when the part is no well-formed XML or declares a document type
// (nothing from a DTD is ever loaded or expanded).
TXmlFrame ParseXmlPart(pugi::xml_document& document, std::string_view bytes, std::string_view part_name);
std::string SerialiseXmlPart(const pugi::xml_document& document, const TXmlFrame& frame);

}  // namespace tarvolino
