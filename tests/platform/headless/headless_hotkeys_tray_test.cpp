#include "platform/headless/headless_hotkeys.h"
#include "platform/headless/headless_tray_icons.h"

#include <gtest/gtest.h>

#include <vector>

namespace tarvolino {
namespace {

// Arbitrary but distinct handles; no window is created for them.
constexpr auto Server = static_cast<WindowHandle>(0x100);
constexpr auto Other = static_cast<WindowHandle>(0x200);

// The low byte is the virtual key, and bits 13, 14 and 15 stand for Shift, Control and Alt. So
// 0xE07A splits into 0xE000, all three modifiers, and key 0x7A.
TEST(Hotkeys, AStoredKeyCodeSplitsIntoModifiersAndVirtualKey)
{
    struct Case {
        std::uint16_t code;
        HotkeyCombination expected;
    };
    const Case cases[] = {
        {0x0041, {0, 0x41}},
        {0x2041, {ModShift, 0x41}},
        {0x4041, {ModControl, 0x41}},
        {0x8041, {ModAlt, 0x41}},
        {0xE07A, {ModShift | ModControl | ModAlt, 0x7A}},
        {0x1F70, {0, 0x70}},  // bits 8 to 12 are no modifiers
    };
    for (const auto& c : cases) EXPECT_EQ(HotkeyFromKeyCode(c.code), c.expected) << std::hex << c.code;
}

TEST(HeadlessHotkeys, ATakenCombinationIsRefusedAndAPressReachesItsOwner)
{
    HeadlessHotkeys hotkeys;
    std::vector<int> pressed;
    const HotkeyCombination ctrlAltE{ModControl | ModAlt, 'E'};
    const HotkeyCombination ctrlAltZ{ModControl | ModAlt, 'Z'};
    const HotkeyCombination altF1{ModAlt, 0x70};
    ASSERT_TRUE(hotkeys.Register(Server, 1000, ctrlAltE, [&] { pressed.push_back(1000); }));
    // Takes the combination without a callback of ours, so a later Press of it finds nobody here
    // to call.
    ASSERT_TRUE(hotkeys.TakeByOtherProgram(altF1));

    struct Refusal {
        const char* why;
        WindowHandle owner;
        int id;
        HotkeyCombination combination;
    };
    // The combination alone decides, whatever window or id asks for it. The no-repeat bit does not
    // make a different combination, and a key of 0 is never accepted.
    const Refusal refusals[] = {
        {"ours under another id", Server, 1010, ctrlAltE},
        {"ours, other window", Other, 1000, ctrlAltE},
        {"ours, with the no-repeat bit", Server, 1010, {ModControl | ModAlt | 0x4000, 'E'}},
        {"another program's", Server, 1010, altF1},
        {"no key", Server, 1010, {ModControl, 0}},
    };
    // The callback would record -1, so a refused registration that was kept after all would spoil
    // the list compared below.
    for (const auto& r : refusals)
        EXPECT_FALSE(hotkeys.Register(r.owner, r.id, r.combination, [&] { pressed.push_back(-1); })) << r.why;

    // Id 1010 was refused several times above and is still free, so a refusal leaves nothing
    // behind.
    ASSERT_TRUE(hotkeys.Register(Server, 1010, ctrlAltZ, [&] { pressed.push_back(1010); }));
    EXPECT_TRUE(hotkeys.Press(ctrlAltZ));
    EXPECT_TRUE(hotkeys.Press(ctrlAltE));
    EXPECT_FALSE(hotkeys.Press(altF1));
    // Modifiers must match exactly: Control+E does not reach the owner of Control+Alt+E.
    EXPECT_FALSE(hotkeys.Press({ModControl, 'E'}));
    EXPECT_EQ(pressed, (std::vector<int>{1010, 1000}));

    EXPECT_TRUE(hotkeys.Unregister(Server, 1000));
    EXPECT_FALSE(hotkeys.Unregister(Server, 1000));
    EXPECT_FALSE(hotkeys.Press(ctrlAltE));
    EXPECT_EQ(hotkeys.Registered(Server, 1000), std::nullopt);
    // An empty callback is accepted. It shows that the combination can pass to another window once
    // its owner has let go.
    EXPECT_TRUE(hotkeys.Register(Other, 7, ctrlAltE, {}));  // free again
    EXPECT_EQ(hotkeys.Registered(Other, 7), ctrlAltE);
}

TEST(HeadlessTrayIcons, ClicksReachTheIconUntilItIsDeleted)
{
    HeadlessTrayIcons tray;
    std::vector<unsigned> clicks;
    // Window and icon id together identify the icon. The callback is handed the mouse message, 515
    // for a left double click and 516 for a right press, not the 1025 stored here.
    TrayIconData icon{Server, 100, 1025, 1, "Tarvolino", [&](unsigned m) { clicks.push_back(m); }};
    ASSERT_TRUE(tray.Add(icon));
    // A second Add with the same identity is refused; changes go through Modify.
    EXPECT_FALSE(tray.Add(icon));
    EXPECT_TRUE(tray.Click(Server, 100, WmLButtonDblClk));
    EXPECT_TRUE(tray.Click(Server, 100, WmRButtonDown));
    EXPECT_FALSE(tray.Click(Server, 101, WmRButtonDown));
    EXPECT_EQ(clicks, (std::vector<unsigned>{515, 516}));

    // Changes only the local structure; the tray's own entry follows with Modify.
    icon.tip = "Tarvolino (2)";
    EXPECT_TRUE(tray.Modify(icon));
    ASSERT_NE(tray.Find(Server, 100), nullptr);
    EXPECT_EQ(tray.Find(Server, 100)->tip, "Tarvolino (2)");

    EXPECT_TRUE(tray.Delete(Server, 100));
    EXPECT_FALSE(tray.Delete(Server, 100));
    EXPECT_FALSE(tray.Click(Server, 100, WmLButtonDblClk));
    // Modify does not bring a deleted icon back.
    EXPECT_FALSE(tray.Modify(icon));
    EXPECT_EQ(tray.Count(), 0u);
}

}  // namespace
}  // namespace tarvolino
