// The help opens from the program as HTML pages through the shell: the installed
// Tarvoln.EXE of the distribution folder, the tray menu's "Hilfe" for the contents and the
// settings dialog's "Hilfe" button (clicked with the X mouse) for the page's topic. A
// stand-in browser, registered for ".html", records the pages the shell was asked to open.
#include <gtest/gtest.h>

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "wine_support.h"

namespace tarvolino {
namespace {

using wine_test::Peer;

const std::wstring kDist = L"..\\..\\dist\\Tarvolino\\";

std::wstring FullPath(const std::wstring& relative)
{
    wchar_t buffer[MAX_PATH] = {};
    GetFullPathNameW(relative.c_str(), MAX_PATH, buffer, nullptr);
    return buffer;
}

std::wstring OpenedPagesLog()
{
    return wine_test::ProgramDir() + L"opened-pages.txt";
}

std::vector<std::wstring> OpenedPages()
{
    std::vector<std::wstring> pages;
    HANDLE file = CreateFileW(OpenedPagesLog().c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return pages;
    std::wstring text(4096, L'\0');
    DWORD read = 0;
    ReadFile(file, text.data(), static_cast<DWORD>(text.size() * sizeof(wchar_t)), &read, nullptr);
    CloseHandle(file);
    text.resize(read / sizeof(wchar_t));
    for (std::size_t start = 0, end; (end = text.find(L"\r\n", start)) != std::wstring::npos; start = end + 2)
        pages.push_back(text.substr(start, end - start));
    return pages;
}

// The default value of a key under HKEY_CLASSES_ROOT.
std::wstring ClassValue(const wchar_t* key)
{
    wchar_t value[MAX_PATH] = {};
    LONG size = sizeof value;
    if (RegQueryValueW(HKEY_CLASSES_ROOT, key, value, &size) != ERROR_SUCCESS) return L"";
    return value;
}

void SetClassValue(const wchar_t* key, const std::wstring& value)
{
    RegSetValueW(HKEY_CLASSES_ROOT, key, REG_SZ, value.c_str(), static_cast<DWORD>(value.size() * sizeof(wchar_t)));
}

class HelpTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        DeleteFileW(OpenedPagesLog().c_str());
        // ".html" opens in the stand-in browser for the length of the test.
        saved_html_class_ = ClassValue(L".html");
        SetClassValue(L".html", L"TarvolinoTest.Page");
        SetClassValue(L"TarvolinoTest.Page\\shell\\open\\command",
                      L"\"" + wine_test::ProgramDir() + L"page_opener_peer.exe\" \"%1\"");

        program_ = std::make_unique<Peer>(kDist + L"Tarvoln.EXE", L"");
        ASSERT_TRUE(program_->started()) << "no Tarvoln.EXE in the distribution folder";
        server_ = wine_test::WaitForWindow(L"TDDEForm", L"Tarvolino DDE Form", 20000, program_->process_id());
        ASSERT_NE(server_, nullptr) << "Tarvoln showed no server window";
    }
    void TearDown() override
    {
        if (HWND application = FindWindowW(L"TApplication", L"Tarvolino")) PostMessageW(application, WM_CLOSE, 0, 0);
        if (program_) program_->Wait(10000);
        SetClassValue(L".html", saved_html_class_);
        RegDeleteTreeW(HKEY_CLASSES_ROOT, L"TarvolinoTest.Page");
    }

    bool WaitForPages(std::size_t count)
    {
        return wine_test::PumpUntil([&] { return OpenedPages().size() >= count; }, 15000);
    }

    std::wstring saved_html_class_;
    std::unique_ptr<Peer> program_;
    HWND server_ = nullptr;
};

TEST_F(HelpTest, TrayMenuOpensTheContentsAndTheSettingsButtonThePageTopic)
{
    const std::wstring help = FullPath(wine_test::ProgramDir() + kDist + L"Tarvoln.help\\");

    // Tray menu: from the bottom, "Beenden", the web address, "Info über ...", "Hilfe".
    PostMessageW(server_, WM_USER + 1, 100, WM_RBUTTONDOWN);
    ASSERT_TRUE(wine_test::PumpUntil([] { return !wine_test::OpenMenus().empty(); }, 10000))
        << "a right click on the tray icon opened no menu";
    for (WPARAM key : {VK_UP, VK_UP, VK_UP, VK_UP, VK_RETURN}) {
        PostMessageW(server_, WM_KEYDOWN, key, 0);
        PostMessageW(server_, WM_KEYUP, key, 0);
    }
    ASSERT_TRUE(WaitForPages(1)) << "the shell started no browser for the contents";
    EXPECT_EQ(OpenedPages()[0], help + L"index.html");

    // A double click on the tray icon opens the settings; its "Hilfe" button on the first
    // page, "Allgemein", opens that page's topic.
    PostMessageW(server_, WM_USER + 1, 100, WM_LBUTTONDBLCLK);
    HWND dialog = wine_test::WaitForWindow(nullptr, L"Tarvolino Einstellungen", 10000, program_->process_id());
    ASSERT_NE(dialog, nullptr);
    HWND hilfe = nullptr;
    wine_test::PumpUntil([&] { return (hilfe = wine_test::ChildWithText(dialog, L"Hilfe")) != nullptr; }, 15000);
    if (hilfe == nullptr) wine_test::SaveScreenshot(L"help-failed.png");
    ASSERT_NE(hilfe, nullptr) << "the settings dialog shows no Hilfe button";
    // The dialog takes its place once shown; the hand goes to the button after that.
    wine_test::PumpUntil([] { return false; }, 300);
    ASSERT_TRUE(wine_test::XDoTool(wine_test::MoveToCentre(hilfe) + L"sleep 0.3 click 1"));
    ASSERT_TRUE(WaitForPages(2)) << "the shell started no browser for the topic";
    EXPECT_EQ(OpenedPages()[1], help + L"1010.html");
    EXPECT_TRUE(wine_test::SaveScreenshot(L"help-settings.png"));
}

}  // namespace
}  // namespace tarvolino
