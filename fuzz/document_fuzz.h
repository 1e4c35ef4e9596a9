// Shared by the document fuzz targets: the fuzzed bytes become one part of a small
// package of the format, which is read, converted with German defaults and written; the
// written package must read back, and an unconverted one must come back byte for byte.
#pragma once

#include <unistd.h>
#include <zip.h>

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

// A file of this process, rewritten for each input.
inline std::string ScratchFile(const char* kind)
{
    return "/tmp/tarvolino-fuzz-" + std::string(kind) + "-" + std::to_string(getpid());
}

inline bool WriteZip(const std::string& path, const std::vector<std::pair<std::string, std::string>>& entries)
{
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive) return false;
    for (const auto& [name, content] : entries) {
        zip_source_t* source = zip_source_buffer(archive, content.data(), content.size(), 0);
        if (zip_file_add(archive, name.c_str(), source, 0) < 0) {
            zip_source_free(source);
            zip_discard(archive);
            return false;
        }
    }
    return zip_close(archive) == 0;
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

// Converts the package at path and checks what is written.
inline void ConvertPackage(const std::string& path, TDocumentFormat format, bool track)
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
        TOfficeDocument document(std::make_unique<TZipPackage>(path), format);
        if (track) document.TrackChanges({"Fuzz", "2026-01-01T00:00:00Z"});
        ConvertDocument(document, converter, {}, true, nullptr);
        document.ConvertCurrencyCells(settings, currency::EUR, false, nullptr);
        const std::string written = WriteToString(document);
        const std::string out = path + ".out";
        FILE* file = std::fopen(out.c_str(), "wb");
        FUZZ_CHECK(file != nullptr);
        std::fwrite(written.data(), 1, written.size(), file);
        std::fclose(file);
        // What was written is a document of the same format again.
        TOfficeDocument again(std::make_unique<TZipPackage>(out), format);
        (void)again;
        if (!document.Changed()) {
            FILE* original = std::fopen(path.c_str(), "rb");
            std::string bytes(written.size() + 1, '\0');
            const std::size_t got = std::fread(bytes.data(), 1, bytes.size(), original);
            std::fclose(original);
            FUZZ_CHECK(got == written.size() && bytes.compare(0, got, written) == 0);
        }
    } catch (const BadDocument&) {
        // Refused with a message: the expected answer to bad input.
    }
}

}  // namespace tarvolino::fuzzing
