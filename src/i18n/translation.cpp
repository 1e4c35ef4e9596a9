/*
 * Looks texts up in a profile file through one shared Translations object. Starting replaces its
 * contents with the language name and the fixed texts read from the file; ending replaces them
 * with empty ones. The free functions forward to it, so outside a start and an end every text
 * comes back empty.
 */
#include "i18n/translation.h"

#include "platform/private_profile.h"

namespace tarvolino {

std::string TranslationFilePath(std::string_view program_directory)
{
    std::string path(program_directory);
    // The separator follows the style already in the path: C:\app gets a backslash, /opt/app a
    // slash.
    if (!path.empty() && path.back() != '\\' && path.back() != '/')
        path += path.find('\\') != std::string::npos ? '\\' : '/';
    path += kTranslationFileName;
    return path;
}

Translations::Translations(PrivateProfile& profile, std::string file_path)
    : profile_(&profile), file_path_(std::move(file_path))
{
    // Must come before the loop, because Translate uses the language name as the section to read.
    language_name_ = profile_->ReadString(kLanguageSection, kLanguageKey, "", kLanguageNameMaxLength, file_path_);
    for (std::size_t i = 0; i < kFixedTextKeys.size(); ++i) fixed_[i] = Translate(kFixedTextKeys[i]);
}

std::string Translations::Translate(std::string_view key)
{
    std::string text;
    if (profile_) text = profile_->ReadString(language_name_, key, "", kTranslationMaxLength, file_path_);
    // The length is checked before the append, so the last key may run past the limit. A key
    // missed twice is recorded twice.
    if (text.empty() && missing_keys_.size() < kMissingKeysLimit) {
        missing_keys_ += key;
        missing_keys_ += ' ';
    }
    return text;
}

const std::string& Translations::Fixed(FixedText text) const noexcept
{
    return fixed_[static_cast<std::size_t>(text)];
}

Translations& TheTranslations()
{
    static Translations translations;
    return translations;
}

void StartTranslations(PrivateProfile& profile, std::string_view program_directory)
{
    StartTranslationsFromFile(profile, TranslationFilePath(program_directory));
}

void StartTranslationsFromFile(PrivateProfile& profile, std::string file_path)
{
    TheTranslations() = Translations(profile, std::move(file_path));
}

void EndTranslations()
{
    TheTranslations() = Translations();
}

std::string Translate(std::string_view key)
{
    return TheTranslations().Translate(key);
}

const std::string& LanguageName()
{
    return TheTranslations().LanguageName();
}

const std::string& MissingTranslationKeys()
{
    return TheTranslations().MissingTranslationKeys();
}

const std::string& FixedTranslation(FixedText text)
{
    return TheTranslations().Fixed(text);
}

}  // namespace tarvolino
