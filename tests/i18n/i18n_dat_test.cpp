// The shipped translation file: complete in both languages and stored as Windows-1252.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/file_io.h"
#include "base/ini_document.h"
#include "base/text_utils.h"
#include "i18n/translation.h"
#include "test_paths.h"

namespace tarvolino {
namespace {

// Keys that code looks up by name rather than through a control's hint.
const std::vector<std::string_view> kKeysLookedUpByCode = {
    "TarvolinoLaeuftSchon",
    "Zwischenablage",
    "DieZwischenablageEnthaeltKeineWaehrungsangaben",
    "KeineTextdatenInDerZwischenablage",
    "MehrAls64KbInDerZwischenablage",
    "Profilname",
    "ProfilSpeichernAls",
    "ProfilSpeichern",
    "WollenSieDasProfilXUeberschreiben1",
    "WollenSieDasProfilXUeberschreiben2",
    "ProfilLoeschen",
    "DasAktiveProfilKannNichtGeloeschtWerden",
    "WollenSieDasProfilXLoeschen1",
    "WollenSieDasProfilXLoeschen2",
    "Unbenannt",
    "NochAktiveVerbindungen",
    "TarvolinoBeendenBestaetigung",
    "StartenButton_SC",
    "ZuVieleSessions1",
    "ZuVieleSessions2",
    "UngueltigeSession",
    "TarvolinoLibInitError",
    "TarvolinoSessionInitError",
    "ExcelHochgenauCBEntry",
    "ExcelKleinsteÜberweisungCBEntry",
    "ExcelKleinsteMünzeCBEntry",
    "ExcelGenauigkeitLautEinstellungenCBEntry",
    "WaehrungssymbolInformation1",
    "WaehrungssymbolInformation2",
    "KursAngeben",
    "KeineVorschriftenFuerNichtEuroWaehrungen",
    "WaehrungssymboleFuer",
    "NichtWaehrungssymbole",
    "Symbol",
    "Waehrungssymbol",
    "Version",
    "ProgrammLaeuftNoch",
    "AlteVersionGefunden1",
    "AlteVersionGefunden2",
    "KeinVerzeichnisAngegeben",
    "AktuellesVerzeichnisNichtErlaubt",
    "FehlerBeiMakedir",
    "FehlerBeimOeffnenVon1",
    "FehlerBeimOeffnenVon2",
    "DateiExistiertBereits1",
    "DateExistiertBereits2",
    "FehlerBeimKopierenNach",
    "InstallationAbgebrochen",
    "FehlerBeiDerInstallation",
    "InstallationOK",
    "AddInHinweis",
    "UpdateOk",
    "VerweisFehlt",
    "UninstallBestaetigen1",
    "UninstallBestaetigen2",
    "FehlerBeimLoeschen",
    "UninstallFertig",
    "UninstallEintragFehlt",
    "Kopiere",
    "InstalliereAddIn",
    "SetupStartIcon",
    "SetupHilfeIcon",
    "SetupDeinstallierenIcon",
    "SetupExcelDemoIcon",
    "SetupWordDemoIcon",
    "DateiNichtGefunden",
    "PfadNichtGefunden",
    "ZugriffVerweigert",
    "Schreibschutzfehler",
    "FehlerBeimSchreiben",
    "FehlerBeimLesen",
    "FehlerNr",
    "KeineProgrammmanagerVerbindung",
};

// Texts that a name or number follows directly, so they must keep their last blank.
const std::vector<std::string_view> kPrefixKeys = {
    "WollenSieDasProfilXUeberschreiben1",
    "WollenSieDasProfilXLoeschen1",
    "NochAktiveVerbindungen",
    "ZuVieleSessions1",
    "WaehrungssymboleFuer",
    "AlteVersionGefunden1",
    "FehlerBeiMakedir",
    "DateiExistiertBereits1",
    "FehlerBeimKopierenNach",
    "UninstallBestaetigen1",
    "FehlerBeimLoeschen",
    "Kopiere",
    "InstalliereAddIn",
    "FehlerNr",
    "UninstallEintragFehlt",
};

// These are section names of the file as well as languages, so they are passed straight to the
// lookups.
const std::vector<std::string_view> kLanguages = {"Deutsch", "English"};

// Loads the shipped file anew for each test. The raw bytes are kept beside the parsed document
// because the encoding test looks at bytes that parsing no longer shows, such as the line ends.
class I18nDatTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        file = ReadFileBytes(test_paths::Source("data/i18n.dat"));
        // A fatal failure in SetUp makes googletest skip the test body, so no test goes on to
        // judge an unread file.
        ASSERT_EQ(file.status, FileReadStatus::Ok);
        document = IniDocument::Parse(file.bytes);
    }

    // The default is an empty text, so a missing key and a key without a text look the same to the
    // tests. Both count as a missing translation.
    std::string Text(std::string_view language, std::string_view key) const
    {
        return document.ReadString(language, key, "", kTranslationMaxLength);
    }

    FileBytes file;
    IniDocument document;
};

TEST_F(I18nDatTest, NamesGermanAsTheLanguage)
{
    EXPECT_EQ(document.ReadString(kLanguageSection, kLanguageKey, "", kLanguageNameMaxLength), "Deutsch");
    // Compares the whole list, so an additional, renamed or reordered section fails too.
    EXPECT_EQ(document.SectionNames(), (std::vector<std::string>{"Allgemein", "Deutsch", "English"}));
}

TEST_F(I18nDatTest, EveryKeyLookedUpByCodeHasATextInEveryLanguage)
{
    // The list above is joined with the fixed text keys from translation.h, so a key added there
    // is checked here without a change to this test.
    std::vector<std::string_view> keys = kKeysLookedUpByCode;
    keys.insert(keys.end(), kFixedTextKeys.begin(), kFixedTextKeys.end());
    for (std::string_view language : kLanguages) {
        for (std::string_view key : keys) EXPECT_NE(Text(language, key), "") << language << ": " << key;
        // Checked on the parsed text, not on the raw line, because the blank has to survive the
        // ini reader to separate the text from what follows it.
        for (std::string_view key : kPrefixKeys)
            EXPECT_TRUE(Text(language, key).ends_with(' ')) << language << ": " << key;
        // These two texts are single answer letters. An empty text, a lower-case letter, an umlaut
        // or a whole word fails.
        for (std::string_view key : {"AnfangsbuchstabeJa", "AnfangsbuchstabeNein"}) {
            const std::string letter = Text(language, key);
            EXPECT_TRUE(letter.size() == 1 && letter[0] >= 'A' && letter[0] <= 'Z')
                << language << ": " << key << " must be one capital letter";
        }
    }
}

TEST_F(I18nDatTest, BothLanguagesHoldTheSameKeysWithTexts)
{
    // Folding the case and sorting let the two sections differ in spelling and order of their
    // keys. Repeated names are not merged here, so the lists must also agree in length.
    auto sorted_keys = [&](std::string_view language) {
        std::vector<std::string> keys = document.KeyNames(language);
        for (std::string& key : keys) key = LowerCaseLatin1(key);
        std::sort(keys.begin(), keys.end());
        return keys;
    };
    EXPECT_EQ(sorted_keys("Deutsch"), sorted_keys("English"));
    // Equal key lists say nothing about the texts, so each key is now looked up in its own
    // section.
    for (std::string_view language : kLanguages)
        for (const std::string& key : document.KeyNames(language))
            EXPECT_NE(Text(language, key), "") << language << ": " << key;
}

TEST_F(I18nDatTest, IsWindows1252WithCrLf)
{
    // Umlauts and the euro sign as single Windows-1252 bytes, never as UTF-8 pairs.
    EXPECT_NE(file.bytes.find("\xE4"), std::string::npos);
    // In Windows-1252 this byte is the euro sign. ISO 8859-1 has only a control character there,
    // so the sign tells the two encodings apart.
    EXPECT_NE(file.bytes.find("\x80"), std::string::npos);
    // Writing i + 1 < size() instead of i < size() - 1 keeps an empty file from wrapping the
    // unsigned size around.
    for (std::size_t i = 0; i + 1 < file.bytes.size(); ++i) {
        // Plain char may be signed, and then byte E4 would be -28 and fall outside the ranges
        // tested below.
        const auto lead = static_cast<unsigned char>(file.bytes[i]);
        const auto next = static_cast<unsigned char>(file.bytes[i + 1]);
        // Looks for a UTF-8 lead byte followed by a continuation byte. An "ä" saved as UTF-8 is C3
        // A4 and is caught, and so is the euro sign E2 82 AC by its first two bytes. A single E4
        // followed by an ASCII letter passes.
        ASSERT_FALSE(lead >= 0xC2 && lead <= 0xEF && next >= 0x80 && next <= 0xBF) << "UTF-8 sequence at byte " << i;
    }
    for (std::size_t i = 0; i < file.bytes.size(); ++i)
        if (file.bytes[i] == '\n') {
            // Testing i > 0 first keeps a line feed at the very start from reading before the
            // string; it fails the check instead.
            ASSERT_TRUE(i > 0 && file.bytes[i - 1] == '\r') << "LF at byte " << i;
        }
    // The last line must be complete too, with its own line end.
    EXPECT_TRUE(file.bytes.ends_with("\r\n"));
}

}  // namespace
}  // namespace tarvolino
