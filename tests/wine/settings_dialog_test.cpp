// The settings dialog and the symbol list editor as real windows: the user turns the
// pages by clicking their tabs with the X mouse; each page and the editor are kept as
// screenshots for a person to look at (wine-artifacts/einstellungen-1.png to -8.png,
// symbolliste.png).
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <cstring>
#include <memory>
#include <string>

#include "dialogs/settings/einstellungen2_form.h"
#include "config/transfer_ini_file.h"
#include "dialogs/symbol_list_form.h"
#include "i18n/translation.h"
#include "platform/win32/win32_peers.h"
#include "platform/win32/win32_platform.h"
#include "ui/application.h"
#include "ui/string_input_form.h"
#include "wine_support.h"

namespace tarvolino {
namespace {

// Opens the settings form on a prepared registry profile and operates it with real mouse clicks,
// comparing window texts read from the system with the expected German ones. The fixture writes
// the profile, loads the translations, then builds and shows the form; the tests find click
// positions from the live windows and pump messages until the form has reacted. The symbol editor
// is inspected by a timer callback, which hands its findings to the test through a global record.
// Screenshots are saved along the way.
std::wstring WindowText(HWND hwnd)
{
    wchar_t buffer[512] = {};
    GetWindowTextW(hwnd, buffer, 512);
    return buffer;
}

// Writes one text value under the settings store, creating the section's key if needed. The length
// includes the terminating zero, as REG_SZ expects. A failed ASSERT leaves only this helper; SetUp
// goes on.
void PutSetting(const char* section, const char* key, const char* value)
{
    std::string path = std::string(kSettingsStorePath) + "\\" + section;
    HKEY key_handle = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key_handle, nullptr),
              ERROR_SUCCESS);
    RegSetValueExA(key_handle, key, 0, REG_SZ, reinterpret_cast<const BYTE*>(value),
                   static_cast<DWORD>(std::strlen(value) + 1));
    RegCloseKey(key_handle);
}

// Each test starts from the same stored settings and a visible form. Settings must be written
// before the store and form are created, and the helpers for click positions need the form's
// windows to exist.
class SettingsDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        win32_.loop().pre_translate = &Win32PeerFactory::PreTranslate;
        // Old values must not mix with the ones written below.
        RegDeleteTreeA(HKEY_CURRENT_USER, std::string(kSettingsStorePath).c_str());
        // A stored profile with a custom currency, so that every list shows one.
        PutSetting("General", "EntriesValid", "1");
        PutSetting("General", "EuroCurrencySymbolInfoSeen", "1");
        // Has to match the "Profile ..." section written next; the page test expects that
        // section's CHF in the form's settings.
        PutSetting("General", "DefaultProfile", "B\xFCro");
        PutSetting("Profile B\xFCro", "CustomCurrency1Symbol", "CHF");
        PutSetting("Profile B\xFCro", "CustomCurrency1Rate", "1.6");
        PutSetting("Profile B\xFCro", "CustomCurrency1Name", "Schweizer Franken");
        PutSetting("Profile B\xFCro", "CalculatorLineCUS1", "1");
        PutSetting("Profile B\xFCro", "InputDefaultCurrency", "3");
        PutSetting("Profile B\xFCro", "OutputDefaultCurrency", "0");
        PutSetting("Profile Privat", "EntriesValid", "1");

        // Loaded before the form is built and ended in TearDown after the form is gone.
        StartTranslationsFromFile(win32_.platform().profiles, wine_test::WindowsBuildPath("i18n.dat"));
        store_ = std::make_unique<TTransferIniFile>(win32_.platform().registry, std::string(kSettingsStorePath));
        form_ = std::make_unique<TEinstellungen2Form>(*store_, win32_.platform(), input_);
        symbol_list_ = std::make_unique<TSymbolListForm>();
        // Passes a plain pointer; the fixture keeps ownership of the editor.
        form_->SetSymbolListForm(symbol_list_.get());
        form_->SetBounds(20, 20, form_->Width(), form_->Height());
        form_->Show();
        hwnd_ = PeerWindow(*form_);
        ASSERT_NE(hwnd_, nullptr);
        // The condition is never true, so this simply handles messages for 400 ms and gives the
        // form time to paint.
        wine_test::PumpUntil([] { return false; }, 400);
    }

    // The form goes before the store it was built on, and the registry is cleared last. GoogleTest
    // calls this even when an ASSERT in SetUp failed; resetting an empty pointer does no harm.
    void TearDown() override
    {
        form_.reset();
        store_.reset();
        EndTranslations();
        RegDeleteTreeA(HKEY_CURRENT_USER, std::string(kSettingsStorePath).c_str());
    }

    // The middle of a tab on the screen.
    POINT TabCentre(int index)
    {
        HWND tabs = PeerWindow(form_->PageControl1);
        RECT r{};
        // The rectangle comes back in the tab control's own coordinates, so the middle must be
        // converted to the screen for the mouse. A tab from 10 to 70 gives x = 40.
        SendMessageW(tabs, TCM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&r));
        POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        ClientToScreen(tabs, &p);
        return p;
    }
    // The middle of a control on the screen, for ClickWithMouse. The control must already have its
    // window.
    POINT ControlCentre(const TControl& control)
    {
        HWND window = PeerWindow(control);
        RECT r{};
        GetClientRect(window, &r);
        POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        ClientToScreen(window, &p);
        return p;
    }

    // The order of these members counts: app_ uses the loop of win32_ and the address of peers_,
    // so both come first and are destroyed after it.
    Win32Platform win32_;
    Win32PeerFactory peers_;
    TApplication app_{win32_.loop(), &peers_};
    TStringInputForm input_;
    std::unique_ptr<TTransferIniFile> store_;
    std::unique_ptr<TSymbolListForm> symbol_list_;
    std::unique_ptr<TEinstellungen2Form> form_;
    HWND hwnd_ = nullptr;
};

TEST_F(SettingsDialogTest, EveryPageShowsInGermanWhenItsTabIsClicked)
{
    EXPECT_EQ(WindowText(hwnd_), L"Tarvolino Einstellungen");
    EXPECT_EQ(form_->Settings().CustomCurrency1Symbol, "CHF");
    // Indexed by page, so the order must be that of the tabs, and the loop's 8 must equal the
    // number of entries.
    const wchar_t* captions[] = {L"Allgemein",      L"W\u00E4hrungen", L"W\u00E4hrungsrechner", L"Suchen: Symbole",
                                 L"Suchen: Zahlen", L"Anwendungen",    L"Zwischenablage",       L"Profile"};
    for (int page = 0; page < 8; ++page) {
        SCOPED_TRACE(page);
        wchar_t text[64] = {};
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        // The control copies the caption into this buffer, at most 64 characters with the zero.
        item.pszText = text;
        item.cchTextMax = 64;
        SendMessageW(PeerWindow(form_->PageControl1), TCM_GETITEMW, static_cast<WPARAM>(page),
                     reinterpret_cast<LPARAM>(&item));
        EXPECT_STREQ(text, captions[page]);
        // Page 0 is photographed without a click; from page 1 on the tab is clicked and the page
        // change awaited.
        if (page > 0) {
            ASSERT_TRUE(wine_test::ClickWithMouse(TabCentre(page)));
            ASSERT_TRUE(wine_test::PumpUntil([&] { return form_->PageControl1.ActivePageIndex() == page; }, 5000))
                << "the click on the tab did not turn the page";
        }
        // Lets the new page finish painting before the screenshot, which is numbered from 1: page
        // 0 becomes einstellungen-1.png.
        wine_test::PumpUntil([] { return false; }, 400);
        EXPECT_TRUE(wine_test::SaveScreenshot(L"einstellungen-" + std::to_wstring(page + 1) + L".png"));
    }
    EXPECT_EQ(WindowText(PeerWindow(form_->AusgabeLeerzeichenCheckBox)), L"Leerzeichen zwischen Betrag und Symbol");
    // The window text keeps the & that marks the access key.
    EXPECT_EQ(WindowText(PeerWindow(form_->ProfilLoeschenButton)), L"&L\u00F6schen");
}

// Checks the editor once it is on screen, keeps its picture and closes it.
struct EditorVisit {
    TSymbolListForm* editor = nullptr;
    bool seen = false;
    std::wstring caption;
    int lines = 0;
    bool saved = false;
};
// Global because a timer callback receives no pointer of the caller's.
EditorVisit g_visit;

// Called from message handling, so it can work on the editor while the test is still waiting.
// Ticks before the editor is visible do nothing, and the timer tries again.
void CALLBACK LookAtEditor(HWND, UINT, UINT_PTR timer, DWORD)
{
    TSymbolListForm& editor = *g_visit.editor;
    if (!editor.Visible() || g_visit.seen) return;
    // Set before the pumping below, which may deliver another tick: that tick then returns at once
    // instead of entering a second time.
    g_visit.seen = true;
    KillTimer(nullptr, timer);
    wine_test::PumpUntil([] { return false; }, 400);
    g_visit.caption = WindowText(PeerWindow(editor));
    g_visit.lines = static_cast<int>(SendMessageW(PeerWindow(editor.SymbolListBox), LB_GETCOUNT, 0, 0));
    g_visit.saved = wine_test::SaveScreenshot(L"symbolliste.png");
    // Closes the editor without accepting, after caption, line count and picture have been taken
    // from the open window.
    editor.AbbrechenButton.Click();
}

TEST_F(SettingsDialogTest, SymbolButtonOpensTheEditorForItsCurrency)
{
    ASSERT_TRUE(wine_test::ClickWithMouse(TabCentre(3)));
    ASSERT_TRUE(wine_test::PumpUntil([&] { return form_->PageControl1.ActivePageIndex() == 3; }, 5000));
    // Clears the findings of an earlier run, since a leftover seen would make the callback return
    // at once.
    g_visit = {};
    g_visit.editor = form_->SymbolListForm();
    // Without a window the system ignores the id 0 and assigns its own, which the callback gets as
    // its timer argument and uses to stop it.
    SetTimer(nullptr, 0, 200, &LookAtEditor);
    ASSERT_TRUE(wine_test::ClickWithMouse(ControlCentre(*form_->KontextButton[3])));
    // Waits for the closing as well, so that the checks and TearDown do not run while the editor
    // is open.
    ASSERT_TRUE(wine_test::PumpUntil([] { return g_visit.seen && !g_visit.editor->Visible(); }, 20000));
    EXPECT_EQ(g_visit.caption, L"W\u00E4hrungssymbole f\u00FCr DEM");
    EXPECT_EQ(static_cast<std::size_t>(g_visit.lines), form_->Settings().InputSymbolsFor(3).Count());
    // Keeps the comparison above from passing with two empty lists.
    EXPECT_GT(g_visit.lines, 0);
    EXPECT_TRUE(g_visit.saved);
}

}  // namespace
}  // namespace tarvolino
