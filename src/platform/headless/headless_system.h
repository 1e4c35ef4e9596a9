// The Windows and temporary directories below one root folder, and a chosen OS version.
#pragma once

#include "platform/cursor.h"
#include "platform/os_version.h"
#include "platform/system_directories.h"

#include <filesystem>

namespace tarvolino {

class HeadlessSystemDirectories final : public SystemDirectories {
public:
    // The root serves as the Windows directory; "Temp" in it as the temporary one. Both
    // are created when missing (a failure shows when they are used).
    explicit HeadlessSystemDirectories(std::filesystem::path root);
    std::string TempDirectory() const override { return temp_.string(); }
    std::string WindowsDirectory() const override { return root_.string(); }
    std::string UserDataDirectory() const override { return (root_ / "LocalAppData").string(); }

private:
    std::filesystem::path root_;
    std::filesystem::path temp_;
};

// The mouse pointer, where a test puts it.
class HeadlessCursor final : public Cursor {
public:
    ScreenPoint Position() const override { return position_; }
    void SetPosition(ScreenPoint position) { position_ = position; }

private:
    ScreenPoint position_;
};

class HeadlessOsInfo final : public OsInfo {
public:
    // A system that needs no warning about the euro sign.
    static OsVersion Modern() { return {OsFamily::WindowsNt, 5, 1, 2600, {}}; }
    explicit HeadlessOsInfo(OsVersion version = Modern()) : version_(std::move(version)) {}
    OsVersion Version() const override { return version_; }
    void SetVersion(OsVersion version) { version_ = std::move(version); }

private:
    OsVersion version_;
};

}  // namespace tarvolino
