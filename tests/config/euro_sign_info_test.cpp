/*
 * Checks which systems count as possibly lacking the euro sign, and the message shown about it at
 * start-up. The decision is a plain function of the OS version. The start-up tests set a version,
 * script the user's answer and then run the start-up step against an in-memory platform. What
 * links one start to the next is the EuroCurrencySymbolInfoSeen value in the store, which silences
 * later starts.
 */
#include "config/euro_sign_info.h"

#include "config/transfer_ini_file.h"
#include "i18n/translation.h"
#include "platform/headless/headless_platform.h"
#include "support/temp_dir.h"
#include "test_paths.h"

#include <gtest/gtest.h>

namespace tarvolino {
namespace {

// Major and minor are compared as separate numbers, so 4.9 comes before 4.10. Service packs are
// compared as text: "6a" sorts after "4", but "10" sorts before it because '1' is less than '4'.
TEST(EuroSignInfo, WhichSystemsMayLackTheSign)
{
    struct Case {
        OsFamily family;
        unsigned major, minor;
        const char* service_pack;
        bool lacks;
    };
    const Case cases[] = {
        {OsFamily::WindowsNt, 3, 51, "Service Pack 5", true},
        {OsFamily::WindowsNt, 4, 0, "", true},
        {OsFamily::WindowsNt, 4, 0, "Service Pack 3", true},
        {OsFamily::WindowsNt, 4, 0, "Service Pack 4", false},
        {OsFamily::WindowsNt, 4, 0, "Service Pack 6a", false},
        {OsFamily::WindowsNt, 4, 0, "Service Pack 10", true},  // plain character order
        {OsFamily::WindowsNt, 5, 0, "", false},
        {OsFamily::Windows9x, 3, 95, "", true},
        {OsFamily::Windows9x, 4, 0, "", true},
        {OsFamily::Windows9x, 4, 9, "", true},
        {OsFamily::Windows9x, 4, 10, "", false},
        {OsFamily::Windows9x, 4, 90, "", false},
    };
    for (const Case& c : cases) {
        const OsVersion version{c.family, c.major, c.minor, 0, c.service_pack};
        EXPECT_EQ(OsMayLackEuroSign(version), c.lacks) << c.major << "." << c.minor << " " << c.service_pack;
    }
}

// The folder is declared before the platform because the platform is built on its path, and
// members are destroyed in reverse order. Translations start in the constructor body, as they read
// through the finished platform.
class EuroSignInfoAtStart : public ::testing::Test {
protected:
    EuroSignInfoAtStart() : platform(HeadlessOptions::InMemory(folder.Path()))
    {
        StartTranslationsFromFile(platform.machine->profiles, test_paths::Source("data/i18n.dat"));
    }
    ~EuroSignInfoAtStart() override { EndTranslations(); }

    testing::TempDir folder;
    HeadlessPlatform platform;
};

TEST_F(EuroSignInfoAtStart, OldSystemIsToldOnceAndYesOpensTheHelp)
{
    platform.os.SetVersion({OsFamily::Windows9x, 4, 0, 950, ""});
    TTransferIniFile store(platform.registry, "Software\\Tarvolino");
    // The answer has to be scripted before the call, since a box without one fails the test.
    platform.messageBoxes.Expect(IdYes, "Euro-Zeichen");
    EuroSignInfoAtStartUp(store, platform.platform(), "Tarvoln.hlp");
    ASSERT_EQ(platform.messageBoxes.Shown().size(), 1u);
    const MessageBoxRecord& box = platform.messageBoxes.Shown()[0];
    EXPECT_EQ(box.caption, "Tarvolino");
    EXPECT_EQ(box.flags, MbYesNo | MbIconInformation);
    EXPECT_EQ(box.owner, WindowHandle::None);
    // The literal is split because a hex escape takes in every hex digit that follows: without the
    // break, the "c" of "chten" would become part of \xF6.
    EXPECT_NE(box.text.find(".\r\rM\xF6"
                            "chten"),
              std::string::npos);
    ASSERT_EQ(platform.help.requests.size(), 1u);
    EXPECT_EQ(platform.help.requests[0].topic, 1130);
    EXPECT_EQ(store.ReadString("General", "EuroCurrencySymbolInfoSeen", ""), "1");

    // the next start stays silent: an unscripted box would fail
    EuroSignInfoAtStartUp(store, platform.platform(), "Tarvoln.hlp");
    EXPECT_EQ(platform.messageBoxes.Shown().size(), 1u);
}

// Answering No also counts as having seen the message, so the flag is set without any help
// request.
TEST_F(EuroSignInfoAtStart, NoOpensNothingAndModernSystemsSeeNothing)
{
    platform.os.SetVersion({OsFamily::WindowsNt, 4, 0, 1381, "Service Pack 3"});
    TTransferIniFile store(platform.registry, "Software\\Tarvolino");
    platform.messageBoxes.Expect(IdNo);
    EuroSignInfoAtStartUp(store, platform.platform(), "Tarvoln.hlp");
    EXPECT_TRUE(platform.help.requests.empty());
    EXPECT_EQ(store.ReadString("General", "EuroCurrencySymbolInfoSeen", ""), "1");

    // The flag is put back so that the silence that follows is due to the modern system and not to
    // the earlier start.
    store.WriteString("General", "EuroCurrencySymbolInfoSeen", "0");
    platform.os.SetVersion(HeadlessOsInfo::Modern());
    EuroSignInfoAtStartUp(store, platform.platform(), "Tarvoln.hlp");
    EXPECT_EQ(platform.messageBoxes.Shown().size(), 1u);
    // The flag is set even when no box was needed, while the count of boxes stays at the one from
    // the first call.
    EXPECT_EQ(store.ReadString("General", "EuroCurrencySymbolInfoSeen", ""), "1");
}

}  // namespace
}  // namespace tarvolino
