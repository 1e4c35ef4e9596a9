// Shared by the document fuzz targets: the fuzzed bytes become one part of a small
// package of the format, which is read, converted with German defaults and written; the
// written package must read back, and an unconverted one must come back byte for byte.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/engine.h"
#include "core/text_converter.h"
#include "documents/document_conversion.h"
#include "documents/office_document.h"
#include "documents/zip_package.h"
#include "fuzz_check.h"
#include "german_settings.h"

namespace tarvolino::fuzzing {

inline void Put16(std::string& out, unsigned value)
{
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>((value >> 8) & 0xFF);
}

inline void Put32(std::string& out, std::uint32_t value)
{
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

// A zip archive of stored entries, made in memory: no file per input, so that the
// targets run thousands of times a second.
inline std::string ZipBytes(const std::vector<std::pair<std::string, std::string>>& entries)
{
    std::string archive, directory;
    for (const auto& entry : entries) {
        // Named, not bound: this clang cannot capture structured bindings in a lambda.
        const std::string& name = entry.first;
        const std::string& content = entry.second;
        const std::uint32_t crc = static_cast<std::uint32_t>(
            crc32(crc32(0, nullptr, 0), reinterpret_cast<const Bytef*>(content.data()), static_cast<uInt>(content.size())));
        const auto offset = static_cast<std::uint32_t>(archive.size());
        auto common = [&](std::string& out) {
            Put16(out, 20);  // version needed
            Put16(out, 0);   // flags
            Put16(out, 0);   // stored
            Put32(out, 0);   // time and date
            Put32(out, crc);
            Put32(out, static_cast<std::uint32_t>(content.size()));
            Put32(out, static_cast<std::uint32_t>(content.size()));
            Put16(out, static_cast<unsigned>(name.size()));
            Put16(out, 0);  // extra field
        };
        Put32(archive, 0x04034b50);
        common(archive);
        archive += name;
        archive += content;
        Put32(directory, 0x02014b50);
        Put16(directory, 20);  // made by
        common(directory);
        Put16(directory, 0);  // comment
        Put16(directory, 0);  // disk
        Put16(directory, 0);  // internal attributes
        Put32(directory, 0);  // external attributes
        Put32(directory, offset);
        directory += name;
    }
    const auto directory_offset = static_cast<std::uint32_t>(archive.size());
    archive += directory;
    Put32(archive, 0x06054b50);
    Put16(archive, 0);
    Put16(archive, 0);
    Put16(archive, static_cast<unsigned>(entries.size()));
    Put16(archive, static_cast<unsigned>(entries.size()));
    Put32(archive, static_cast<std::uint32_t>(directory.size()));
    Put32(archive, directory_offset);
    Put16(archive, 0);
    return archive;
}

inline std::string WriteToString(const TOfficeDocument& document)
{
    std::string bytes;
    FUZZ_CHECK(document.Write([&](std::string_view b) {
        bytes += b;
        return true;
    }));
    return bytes;
}

// Converts the package and checks what is written.
inline void ConvertPackage(std::string bytes, TDocumentFormat format, bool track)
{
    static TSettings settings = [] {
        TSettings s = GermanDefaultSettings();
        s.OutputReplace = true;
        return s;
    }();
    THeadlessConfirmation dialog([]() -> const TSettings& { return settings; });
    TConversionEngine engine({[]() -> const TSettings& { return settings; }, [] {},
                              [](TEngineMessage, const std::string&) {}, [](const std::string&) { return 6; }, [] {}},
                             dialog);
    TTextConverter converter(engine, engine.InitEngine());
    try {
        const std::string original = bytes;
        TOfficeDocument document(std::make_unique<TZipPackage>(TZipPackage::InMemory{std::move(bytes)}), format);
        if (track) document.TrackChanges({"Fuzz", "2026-01-01T00:00:00Z"});
        if (format == TDocumentFormat::Xlsx || format == TDocumentFormat::Ods) document.ConvertFormulaConstants();
        ConvertDocument(document, converter, {}, true, nullptr);
        document.ConvertCurrencyCells(settings, currency::EUR, false, nullptr);
        std::string written = WriteToString(document);
        // An unconverted document comes back byte for byte.
        if (!document.Changed()) FUZZ_CHECK(written == original);
        // What was written is a document of the same format again.
        TOfficeDocument again(std::make_unique<TZipPackage>(TZipPackage::InMemory{std::move(written)}), format);
        (void)again;
    } catch (const BadDocument&) {
        // Refused with a message: the expected answer to bad input.
    }
}

}  // namespace tarvolino::fuzzing
