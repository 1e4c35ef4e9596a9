/*
 * Turns a locale name into number separators and a Windows language id by scanning a fixed table,
 * without asking the C library. LocaleNameFromEnvironment picks the name and
 * RegionalDataOfLocaleName cuts it into language and country; a caller joins the two. The order of
 * the rows matters, since the first match wins.
 */
#include "platform/headless/locale_regional_settings.h"

#include <algorithm>
#include <cstdlib>

#include "base/text_utils.h"

namespace tarvolino {
namespace {

// The letters are compared without regard to case, so only the separators and the id depend on
// exact spelling here.
struct LocaleRow {
    std::string_view language;
    std::string_view country;
    std::uint16_t languageId;
    char decimalSeparator;
    char thousandSeparator;
};

// The single-byte code of the no-break space, since a separator is one char; its UTF-8 form would
// need two.
constexpr char kNoBreakSpace = '\xA0';

// Windows' values per language and country. Each language's first row is the one a
// name without country takes.
constexpr LocaleRow kLocales[] = {
    {"ca", "ES", 0x0403, ',', '.'},           {"cs", "CZ", 0x0405, ',', kNoBreakSpace},
    {"da", "DK", 0x0406, ',', '.'},           {"de", "DE", 0x0407, ',', '.'},
    {"de", "CH", 0x0807, '.', '\''},          {"de", "AT", 0x0C07, ',', '.'},
    {"de", "LU", 0x1007, ',', '.'},           {"de", "LI", 0x1407, '.', '\''},
    {"el", "GR", 0x0408, ',', '.'},           {"en", "US", 0x0409, '.', ','},
    {"en", "GB", 0x0809, '.', ','},           {"en", "AU", 0x0C09, '.', ','},
    {"en", "CA", 0x1009, '.', ','},           {"en", "NZ", 0x1409, '.', ','},
    {"en", "IE", 0x1809, '.', ','},           {"en", "ZA", 0x1C09, '.', ','},
    {"es", "ES", 0x0C0A, ',', '.'},           {"es", "MX", 0x080A, '.', ','},
    {"eu", "ES", 0x042D, ',', '.'},           {"fi", "FI", 0x040B, ',', kNoBreakSpace},
    {"fr", "FR", 0x040C, ',', kNoBreakSpace}, {"fr", "BE", 0x080C, ',', '.'},
    {"fr", "CA", 0x0C0C, ',', kNoBreakSpace}, {"fr", "CH", 0x100C, '.', '\''},
    {"fr", "LU", 0x140C, ',', kNoBreakSpace}, {"ga", "IE", 0x083C, '.', ','},
    {"gl", "ES", 0x0456, ',', '.'},           {"hr", "HR", 0x041A, ',', '.'},
    {"hu", "HU", 0x040E, ',', kNoBreakSpace}, {"is", "IS", 0x040F, ',', '.'},
    {"it", "IT", 0x0410, ',', '.'},           {"it", "CH", 0x0810, '.', '\''},
    {"ja", "JP", 0x0411, '.', ','},           {"ko", "KR", 0x0412, '.', ','},
    {"nb", "NO", 0x0414, ',', kNoBreakSpace}, {"nl", "NL", 0x0413, ',', '.'},
    {"nl", "BE", 0x0813, ',', '.'},           {"nn", "NO", 0x0814, ',', kNoBreakSpace},
    {"no", "NO", 0x0414, ',', kNoBreakSpace}, {"pl", "PL", 0x0415, ',', kNoBreakSpace},
    {"pt", "PT", 0x0816, ',', '.'},           {"pt", "BR", 0x0416, ',', '.'},
    {"ro", "RO", 0x0418, ',', '.'},           {"ru", "RU", 0x0419, ',', kNoBreakSpace},
    {"sk", "SK", 0x041B, ',', kNoBreakSpace}, {"sl", "SI", 0x0424, ',', '.'},
    {"sq", "AL", 0x041C, ',', '.'},           {"sr", "RS", 0x0C1A, ',', '.'},
    {"sv", "SE", 0x041D, ',', kNoBreakSpace}, {"sv", "FI", 0x081D, ',', kNoBreakSpace},
    {"tr", "TR", 0x041F, ',', '.'},           {"zh", "CN", 0x0804, '.', ','},
};

// The sizes are compared first because std::equal reads as many characters from b as a has.
bool SameLetters(std::string_view a, std::string_view b) noexcept
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) { return LowerCaseLatin1(x) == LowerCaseLatin1(y); });
}

}  // namespace

LocaleRegionalData RegionalDataOfLocaleName(std::string_view localeName)
{
    // language[_COUNTRY][.codeset][@modifier]
    const std::string_view name = localeName.substr(0, localeName.find_first_of(".@"));
    // A hyphen is accepted as well, so "de-CH" and "de_CH.UTF-8" both split into "de" and "CH" and
    // give '.', '\'' and 0x0807.
    const std::size_t underscore = name.find_first_of("_-");
    const std::string_view language = name.substr(0, underscore);
    // Stays empty for "de" and also for "de_", and an empty country matches any row of the
    // language.
    const std::string_view country =
        underscore == std::string_view::npos ? std::string_view() : name.substr(underscore + 1);
    for (const LocaleRow& row : kLocales) {
        if (!SameLetters(row.language, language)) continue;
        // A country that is given must match. "de_US" therefore passes over all the German rows
        // and ends with the neutral data, not with Germany's.
        if (!country.empty() && !SameLetters(row.country, country)) continue;
        return {row.decimalSeparator, row.thousandSeparator, row.languageId};
    }
    // The defaults of the struct: '.' and ',' with no language id. "C", "POSIX" and an empty name
    // arrive here because no row has such a language.
    return {};
}

std::string LocaleNameFromEnvironment()
{
    // The order is the precedence: the first variable with a non-empty value decides, even if the
    // table does not know its locale.
    for (const char* variable : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0') return value;
    }
    return {};
}

}  // namespace tarvolino
