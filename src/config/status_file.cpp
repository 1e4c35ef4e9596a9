/*
 * Decides which of two ini files carries the status and reads and writes keys in it.
 * ChooseStatusFile is the writer's side: it probes the Windows directory's file and otherwise
 * prepares the per-user one. FindStatusFile is the reader's side and goes by the marker key alone,
 * so the writer has to add or remove that marker to keep both sides on the same file. TStatusFile
 * then works on the path it was given.
 */
#include "config/status_file.h"

#include "base/text_utils.h"
#include "i18n/translation.h"
#include "platform/private_profile.h"
#include "platform/system_directories.h"

#include <filesystem>
#include <system_error>

namespace tarvolino {

namespace {

constexpr std::string_view kMarkerKey = "Runs";
constexpr std::string_view kProbeKey = "WriteProbe";
constexpr std::size_t kValueLength = 255;

std::string Joined(const std::string& folder, std::string_view name)
{
    return (std::filesystem::path(folder) / std::string(name)).string();
}

// Tests for the key's presence and not its value, so a marker with an empty value counts. Case is
// ignored in the comparison.
bool HasMarker(PrivateProfile& profiles, const std::string& file)
{
    for (const std::string& key : profiles.KeyNames(kStatusSection, file))
        if (LowerCaseLatin1(key) == LowerCaseLatin1(kMarkerKey)) return true;
    return false;
}

// Whether the file takes writes, found with a key of the probe's own that is removed
// again: the installer writes nothing but its two values.
bool Writable(PrivateProfile& profiles, const std::string& file)
{
    if (!profiles.WriteString(kStatusSection, kProbeKey, "1", file)) return false;
    profiles.DeleteKey(kStatusSection, kProbeKey, file);
    return true;
}

// Readers find the per-user file by its "Runs"; it keeps the value it has.
void Mark(PrivateProfile& profiles, const std::string& file)
{
    // A missing key reads as empty and is written back as an empty "Runs", which is enough for
    // HasMarker. A present value is rewritten unchanged, up to kValueLength characters.
    const std::string runs = profiles.ReadString(kStatusSection, kMarkerKey, "", kValueLength, file);
    profiles.WriteString(kStatusSection, kMarkerKey, runs, file);
}

}  // namespace

std::string WindowsStatusFile(const SystemDirectories& directories)
{
    return Joined(directories.WindowsDirectory(), kStatusFileName);
}

std::string PerUserStatusFile(const SystemDirectories& directories)
{
    return Joined(Joined(directories.UserDataDirectory(), kStatusFolderName), kStatusFileName);
}

std::string ChooseStatusFile(PrivateProfile& profiles, const SystemDirectories& directories)
{
    const std::string windows = WindowsStatusFile(directories);
    const std::string per_user = PerUserStatusFile(directories);
    if (Writable(profiles, windows)) {
        // While the per-user file still holds "Runs", FindStatusFile would prefer it, so the
        // marker goes along with the other status keys. "Runs" in this list must match kMarkerKey.
        if (HasMarker(profiles, per_user)) {
            for (std::string_view key : {"Runs", "DDEStatus", "DDEConv", "DDEAck"})
                profiles.DeleteKey(kStatusSection, key, per_user);
            profiles.Flush(per_user);
        }
        profiles.Flush(windows);
        return windows;
    }
    // The error_code overload reports a failure without throwing. The result is dropped, and the
    // per-user path is returned either way.
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(per_user).parent_path(), ignored);
    Mark(profiles, per_user);
    profiles.Flush(per_user);
    return per_user;
}

std::string FindStatusFile(PrivateProfile& profiles, const SystemDirectories& directories)
{
    const std::string per_user = PerUserStatusFile(directories);
    return HasMarker(profiles, per_user) ? per_user : WindowsStatusFile(directories);
}

bool TStatusFile::Write(std::string_view key, std::string_view value)
{
    // Flush stands on the left of && so that it runs even after a failed write; success needs
    // both.
    const bool written = profiles_.WriteString(kStatusSection, key, value, path_);
    return profiles_.Flush(path_) && written;
}

std::string TStatusFile::WriteFault() const
{
    return Translate("FehlerBeimSchreiben") + ": " + path_;
}

// The default is empty, so a missing key and an empty value look alike to the caller.
std::string TStatusFile::Read(std::string_view key, std::size_t max_length)
{
    return profiles_.ReadString(kStatusSection, key, "", max_length, path_);
}

}  // namespace tarvolino
