#include "dialogs/window_pos.h"

#include "platform/headless/headless_registry.h"
#include "support/headless_app.h"

#include <gtest/gtest.h>

namespace tarvolino {
namespace {

constexpr auto HKCU = RegistryRoot::CurrentUser;

// A window that remembers its place as the windows of the program do.
struct RememberingForm : TForm {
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
    EXPECT_EQ(form.BoundsRect(), (TRect{120, 80, 420, 280}));
    form.SetBounds(-15, 600, 300, 200);  // the user moves it, partly off screen
    form.Hide();
    EXPECT_EQ(registry.ReadString(HKCU, "Software\\Tarvolino\\General", "CalculatorFormXPos"), "-15");
    EXPECT_EQ(registry.ReadString(HKCU, "Software\\Tarvolino\\General", "CalculatorFormYPos"), "600");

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
    registry.WriteString(HKCU, "Software\\Other\\Sec", "PXPos", "12a");
    TransferWindowPos(registry, "Software\\Other", "Sec", "P", form, false);
    EXPECT_EQ(form.Left(), 0);
    EXPECT_EQ(form.Top(), 60) << "a missing value leaves the edge as it is";
}

}  // namespace
}  // namespace tarvolino
