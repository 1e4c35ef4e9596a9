// A configuration on an in-memory registry, with obvious regional values and the shipped
// translation file.
#pragma once

#include "config/configuration.h"
#include "config/transfer_ini_file.h"
#include "money/regional.h"
#include "i18n/translation.h"
#include "platform/headless/headless_private_profile.h"
#include "platform/headless/headless_registry.h"
#include "support/temp_dir.h"
#include "test_paths.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

namespace tarvolino::testing {

inline CapturedRegionalValues GermanFakeRegional()
{
    CapturedRegionalValues values;
    values.SystemDecimalSymbol = ',';
    values.SystemThousandSymbol = '.';
    values.SystemLanguage = 0;
    values.SystemCountry = 1;
    values.InterfaceLanguage = 0;
    return values;
}

// Restart must come before Store, here and again after ReopenRegistry, as the store does not exist
// until then.
class ConfigFixture : public ::testing::Test {
protected:
    static constexpr const char* kStorePath = "Software\\Tarvolino";

    ConfigFixture() : regional_(GermanFakeRegional())
    {
        // Creates the first registry; the resets inside do nothing yet as the pointers are still
        // empty.
        ReopenRegistry();
        StartTranslationsFromFile(profiles_, test_paths::Source("data/i18n.dat"));
    }
    ~ConfigFixture() override
    {
        // The configuration goes before the store it was built on. profiles_ is still alive when
        // EndTranslations runs, since members are destroyed after this body.
        configuration_.reset();
        store_.reset();
        EndTranslations();
    }

    // A fresh store and configuration, as at a program start on the same registry.
    TConfiguration& Restart()
    {
        // Without this, assigning the new store would destroy the old one under a living
        // configuration.
        configuration_.reset();
        store_ = std::make_unique<TTransferIniFile>(*registry_, kStorePath);
        configuration_ = std::make_unique<TConfiguration>(*store_);
        return *configuration_;
    }
    TTransferIniFile& Store() { return *store_; }

    // Ends the configuration and loads the registry anew from its file.
    void ReopenRegistry()
    {
        configuration_.reset();
        store_.reset();
        // The old registry must be gone before the new one is built on the same file; assignment
        // alone would build the new one first.
        registry_.reset();
        registry_ = std::make_unique<HeadlessRegistry>(folder_.Path() / "registry.reg", RegistrySaving::OnFlush);
    }
    HeadlessRegistry& Registry() { return *registry_; }

    // Reads the registry directly, past the store, so a test sees what has really arrived there.
    // Section "General" is the key Software\Tarvolino\General.
    std::optional<std::string> Stored(const std::string& section, const std::string& key) const
    {
        return registry_->ReadString(RegistryRoot::CurrentUser, std::string(kStorePath) + "\\" + section, key);
    }
    // Writes past the store too, to prepare values as if they had been there before.
    void Put(const std::string& section, const std::string& key, const std::string& value)
    {
        registry_->WriteString(RegistryRoot::CurrentUser, std::string(kStorePath) + "\\" + section, key, value);
    }

private:
    // Declared first and so destroyed last: the folder outlives the registry whose file lies in
    // it.
    TempDir folder_;
    std::unique_ptr<HeadlessRegistry> registry_;
    ScopedRegionalValues regional_;
    HeadlessPrivateProfile profiles_;
    std::unique_ptr<TTransferIniFile> store_;
    std::unique_ptr<TConfiguration> configuration_;
};

}  // namespace tarvolino::testing
