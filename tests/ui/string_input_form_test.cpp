/*
 * Checks a dialog that asks for one line of text. Ask shows it modally and returns the text after
 * OK or Enter, and no value after Abbrechen, Esc or the close box. A second test compares the
 * button captions with the translation file in the source tree.
 */
#include "ui/string_input_form.h"

#include "i18n/translation.h"
#include "platform/headless/headless_private_profile.h"
#include "support/headless_app.h"
#include "ui/simulate.h"
#include "test_paths.h"

#include <gtest/gtest.h>

#include <functional>

namespace tarvolino {
namespace {

TEST(StringInputForm, GivesTheTypedTextOnlyAfterOk)
{
    const struct {
        const char* how;
        std::function<void(TStringInputForm&)> close;
        // An empty optional means the user backed out, which keeps that apart from an empty text
        // confirmed with OK.
        std::optional<std::string> expected;
    } cases[] = {
        {"OK button", [](TStringInputForm& f) { user::Click(f.OkButton); }, "Neu"},
        {"Enter", [](TStringInputForm& f) { user::PressKey(f, vk::Return); }, "Neu"},
        {"Abbrechen", [](TStringInputForm& f) { user::Click(f.AbbrechenButton); }, std::nullopt},
        {"Esc", [](TStringInputForm& f) { user::PressKey(f, vk::Escape); }, std::nullopt},
        {"close box", [](TStringInputForm& f) { user::CloseBox(f); }, std::nullopt},
    };
    for (const auto& c : cases) {
        testing::HeadlessApp app;
        TStringInputForm dialog;
        app.WhenModal("StringInputForm", [&](TForm&) {
            EXPECT_TRUE(dialog.Edit.Focused()) << c.how;
            EXPECT_EQ(dialog.Caption(), "Profilname");
            EXPECT_EQ(dialog.AnweisungLabel.Caption(), "Profil speichern unter:");
            // With everything selected, "Neu" replaces whatever the field holds instead of being
            // added to it.
            dialog.Edit.SelectAll();
            user::TypeText(dialog, "Neu");
            c.close(dialog);
        });
        EXPECT_EQ(dialog.Ask("Profilname", "Profil speichern unter:", "Alt"), c.expected) << c.how;
    }
}

TEST(StringInputForm, ButtonsTakeTheirCaptionsFromTheShippedTranslations)
{
    testing::HeadlessApp app;
    HeadlessPrivateProfile profile;
    // Has to come before the dialog is built, because its captions are read straight after
    // construction.
    StartTranslationsFromFile(profile, test_paths::Source("data/i18n.dat"));
    TStringInputForm dialog;
    EXPECT_EQ(dialog.OkButton.Caption(), "&OK");
    EXPECT_EQ(dialog.AbbrechenButton.Caption(), "&Abbrechen");
    EXPECT_EQ(MissingTranslationKeys().find("Button"), std::string::npos) << MissingTranslationKeys();
    EndTranslations();
}

}  // namespace
}  // namespace tarvolino
