/*
 * Checks how texts are looked up in an ini file by language and key. Constructing a Translations
 * object reads the language name and fetches the fixed texts, which then stay, while Translate
 * goes back to the file for its text. A lookup that ends in an empty text adds the key to a record
 * held by the object, and several tests measure that record to the character. The free functions
 * work on a shared instance between StartTranslations and EndTranslations.
 */
#include "i18n/translation.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/headless/headless_private_profile.h"
#include "support/temp_dir.h"
#include "test_paths.h"

namespace tarvolino {
namespace {

// The file does not exist until a test calls WriteFile, so a test that leaves this out runs
// without any translations.
class TranslationTest : public ::testing::Test {
protected:
    // Binary mode keeps the line ends as given. The temporary stream is closed at the end of the
    // statement, so the bytes are in the file before the next lookup.
    void WriteFile(const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

    testing::TempDir dir;
    // Initialized from dir, which therefore has to be declared first.
    std::string path = dir.File("i18n.dat");
    HeadlessPrivateProfile profile;
};

TEST_F(TranslationTest, LooksUpTheLanguageNamedInTheFile)
{
    // The section and the key are spelled in another case than the language name and the lookup,
    // so both must be matched regardless of case.
    WriteFile("[Allgemein]\r\nSprache=English\r\n[Deutsch]\r\nProfilname=Profilname\r\n"
              "[english]\r\nPROFILNAME=Profile name\r\nOverflow=Overflow!\r\n");
    Translations translations(profile, path);
    EXPECT_EQ(translations.LanguageName(), "English");
    EXPECT_EQ(translations.Translate("Profilname"), "Profile name");
    EXPECT_EQ(translations.Fixed(FixedText::Overflow), "Overflow!");

    // Every lookup reads the file anew; the language and the fixed texts stay.
    WriteFile("[Allgemein]\r\nSprache=Deutsch\r\n[English]\r\nProfilname=Changed\r\n");
    // The new file names Deutsch, yet the text still comes from the English section. Overflow has
    // gone from the file and is answered from the object.
    EXPECT_EQ(translations.Translate("Profilname"), "Changed");
    EXPECT_EQ(translations.Fixed(FixedText::Overflow), "Overflow!");
}

TEST_F(TranslationTest, StartUpFetchesTheFixedTextsInOrder)
{
    // Without a file every fixed text is missing, so the record shows the fetch order.
    Translations translations(profile, path);
    EXPECT_EQ(translations.LanguageName(), "");
    // A blank follows each key, the last one included. The tests on the record's length below
    // count on that.
    EXPECT_EQ(translations.MissingTranslationKeys(),
              "Overflow Fortsetzen_SC Anhalten_SC AnfangsbuchstabeJa AnfangsbuchstabeNein "
              "Umrechnung Input Output ExcelFormel ");
    for (std::size_t i = 0; i < kFixedTextKeys.size(); ++i)
        EXPECT_EQ(translations.Fixed(static_cast<FixedText>(i)), "") << kFixedTextKeys[i];
}

TEST_F(TranslationTest, FixedTextsComeFromTheirOwnKeys)
{
    std::string file = "[Allgemein]\r\nSprache=Deutsch\r\n[Deutsch]\r\n";
    // Each text is made from its own key, such as Overflow=<Overflow>, so an enumerator paired
    // with the wrong key shows up at once.
    for (std::string_view key : kFixedTextKeys) file += std::string(key) + "=<" + std::string(key) + ">\r\n";
    WriteFile(file);
    Translations translations(profile, path);
    for (std::size_t i = 0; i < kFixedTextKeys.size(); ++i)
        EXPECT_EQ(translations.Fixed(static_cast<FixedText>(i)), "<" + std::string(kFixedTextKeys[i]) + ">");
    EXPECT_EQ(translations.MissingTranslationKeys(), "");
}

TEST_F(TranslationTest, EmptyAndRepeatedMissesAreRecordedInOrder)
{
    // Three kinds of miss: Leer is empty, Leer2 is an empty pair of quotes, and Fehlt exists only
    // in the other language, which must not step in.
    WriteFile("[Allgemein]\r\nSprache=Deutsch\r\n[Deutsch]\r\nLeer=\r\nLeer2=\"\"\r\nDa=da\r\n"
              "[English]\r\nFehlt=missing\r\n");
    Translations translations(profile, path);
    // The file has no fixed texts, so start-up has already filled the record. Only what comes
    // after that is compared.
    const std::string after_start = translations.MissingTranslationKeys();
    EXPECT_EQ(translations.Translate("Leer"), "");
    EXPECT_EQ(translations.Translate("Fehlt"), "");
    EXPECT_EQ(translations.Translate("Da"), "da");
    EXPECT_EQ(translations.Translate("Fehlt"), "");
    EXPECT_EQ(translations.Translate("Leer2"), "");
    EXPECT_EQ(translations.MissingTranslationKeys(), after_start + "Leer Fehlt Fehlt Leer2 ");
}

TEST_F(TranslationTest, RecordStopsGrowingOnceItReaches1000Characters)
{
    Translations translations(profile, path);  // no file: every key is missing
    const std::size_t start = translations.MissingTranslationKeys().size();
    // Keys of 9 characters plus a blank: the record grows by 10 until it reaches 1000.
    const std::string key = "Schluessl";
    // Predicts the length. The nine fixed keys with their blanks make 111 characters, so 89
    // lookups bring the record to 1001, and the remaining ones must leave it there.
    std::size_t expected = start;
    for (int i = 0; i < 200; ++i) {
        EXPECT_EQ(translations.Translate(key), "");
        if (expected < 1000) expected += key.size() + 1;
        ASSERT_EQ(translations.MissingTranslationKeys().size(), expected) << "lookup " << i;
    }
    EXPECT_GE(expected, 1000u);
    // The last key is added at 999 characters or fewer, so the record cannot reach 1010.
    EXPECT_LT(expected, 1000u + key.size() + 1);
}

TEST_F(TranslationTest, OneLongKeyMayPushTheRecordPast1000)
{
    Translations translations(profile, path);
    // 887 characters and their blank lift the record from 111 to 999, one short of the limit.
    const std::string filler(998 - translations.MissingTranslationKeys().size(), 'f');
    translations.Translate(filler);
    ASSERT_EQ(translations.MissingTranslationKeys().size(), 999u);
    const std::string long_key(50, 'k');
    translations.Translate(long_key);
    // At 999 the record still accepts a key and takes it whole: 999 + 50 + 1 = 1050. The limit is
    // tested before adding and does not cut the key.
    EXPECT_EQ(translations.MissingTranslationKeys().size(), 1050u);
    translations.Translate("More");
    EXPECT_EQ(translations.MissingTranslationKeys().size(), 1050u);

    Translations exactly(profile, path);
    // One character more than the filler above, so the record ends at exactly 1000, which already
    // counts as full.
    exactly.Translate(std::string(999 - exactly.MissingTranslationKeys().size(), 'f'));
    ASSERT_EQ(exactly.MissingTranslationKeys().size(), 1000u);
    exactly.Translate("More");
    EXPECT_EQ(exactly.MissingTranslationKeys().size(), 1000u);
}

TEST_F(TranslationTest, LengthLimitsCutLanguageNameAndTexts)
{
    const std::string language(300, 'L');
    // The section carries the name cut to 255 characters, so the text is found only if the lookup
    // uses the cut name too.
    WriteFile("[Allgemein]\r\nSprache=" + language + "\r\n[" + language.substr(0, 255) +
              "]\r\nLang=" + std::string(2000, 'x') + "\r\n");
    Translations translations(profile, path);
    EXPECT_EQ(translations.LanguageName(), language.substr(0, 255));
    EXPECT_EQ(translations.Translate("Lang"), std::string(1023, 'x'));
}

TEST_F(TranslationTest, TheUnitStartsFromTheProgramDirectoryAndEnds)
{
    WriteFile("[Allgemein]\r\nSprache=Deutsch\r\n[Deutsch]\r\nInput=Eingabe\r\nVersion=Version\r\n");
    StartTranslations(profile, dir.Path().string());
    EXPECT_EQ(TheTranslations().FilePath(), path);
    EXPECT_EQ(LanguageName(), "Deutsch");
    EXPECT_EQ(FixedTranslation(FixedText::Input), "Eingabe");
    EXPECT_EQ(Translate("Version"), "Version");
    // Of the fixed texts the file has only Input, so the others were recorded as missing at the
    // start.
    EXPECT_NE(MissingTranslationKeys(), "");

    EndTranslations();
    // After the end the free functions answer with empty texts instead of the old ones.
    EXPECT_EQ(FixedTranslation(FixedText::Input), "");
    EXPECT_EQ(MissingTranslationKeys(), "");
    EXPECT_EQ(Translate("Version"), "");
    // Ending twice must be harmless.
    EndTranslations();
}

TEST(ShippedTranslations, StartInGermanWithEveryFixedText)
{
    // The build puts i18n.dat beside the executables, where the programs look for it.
    HeadlessPrivateProfile profile;
    Translations translations(profile, TranslationFilePath(test_paths::Build()));
    EXPECT_EQ(translations.LanguageName(), "Deutsch");
    EXPECT_EQ(translations.MissingTranslationKeys(), "");
    // The ampersand is part of the text and has to come through the reader unchanged.
    EXPECT_EQ(translations.Fixed(FixedText::AnhaltenSC), "An&halten");
    EXPECT_EQ(translations.Translate("ExcelKleinsteÜberweisungCBEntry"), "kleinste Überweisungseinheit");
    // Quotes keep the blank that joins the text to the profile name.
    EXPECT_EQ(translations.Translate("WollenSieDasProfilXLoeschen1"), "Wollen Sie das Profil ");
}

TEST(TranslationFilePath, JoinsWithTheDirectorysOwnSeparator)
{
    // A separator is added only where the directory lacks one, and it is of the kind the directory
    // already uses. An empty directory gets none, since "/i18n.dat" would point to the root.
    EXPECT_EQ(TranslationFilePath("C:\\Programme\\Tarvolino\\"), "C:\\Programme\\Tarvolino\\i18n.dat");
    EXPECT_EQ(TranslationFilePath("C:\\Programme\\Tarvolino"), "C:\\Programme\\Tarvolino\\i18n.dat");
    EXPECT_EQ(TranslationFilePath("/opt/tarvolino"), "/opt/tarvolino/i18n.dat");
    EXPECT_EQ(TranslationFilePath("/opt/tarvolino/"), "/opt/tarvolino/i18n.dat");
    EXPECT_EQ(TranslationFilePath(""), "i18n.dat");
}

}  // namespace
}  // namespace tarvolino
