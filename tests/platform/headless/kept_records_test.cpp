// The headless services kept every request for the life of the process: a long-running
// native program grew by every message box (about 126 bytes per "closesession(99)"), help
// request (190 per "showhelp") and opened address.
#include "platform/headless/kept_records.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/headless/headless_launchers.h"
#include "platform/headless/headless_message_boxes.h"
#include "platform/message_box.h"

namespace tarvolino {
namespace {

constexpr int kMany = 10 * static_cast<int>(kKeptRecords) + 7;

TEST(KeptRecordsTest, OnlyTheNewestRequestsAreKept)
{
    HeadlessMessageBoxes boxes;
    HeadlessHelpViewer help;
    HeadlessShellOpener shell;
    for (int i = 0; i < kMany; ++i) {
        const std::string n = std::to_string(i);
        boxes.Expect(IdOk);
        boxes.Show(WindowHandle::None, "box " + n, "Tarvolino", MbOk);
        help.ShowTopic("Tarvoln.hlp", i);
        shell.Open("https://example.invalid/" + n);
    }
    const std::string last = std::to_string(kMany - 1);
    for (std::size_t kept : {boxes.Shown().size(), help.requests.size(), shell.opened.size()}) {
        EXPECT_GE(kept, kKeptRecords);
        EXPECT_LE(kept, 2 * kKeptRecords);
    }
    EXPECT_EQ(boxes.Shown().back().text, "box " + last);
    EXPECT_EQ(help.requests.back().topic, kMany - 1);
    EXPECT_EQ(shell.opened.back(), "https://example.invalid/" + last);
    EXPECT_EQ(help.requests[help.requests.size() - 2].topic, kMany - 2) << "in order";
}

}  // namespace
}  // namespace tarvolino
