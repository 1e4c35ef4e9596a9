/*
 * Window positions are written to and read from a registry, and windows are placed when nothing
 * usable is stored. The last argument of TransferWindowPos gives the direction: true stores, false
 * reads. Both edges are kept as decimal text in values named after the window plus XPos and YPos,
 * and only the position is stored here, not the size. RestoreWindowPos uses the same values but
 * also centres new windows and pulls lost ones back. The application and the registry are created
 * before the forms that depend on them.
 */
#include "dialogs/window_pos.h"

#include "platform/headless/headless_registry.h"
#include "support/headless_app.h"

#include <gtest/gtest.h>

namespace tarvolino {
namespace {

constexpr auto HKCU = RegistryRoot::CurrentUser;

// A window that remembers its place as the windows of the program do.
struct RememberingForm : TForm {
    // The handlers hold the registry by reference, so it must outlive the form; the test declares
    // it first.
    RememberingForm(Registry& registry) : TForm("CalculatorForm")
    {
        SetBounds(120, 80, 300, 200);
        OnShow = [this, &registry](TComponent&) { TransferWindowPos(registry, "CalculatorForm", *this, false); };
        OnHide = [this, &registry](TComponent&) { TransferWindowPos(registry, "CalculatorForm", *this, true); };
    }
};

TEST(TransferWindowPos, FirstShowKeepsTheDesignedPlaceThenTheWindowReturnsWhereItWasHidden)
{
    testing::HeadlessApp app;
    HeadlessRegistry registry;
    RememberingForm form(registry);

    form.Show();
    // TRect holds edges, not sizes: 120 + 300 = 420 and 80 + 200 = 280. The read in OnShow found
    // no values and left the designed place alone.
    EXPECT_EQ(form.BoundsRect(), (TRect{120, 80, 420, 280}));
    form.SetBounds(-15, 600, 300, 200);  // the user moves it, partly off screen
    form.Hide();
    EXPECT_EQ(registry.ReadString(HKCU, "Software\\Tarvolino\\General", "CalculatorFormXPos"), "-15");
    EXPECT_EQ(registry.ReadString(HKCU, "Software\\Tarvolino\\General", "CalculatorFormYPos"), "600");

    // Moved away while hidden, the window can get -15 and 600 back only from the registry. The
    // position is restored as stored, even though part of it is off screen; correcting it is the
    // business of RestoreWindowPos.
    form.SetBounds(0, 0, 300, 200);
    form.Show();
    EXPECT_EQ(form.BoundsRect(), (TRect{-15, 600, 285, 800}));
}

TEST(TransferWindowPos, ReadsEachEdgeOnItsOwnAndTakesABadTextAsZero)
{
    testing::HeadlessApp app;
    HeadlessRegistry registry;
    TForm form("F");
    form.SetBounds(50, 60, 10, 10);
    // The long overload takes key, section and prefix separately; they join to Software\Other\Sec
    // and PXPos.
    registry.WriteString(HKCU, "Software\\Other\\Sec", "PXPos", "12a");
    TransferWindowPos(registry, "Software\\Other", "Sec", "P", form, false);
    // "12a" is neither cut to 12 nor ignored, which would have left 50.
    EXPECT_EQ(form.Left(), 0);
    EXPECT_EQ(form.Top(), 60) << "a missing value leaves the edge as it is";
}

// Shown for the first time, a window opens in the middle of the work area, or beside the
// window given; a stored place off the screen is brought back, one on it is kept.
TEST(RestoreWindowPos, CentresNewWindowsAndBringsLostOnesBack)
{
    testing::HeadlessApp app;
    Application().SetWorkAreas({{0, 0, 1000, 700}});
    HeadlessRegistry registry;
    TForm calculator("CalculatorForm"), confirmation("ConfirmForm");
    calculator.SetClientSize(300, 200);
    confirmation.SetClientSize(200, 100);

    RestoreWindowPos(registry, "CalculatorForm", calculator);
    // Centred in 1000 by 700: (1000 - 300) / 2 = 350 and (700 - 200) / 2 = 250.
    EXPECT_EQ(calculator.Left(), 350);
    EXPECT_EQ(calculator.Top(), 250);
    RestoreWindowPos(registry, "ConfirmForm", confirmation, &calculator);
    EXPECT_EQ(confirmation.Left(), 400) << "the calculator is hidden: centred as well";
    calculator.Show();
    RestoreWindowPos(registry, "ConfirmForm", confirmation, &calculator);
    // The right edge of the calculator is 350 + 300 = 650, and a gap of 8 gives 658. The top is
    // taken from the calculator.
    EXPECT_EQ(confirmation.Left(), 658) << "beside the calculator";
    EXPECT_EQ(confirmation.Top(), 250);

    registry.WriteString(HKCU, "Software\\Tarvolino\\General", "ConfirmFormXPos", "-900");
    registry.WriteString(HKCU, "Software\\Tarvolino\\General", "ConfirmFormYPos", "40");
    RestoreWindowPos(registry, "ConfirmForm", confirmation, &calculator);
    // At -900 a window 200 wide ends at -700, wholly outside, so it moves to the left border while
    // the valid top of 40 stays.
    EXPECT_EQ(confirmation.Left(), 0);
    EXPECT_EQ(confirmation.Top(), 40);
    registry.WriteString(HKCU, "Software\\Tarvolino\\General", "ConfirmFormXPos", "120");
    RestoreWindowPos(registry, "ConfirmForm", confirmation, &calculator);
    // A stored place inside the work area wins over the visible neighbour.
    EXPECT_EQ(confirmation.Left(), 120);
    EXPECT_EQ(confirmation.Top(), 40);
}

}  // namespace
}  // namespace tarvolino
