// The platform services on the real Windows API.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>

#include "platform/shell_folders.h"
#include "platform/win32/win32_platform.h"
#include "platform/win32/window_hooks.h"
#include "wine_support.h"

namespace tarvolino {
namespace {

using wine_test::PumpUntil;

// Runs the platform services for registry, windows, clipboard, shell links, tray icons, hotkeys,
// directories and help against the live system. The fixture builds one Win32Platform per test;
// tests act through it and check the outcome by reading back through the same service or by
// calling the Windows API directly. Service text is Windows-1252 bytes, so accented letters and
// the euro sign appear as escapes such as \xE4 and \x80, while the direct wide calls see UTF-16.
// Posted messages are delivered while PumpUntil runs, so callbacks have to be awaited with it.
// Registry, clipboard and hotkeys are shared with the whole session, so tests clear what they
// leave there.
class ServicesTest : public ::testing::Test {
protected:
    Win32Platform win32_;
    // Bound to a part of win32_, so it must stay declared after it: members are initialised in
    // declaration order.
    Platform& p_ = win32_.platform();
};

// ---------------------------------------------------------------- registry

TEST_F(ServicesTest, RegistryRoundTripKeepsWindows1252TextAndOrder)
{
    Registry& r = p_.registry;
    const std::string base = "Software\\TarvolinoTest";
    // Clears what an aborted run may have left, since the exact subkey list below would fail on a
    // stray key. The result is ignored because DeleteTree returns false when there is nothing to
    // delete.
    r.DeleteTree(RegistryRoot::CurrentUser, base);
    for (RegistryRoot root : {RegistryRoot::CurrentUser, RegistryRoot::LocalMachine}) {
        ASSERT_TRUE(r.WriteString(root, base + "\\Profile \xC4rger", "Symbol", "\x80 \xE4\xF6\xFC\xDF"));
        // Read back with \xE4 for the written \xC4 and with SYMBOL for Symbol: key and value names
        // must match without regard to case, for umlauts too.
        EXPECT_EQ(r.ReadString(root, base + "\\profile \xE4rger", "SYMBOL"), "\x80 \xE4\xF6\xFC\xDF");
    }
    // The explicit length 6 keeps the embedded zero and "abc" in the string; without it the
    // constructor would stop at the zero. Reading must give only the "12" before it.
    ASSERT_TRUE(r.WriteString(RegistryRoot::CurrentUser, base + "\\General", "Zahl", std::string("12\0abc", 6)));
    EXPECT_EQ(r.ReadString(RegistryRoot::CurrentUser, base + "\\General", "Zahl"), "12");
    ASSERT_TRUE(r.WriteString(RegistryRoot::CurrentUser, base + "\\General", "", "default"));
    EXPECT_EQ(r.ReadString(RegistryRoot::CurrentUser, base + "\\General", ""), "default");
    ASSERT_TRUE(r.CreateKey(RegistryRoot::CurrentUser, base + "\\b"));
    // The order is checked as returned: "b" before "General" ignores case, whereas a comparison by
    // bytes would put the capital G first.
    EXPECT_EQ(r.SubKeys(RegistryRoot::CurrentUser, base),
              (std::vector<std::string>{"b", "General", "Profile \xC4rger"}));

    // A value of another type reads as missing.
    HKEY key = nullptr;
    // Opened directly, because the value needs type REG_DWORD and WriteString is for text.
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\TarvolinoTest\\General", 0, KEY_SET_VALUE, &key), 0);
    DWORD number = 5;
    RegSetValueExW(key, L"Dword", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), sizeof number);
    RegCloseKey(key);
    EXPECT_EQ(r.ReadString(RegistryRoot::CurrentUser, base + "\\General", "Dword"), std::nullopt);
    std::vector<std::string> names = r.ValueNames(RegistryRoot::CurrentUser, base + "\\General");
    // Sorted here because the registry promises no order for values, so only the set of names is
    // compared. The DWORD value must be listed although ReadString treats it as missing.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"", "Dword", "Zahl"}));

    EXPECT_TRUE(r.DeleteValue(RegistryRoot::CurrentUser, base + "\\General", "Zahl"));
    // The second delete finds nothing and must say so.
    EXPECT_FALSE(r.DeleteValue(RegistryRoot::CurrentUser, base + "\\General", "Zahl"));
    // The whole tree goes, subkeys first.
    EXPECT_TRUE(r.DeleteTree(RegistryRoot::CurrentUser, base));
    EXPECT_FALSE(r.KeyExists(RegistryRoot::CurrentUser, base));
    EXPECT_FALSE(r.DeleteTree(RegistryRoot::CurrentUser, base));
    // The loop above wrote to both roots, so the machine-wide tree has to be removed as well.
    EXPECT_TRUE(r.DeleteTree(RegistryRoot::LocalMachine, base));
    EXPECT_TRUE(r.Flush());
}

TEST_F(ServicesTest, ShellFoldersComeFromTheUsersRegistry)
{
    std::optional<std::string> desktop = ShellFolder(p_.registry, "Desktop");
    ASSERT_TRUE(desktop.has_value());
    // The folder differs by user, so only its form is checked: a full path with a drive, as in
    // "C:\...".
    EXPECT_NE(desktop->find(":\\"), std::string::npos) << *desktop;
}

// ---------------------------------------------------------------- windows

TEST_F(ServicesTest, WindowOfAnotherProgramIsFoundAndAnswersMessages)
{
    // The window belongs to another process and appears some time after the start, hence the wait
    // of up to 10 seconds before the first Find.
    wine_test::Peer peer(L"window_peer.exe", L"TDDEForm \"Tarvolino DDE Form\"");
    ASSERT_NE(wine_test::WaitForWindow(L"TDDEForm", L"Tarvolino DDE Form", 10000), nullptr);
    WindowHandle by_title = p_.windows.Find(std::nullopt, "Tarvolino DDE Form");
    ASSERT_NE(by_title, WindowHandle::None);
    EXPECT_EQ(p_.windows.Find("TDDEForm", std::nullopt), by_title);
    EXPECT_EQ(p_.windows.Find("tddeform", "tarvolino dde form"), by_title);  // the system ignores case
    // With the found window as third argument the search has to come up empty, as no second window
    // matches.
    EXPECT_EQ(p_.windows.Find("TDDEForm", "Tarvolino DDE Form", by_title), WindowHandle::None);
    EXPECT_EQ(p_.windows.Find("TDDEForm", "Other"), WindowHandle::None);

    // The answer 42 to the value 41 shows that the parameter reaches the other process and the
    // result comes back.
    EXPECT_EQ(p_.windows.Send(by_title, {WmUser + 10, 41, 0}), 42);
    EXPECT_TRUE(p_.windows.Post(by_title, {WmUser + 11, 0, 0}));
    // The peer must end with exit code 7 after the posted message. From here on the handle is
    // stale, which the next two checks rely on: Send gives nullopt rather than an answer of 0, and
    // Post gives false.
    EXPECT_EQ(peer.Wait(10000), 7);
    EXPECT_EQ(p_.windows.Send(by_title, {WmUser + 10, 1, 0}), std::nullopt);
    EXPECT_FALSE(p_.windows.Post(by_title, {WmUser + 10, 1, 0}));
}

TEST_F(ServicesTest, CreatedWindowIsHiddenTitledAndGetsItsMessages)
{
    // Captured by reference in the window's handler, so it has to live until Destroy.
    std::vector<unsigned> seen;
    WindowHandle w = p_.windows.Create("TarvolinoTestForm", "Erster \x80", [&](const WindowMessage& m) {
        seen.push_back(m.id);
        return static_cast<std::intptr_t>(m.lparam * 2);
    });
    ASSERT_NE(w, WindowHandle::None);
    EXPECT_FALSE(IsWindowVisible(ToHwnd(w)));
    EXPECT_EQ(p_.windows.Find("TarvolinoTestForm", "Erster \x80"), w);
    wchar_t title[64] = {};
    GetWindowTextW(ToHwnd(w), title, 64);
    EXPECT_STREQ(title, L"Erster \u20AC");
    ASSERT_TRUE(p_.windows.SetTitle(w, "Zweiter \xE4"));
    EXPECT_EQ(p_.windows.Find(std::nullopt, "Zweiter \xE4"), w);
    // Send runs the handler before it returns, with 21 * 2 = 42 as the result; the Post below
    // waits for the pump. That fixes the order in seen.
    EXPECT_EQ(p_.windows.Send(w, {WmUser + 11, 0, 21}), 42);
    ASSERT_TRUE(p_.windows.Post(w, {WmUser + 10, 0, 0}));
    EXPECT_TRUE(PumpUntil([&] { return seen.size() == 2; }, 2000));
    // An exact list, so messages the system sends on its own, for instance when the title changes,
    // must not reach the handler.
    EXPECT_EQ(seen, (std::vector<unsigned>{WmUser + 11, WmUser + 10}));
    p_.windows.Destroy(w);
    EXPECT_EQ(p_.windows.Find("TarvolinoTestForm", std::nullopt), WindowHandle::None);
}

// ---------------------------------------------------------------- clipboard

TEST_F(ServicesTest, ClipboardTextReachesTheViewerChainAndOtherFormats)
{
    Clipboard& c = p_.clipboard;
    int first_draws = 0, second_draws = 0;
    ClipboardViewerJoin first = c.JoinViewerChain({[&] { ++first_draws; }, nullptr});
    ASSERT_NE(first.self, WindowHandle::None);
    // Declared before the join because the callback reads second.next at the time of the draw,
    // after the assignment has filled it in.
    ClipboardViewerJoin second{};
    second = c.JoinViewerChain({[&] {
                                    ++second_draws;
                                    // Each viewer has to pass the notice on. Without this call the
                                    // first viewer, which now sits behind the second, would not
                                    // hear of changes.
                                    c.ForwardDraw(second.next);
                                },
                                nullptr});
    ASSERT_NE(second.self, WindowHandle::None);
    EXPECT_EQ(second.next, first.self);

    // Joining can itself trigger a draw, so counting starts afresh before the text is set.
    first_draws = second_draws = 0;
    ASSERT_TRUE(c.SetText("100 \x80 = 195,58 DM \xE4"));
    EXPECT_TRUE(PumpUntil([&] { return first_draws > 0 && second_draws > 0; }, 5000))
        << first_draws << " " << second_draws;
    EXPECT_TRUE(c.HasText());
    EXPECT_EQ(c.GetText(), "100 \x80 = 195,58 DM \xE4");

    // A program reading the narrow form gets the Windows-1252 bytes.
    ASSERT_TRUE(OpenClipboard(nullptr));
    // The handle stays the property of the clipboard: it is locked and unlocked here but not
    // freed.
    HANDLE narrow = GetClipboardData(CF_TEXT);
    ASSERT_NE(narrow, nullptr);
    EXPECT_STREQ(static_cast<const char*>(GlobalLock(narrow)), "100 \x80 = 195,58 DM \xE4");
    GlobalUnlock(narrow);
    // While this test holds the clipboard open, others cannot open it, so it must be closed before
    // the next SetText.
    CloseClipboard();

    // The leaving viewer names its successor so that the chain can be closed around it.
    c.LeaveViewerChain(second.self, second.next);
    first_draws = second_draws = 0;
    ASSERT_TRUE(c.SetText("zwei"));
    EXPECT_TRUE(PumpUntil([&] { return first_draws > 0; }, 5000));
    // The second viewer stood ahead of the first, so once the first has been notified a count of 0
    // means it has left, not that the notice is late.
    EXPECT_EQ(second_draws, 0);
    c.LeaveViewerChain(first.self, first.next);
}

// ---------------------------------------------------------------- shell links

TEST_F(ServicesTest, ShellLinkRoundTrip)
{
    std::string dir = p_.directories.TempDirectory();
    // Joined without a separator, since TempDirectory ends in a backslash.
    std::string path = dir + "Tarvolino \xE4 \x80.lnk";
    ShellLinkData link;
    link.target = "C:\\Programme\\Tarvolino\\Tarvoln.exe";
    link.arguments = "/nowarning";
    link.workingDirectory = "C:\\Programme\\Tarvolino";
    link.description = "Euro-Umrechnung \x80 f\xFCr M\xE4rz";
    link.iconPath = "C:\\Programme\\Tarvolino\\Tarvoln.exe";
    link.iconIndex = 0;
    ASSERT_TRUE(win32_.shellLinks().Save(path, link));
    std::optional<ShellLinkData> back = win32_.shellLinks().Load(path);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->target, link.target);
    EXPECT_EQ(back->arguments, link.arguments);
    EXPECT_EQ(back->workingDirectory, link.workingDirectory);
    EXPECT_EQ(back->description, link.description);
    EXPECT_EQ(back->iconPath, link.iconPath);
    std::wstring wide_path;
    // Converts just what this path needs: \xE4 has the same number in Unicode, \x80 becomes
    // U+20AC. Going through unsigned char matters, as a signed \xE4 would widen to 0xFFE4.
    for (unsigned char ch : path) wide_path += ch == 0x80 ? L'\u20AC' : static_cast<wchar_t>(ch);
    EXPECT_TRUE(DeleteFileW(wide_path.c_str())) << "the link is not under its Windows-1252 name";
    EXPECT_EQ(win32_.shellLinks().Load(path), std::nullopt);
}

// ---------------------------------------------------------------- tray and hotkeys

TEST_F(ServicesTest, TrayIconReportsMouseMessagesToItsOwner)
{
    WindowHandle owner = p_.windows.Create("TarvolinoTrayOwner", "Tarvolino DDE Form", nullptr);
    ASSERT_NE(owner, WindowHandle::None);
    std::vector<unsigned> mouse;
    // The owner and the number 1 identify the icon; 1025 is the message it reports with. That is
    // why a second Add with the same data must fail.
    TrayIconData icon{owner, 1, 1025, 1, "Tarvolino \x80", [&](unsigned m) { mouse.push_back(m); }};
    ASSERT_TRUE(p_.trayIcons.Add(icon));
    EXPECT_FALSE(p_.trayIcons.Add(icon));
    // Stands in for the shell: wparam carries the icon's number and lparam the mouse message.
    PostMessageW(ToHwnd(owner), 1025, 1, WmRButtonUp);
    PostMessageW(ToHwnd(owner), 1025, 2, WmLButtonDblClk);  // another icon: not ours
    PostMessageW(ToHwnd(owner), 1025, 1, WmLButtonDblClk);
    EXPECT_TRUE(PumpUntil([&] { return mouse.size() >= 2; }, 2000));
    EXPECT_EQ(mouse, (std::vector<unsigned>{WmRButtonUp, WmLButtonDblClk}));
    icon.tip = std::string(100, 'x');  // longer than the system keeps
    EXPECT_TRUE(p_.trayIcons.Modify(icon));
    EXPECT_TRUE(p_.trayIcons.Delete(owner, 1));
    EXPECT_FALSE(p_.trayIcons.Delete(owner, 1));
    // A message of our own, posted after the deleted icon's, arrives after it.
    bool witnessed = false;
    SetMessageHook(ToHwnd(owner), WM_APP, [&](WPARAM, LPARAM) -> LRESULT {
        witnessed = true;
        return 0;
    });
    PostMessageW(ToHwnd(owner), 1025, 1, WmRButtonUp);
    PostMessageW(ToHwnd(owner), WM_APP, 0, 0);
    EXPECT_TRUE(PumpUntil([&] { return witnessed; }, 2000));
    EXPECT_EQ(mouse.size(), 2u) << "a deleted icon reported a message";
    // The hook refers to a local variable, so it is removed before the test returns.
    ClearMessageHook(ToHwnd(owner), WM_APP);
    p_.windows.Destroy(owner);
}

TEST_F(ServicesTest, HotkeyTakenOnceAndPressedThroughTheKeyboard)
{
    WindowHandle owner = p_.windows.Create("TarvolinoHotkeyOwner", "Hotkeys", nullptr);
    int presses = 0;
    // 0x6000 | 0x78 splits into the modifiers Ctrl and Shift and the key F9 in the low byte.
    HotkeyCombination combination = HotkeyFromKeyCode(0x6000 | VK_F9);  // Ctrl+Shift+F9
    EXPECT_EQ(combination, (HotkeyCombination{ModControl | ModShift, VK_F9}));
    ASSERT_TRUE(p_.hotkeys.Register(owner, 1000, combination, [&] { ++presses; }));
    // A separate object with its own id still collides, because a combination can be held only
    // once in the system.
    Win32Hotkeys other;
    EXPECT_FALSE(other.Register(WindowHandle::None, 1010, combination, [] {}));
    EXPECT_EQ(GetLastError(), 1409u);  // hot key is already registered

    INPUT keys[6] = {};
    const WORD sequence[3] = {VK_CONTROL, VK_SHIFT, VK_F9};
    // Fills the array from both ends: i = 0 puts Ctrl down in slot 0 and Ctrl up in slot 5, i = 2
    // puts F9 in slots 2 and 3. The keys are thus released in reverse order and none stays
    // pressed.
    for (int i = 0; i < 3; ++i) {
        keys[i].type = keys[5 - i].type = INPUT_KEYBOARD;
        keys[i].ki.wVk = keys[5 - i].ki.wVk = sequence[i];
        keys[5 - i].ki.dwFlags = KEYEVENTF_KEYUP;
    }
    ASSERT_EQ(SendInput(6, keys, sizeof(INPUT)), 6u);
    EXPECT_TRUE(PumpUntil([&] { return presses == 1; }, 5000)) << presses;

    EXPECT_TRUE(p_.hotkeys.Unregister(owner, 1000));
    EXPECT_FALSE(p_.hotkeys.Unregister(owner, 1000));
    // Succeeds now that the first holder has let go.
    EXPECT_TRUE(other.Register(WindowHandle::None, 1010, combination, [] {}));
    p_.windows.Destroy(owner);
}

// ---------------------------------------------------------------- the rest

TEST_F(ServicesTest, DirectoriesVersionAndHelpWithoutViewer)
{
    std::string temp = p_.directories.TempDirectory();
    ASSERT_FALSE(temp.empty());
    EXPECT_EQ(temp.back(), '\\');
    EXPECT_NE(GetFileAttributesA(temp.c_str()), INVALID_FILE_ATTRIBUTES);
    // CompareStringA returns CSTR_EQUAL for a match, not 0; -1 means the strings end at their
    // zero. Case is ignored.
    EXPECT_EQ(CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, p_.directories.WindowsDirectory().c_str(), -1,
                             "C:\\windows", -1),
              CSTR_EQUAL)
        << p_.directories.WindowsDirectory();

    OsVersion version = p_.os.Version();
    EXPECT_EQ(version.family, OsFamily::WindowsNt);
    EXPECT_GE(version.major, 5u);

    // A help file without viewer and without pages: a refusal, at once, no waiting box.
    std::string hlp = temp + "TvHelp.hlp";
    // Leaves an existing but empty file, so ShowTopic is tried on a file without content and
    // ShowContents on one that does not exist.
    HANDLE file = CreateFileA(hlp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    CloseHandle(file);
    EXPECT_FALSE(p_.help.ShowTopic(hlp, 15));
    EXPECT_FALSE(p_.help.ShowContents(temp + "Missing.hlp"));
    DeleteFileA(hlp.c_str());
}

}  // namespace
}  // namespace tarvolino
