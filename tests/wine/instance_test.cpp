// The instance identity of Tarvoln: its hidden application window, the second instance
// that ends at once, and the installer that refuses to run beside it.
#include <gtest/gtest.h>

#include <windows.h>

#include "wine_support.h"

namespace tarvolino {
namespace {

using wine_test::Peer;

class InstanceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(first_.started()) << "Tarvoln.exe did not start, error " << first_.start_error();
        application_ = wine_test::WaitForWindow(L"TApplication", L"Tarvolino", 10000, first_.process_id());
        ASSERT_NE(application_, nullptr) << "Tarvoln showed no application window";
    }

    Peer first_{L"..\\..\\Tarvoln.exe", L""};
    HWND application_ = nullptr;
};

TEST_F(InstanceTest, ApplicationWindowIsHiddenAndClosingItEndsTheProgram)
{
    EXPECT_FALSE(IsWindowVisible(application_));
    PostMessageW(application_, WM_CLOSE, 0, 0);
    EXPECT_EQ(first_.Wait(10000), 0);
    EXPECT_EQ(wine_test::CountWindows(L"TApplication", L"Tarvolino"), 0);
}

TEST_F(InstanceTest, SecondInstanceWithNoWarningEndsSilently)
{
    Peer second(L"..\\..\\Tarvoln.exe", L"/nowarning");
    EXPECT_EQ(second.Wait(10000), 0);
    EXPECT_EQ(wine_test::CountWindows(L"TApplication", L"Tarvolino"), 1);
}

// Any other first argument, the same word in capitals too, gets the translated message.
TEST_F(InstanceTest, SecondInstanceOtherwiseSaysSoInTheTranslatedText)
{
    for (const wchar_t* arguments : {L"/NOWARNING", L""}) {
        Peer second(L"..\\..\\Tarvoln.exe", arguments);
        HWND box = wine_test::WaitForWindow(L"#32770", L"Tarvolino", 10000, second.process_id());
        ASSERT_NE(box, nullptr) << "no message box";
        wchar_t text[256] = {};
        GetDlgItemTextW(box, 0xFFFF, text, 256);
        EXPECT_STREQ(text, L"Tarvolino l\u00E4uft bereits.");
        PostMessageW(box, WM_COMMAND, IDOK, 0);
        EXPECT_EQ(second.Wait(10000), 0);
    }
    EXPECT_EQ(wine_test::CountWindows(L"TApplication", L"Tarvolino"), 1);
}

TEST_F(InstanceTest, SetupRefusesToRunBesideTheProgram)
{
    {
        // Beside the program setup says so and ends without showing its window.
        Peer blocked(L"..\\..\\setup.exe", L"");
        HWND box = wine_test::WaitForWindow(L"#32770", L"Tarvolino", 15000, blocked.process_id());
        ASSERT_NE(box, nullptr) << "setup did not say that the program runs";
        PostMessageW(box, WM_COMMAND, IDOK, 0);
        EXPECT_EQ(blocked.Wait(10000), 2);
    }
    PostMessageW(application_, WM_CLOSE, 0, 0);
    ASSERT_EQ(first_.Wait(10000), 0);
    // Without the program setup shows its window (ended by the peer's destructor).
    Peer free(L"..\\..\\setup.exe", L"");
    EXPECT_NE(wine_test::WaitForWindow(nullptr, L"Tarvolino Setup", 15000, free.process_id()), nullptr);
}

}  // namespace
}  // namespace tarvolino
