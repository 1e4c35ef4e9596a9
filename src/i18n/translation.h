// Translation lookup: every caption and message is a key looked up in "i18n.dat" in the
// language that file names.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace tarvolino {

class PrivateProfile;

inline constexpr std::string_view kTranslationFileName = "i18n.dat";
inline constexpr std::string_view kLanguageSection = "Allgemein";
inline constexpr std::string_view kLanguageKey = "Sprache";
inline constexpr std::size_t kLanguageNameMaxLength = 255;
inline constexpr std::size_t kTranslationMaxLength = 1023;
// Keys are recorded while the record is shorter than this.
inline constexpr std::size_t kMissingKeysLimit = 1000;

// The texts fetched once at start-up, in the order they are fetched.
enum class FixedText {
    Overflow,
    FortsetzenSC,
    AnhaltenSC,
    AnfangsbuchstabeJa,
    AnfangsbuchstabeNein,
    Umrechnung,
    Input,
    Output,
    ExcelFormel,
};
inline constexpr std::array<std::string_view, 9> kFixedTextKeys = {
    "Overflow",   "Fortsetzen_SC", "Anhalten_SC", "AnfangsbuchstabeJa", "AnfangsbuchstabeNein",
    "Umrechnung", "Input",         "Output",      "ExcelFormel",
};

// "i18n.dat" in the program's directory (with or without its trailing separator).
std::string TranslationFilePath(std::string_view program_directory);

class Translations {
public:
    // Not started: behaves as with no translation file.
    Translations() = default;
    // Start-up: reads the language and fetches the fixed texts.
    Translations(PrivateProfile& profile, std::string file_path);

    // The text of key in the current language, read from the file anew; empty when there
    // is none, and then the key is recorded as missing.
    std::string Translate(std::string_view key);

    const std::string& LanguageName() const noexcept { return language_name_; }
    const std::string& MissingTranslationKeys() const noexcept { return missing_keys_; }
    const std::string& Fixed(FixedText text) const noexcept;
    const std::string& FilePath() const noexcept { return file_path_; }

private:
    PrivateProfile* profile_ = nullptr;
    std::string file_path_;
    std::string language_name_;
    std::string missing_keys_;
    std::array<std::string, kFixedTextKeys.size()> fixed_;
};

// The unit's one instance, used by both programs.
Translations& TheTranslations();
// Start-up with the program's directory (entry points know it).
void StartTranslations(PrivateProfile& profile, std::string_view program_directory);
// Start-up on a given translation file (tests and tools).
void StartTranslationsFromFile(PrivateProfile& profile, std::string file_path);
// End of the unit: the fixed texts and the missing-key record are cleared.
void EndTranslations();

// Shorthands over TheTranslations().
std::string Translate(std::string_view key);
const std::string& LanguageName();
const std::string& MissingTranslationKeys();
const std::string& FixedTranslation(FixedText text);

}  // namespace tarvolino
