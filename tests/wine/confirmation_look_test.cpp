// The confirmation dialog as a person sees it at 96 and 120 pixels per inch: fields
// without a frame whose text is never cut, buttons whose captions fit. Screenshots in
// wine-artifacts/confirmation_*.png.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "confirmation_look.h"

namespace tarvolino::wine_test {
namespace {

// The two fields show the found text and the replacement whole, without a frame: no ink
// in the first and last rows of what they show (a glyph cut at an edge reaches it).
TEST_P(ConfirmationLookTest, FieldsShowTheirTextWhole)
{
    Start();
    const struct {
        const char* copied;
        const wchar_t* shot;
    } cases[] = {{"Der Preis betr\xC3\xA4gt 250,00 DM", L"dm"}, {"Kosten: 1.234,56 pta", L"pta"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.copied);
        HWND dialog = AskAbout(c.copied);
        ASSERT_NE(dialog, nullptr) << "no confirmation dialog asks";
        ExpectScaled(dialog);
        EXPECT_TRUE(SaveScreenshot(Shot(c.shot), dialog));
        const std::vector<HWND> fields = ChildrenOfClass(dialog, L"RICHEDIT50W");
        ASSERT_EQ(fields.size(), 2u);
        const ScreenPixels pixels = ScreenPixels::Grab(WindowArea(dialog));
        ASSERT_FALSE(pixels.Empty());
        for (HWND field : fields) {
            EXPECT_EQ(GetWindowLongW(field, GWL_EXSTYLE) & (WS_EX_CLIENTEDGE | WS_EX_STATICEDGE), 0)
                << "a framed field";
            EXPECT_EQ(GetWindowLongW(field, GWL_STYLE) & WS_BORDER, 0) << "a framed field";
            const RECT area = ClientArea(field);
            const Ink ink = InkRows(pixels, area);
            ASSERT_GE(ink.top, 0) << "the field shows nothing";
            EXPECT_GT(ink.top, area.top) << "ink in the field's first row";
            EXPECT_LT(ink.bottom, area.bottom - 1) << "the text reaches the field's last row: it is cut";
        }
        // The buttons' captions keep a margin to their frames.
        for (const wchar_t* caption : {L"Einstellungen", L"Abbrechen", L"Rechner", L"Hilfe"}) {
            HWND button = ChildWithText(dialog, caption);
            ASSERT_NE(button, nullptr);
            const RECT area = WindowArea(button);
            const auto [first, last] = TextColumns(pixels, area);
            ASSERT_GE(first, 0) << "no caption on " << Narrow(caption);
            EXPECT_GE(first - area.left, 4) << Narrow(caption) << " does not fit";
            EXPECT_GE(area.right - 1 - last, 4) << Narrow(caption) << " does not fit";
        }
        // Nein leaves the clipboard as it is.
        ASSERT_TRUE(XDoTool(MoveToCentre(ChildWithText(dialog, L"Nein")) + L"click 1"));
        ASSERT_TRUE(PumpUntil([&] { return VisibleWindow(kConfirmation, Pid()) == nullptr; }, 10000));
    }
}

// A spreadsheet formula's brackets are not cut either.
TEST_P(ConfirmationLookTest, FormulaFieldsShowBrackets)
{
    Start();
    Peer client(L"..\\..\\tarvoln-dde.exe",
                L"poke Filter \"opensession(Excel,0)\" poke Filter \"transfertext:=(5+10)*2\" "
                L"poke Filter \"convertexcelformula(0,3,0)\" request Filter");
    ASSERT_TRUE(client.started());
    HWND dialog = nullptr;
    ASSERT_TRUE(PumpUntil(
        [&] {
            dialog = VisibleWindow(kConfirmation, Pid());
            return dialog != nullptr && ChildWithText(dialog, L"<<") != nullptr &&
                   ChildWithText(dialog, L"Ja") != nullptr;
        },
        15000))
        << "no formula dialog asks";
    PumpUntil([] { return false; }, 400);
    ExpectScaled(dialog);
    EXPECT_TRUE(SaveScreenshot(Shot(L"formula"), dialog));
    const ScreenPixels pixels = ScreenPixels::Grab(WindowArea(dialog));
    ASSERT_FALSE(pixels.Empty());
    for (HWND field : ChildrenOfClass(dialog, L"RICHEDIT50W")) {
        const RECT area = ClientArea(field);
        const Ink ink = InkRows(pixels, area);
        ASSERT_GE(ink.top, 0) << "the field shows nothing";
        EXPECT_GT(ink.top, area.top) << "the brackets reach the field's first row: they are cut";
        EXPECT_LT(ink.bottom, area.bottom - 1) << "the brackets reach the field's last row: they are cut";
    }
    ASSERT_TRUE(XDoTool(MoveToCentre(ChildWithText(dialog, L"Abbrechen")) + L"click 1"));
    EXPECT_EQ(client.Wait(20000), 0);
}

INSTANTIATE_TEST_SUITE_P(Dpi, ConfirmationLookTest, ::testing::Values(96, 120),
                         [](const ::testing::TestParamInfo<int>& info) { return std::to_string(info.param) + "dpi"; });

}  // namespace
}  // namespace tarvolino::wine_test
