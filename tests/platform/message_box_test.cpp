/*
 * Checks which button the message box flags make the default and which buttons a set contains,
 * with icon bits mixed in that must not matter.
 */
#include "platform/message_box.h"

#include <gtest/gtest.h>

namespace tarvolino {
namespace {

TEST(MessageBoxFlags, DefaultButtonFollowsTheButtonSetAndDefButtonBits)
{
    struct Case {
        unsigned flags;
        int expected;
    };
    // The DefButton bits count positions within the set: the second button is Cancel for
    // MbOkCancel, but No for MbYesNo and MbYesNoCancel.
    const Case cases[] = {
        {MbOk, IdOk},
        {MbOk | MbDefButton2, IdOk},  // no second button: the first
        {MbOkCancel | MbIconQuestion, IdOk},
        {MbOkCancel | MbDefButton2, IdCancel},
        {MbYesNo | MbIconInformation, IdYes},
        {MbYesNo | MbDefButton2, IdNo},
        {MbYesNoCancel | MbDefButton2 | MbIconQuestion, IdNo},
        {MbYesNoCancel | MbDefButton3, IdCancel},
        {MbAbortRetryIgnore | MbDefButton3, IdIgnore},
        {MbRetryCancel, IdRetry},
    };
    for (const auto& c : cases) EXPECT_EQ(DefaultButton(c.flags), c.expected) << "flags " << c.flags;

    EXPECT_TRUE(HasButton(MbYesNoCancel, IdCancel));
    EXPECT_FALSE(HasButton(MbYesNo, IdCancel));
    EXPECT_FALSE(HasButton(MbOk | MbIconExclamation, IdYes));
}

}  // namespace
}  // namespace tarvolino
