// setup under Wine with the folders a user may give it, driven by the X keyboard: its
// own folder typed another way is refused, a distribution below a long folder installs,
// and a folder standing where a file is to go is reported as a failed copy. Screenshot of
// the refusal: wine-artifacts/setup-own-folder.png.
#include <gtest/gtest.h>

#include <windows.h>

#include <cwctype>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "setup_driver.h"
#include "wine_support.h"

namespace tarvolino {
namespace {

using namespace setup_driver;

const wchar_t kUninstallKey[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Tarvolino";

std::wstring Lower(std::wstring text)
{
    for (wchar_t& c : text) c = static_cast<wchar_t>(std::towlower(c));
    return text;
}

std::string Bytes(const std::wstring& path)
{
    std::ifstream in(path.c_str(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// One argument of a Linux program's command line, which Wine splits as Windows does: in
// double quotes, the backslashes before the closing quote doubled.
std::wstring Argument(const std::wstring& text)
{
    std::size_t trailing = 0;
    while (trailing < text.size() && text[text.size() - 1 - trailing] == L'\\') ++trailing;
    return L"\"" + text + std::wstring(trailing, L'\\') + L"\"";
}

// Creates a folder and its missing parents.
void MakeFolders(const std::wstring& path)
{
    for (std::size_t at = path.find(L'\\', 3); at != std::wstring::npos; at = path.find(L'\\', at + 1))
        CreateDirectoryW(path.substr(0, at).c_str(), nullptr);
    CreateDirectoryW(path.c_str(), nullptr);
}

void RemoveFolder(const std::wstring& folder)
{
    WIN32_FIND_DATAW data{};
    HANDLE find = FindFirstFileW((folder + L"\\*").c_str(), &data);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring name = data.cFileName;
            if (name == L"." || name == L"..") continue;
            const std::wstring path = folder + L"\\" + name;
            if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                RemoveFolder(path);
            else
                DeleteFileW(path.c_str());
        } while (FindNextFileW(find, &data));
        FindClose(find);
    }
    RemoveDirectoryW(folder.c_str());
}

class SetupFoldersTest : public ::testing::Test {
protected:
    // Another test of the session may have left a status file: each case starts without.
    void SetUp() override { DeleteFileW(StatusFile().c_str()); }

    void TearDown() override
    {
        EndSetups();
        for (const std::wstring& folder : cleanup_) RemoveFolder(folder);
        RemoveFolder(ShellFolder(CSIDL_PROGRAMS) + L"\\Tarvolino");
        DeleteFileW((ShellFolder(CSIDL_STARTUP) + L"\\Tarvolino.lnk").c_str());
        DeleteFileW(StatusFile().c_str());
        RegDeleteTreeW(HKEY_LOCAL_MACHINE, kUninstallKey);
    }

    // A distribution in the folder given: setup and its translation file from the build,
    // the other files it must install with contents of their own.
    void Distribute(const std::wstring& folder)
    {
        MakeFolders(folder);
        cleanup_.push_back(folder);
        ASSERT_TRUE(
            CopyFileW(wine_test::WideWindowsBuildPath(L"setup.exe").c_str(), (folder + L"\\SETUP.EXE").c_str(), FALSE));
        ASSERT_TRUE(
            CopyFileW(wine_test::WideWindowsBuildPath(L"i18n.dat").c_str(), (folder + L"\\I18N.DAT").c_str(), FALSE));
        for (const wchar_t* name : {L"Tarvoln.EXE", L"Tarvolino-Word.bas", L"Tarvolino-Excel.bas"}) {
            std::ofstream(std::wstring(folder + L"\\" + name).c_str(), std::ios::binary)
                << "Inhalt von " << Narrow(name) << "\r\n";
        }
    }

    // Starts the distribution's setup (its folder relative to the test's), types the
    // directory into its field on the X keyboard and presses Enter; the setup window, or null.
    HWND StartAndType(const std::wstring& relative, const std::wstring& directory)
    {
        setup_ = std::make_unique<wine_test::Peer>(relative + L"\\SETUP.EXE", L"");
        EXPECT_TRUE(setup_->started());
        if (!setup_->started()) return nullptr;
        HWND form = WaitForSetupWindow(setup_->process_id(), 20000);
        EXPECT_NE(form, nullptr) << "setup showed no window";
        if (form == nullptr) return nullptr;
        HWND edit = FindWindowExW(form, nullptr, L"Edit", nullptr);
        EXPECT_NE(edit, nullptr);
        if (edit == nullptr) return nullptr;
        // One call, so that the field is empty before the typing starts.
        wine_test::XDoTool(wine_test::MoveToCentre(edit) +
                           L"click 1 sleep 0.3 key End shift+Home BackSpace sleep 0.2 type --delay 20 " +
                           Argument(directory));
        wine_test::PumpUntil([&] { return wine_test::ControlText(edit) == directory; }, 5000);
        EXPECT_EQ(Narrow(wine_test::ControlText(edit)), Narrow(directory));
        wine_test::XDoTool(L"key Return");
        return form;
    }

    // The message boxes up to the last, each answered with Return; their texts.
    std::vector<std::wstring> AnswerAll(DWORD first_timeout_ms)
    {
        std::vector<std::wstring> texts;
        for (HWND box = WaitForMessageBox(first_timeout_ms); box != nullptr; box = WaitForMessageBox(4000))
            texts.push_back(AnswerMessageBox(box, L"Return"));
        return texts;
    }

    std::unique_ptr<wine_test::Peer> setup_;
    std::vector<std::wstring> cleanup_;
};

// The folder setup runs from, typed with a lower-case drive letter, "." and a trailing
// backslash: the exact comparison let it through, and "Ja" to the overwrite question
// truncated the distribution's own I18N.DAT.
TEST_F(SetupFoldersTest, ItsOwnFolderTypedAnotherWayIsRefused)
{
    const std::wstring relative = L"setup-eigen";
    const std::wstring folder = wine_test::ProgramDir() + relative;
    Distribute(folder);
    const std::string translations = Bytes(folder + L"\\I18N.DAT");
    HWND form = StartAndType(relative, Lower(folder) + L"\\.\\");
    ASSERT_NE(form, nullptr);
    HWND box = WaitForMessageBox(10000);
    ASSERT_NE(box, nullptr) << "no refusal";
    EXPECT_TRUE(wine_test::SaveScreenshot(L"setup-own-folder.png"));
    EXPECT_EQ(AnswerMessageBox(box, L"Return"),
              L"In das Verzeichnis, aus dem Setup gestartet wurde, kann nicht installiert werden. Bitte w\u00e4hlen "
              L"Sie ein anderes Verzeichnis.");
    // A key typed into the field arrives after whatever the answer set off in setup: when
    // the field shows it, the dialog has stayed.
    HWND edit = FindWindowExW(form, nullptr, L"Edit", nullptr);
    wine_test::XDoTool(wine_test::MoveToCentre(edit) + L"click 1 sleep 0.3 key End type x");
    EXPECT_TRUE(wine_test::PumpUntil(
        [&] { return IsWindowVisible(form) && wine_test::ControlText(edit).ends_with(L"x"); }, 5000))
        << "the dialog must stay for another directory";
    wine_test::XDoTool(wine_test::MoveToCentre(form) + L"click 1 sleep 0.3 key Escape");
    EXPECT_EQ(setup_->Wait(10000), 0);
    EXPECT_EQ(Bytes(folder + L"\\I18N.DAT"), translations);
    EXPECT_FALSE(Exists(StatusFile()));
}

// A distribution below a long folder (source paths of some 200 characters): the LZ open
// routine's 128 characters failed the very first copy with "Fehler Nr. 13". And a folder
// named Tarvoln.EXE in the destination: the LZ routines wrote Tarvoln.EX_ beside it and
// setup called the installation a success.
TEST_F(SetupFoldersTest, ALongSourceFolderInstallsAndAFolderInTheWayFails)
{
    const std::wstring name(60, L'l');
    const std::wstring relative = L"lang\\Verteilung-" + name + L"\\Tarvolino-" + name;
    const std::wstring folder = wine_test::ProgramDir() + relative;
    Distribute(folder);
    ASSERT_GT(folder.size() + 20, 150u);
    cleanup_.push_back(wine_test::ProgramDir() + L"lang");

    // A folder stands where the program is to go.
    const std::wstring blocked = L"C:\\Ziel mit Ordner";
    MakeFolders(blocked + L"\\Tarvoln.EXE");
    cleanup_.push_back(blocked);
    ASSERT_NE(StartAndType(relative, blocked), nullptr);
    std::vector<std::wstring> texts = AnswerAll(30000);
    ASSERT_EQ(texts.size(), 2u) << (texts.empty() ? "" : Narrow(texts[0]));
    EXPECT_EQ(texts[0], L"Fehler beim Kopieren nach " + blocked + L"\\Tarvoln.EXE");
    EXPECT_EQ(texts[1],
              L"Bei der Installation sind Fehler aufgetreten. Tarvolino ist nicht vollst\u00e4ndig installiert.");
    EXPECT_EQ(setup_->Wait(20000), 0);
    EXPECT_FALSE(Exists(blocked + L"\\Tarvoln.EX_"));
    EXPECT_EQ(Bytes(blocked + L"\\I18N.DAT"), Bytes(folder + L"\\I18N.DAT")) << "the copies after it go on";

    // Into a free folder the same distribution installs completely.
    const std::wstring free = L"C:\\Ziel ohne Ordner";
    cleanup_.push_back(free);
    ASSERT_NE(StartAndType(relative, free), nullptr);
    texts = AnswerAll(30000);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].substr(0, 39), L"Tarvolino wurde erfolgreich installiert");
    EXPECT_EQ(setup_->Wait(30000), 0);
    CloseGroupWindows(5000);
    for (const wchar_t* file : {L"Tarvoln.EXE", L"I18N.DAT", L"SETUP.EXE", L"Tarvolino-Word.bas"})
        EXPECT_EQ(Bytes(free + L"\\" + file), Bytes(folder + L"\\" + file)) << Narrow(file);
}

}  // namespace
}  // namespace tarvolino
