// The settings dialog on a headless platform with an in-memory registry, German fake
// regional values and the shipped translation file; the user acts through ui/simulate.h.
#pragma once

#include "dialogs/settings/einstellungen2_form.h"
#include "config/transfer_ini_file.h"
#include "dialogs/symbol_list_form.h"
#include "config/config_fixture.h"
#include "i18n/translation.h"
#include "platform/headless/headless_platform.h"
#include "support/headless_app.h"
#include "support/temp_dir.h"
#include "ui/string_input_form.h"
#include "test_paths.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tarvolino::testing {

// Gives each test its own registry, translations and helper forms, and builds the dialog only when
// Create is called. Put seeds the registry and Stored reads it back, both past the dialog, so a
// test can tell what was really saved from what merely stands in the record. Calls of the dialog's
// subscribers gather in notices, in the order they happen.
class SettingsDialogFixture : public ::testing::Test {
protected:
    SettingsDialogFixture() : platform(HeadlessOptions::InMemory(folder.Path())), regional(GermanFakeRegional())
    {
        StartTranslationsFromFile(platform.machine->profiles, test_paths::Source("data/i18n.dat"));
        store = std::make_unique<TTransferIniFile>(platform.registry, "Software\\Tarvolino");
        input = std::make_unique<TStringInputForm>();
        symbol_list = std::make_unique<TSymbolListForm>();
    }
    ~SettingsDialogFixture() override
    {
        // The form was given references to store and input and a pointer to symbol_list, so it has
        // to go before them.
        form.reset();
        symbol_list.reset();
        input.reset();
        store.reset();
        EndTranslations();
    }

    void Put(const std::string& section, const std::string& key, const std::string& value)
    {
        platform.registry.WriteString(RegistryRoot::CurrentUser, "Software\\Tarvolino\\" + section, key, value);
    }
    std::optional<std::string> Stored(const std::string& section, const std::string& key)
    {
        return platform.registry.ReadString(RegistryRoot::CurrentUser, "Software\\Tarvolino\\" + section, key);
    }
    bool SectionExists(const std::string& section)
    {
        return platform.registry.KeyExists(RegistryRoot::CurrentUser, "Software\\Tarvolino\\" + section);
    }

    // A new dialog (as at a program start on the same registry); the subscribers record
    // their calls in `notices`.
    TEinstellungen2Form& Create()
    {
        // Destroys the old form before the new one is built; assignment alone would have both
        // alive at once.
        form.reset();
        form = std::make_unique<TEinstellungen2Form>(*store, platform.platform(), *input);
        form->SetSymbolListForm(symbol_list.get());
        // Set after construction, so calls made by the constructor are not recorded.
        form->Config().ProfilesChangedHandler = [this] { notices.push_back("profiles"); };
        form->Config().ActiveProfileChangedHandler = [this] {
            notices.push_back("active " + std::to_string(form->ActiveProfileIndex));
        };
        int slot = 0;
        // Each handler captures its own number, 1 for the first slot, so notices shows the order
        // of the calls.
        for (std::function<void()>* handler : form->Config().SettingsAppliedHandlers.InOrder())
            *handler = [this, number = ++slot] { notices.push_back("applied " + std::to_string(number)); };
        return *form;
    }

    // Members are built in this order: platform takes its directory from folder, which therefore
    // stands above it.
    TempDir folder;
    HeadlessApp app;
    HeadlessPlatform platform;
    ScopedRegionalValues regional;
    std::unique_ptr<TTransferIniFile> store;
    std::unique_ptr<TStringInputForm> input;
    std::unique_ptr<TSymbolListForm> symbol_list;
    std::unique_ptr<TEinstellungen2Form> form;
    std::vector<std::string> notices;
};

}  // namespace tarvolino::testing
