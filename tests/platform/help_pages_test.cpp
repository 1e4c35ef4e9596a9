// The help pages that stand in for the help file, and the program's topics among them.
#include "platform/help_pages.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "config/euro_sign_info.h"
#include "dialogs/symbol_list_form.h"
#include "dialogs/bestaetigung_form.h"
#include "dialogs/rechner_form.h"
#include "platform/headless/headless_launchers.h"
#include "test_paths.h"

namespace tarvolino {
namespace {

TEST(HelpPages, PagesLieInTheFolderNamedAfterTheHelpFile)
{
    // The extension is replaced whatever its case and ".help" is appended where there is none. The
    // parts added are joined with a backslash, even behind a path that uses slashes.
    const struct {
        const char* helpFile;
        const char* contents;
        const char* topic1010;
    } cases[] = {
        {"C:\\Programme\\Tarvolino\\Tarvoln.hlp", "C:\\Programme\\Tarvolino\\Tarvoln.help\\index.html",
         "C:\\Programme\\Tarvolino\\Tarvoln.help\\1010.html"},
        {"Tarvoln.hlp", "Tarvoln.help\\index.html", "Tarvoln.help\\1010.html"},
        // A dot in a folder name is not the file's extension.
        {"C:\\Tarvolino 1.0\\Tarvoln", "C:\\Tarvolino 1.0\\Tarvoln.help\\index.html",
         "C:\\Tarvolino 1.0\\Tarvoln.help\\1010.html"},
        {"/opt/t.v/Tarvoln.HLP", "/opt/t.v/Tarvoln.help\\index.html", "/opt/t.v/Tarvoln.help\\1010.html"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HelpContentsPage(c.helpFile), c.contents);
        EXPECT_EQ(HelpTopicPage(c.helpFile, 1010), c.topic1010);
    }
}

TEST(HelpPages, TopicWithoutItsPageOpensTheContentsAndNoPageOpensNothing)
{
    const std::string hlp = "C:\\T\\Tarvoln.hlp";
    const std::string index = "C:\\T\\Tarvoln.help\\index.html";
    const std::string page = "C:\\T\\Tarvoln.help\\1100.html";
    // With topic 1100 its page is tried first and the contents page second. Without a topic only
    // the contents page will do, so a folder holding just 1100.html opens nothing.
    const struct {
        std::set<std::string> existing;
        std::optional<long> topic;
        std::optional<std::string> opened;
    } cases[] = {
        {{index, page}, 1100, page},
        {{page}, 1100, page},
        {{index}, 1100, index},
        {{index, page}, std::nullopt, index},
        {{page}, std::nullopt, std::nullopt},
        {{}, 1100, std::nullopt},
    };
    for (const auto& c : cases) {
        // The lookup is a plain set of names, so no files are needed and the paths can be Windows
        // ones on any system.
        auto exists = [&](const std::string& path) { return c.existing.count(path) > 0; };
        EXPECT_EQ(HelpPageToOpen(hlp, c.topic, "", exists), c.opened) << c.existing.size() << " " << c.topic.value_or(0);
    }
}

// The language's page first, then the German one; a topic in either before a contents page.
TEST(HelpPages, PagesOfTheLanguageFirstThenTheGermanOnes)
{
    const std::string hlp = "C:\\T\\Tarvoln.hlp";
    const std::string index = "C:\\T\\Tarvoln.help\\index.html";
    const std::string page = "C:\\T\\Tarvoln.help\\1100.html";
    const std::string englishIndex = "C:\\T\\Tarvoln.help\\English\\index.html";
    const std::string englishPage = "C:\\T\\Tarvoln.help\\English\\1100.html";
    EXPECT_EQ(HelpContentsPage(hlp, "English"), englishIndex);
    EXPECT_EQ(HelpTopicPage(hlp, 1100, "English"), englishPage);
    // The full order for a topic is the English page, the German page, the English contents, the
    // German contents. The second row shows the middle of it: the German page 1100 wins over the
    // English contents page, which exists too. In the last row a lone topic page does not stand in
    // for the contents.
    const struct {
        std::set<std::string> existing;
        std::optional<long> topic;
        std::optional<std::string> opened;
    } cases[] = {
        {{index, page, englishIndex, englishPage}, 1100, englishPage},
        {{index, page, englishIndex}, 1100, page},
        {{index, englishIndex}, 1100, englishIndex},
        {{index}, 1100, index},
        {{index, page, englishIndex, englishPage}, std::nullopt, englishIndex},
        {{index, page}, std::nullopt, index},
        {{englishPage}, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        auto exists = [&](const std::string& path) { return c.existing.count(path) > 0; };
        EXPECT_EQ(HelpPageToOpen(hlp, c.topic, "English", exists), c.opened)
            << c.existing.size() << " " << c.topic.value_or(0);
    }
}

TEST(HelpPages, HeadlessViewerRecordsThePageAndRefusesWithoutOne)
{
    HeadlessHelpViewer viewer;
    // pageExists has not been set yet, and in that state the viewer accepts the page without
    // looking for it.
    EXPECT_TRUE(viewer.ShowTopic("D:\\Tarvoln.hlp", 4000));
    EXPECT_TRUE(viewer.ShowContents("D:\\Tarvoln.hlp"));
    viewer.pageExists = [](const std::string&) { return false; };
    // The refused request is recorded all the same, with an empty page, which makes it the third
    // entry below.
    EXPECT_FALSE(viewer.ShowTopic("D:\\Tarvoln.hlp", 4000));
    ASSERT_EQ(viewer.requests.size(), 3u);
    EXPECT_EQ(viewer.requests[0].page, "D:\\Tarvoln.help\\4000.html");
    EXPECT_EQ(viewer.requests[1].page, "D:\\Tarvoln.help\\index.html");
    EXPECT_EQ(viewer.requests[2].page, "");
}

// Every topic the program opens has its page in each language the help ships, and each
// language has the same pages.
TEST(HelpPages, EveryTopicOfTheProgramHasItsPageInEachLanguage)
{
    // These are the help pages in the source tree itself, so the test fails when a page is
    // forgotten there.
    const std::filesystem::path help = std::filesystem::path(test_paths::Source()) / "help" / "Tarvoln.help";
    // The forms' own constants are used where they exist, so a changed topic number is checked
    // against the pages at once. The plain numbers have to be kept in step by hand.
    const long topics[] = {TSymbolListForm::HelpTopic, TBestaetigungForm::HelpTopic, TRechnerForm::HelpTopic,
                           kEuroSignHelpTopic,
                           // the settings dialog and its pages
                           4000, 1010, 1040, 1160, 1150, 1030, 1060, 1070, 1080};
    // The iterator does not go down into subfolders, so the English pages are not counted among
    // the German ones, and the style sheet is left out by its extension.
    const auto pagesIn = [](const std::filesystem::path& folder) {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            if (entry.path().extension() == ".html") names.insert(entry.path().filename().string());
        return names;
    };
    for (const char* language : {"", "English"}) {
        // An empty language leaves the path at the help folder itself, where the German pages lie.
        const std::filesystem::path folder = help / language;
        EXPECT_TRUE(std::filesystem::is_regular_file(folder / "index.html")) << language;
        for (long topic : topics) {
            const std::string page = HelpTopicPage("Tarvoln.hlp", topic);
            // The page comes with backslashes, which are not separators on every system, so the
            // file name is cut off by hand: "Tarvoln.help\1010.html" gives "1010.html".
            const std::string name = page.substr(page.rfind('\\') + 1);
            EXPECT_TRUE(std::filesystem::is_regular_file(folder / name)) << language << " " << name;
        }
        // For the German pass this compares the folder with itself. The English pass is the one
        // that finds pages missing or left over in either language.
        EXPECT_EQ(pagesIn(folder), pagesIn(help)) << language;
    }
}

// A page's title is its heading and the help's name; the contents page, whose heading
// is that name, once read "Tarvolino-Hilfe – Tarvolino-Hilfe". Each page finds its style
// sheet and names its language.
TEST(HelpPages, EveryTitleIsItsHeadingAndTheHelpsNameOnce)
{
    const std::filesystem::path help = std::filesystem::path(test_paths::Source()) / "help" / "Tarvoln.help";
    const auto between = [](const std::string& text, const std::string& open, const std::string& close) {
        const std::size_t start = text.find(open);
        if (start == std::string::npos) return std::string("<none>");
        const std::size_t end = text.find(close, start + open.size());
        return text.substr(start + open.size(), end - start - open.size());
    };
    // The English pages lie one folder deeper and share the German ones' style sheet, hence the
    // "../" in their link.
    const struct {
        const char* folder;
        const char* name;
        const char* code;
        const char* styles;
    } languages[] = {{"", "Tarvolino-Hilfe", "de", "tarvoln.css"}, {"English", "Tarvolino Help", "en", "../tarvoln.css"}};
    for (const auto& language : languages) {
        const std::string name = language.name;
        int pages = 0;
        for (const auto& entry : std::filesystem::directory_iterator(help / language.folder)) {
            if (entry.path().extension() != ".html") continue;
            std::ifstream in(entry.path(), std::ios::binary);
            const std::string text{std::istreambuf_iterator<char>(in), {}};
            const std::string heading = between(text, "<h1>", "</h1>");
            // The contents page has the help's name as its heading and takes it as the whole
            // title. A page headed "X" must be titled "X – Tarvolino-Hilfe". The dash is spelled
            // as bytes because the page is read as raw UTF-8.
            const std::string expected = heading == name ? name : heading + " \xE2\x80\x93 " + name;  // UTF-8 dash
            EXPECT_EQ(between(text, "<title>", "</title>"), expected) << entry.path();
            EXPECT_EQ(between(text, "<html lang=\"", "\""), language.code) << entry.path();
            // The link is resolved from the page's own folder, as a browser would do, so the file
            // check below covers the "../" form too.
            const std::filesystem::path styles = entry.path().parent_path() / between(text, "stylesheet\" href=\"", "\"");
            EXPECT_EQ(between(text, "stylesheet\" href=\"", "\""), language.styles) << entry.path();
            EXPECT_TRUE(std::filesystem::is_regular_file(styles)) << entry.path();
            ++pages;
        }
        // Without this count an empty folder would pass, since the loop would have checked
        // nothing.
        EXPECT_GT(pages, 10) << language.folder;
    }
}

}  // namespace
}  // namespace tarvolino
