#include "platform/headless/headless_message_boxes.h"

#include "i18n/message_box.h"

#include <gtest/gtest.h>

namespace tarvolino {
namespace {

TEST(HeadlessMessageBoxes, ScriptedAnswersComeInOrderAndEveryBoxIsRecorded)
{
    HeadlessMessageBoxes boxes;
    // The text is a fragment that the box must contain. An expectation without text, like the next
    // one, fits any box.
    boxes.Expect(IdNo, "überschreiben");
    boxes.Expect(IdOk);
    const auto owner = static_cast<WindowHandle>(0x44);
    EXPECT_EQ(
        ShowMessageBox(boxes, owner, "Profil 'A' überschreiben?", "Profil speichern", MbYesNoCancel | MbIconQuestion),
        IdNo);
    EXPECT_EQ(ShowMessageBox(boxes, WindowHandle::None, "Fertig", "Tarvolino", MbOk), IdOk);
    EXPECT_EQ(boxes.PendingAnswers(), 0u);
    // Asserted, since the lines below index into the list.
    ASSERT_EQ(boxes.Shown().size(), 2u);
    EXPECT_EQ(boxes.Shown()[0].owner, owner);
    EXPECT_EQ(boxes.Shown()[0].caption, "Profil speichern");
    EXPECT_EQ(boxes.Shown()[0].flags, MbYesNoCancel | MbIconQuestion);
    EXPECT_EQ(boxes.Shown()[1].answer, IdOk);
    EXPECT_TRUE(boxes.Failures().empty());
}

// Waiting for a user who is not there must end the test at once, naming the box.
TEST(HeadlessMessageBoxes, ABoxNobodyScriptedFailsAtOnceWithItsText)
{
    // The script prepares the queue and mentions is what the error must name. A plain function
    // pointer is enough because the lambdas capture nothing.
    struct Case {
        const char* name;
        void (*script)(HeadlessMessageBoxes&);
        const char* mentions;
    };
    // The last row queues Cancel for a box that has only Yes and No, so the answer itself is
    // impossible.
    const Case cases[] = {
        {"nothing scripted", [](HeadlessMessageBoxes&) {}, "unscripted"},
        {"other text expected", [](HeadlessMessageBoxes& b) { b.Expect(IdYes, "Beenden"); }, "Beenden"},
        {"answer not offered", [](HeadlessMessageBoxes& b) { b.Expect(IdCancel); }, "no button"},
    };
    for (const auto& c : cases) {
        HeadlessMessageBoxes boxes;
        c.script(boxes);
        try {
            boxes.Show(WindowHandle::None, "Tarvolino läuft schon", "Tarvolino", MbYesNo);
            // Reached only if Show returned an answer instead of throwing.
            ADD_FAILURE() << c.name << ": the box returned";
        } catch (const UnscriptedMessageBox& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find("Tarvolino läuft schon"), std::string::npos) << c.name << ": " << what;
            EXPECT_NE(what.find(c.mentions), std::string::npos) << c.name << ": " << what;
        }
        // The failure stays recorded although the exception was caught, so code that swallows it
        // cannot hide the box.
        EXPECT_EQ(boxes.Failures().size(), 1u) << c.name;
    }
}

TEST(HeadlessMessageBoxes, NativeModeAnswersWithTheDefaultButton)
{
    HeadlessMessageBoxes boxes(HeadlessMessageBoxes::Mode::Native);
    ::testing::internal::CaptureStderr();
    // The second of Yes, No and Cancel is the default here, hence the answer No.
    const int answer =
        boxes.Show(WindowHandle::None, "Noch aktive Verbindungen: Wörter", "Tarvolino", MbYesNoCancel | MbDefButton2);
    const std::string printed = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(answer, IdNo);
    // The bytes of the umlaut are spelled out, so the check does not depend on how this source
    // file is encoded.
    EXPECT_EQ(printed, "Tarvolino: Noch aktive Verbindungen: W\xC3\xB6rter\n");  // UTF-8
}

}  // namespace
}  // namespace tarvolino
