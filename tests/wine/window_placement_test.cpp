// Where Tarvoln.exe's windows open: on a first start the settings dialog and the
// calculator in the middle of the work area and the confirmation dialog beside the
// calculator, not all at the screen's corner on top of each other; a stored place off
// the screen is brought back, and a window the user moved reopens where it was left.
// Screenshots in wine-artifacts/window_placement_*.png.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "tarvoln_driver.h"
#include "wine_support.h"

namespace tarvolino::wine_test {
namespace {

constexpr const wchar_t* kCalculator = L"Tarvolino W\u00E4hrungsrechner";
constexpr const wchar_t* kSettings = L"Tarvolino Einstellungen";
constexpr const char* kGeneral = "Software\\Tarvolino\\General";

RECT WorkArea()
{
    RECT area{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    return area;
}

std::string Describe(const RECT& r)
{
    return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + ")-(" + std::to_string(r.right) + "," +
           std::to_string(r.bottom) + ")";
}

bool Inside(const RECT& window, const RECT& area)
{
    return window.left >= area.left && window.top >= area.top && window.right <= area.right &&
           window.bottom <= area.bottom;
}

void ExpectCentred(HWND window)
{
    const RECT r = WindowArea(window), area = WorkArea();
    EXPECT_NEAR((r.left + r.right) / 2, (area.left + area.right) / 2, 2) << Describe(r) << " in " << Describe(area);
    EXPECT_NEAR((r.top + r.bottom) / 2, (area.top + area.bottom) / 2, 2) << Describe(r) << " in " << Describe(area);
}

std::string Stored(const char* value)
{
    char text[64] = {};
    DWORD size = sizeof text;
    if (RegGetValueA(HKEY_CURRENT_USER, kGeneral, value, RRF_RT_REG_SZ, nullptr, text, &size) != ERROR_SUCCESS)
        return "<missing>";
    return text;
}

class WindowPlacementTest : public TarvolnProgramTest {
protected:
    void SetUp() override
    {
        for (const char* window : {"SettingsForm", "CalculatorForm", "ConfirmForm"})
            for (const char* edge : {"XPos", "YPos"})
                RegDeleteKeyValueA(HKEY_CURRENT_USER, kGeneral, (std::string(window) + edge).c_str());
        StoreProfile({{"ClipboardSearch", "1"},
                      {"ClipboardAsAWhole", "0"},
                      {"ClipboardReplace", "1"},
                      {"ClipboardConfirmChanges", "1"},
                      {"ClipboardDisplayInCalculator", "0"}});
    }

    HWND ShowCalculator()
    {
        EXPECT_EQ(RunTool(L"poke Calculator show request Calculator").out, "[OK]\r\n");
        return WaitForVisible(kCalculator);
    }

    HWND AskAboutCopiedAmount()
    {
        if (!CopyInLinux("Der Preis betr\xC3\xA4gt 250,00 DM")) return nullptr;
        return WaitForConfirmation();
    }
};

// A first start: the settings dialog and the calculator open in the middle of the work
// area, the confirmation dialog beside the calculator, all three wholly on the screen.
TEST_F(WindowPlacementTest, FirstStartCentresAndSetsTheConfirmationBesideTheCalculator)
{
    Start();
    EXPECT_EQ(RunTool(L"poke Settings showdialog request Settings").out, "[OK]\r\n");
    HWND settings = WaitForVisible(kSettings);
    ASSERT_NE(settings, nullptr) << "no settings dialog";
    ExpectCentred(settings);
    HWND calculator = ShowCalculator();
    ASSERT_NE(calculator, nullptr) << "no calculator";
    ExpectCentred(calculator);

    HWND confirmation = AskAboutCopiedAmount();
    ASSERT_NE(confirmation, nullptr) << "no confirmation dialog asks";
    PumpUntil([] { return false; }, 300);
    EXPECT_TRUE(SaveScreenshot(L"window_placement_first_start.png"));
    const RECT c = WindowArea(calculator), d = WindowArea(confirmation);
    RECT common{};
    EXPECT_FALSE(IntersectRect(&common, &c, &d))
        << "the confirmation dialog " << Describe(d) << " covers the calculator " << Describe(c);
    EXPECT_TRUE(d.left >= c.right || d.right <= c.left) << "not beside the calculator: " << Describe(d);
    EXPECT_EQ(d.top, c.top) << "the tops are not in line";
    EXPECT_TRUE(Inside(d, WorkArea())) << Describe(d);
    ASSERT_TRUE(XDoTool(MoveToCentre(ChildWithText(confirmation, L"Nein")) + L"click 1"));
}

// A stored place off every screen is brought back onto the screen; one on the screen is
// kept.
TEST_F(WindowPlacementTest, StoredPlaceOffTheScreenComesBack)
{
    StoreSetting("General", "ConfirmFormXPos", "-3000");
    StoreSetting("General", "ConfirmFormYPos", "5000");
    StoreSetting("General", "CalculatorFormXPos", "150");
    StoreSetting("General", "CalculatorFormYPos", "100");
    Start();
    HWND calculator = ShowCalculator();
    ASSERT_NE(calculator, nullptr) << "no calculator";
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    // Stored in units of 120 pixels per inch.
    EXPECT_NEAR(WindowArea(calculator).left, 150 * dpi / 120, 1);
    EXPECT_NEAR(WindowArea(calculator).top, 100 * dpi / 120, 1);

    HWND confirmation = AskAboutCopiedAmount();
    ASSERT_NE(confirmation, nullptr) << "no confirmation dialog asks";
    PumpUntil([] { return false; }, 300);
    EXPECT_TRUE(SaveScreenshot(L"window_placement_brought_back.png"));
    EXPECT_TRUE(Inside(WindowArea(confirmation), WorkArea())) << Describe(WindowArea(confirmation));
    ASSERT_TRUE(XDoTool(MoveToCentre(ChildWithText(confirmation, L"Nein")) + L"click 1"));
}

// The user moves the calculator (as a window manager does it, from outside); hidden and
// shown again, it stands where the user left it.
TEST_F(WindowPlacementTest, MovedWindowReopensWhereItWasLeft)
{
    Start();
    HWND calculator = ShowCalculator();
    ASSERT_NE(calculator, nullptr) << "no calculator";
    const RECT area = WorkArea();
    const POINT moved{area.left + 40, area.top + 30};
    ASSERT_TRUE(SetWindowPos(calculator, nullptr, moved.x, moved.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE));
    PumpUntil([] { return false; }, 300);
    EXPECT_EQ(RunTool(L"poke Calculator hide request Calculator").out, "[OK]\r\n");
    ASSERT_TRUE(PumpUntil([&] { return !IsWindowVisible(calculator); }, 5000));
    EXPECT_NE(Stored("CalculatorFormXPos"), "<missing>");
    calculator = ShowCalculator();
    ASSERT_NE(calculator, nullptr);
    EXPECT_NEAR(WindowArea(calculator).left, moved.x, 1) << "stored " << Stored("CalculatorFormXPos");
    EXPECT_NEAR(WindowArea(calculator).top, moved.y, 1) << "stored " << Stored("CalculatorFormYPos");
}

}  // namespace
}  // namespace tarvolino::wine_test
