// Small zip archives made for the tests, with libzip.
#pragma once

#include <zip.h>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "base/file_io.h"

namespace tarvolino::testing {

// Stored puts Content into the archive byte for byte, while the default false deflates it. The
// flag comes last so that an initializer can leave it out.
struct TTestEntry {
    std::string Name;
    std::string Content;
    bool Stored = false;
};

inline void WriteTestZip(const std::string& path, const std::vector<TTestEntry>& entries)
{
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(archive, nullptr) << "zip_open " << error;
    for (const TTestEntry& e : entries) {
        // The final 0 leaves the buffer with the caller. libzip reads it only in zip_close, so the
        // entries must stay alive and unchanged until then.
        zip_source_t* source = zip_source_buffer(archive, e.Content.data(), e.Content.size(), 0);
        const zip_int64_t index = zip_file_add(archive, e.Name.c_str(), source, ZIP_FL_ENC_UTF_8);
        ASSERT_GE(index, 0) << zip_strerror(archive);
        zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), e.Stored ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 0);
    }
    ASSERT_EQ(zip_close(archive), 0);
}

inline std::string FileContent(const std::string& path)
{
    return ReadFileBytes(path).bytes;
}

// The entries of an archive as libzip reads them, checked for consistency.
inline std::vector<std::pair<std::string, std::string>> ReadTestZip(const std::string& path)
{
    std::vector<std::pair<std::string, std::string>> entries;
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
    // ASSERT macros need a void function, so this check only records the failure and the next line
    // leaves with an empty list.
    EXPECT_NE(archive, nullptr) << "zip_open " << error;
    if (!archive) return entries;
    for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
        zip_stat_t st;
        zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &st);
        // The buffer takes the unpacked size from the archive's directory, so one read must fill
        // it. A short read or the error value -1 fails the comparison below.
        std::string content(st.size, '\0');
        zip_file_t* file = zip_fopen_index(archive, static_cast<zip_uint64_t>(i), 0);
        EXPECT_EQ(zip_fread(file, content.data(), content.size()), static_cast<zip_int64_t>(content.size()));
        zip_fclose(file);
        // The name belongs to the open archive, so it is copied before zip_discard.
        entries.emplace_back(st.name, content);
    }
    zip_discard(archive);
    return entries;
}

}  // namespace tarvolino::testing
