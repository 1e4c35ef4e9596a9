// A fresh directory under the system's temporary folder, removed with everything in it.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace tarvolino::testing {

class TempDir {
public:
    TempDir()
    {
        // mkdtemp writes the final name over the six X's, so it needs a buffer of its own that can
        // be changed.
        std::string pattern = (std::filesystem::temp_directory_path() / "tarvolino-XXXXXX").string();
        const char* made = mkdtemp(pattern.data());
        // The failure is only recorded, as a constructor can't use ASSERT. path_ then stays empty,
        // and the destructor removes nothing.
        if (made == nullptr)
            ADD_FAILURE() << "cannot create a temporary directory " << pattern;
        else
            path_ = made;
    }
    ~TempDir()
    {
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    // Two copies would share one directory, and the first to go would delete it under the other.
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::string File(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

}  // namespace tarvolino::testing
