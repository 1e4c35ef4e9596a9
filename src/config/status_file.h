// The status file "TARVOLN.INI" that tells outside clients whether the server runs and
// carries the file transport's command and reply.
//
// Where it lives, one rule for the program, the installer and client macros:
//   - the program writes "TARVOLN.INI" in the Windows directory when it can write there;
//     otherwise "TARVOLN.INI" in the folder "Tarvolino" of the user's local application
//     data (created when missing);
//   - a reader takes the per-user file when its section "General" holds the key "Runs",
//     else the Windows directory's file. The program removes the per-user file's status
//     keys whenever it writes the Windows directory's, so a reader never sees stale ones.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tarvolino {

class PrivateProfile;
class SystemDirectories;

inline constexpr std::string_view kStatusFileName = "TARVOLN.INI";
inline constexpr std::string_view kStatusSection = "General";
inline constexpr std::string_view kStatusFolderName = "Tarvolino";

// The two places, the Windows directory's first.
std::string WindowsStatusFile(const SystemDirectories& directories);
std::string PerUserStatusFile(const SystemDirectories& directories);

// The program's choice at start-up. The probe of the Windows directory's file leaves no
// key; the per-user file gets its marker "Runs" (with its present value).
std::string ChooseStatusFile(PrivateProfile& profiles, const SystemDirectories& directories);
// A reader's choice.
std::string FindStatusFile(PrivateProfile& profiles, const SystemDirectories& directories);

class TStatusFile {
public:
    TStatusFile(PrivateProfile& profiles, std::string path) : profiles_(profiles), path_(std::move(path)) {}

    // Writes the key of section "General" and flushes the file; false when that failed,
    // which leaves the previous value.
    [[nodiscard]] bool Write(std::string_view key, std::string_view value);
    // The key's value, at most max_length characters; empty when missing.
    std::string Read(std::string_view key, std::size_t max_length);
    const std::string& Path() const { return path_; }
    // What a user is told when a write failed: the message and the file.
    std::string WriteFault() const;

private:
    PrivateProfile& profiles_;
    std::string path_;
};

}  // namespace tarvolino
