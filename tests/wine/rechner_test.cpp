// The currency calculator as real windows at 96 pixels per inch: an amount typed with the
// X keyboard (xdotool) converts into every row; German names, rates and flags fit their
// columns. Screenshots for a person to look at: wine-artifacts/rechner-1.png (default
// settings) and rechner-2.png (every column, a custom currency, an amount set).
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "config/configuration.h"
#include "config/transfer_ini_file.h"
#include "dialogs/window_pos.h"
#include "money/regional.h"
#include "dialogs/rechner_form.h"
#include "i18n/translation.h"
#include "platform/win32/win32_clipboard.h"
#include "platform/win32/win32_message_loop.h"
#include "platform/win32/win32_peers.h"
#include "platform/win32/win32_private_profile.h"
#include "platform/win32/win32_registry.h"
#include "ui/application.h"
#include "wine_support.h"

namespace tarvolino {
namespace {

// Whether the window draws its text in a bold font.
bool DrawsBold(HWND hwnd)
{
    LOGFONTW font{};
    auto handle = reinterpret_cast<HFONT>(SendMessageW(hwnd, WM_GETFONT, 0, 0));
    // A null handle means the window uses the system font, which counts as not bold here.
    return handle != nullptr && GetObjectW(handle, sizeof font, &font) != 0 && font.lfWeight >= FW_BOLD;
}

std::wstring WindowText(HWND hwnd)
{
    // Holds up to 255 characters and cuts off longer text. It starts zeroed, so a failed call
    // gives an empty string.
    wchar_t buffer[256] = {};
    GetWindowTextW(hwnd, buffer, 256);
    return buffer;
}

// Fixed values, so that the expected texts such as "100,50" don't depend on the settings of the
// machine running the tests.
CapturedRegionalValues German()
{
    CapturedRegionalValues values;
    values.SystemDecimalSymbol = ',';
    values.SystemThousandSymbol = '.';
    values.SystemLanguage = language_index::German;
    values.SystemCountry = country_index::Germany;
    return values;
}

class RechnerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        loop_.pre_translate = &Win32PeerFactory::PreTranslate;
        app_.SetClipboardService(&clipboard_);
        // Must come before the form is created, because the tests expect its German texts.
        StartTranslationsFromFile(profile_, wine_test::WindowsBuildPath("i18n.dat"));
        // Removes settings left by an earlier run before StartUp, so each test begins with the
        // defaults.
        registry_.DeleteTree(RegistryRoot::CurrentUser, std::string(kSettingsStorePath));
        configuration_.StartUp();
        TRechnerHooks hooks;
        hooks.Settings = [this]() -> TSettings& { return configuration_.Settings; };
        hooks.WebsiteAddress = "https://www.tarvolino.example/";
        // The form hands over its handler here, and it is kept with the configuration, which is
        // how applied settings reach the calculator.
        hooks.SetSettingsHandler = [this](std::function<void()> handler) {
            configuration_.SettingsAppliedHandlers.Calculator = std::move(handler);
        };
        hooks.RestorePosition = [this](TForm& f) { TransferWindowPos(registry_, "CalculatorForm", f, false); };
        hooks.SavePosition = [this](TForm& f) { TransferWindowPos(registry_, "CalculatorForm", f, true); };
        form_ = std::make_unique<TRechnerForm>(std::move(hooks));
        // Puts the form at a fixed place on the screen but keeps the size it chose itself.
        form_->SetBounds(40, 40, form_->Width(), form_->Height());
        form_->Show();
        hwnd_ = PeerWindow(*form_);
        ASSERT_NE(hwnd_, nullptr);
        // The X keyboard types into whichever window has the focus, so the form is brought to the
        // front, then given 300 ms to settle.
        SetForegroundWindow(hwnd_);
        Pump([] { return false; }, 300);
    }
    void TearDown() override
    {
        // The form goes first, while the translations and the objects its hooks refer to still
        // exist.
        form_.reset();
        EndTranslations();
    }

    // Dispatches through the program's own loop (key routing and character rules).
    bool Pump(const std::function<bool()>& done, DWORD timeout_ms)
    {
        const DWORD start = GetTickCount();
        for (;;) {
            app_.ProcessMessages();
            if (done()) return true;
            // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10
            // gives 0x20, or 32 ms.
            const DWORD elapsed = GetTickCount() - start;
            if (elapsed >= timeout_ms) return done();
            // Waits for input, but 50 ms at most, so that done() is asked again even when no
            // message arrives.
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
        }
    }

    HWND Field(TCurrencyId c) { return PeerWindow(*form_->Felder[form_->ZeileVon(c)]); }

    // Clicks into the row's field with the X mouse and types there with the X keyboard.
    void TypeWithXdotool(TCurrencyId c, const std::wstring& keys)
    {
        // Screen coordinates, as xdotool's mousemove expects. The click focuses the field and
        // ctrl+a selects its content, so the typed keys replace it. Only the start of xdotool is
        // checked here; the caller must pump until the text has arrived.
        RECT r;
        GetWindowRect(Field(c), &r);
        ASSERT_TRUE(wine_test::XDoTool(L"mousemove " + std::to_wstring((r.left + r.right) / 2) + L" " +
                                       std::to_wstring((r.top + r.bottom) / 2) +
                                       L" click 1 sleep 0.3 key ctrl+a type --delay 60 " + keys))
            << "xdotool did not start";
    }

    // Every label of a shown row shows its whole text in its font at this resolution.
    void ExpectLabelsFit()
    {
        HDC dc = GetDC(hwnd_);
        for (int z = 0; z < TRechnerForm::Zeilen; ++z) {
            if (!form_->Felder[z]->Visible()) continue;
            for (TLabel* label : {form_->Codes[z], form_->Namen[z], form_->Kurse[z]}) {
                if (!label->Visible()) continue;
                HWND window = PeerWindow(*label);
                ASSERT_NE(window, nullptr);
                // A fresh DC doesn't carry the label's font, so it is selected before measuring;
                // otherwise the width would be that of another font. The old one is put back
                // before the next label.
                HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0)));
                const std::wstring text = WindowText(window);
                SIZE size{};
                GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
                SelectObject(dc, old);
                RECT client;
                GetClientRect(window, &client);
                EXPECT_LE(size.cx, client.right) << "row " << z << " cuts off its label text";
                EXPECT_LE(size.cy, client.bottom) << "row " << z << " cuts off its label text";
            }
            if (form_->Flaggen[z]->Visible() && !form_->Flaggen[z]->Picture().Empty()) {
                RECT flag, field;
                GetWindowRect(PeerWindow(*form_->Flaggen[z]), &flag);
                GetWindowRect(PeerWindow(*form_->Felder[z]), &field);
                EXPECT_GE(flag.bottom - flag.top, 16) << "row " << z;
                // The flag may be up to two pixels taller than its field: 22 for a field of 20.
                EXPECT_LE(flag.bottom - flag.top, field.bottom - field.top + 2)
                    << "the flag of row " << z << " reaches the next row";
                EXPECT_TRUE(IsWindowVisible(PeerWindow(*form_->Flaggen[z])));
            }
        }
        ReleaseDC(hwnd_, dc);
    }

    // Comes first so that the German separators are in force while the other members are built.
    // Further down, store_ needs registry_ and configuration_ needs store_, so their order must
    // stay too.
    ScopedRegionalValues regional_{German()};
    Win32MessageLoop loop_;
    Win32PeerFactory peers_;
    TApplication app_{loop_, &peers_};
    Win32Clipboard clipboard_;
    Win32PrivateProfile profile_;
    Win32Registry registry_;
    TTransferIniFile store_{registry_, std::string(kSettingsStorePath)};
    TConfiguration configuration_{store_};
    std::unique_ptr<TRechnerForm> form_;
    HWND hwnd_ = nullptr;
};

TEST_F(RechnerTest, AnAmountTypedWithTheKeyboardConvertsEveryRow)
{
    EXPECT_EQ(WindowText(hwnd_), L"Tarvolino W\u00E4hrungsrechner");
    EXPECT_EQ(GetWindowLongPtrW(Field(currency::DEM), GWL_STYLE) & ES_RIGHT, ES_RIGHT);
    // Letters and a second separator are refused as the keys arrive; "." types ",".
    TypeWithXdotool(currency::DEM, L"1x00.5.0");
    // Key by key: 1 stays, x is refused, 0 and 0 follow, the point becomes a comma, 5 stays, the
    // second point is refused, 0 ends it.
    EXPECT_TRUE(Pump([&] { return WindowText(Field(currency::DEM)) == L"100,50"; }, 15000))
        << "the DEM field shows \"" << std::string(form_->Felder[3]->Text()) << "\"";
    EXPECT_TRUE(Pump([&] { return WindowText(Field(currency::EUR)) == L"51,38"; }, 5000));
    // At the fixed rates of 1.95583 and 1936.27 per euro, 100.50 marks are 51.3848 euros and so
    // 99495 lire. Going through the rounded 51,38 would give 99486.
    EXPECT_EQ(WindowText(Field(currency::ITL)), L"99495");
    EXPECT_EQ(form_->AktuelleWaehrung, currency::DEM);
    // The row typed in is highlighted, the euro row no longer.
    const int dem = form_->ZeileVon(currency::DEM), eur = form_->ZeileVon(currency::EUR);
    EXPECT_TRUE(DrawsBold(Field(currency::DEM)));
    EXPECT_TRUE(DrawsBold(PeerWindow(*form_->Codes[dem])));
    EXPECT_FALSE(DrawsBold(Field(currency::EUR)));
    EXPECT_FALSE(DrawsBold(PeerWindow(*form_->Codes[eur])));
    ExpectLabelsFit();
    EXPECT_TRUE(wine_test::SaveScreenshot(L"rechner-1.png", hwnd_)) << "no screenshot was taken";
}

TEST_F(RechnerTest, EveryColumnACustomCurrencyAndAnAmountSet)
{
    TSettings& s = configuration_.Settings;
    s.CalculatorColCurrencyNames = true;
    s.CustomCurrency1Symbol = "CHF";
    s.CustomCurrency1Name = "Schweizer Franken";
    // Written with a decimal comma, matching the separators from German().
    s.CustomCurrency1Rate = "1,5";
    s.CalculatorLine[currency::CUS1] = true;
    // s refers to the live settings, and the form is already open, so this step has to bring the
    // new row and column into it.
    EXPECT_TRUE(configuration_.ApplySettings());
    form_->WertSetzen(currency::EUR, true, *Decimal::Parse("1234.56"));
    Pump([] { return false; }, 300);
    // 1234.56 euros times 1.5 is 1851.84.
    EXPECT_EQ(WindowText(Field(currency::CUS1)), L"1851,84");
    EXPECT_EQ(WindowText(PeerWindow(*form_->Namen[1])), L"\u00F6sterreichische Schilling");
    RECT client;
    GetClientRect(hwnd_, &client);
    RECT last;
    GetWindowRect(Field(currency::CUS1), &last);
    // GetWindowRect gives screen coordinates. Both corners are converted to the form's client
    // area, so that the two bottom edges can be compared.
    MapWindowPoints(nullptr, hwnd_, reinterpret_cast<POINT*>(&last), 2);
    EXPECT_LE(last.bottom, client.bottom) << "the last row lies inside the window";
    // Repeated here because the names column is now switched on and its labels are measured as
    // well.
    ExpectLabelsFit();
    EXPECT_TRUE(wine_test::SaveScreenshot(L"rechner-2.png", hwnd_)) << "no screenshot was taken";
}

}  // namespace
}  // namespace tarvolino
