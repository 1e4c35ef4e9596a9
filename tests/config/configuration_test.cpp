/*
 * Checks how a configuration starts up, loads, saves and applies profiles against a registry
 * store. Each test takes a configuration from Restart and calls StartUp on it, which leaves a
 * loaded record and an active profile to work from. Put plants raw texts in the store and Stored
 * reads them back, so the stored form and the in-memory form are checked separately.
 * TransferProfile moves the record either way: true saves it, false loads it. ReopenRegistry
 * followed by Restart stands for a new program run over the same data.
 */
#include "config/configuration.h"

#include "config/currency_lookups.h"
#include "config/setting_values.h"
#include "config/settings_defaults.h"
#include "config/settings_table.h"
#include "config/transfer_ini_file.h"
#include "config_fixture.h"
#include "money/currency.h"
#include "money/symbol_list_text.h"

#include <gtest/gtest.h>

#include "money/decimal_text.h"

#include <algorithm>
#include <string>
#include <vector>

namespace tarvolino {
namespace {

using testing::ConfigFixture;

// Keeps the list order but drops the flags, so comparisons made through it check the symbol texts
// and their sequence only.
std::vector<std::string> SymbolsOf(const TSymbolList& list)
{
    std::vector<std::string> symbols;
    for (const TCurrencySymbol& s : list) symbols.push_back(s.Symbol);
    return symbols;
}

using ConfigurationStartUp = ConfigFixture;

// With nothing stored, StartUp has to create a profile itself, so the index 0 it reports refers to
// a profile it has just written.
TEST_F(ConfigurationStartUp, EmptyStoreSavesTheDefaultsIntoAnUntitledProfile)
{
    TConfiguration& config = Restart();
    const TStartUpProfiles profiles = config.StartUp();
    EXPECT_EQ(profiles.Names, std::vector<std::string>{"Unbenannt"});
    EXPECT_EQ(profiles.ActiveIndex, 0);
    EXPECT_EQ(config.ActiveProfile, "Unbenannt");

    // An empty text and a missing value are different results: Int1 is present but empty, while
    // DefaultProfile further down is absent and gives nullopt.
    EXPECT_EQ(Stored("General", "Int1"), "");
    EXPECT_EQ(Stored("General", "EntriesValid"), "1");
    EXPECT_EQ(Stored("General", "DefaultProfile"), std::nullopt);
    // every value saved, the lists as "()" while memory holds their defaults
    for (const TSettingRow& row : SettingsTable())
        ASSERT_TRUE(Stored("Profile Unbenannt", row.Name).has_value()) << row.Name;
    EXPECT_EQ(Stored("Profile Unbenannt", "InputSymbolsForDEM"), "()");
    EXPECT_EQ(Stored("Profile Unbenannt", "InputNonCurrencySymbols"), "()");
    // The step 0.01 is written with the regional decimal separator, here a comma.
    EXPECT_EQ(Stored("Profile Unbenannt", "OutputDEMRoundToMultipleOf"), "0,01");
    EXPECT_EQ(SymbolsOf(config.Settings.InputSymbolsFor(3)),
              (std::vector<std::string>{"DEM", "deutsche Mark", "DM", "Mark", "D-Mark", "Deutschen Mark", "Pfennig",
                                        "Pfennige", "Pfennigen"}));
    EXPECT_EQ(config.Settings.InputNonCurrencySymbols().Count(), 18u);
    // The list holds "DM", so finding it under "dm" shows that this symbol matches without regard
    // to letter case.
    EXPECT_EQ(config.Settings.FindSymbol("dm").List, 3);

    // the next start finds that profile and fills its empty lists again
    const TSettings first = config.Settings;
    // The comparison needs the copy taken before this call, because from here on a different
    // configuration is under test.
    TConfiguration& again = Restart();
    const TStartUpProfiles next = again.StartUp();
    EXPECT_EQ(next.Names, std::vector<std::string>{"Unbenannt"});
    EXPECT_EQ(next.ActiveIndex, 0);
    EXPECT_TRUE(again.Settings == first);
}

// The stored default name is matched without regard to case, and a name that matches no profile
// falls back to index 0 instead of failing.
TEST_F(ConfigurationStartUp, ChoosesTheDefaultProfile)
{
    struct Case {
        const char* what;
        std::optional<const char*> default_profile;
        int active;
    };
    const Case cases[] = {
        {"named profile", "Zwei", 1},
        {"other letter case", "zWEI", 1},
        {"deleted profile", "Weg", 0},
        {"no default", std::nullopt, 0},
    };
    for (const Case& c : cases) {
        // Each case starts from an empty store. Otherwise the DefaultProfile written by one case
        // would still be there for "no default", which writes none.
        Registry().DeleteTree(RegistryRoot::CurrentUser, kStorePath);
        // The two profiles differ in their decimals, 1 and 3, so the loaded value reveals which
        // one StartUp really read, not just which index it reported.
        Put("Profile Eins", "OutputDEMDecimals", "1");
        Put("Profile Zwei", "OutputDEMDecimals", "3");
        Put("profile klein", "OutputDEMDecimals", "4");  // not a profile: the prefix is exact
        Put("General", "EntriesValid", "1");
        if (c.default_profile) Put("General", "DefaultProfile", *c.default_profile);
        TConfiguration& config = Restart();
        const TStartUpProfiles profiles = config.StartUp();
        EXPECT_EQ(profiles.Names, (std::vector<std::string>{"Eins", "Zwei"})) << c.what;
        EXPECT_EQ(profiles.ActiveIndex, c.active) << c.what;
        EXPECT_EQ(config.Settings.Output[3].Decimals, c.active == 1 ? 3 : 1) << c.what;
        // Int1 is written only when StartUp has to create the "General" section, as it does on an
        // empty store.
        EXPECT_EQ(Stored("General", "Int1"), std::nullopt) << c.what;  // "General" existed
    }
}

using ConfigurationTransfer = ConfigFixture;

// Texts that are present are converted by the rule of their kind, even when malformed, whereas a
// value absent from the section leaves the field in memory untouched.
TEST_F(ConfigurationTransfer, LoadingReadsStoredTextsAndLeavesMissingValues)
{
    TConfiguration& config = Restart();
    config.StartUp();
    // "abc" is no number, so the field gets its fallback of 2 decimals; the empty digits text
    // below likewise gives 6.
    Put("Profile P", "OutputDEMDecimals", "abc");
    Put("Profile P", "OutputDEMRoundToSignificantDigits", "");
    // A character is stored as a number and read as its absolute value modulo 256: -44 gives 44,
    // the comma. The strategy below keeps the low 8 bits, so 258 becomes 2.
    Put("Profile P", "OutputDEMDecimalSymbol", "-44");
    Put("Profile P", "OutputDEMRoundingStrategy", "258");
    // A boolean is false only for "0" or the empty text, so "2" reads as true.
    Put("Profile P", "OutputReplace", "2");
    Put("Profile P", "InputSymbolsForATS", "()");
    Put("Profile P", "InputDecimalSymbols", ";:");
    config.Settings.Output[3].ThousandSymbol = '#';  // missing from the section: kept
    // The list gets an entry that is not among the defaults, so that leftovers would show after
    // loading.
    config.Settings.InputSymbolsFor(1).Clear();
    TCurrencySymbol odd;
    odd.Symbol = "odd";
    config.Settings.InputSymbolsFor(1).Add(odd);

    ASSERT_TRUE(config.TransferProfile(false, "P"));
    const TWaehrungsAusgabeFormat& dem = config.Settings.Output[3];
    EXPECT_EQ(dem.Decimals, 2);
    EXPECT_EQ(dem.RoundToSignificantDigits, 6);
    EXPECT_EQ(dem.DecimalSymbol, ',');
    EXPECT_EQ(dem.RoundingStrategy, 2);
    EXPECT_EQ(dem.ThousandSymbol, '#');
    EXPECT_TRUE(config.Settings.OutputReplace);
    // "()" empties the list, which is then filled with the defaults
    EXPECT_EQ(SymbolsOf(config.Settings.InputSymbolsFor(1)),
              (std::vector<std::string>{"ATS", "österreichische Schilling", "öS", "Schilling", "Schillinge",
                                        "österreichischen Schilling", "Groschen"}));
    // the sets follow the loaded text
    EXPECT_TRUE(config.Settings.DecimalSymbolSet.Contains(';'));
    // The default decimal texts include the point, so its absence proves that the set was rebuilt
    // from ";:" and not merely extended.
    EXPECT_FALSE(config.Settings.DecimalSymbolSet.Contains('.'));
}

// A load that appended to the lists, instead of replacing them, would pass once and show doubled
// entries the second time.
TEST_F(ConfigurationTransfer, LoadingTwiceGivesTheSameLists)
{
    TConfiguration& config = Restart();
    config.StartUp();
    Put("Profile P", "InputSymbolsForDEM", "(\"DM,A19\",\"Märker,A3\")");
    Put("Profile P", "InputSymbolsForATS", "()");
    ASSERT_TRUE(config.TransferProfile(false, "P"));
    const TSymbolLists first = config.Settings.SymbolLists;
    ASSERT_TRUE(config.TransferProfile(false, "P"));
    EXPECT_TRUE(config.Settings.SymbolLists == first);
    // A list that is not empty after loading receives no defaults, so just the two stored symbols
    // remain.
    EXPECT_EQ(SymbolsOf(config.Settings.InputSymbolsFor(3)), (std::vector<std::string>{"DM", "Märker"}));
}

// Loading an absent section still returns true, so the result does not tell a caller that the
// profile exists. The precision of 3 differs from the default of 1 and would expose a reset to
// defaults.
TEST_F(ConfigurationTransfer, MissingSectionLeavesTheRecord)
{
    TConfiguration& config = Restart();
    config.StartUp();
    config.Settings.CalculatorPrecision = 3;
    const TSettings before = config.Settings;
    ASSERT_TRUE(config.TransferProfile(false, "gibt es nicht"));
    EXPECT_TRUE(config.Settings == before);
}

// Saved and loaded through the real store: every value of any length and any byte but
// NUL comes back, in a record that differs from the defaults everywhere.
TEST_F(ConfigurationTransfer, EveryValueSurvivesTheStore)
{
    TConfiguration& config = Restart();
    config.StartUp();
    std::string every_byte;
    // The counter is an int because an unsigned char could never reach 256 and the loop would not
    // end.
    for (int c = 1; c < 256; ++c) every_byte += static_cast<char>(c);
    const std::string long_text(100000, 'x');
    config.Settings.OutputLeftBracket = every_byte;
    config.Settings.OutputRightBracket = long_text;
    // Quotes, backslashes, line breaks, brackets and an equals sign all carry meaning in a
    // registry text file, so they must be escaped to survive.
    config.Settings.CustomCurrency1Name = "\"quoted\" \\back\\slash\r\nnew line [section]=";
    config.Settings.CustomCurrency2Rate = "1,5";
    config.Settings.Output[3].RoundToMultipleOf = 0.05;
    // Where char is signed this is -1. It has to be stored as 255, since a stored "-1" would read
    // back as the absolute value 1.
    config.Settings.Output[3].DecimalSymbol = '\xFF';
    config.Settings.CalculatorHotkey = 65535;
    TCurrencySymbol symbol;
    symbol.Symbol = every_byte;
    config.Settings.InputSymbolsFor(13).Add(symbol);
    // The comma and the quote are the characters that delimit entries in the list text, so each
    // symbol tests the quoting as well as the length.
    for (int i = 0; i < 2000; ++i) {
        symbol.Symbol = "sym" + std::to_string(i) + ",\"";
        config.Settings.InputNonCurrencySymbols().Add(symbol);
    }
    ASSERT_TRUE(config.TransferProfile(true, "Alles"));
    const TSettings saved = config.Settings;

    // a fresh program on the registry read back from its file
    ReopenRegistry();
    TConfiguration& fresh = Restart();
    fresh.StartUp();
    ASSERT_TRUE(fresh.TransferProfile(false, "Alles"));
    EXPECT_TRUE(fresh.Settings == saved);
    EXPECT_EQ(fresh.Settings.OutputLeftBracket, every_byte);
    // The symbol is at index 1 because StartUp had already filled the empty list with one entry
    // before it was added.
    EXPECT_EQ(fresh.Settings.InputSymbolsFor(13)[1].Symbol, every_byte);
}

// Pins the exact texts in the store, which a save and load round trip cannot do: a changed format
// that still reads itself back would pass there.
TEST_F(ConfigurationTransfer, StoredFormsMatchTheDocumentedKinds)
{
    TConfiguration& config = Restart();
    config.StartUp();
    TSettings& s = config.Settings;
    s.Output[3].AmountFirst = true;
    s.Output[3].Decimals = -2;
    // This step is far below the unit of 100 that -2 decimals imply, yet it is stored unchanged.
    // TransferProfile does not correct the record; ApplySettings does.
    s.Output[3].RoundToMultipleOf = 1.5e-7;
    s.Output[3].DecimalSymbol = '\x80';
    s.Output[3].RoundingStrategy = 3;
    s.InputDefaultCurrency = -1;
    s.ClipboardHotkey = 0x6041;
    s.InputSymbolsFor(3).Clear();
    TCurrencySymbol dem;
    dem.Symbol = "DEM";
    dem.Dot = TDot::DotNever;
    s.InputSymbolsFor(3).Add(dem);
    // Copying the first symbol leaves the text and NoSpace as the only differences. Clearing
    // NoSpace turns A19 into A3, so that flag counts 16 in the stored number.
    TCurrencySymbol name = dem;
    name.Symbol = "deutsche Mark";
    name.NoSpace = false;
    s.InputSymbolsFor(3).Add(name);
    ASSERT_TRUE(config.TransferProfile(true, "Form"));
    struct Case {
        const char* name;
        const char* text;
    };
    const Case cases[] = {
        {"OutputDEMAmountFirst", "1"},
        {"OutputDEMUseCurrencySymbol", "1"},
        {"OutputDEMDecimals", "-2"},
        {"OutputDEMRoundToMultipleOf", "1,5E-7"},
        {"OutputDEMDecimalSymbol", "128"},
        {"OutputDEMRoundingStrategy", "3"},
        {"InputDefaultCurrency", "-1"},
        {"ClipboardHotkey", "24641"},
        {"InputSymbolsForDEM", "(\"DEM,A19\",\"deutsche Mark,A3\")"},
        {"OutputEURCurrencySymbol", "€"},
    };
    for (const Case& c : cases) EXPECT_EQ(Stored("Profile Form", c.name), c.text) << c.name;
}

// A refused name must fail for saving and loading alike and leave no key behind, whether beside
// the store key or below it.
TEST_F(ConfigurationTransfer, ProfileNamesNeverLeaveTheStoreKey)
{
    TConfiguration& config = Restart();
    config.StartUp();
    // The length 5 is needed because building a string from a plain literal stops at the first NUL
    // and would yield the valid name "nul".
    const std::string bad_names[] = {"..\\..\\Evil", "a\\b", std::string("nul\0x", 5), std::string(300, 'n')};
    for (const std::string& name : bad_names) {
        EXPECT_FALSE(IsValidProfileName(name));
        EXPECT_FALSE(config.TransferProfile(true, name));
        EXPECT_FALSE(config.TransferProfile(false, name));
    }
    EXPECT_FALSE(Registry().KeyExists(RegistryRoot::CurrentUser, "Evil"));
    EXPECT_FALSE(Registry().KeyExists(RegistryRoot::CurrentUser, "Software\\Evil"));
    EXPECT_FALSE(Registry().KeyExists(RegistryRoot::CurrentUser, "Software\\Tarvolino\\Profile a"));
    // Only the backslash separates registry keys, so slashes, colons, dots and wildcards are
    // ordinary characters in a name.
    EXPECT_TRUE(IsValidProfileName("Büro / Zuhause: 2. ..*?"));
    EXPECT_TRUE(config.TransferProfile(true, "Büro / Zuhause: 2. ..*?"));
}

// The second name imitates a key header and a value line of a registry file. If it were written
// without escaping, reading the file would create extra keys, which the SubKeys checks at the end
// would reveal.
TEST_F(ConfigurationTransfer, OddProfileNamesComeBackFromTheFile)
{
    TConfiguration& config = Restart();
    config.StartUp();
    // "Unbenannt" is listed because StartUp has already created it. The longest name has 247
    // characters, which with the 8 of "Profile " makes 255, the registry's limit for a key name.
    std::vector<std::string> names = {"Unbenannt",
                                      "a]\r\n[HKEY_CURRENT_USER]\r\n\"x\"=\"y\"",
                                      "q=r",
                                      "tab\there",
                                      "\xFF\x80\x01",
                                      "[x]",
                                      " blank ",
                                      "..",
                                      std::string(247, 'n')};
    for (const std::string& name : names) ASSERT_TRUE(config.TransferProfile(true, name)) << name;
    ReopenRegistry();
    const TStartUpProfiles profiles = Restart().StartUp();
    std::vector<std::string> listed = profiles.Names;
    // Both sides are sorted, so the test does not depend on the order in which the store lists its
    // keys.
    std::sort(listed.begin(), listed.end());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(listed, names);
    EXPECT_EQ(Registry().SubKeys(RegistryRoot::CurrentUser, ""), std::vector<std::string>{"Software"});
    EXPECT_EQ(Registry().SubKeys(RegistryRoot::CurrentUser, "Software"), std::vector<std::string>{"Tarvolino"});
}

TEST_F(ConfigurationTransfer, ApplyNormalisesSavesAndNotifiesInSlotOrder)
{
    TConfiguration& config = Restart();
    config.StartUp();
    std::vector<int> calls;
    int slot = 0;
    // The slot number is captured by value when each lambda is made, giving 1, 2, 3 and 4, while
    // the call list is shared by reference.
    for (std::function<void()>* handler : config.SettingsAppliedHandlers.InOrder())
        *handler = [&calls, number = ++slot] { calls.push_back(number); };
    // a handler that empties its own slot while it runs
    config.SettingsAppliedHandlers.Calculator = [&] {
        // The call is recorded before the slot is cleared, because the assignment drops the
        // function object that holds these captures.
        calls.push_back(2);
        config.SettingsAppliedHandlers.Calculator = nullptr;
    };
    // The value 100 would appear in the call list if applying settings also reported a change of
    // profiles; the expected lists leave it out.
    config.ProfilesChangedHandler = [&] { calls.push_back(100); };
    config.Settings.Output[3].Decimals = 20;
    bool reported = false;
    EXPECT_TRUE(config.ApplySettings([&](bool changed) { reported = changed; }));
    EXPECT_TRUE(reported);
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 3, 4}));
    // 20 decimals are out of range and become 2. The store already holds the corrected value, so
    // normalising comes before saving.
    EXPECT_EQ(Stored("Profile Unbenannt", "OutputDEMDecimals"), "2");

    // without an active profile nothing is saved, the handlers still run
    calls.clear();
    config.ActiveProfile.reset();
    config.Settings.OutputReplace = true;
    EXPECT_TRUE(config.ApplySettings());
    // Slot 2 is missing because its handler removed itself in the first run; an empty slot is
    // skipped.
    EXPECT_EQ(calls, (std::vector<int>{1, 3, 4}));
    // The "0" comes from the first ApplySettings. The record in memory now says true, which shows
    // that nothing was written.
    EXPECT_EQ(Stored("Profile Unbenannt", "OutputReplace"), "0");
}

// These lookups take no record argument: they read the settings of the current configuration, so
// edits count at once without saving. Currency 12 is custom currency 2, and 11, without a rate
// text, yields no rate.
TEST_F(ConfigurationTransfer, CustomCurrenciesComeFromTheRecord)
{
    TConfiguration& config = Restart();
    config.StartUp();
    config.Settings.CustomCurrency2Rate = "1,5";
    config.Settings.CustomCurrency2Name = "Franken";
    EXPECT_EQ(ExactEuroRate(12), D("1.5"));
    EXPECT_EQ(CurrencyName(12, 0), "Franken");
    EXPECT_FALSE(ExactEuroRate(11));
    // Comparing addresses shows that the global accessor returns this very object and not an equal
    // copy.
    EXPECT_EQ(&Configuration(), &config);
}

}  // namespace
}  // namespace tarvolino
