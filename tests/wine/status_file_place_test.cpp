// Where Tarvoln.exe keeps its status file when the Windows directory's file cannot be
// written, and that clients find it there by the same rule. Running as root, Wine lets
// every write through file modes and the read-only attribute; what it does refuse is a
// file another process holds open without sharing, so that is how the file is made
// unwritable here.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "platform/win32/win32_private_profile.h"
#include "platform/win32/win32_shell_services.h"
#include "config/status_file.h"
#include "wine_support.h"

namespace tarvolino {
namespace {

using wine_test::Peer;

class StatusFilePlaceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        windows_file_ = WindowsStatusFile(directories_);
        per_user_file_ = PerUserStatusFile(directories_);
        Release();
        DeleteFileA(per_user_file_.c_str());
        // A stale status in the Windows directory that the program cannot change.
        ASSERT_TRUE(profiles_.WriteString("General", "Runs", "stale", windows_file_));
        ASSERT_TRUE(profiles_.WriteString("General", "DDEStatus", "stale", windows_file_));
        lock_ = CreateFileA(windows_file_.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(lock_, INVALID_HANDLE_VALUE);
    }
    void TearDown() override
    {
        if (HWND application = FindWindowW(L"TApplication", L"Tarvolino")) PostMessageW(application, WM_CLOSE, 0, 0);
        Release();
        DeleteFileA(windows_file_.c_str());
        DeleteFileA(per_user_file_.c_str());
    }
    void Release()
    {
        if (lock_ != INVALID_HANDLE_VALUE) CloseHandle(lock_);
        lock_ = INVALID_HANDLE_VALUE;
    }
    std::string ReadLocked(const char* key)
    {
        Release();
        std::string value = Read(windows_file_, key);
        lock_ = CreateFileA(windows_file_.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        return value;
    }

    std::string Read(const std::string& file, const char* key)
    {
        return profiles_.ReadString("General", key, "<missing>", 255, file);
    }

    // Starts the program and waits until it serves.
    bool Serving(Peer& program)
    {
        return program.started() &&
               wine_test::WaitForWindow(L"TDDEForm", L"Tarvolino DDE Form", 20000, program.process_id()) != nullptr &&
               wine_test::PumpUntil([&] { return Read(FindStatusFile(profiles_, directories_), "DDEStatus") == "OK"; },
                                    20000);
    }
    static int End(Peer& program)
    {
        PostMessageW(FindWindowW(L"TApplication", L"Tarvolino"), WM_CLOSE, 0, 0);
        return program.Wait(20000);
    }

    Win32PrivateProfile profiles_;
    Win32SystemDirectories directories_;
    HANDLE lock_ = INVALID_HANDLE_VALUE;
    std::string windows_file_;
    std::string per_user_file_;
};

TEST_F(StatusFilePlaceTest, AnUnwritableWindowsDirectoryFileSendsTheStatusToTheUsersFolder)
{
    EXPECT_FALSE(WritePrivateProfileStringA("General", "Probe", "1", windows_file_.c_str()));
    {
        Peer program(L"..\\..\\Tarvoln.exe", L"");
        ASSERT_TRUE(Serving(program)) << "DDEStatus never became OK";
        EXPECT_EQ(FindStatusFile(profiles_, directories_), per_user_file_);
        EXPECT_EQ(Read(per_user_file_, "Runs"), "1");
        EXPECT_EQ(Read(per_user_file_, "DDEStatus"), "OK");
        EXPECT_EQ(ReadLocked("Runs"), "stale");

        // The file transport goes through the same file.
        ASSERT_TRUE(profiles_.WriteString("General", "DDEConv", "Filter:TestConnection", per_user_file_));
        const wine_test::ToolRun run = wine_test::RunTool(L"message \"Tarvolino DDE Form\" 1035");
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(Read(per_user_file_, "DDEConv"), "[OK]");
        EXPECT_EQ(Read(per_user_file_, "DDEAck"), "1");

        EXPECT_EQ(End(program), 0);
        EXPECT_EQ(Read(per_user_file_, "Runs"), "");
        EXPECT_EQ(Read(per_user_file_, "DDEStatus"), "");
    }

    // Writable again: the Windows directory's file, and the per-user status keys go, so
    // that readers do not take the old ones.
    Release();
    {
        Peer program(L"..\\..\\Tarvoln.exe", L"");
        ASSERT_TRUE(Serving(program)) << "DDEStatus never became OK";
        EXPECT_EQ(FindStatusFile(profiles_, directories_), windows_file_);
        EXPECT_EQ(Read(windows_file_, "Runs"), "1");
        EXPECT_EQ(Read(per_user_file_, "Runs"), "<missing>");
        EXPECT_EQ(Read(per_user_file_, "DDEConv"), "<missing>");
        EXPECT_EQ(End(program), 0);
        EXPECT_EQ(Read(windows_file_, "Runs"), "");
    }
}

}  // namespace
}  // namespace tarvolino
