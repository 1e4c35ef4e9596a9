/*
 * Checks how a locale name becomes regional settings and which environment variable supplies that
 * name. One test runs a table of names through LocaleRegionalSettings and compares both separators
 * and the optional language id. The other sets LC_ALL, LC_NUMERIC and LANG and asks
 * LocaleNameFromEnvironment which of them counts. The environment belongs to the whole test
 * process, so ScopedEnvironment puts it back after each block.
 */
#include "platform/headless/locale_regional_settings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tarvolino {
namespace {

TEST(LocaleRegionalSettings, WindowsValuesByLocaleName)
{
    struct Case {
        const char* name;
        char decimal, thousand;
        std::optional<std::uint16_t> id;
    };
    // The encoding, an @ modifier and upper or lower case make no difference: de_DE@euro,
    // DE_de.utf8 and plain de all give 0x0407. The country does: de_CH has other separators than
    // de_DE. An unknown country does not fall back to its language, so de_XX has no id although de
    // has one.
    const Case cases[] = {
        {"de_DE.UTF-8", ',', '.', 0x0407},
        {"de_AT.UTF-8", ',', '.', 0x0C07},
        {"de_CH.UTF-8", '.', '\'', 0x0807},
        {"de_LU", ',', '.', 0x1007},
        {"de_LI.UTF-8", '.', '\'', 0x1407},
        {"nl_BE.UTF-8", ',', '.', 0x0813},
        {"nl_NL", ',', '.', 0x0413},
        {"en_US.UTF-8", '.', ',', 0x0409},
        {"en_GB.UTF-8", '.', ',', 0x0809},
        {"en_IE.UTF-8@euro", '.', ',', 0x1809},
        {"fr_FR.UTF-8", ',', '\xA0', 0x040C},
        {"fr_BE.UTF-8", ',', '.', 0x080C},
        {"fr_LU.UTF-8", ',', '\xA0', 0x140C},
        {"it_IT.UTF-8", ',', '.', 0x0410},
        {"es_ES.UTF-8", ',', '.', 0x0C0A},
        {"ca_ES.UTF-8", ',', '.', 0x0403},
        {"eu_ES.UTF-8", ',', '.', 0x042D},
        {"pt_PT.UTF-8", ',', '.', 0x0816},
        {"fi_FI.UTF-8", ',', '\xA0', 0x040B},
        {"sv_FI.UTF-8", ',', '\xA0', 0x081D},
        {"de_DE@euro", ',', '.', 0x0407},
        {"de", ',', '.', 0x0407},
        {"DE_de.utf8", ',', '.', 0x0407},
        {"en", '.', ',', 0x0409},
        {"C", '.', ',', std::nullopt},
        {"C.UTF-8", '.', ',', std::nullopt},
        {"POSIX", '.', ',', std::nullopt},
        {"", '.', ',', std::nullopt},
        {"xx_YY.UTF-8", '.', ',', std::nullopt},
        {"de_XX.UTF-8", '.', ',', std::nullopt},
        {"_", '.', ',', std::nullopt},
        {"@.", '.', ',', std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const LocaleRegionalSettings settings(c.name);
        EXPECT_EQ(settings.DecimalSeparator(), c.decimal);
        EXPECT_EQ(settings.ThousandSeparator(), c.thousand);
        EXPECT_EQ(settings.SystemDefaultLanguageId(), c.id);
    }
}

// Sets environment variables for its lifetime and restores them afterwards.
class ScopedEnvironment {
public:
    ScopedEnvironment(std::initializer_list<std::pair<const char*, const char*>> values)
    {
        for (const auto& [name, value] : values) {
            const char* old = std::getenv(name);
            // Copied, because the setenv or unsetenv below may invalidate the pointer from getenv.
            // nullopt records a variable that did not exist, which is not the same as an empty
            // one.
            saved_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
            if (value)
                setenv(name, value, 1);
            else
                unsetenv(name);
        }
    }
    ~ScopedEnvironment()
    {
        for (const auto& [name, value] : saved_) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST(LocaleRegionalSettings, LocaleNameFromTheEnvironment)
{
    {
        ScopedEnvironment env({{"LC_ALL", "de_AT.UTF-8"}, {"LC_NUMERIC", "fr_FR"}, {"LANG", "en_US"}});
        EXPECT_EQ(LocaleNameFromEnvironment(), "de_AT.UTF-8");
    }
    {
        // An empty LC_ALL counts as not set, so the next variable decides.
        ScopedEnvironment env({{"LC_ALL", ""}, {"LC_NUMERIC", "fr_FR"}, {"LANG", "en_US"}});
        EXPECT_EQ(LocaleNameFromEnvironment(), "fr_FR");
    }
    {
        ScopedEnvironment env({{"LC_ALL", nullptr}, {"LC_NUMERIC", nullptr}, {"LANG", "nl_BE"}});
        EXPECT_EQ(LocaleNameFromEnvironment(), "nl_BE");
    }
    {
        // With nothing set the name is empty, which the table above maps to '.' and ',' without an
        // id.
        ScopedEnvironment env({{"LC_ALL", nullptr}, {"LC_NUMERIC", nullptr}, {"LANG", nullptr}});
        EXPECT_EQ(LocaleNameFromEnvironment(), "");
    }
}

}  // namespace
}  // namespace tarvolino
