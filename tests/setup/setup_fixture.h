// A machine for the installer: a headless platform on a temporary root with the shipped
// translation file, a distribution folder "C:\Quelle" and scripted message boxes.
#pragma once

#include "i18n/translation.h"
#include "platform/headless/headless_platform.h"
#include "platform/headless/headless_program_manager.h"
#include "platform/shell_folders.h"
#include "config/status_file.h"
#include "setup/installation.h"
#include "setup/setup_environment.h"
#include "support/temp_dir.h"
#include "ui/application.h"
#include "test_paths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace tarvolino::testing {

inline constexpr std::string_view kQuelle = "C:\\Quelle";
inline constexpr std::string_view kZiel = "C:\\Programme\\Tarvolino";

// The members are built in declaration order before the constructor body, and the destructor body
// runs before they go. So the translations start on a finished platform and end while it still
// lives. Google Test makes a new fixture for each test, so files and registry entries written by
// one don't reach the next.
class SetupFixture : public ::testing::Test {
protected:
    SetupFixture()
    {
        StartTranslationsFromFile(platform.platform().profiles, test_paths::Source("data/i18n.dat"));
        // Every file shipped here holds its own name as text: Tarvoln.EXE reads "Tarvoln.EXE". A
        // test can thus tell from the content which file a copy came from, and an emptied file
        // from an intact one.
        for (std::string_view name :
             {"Tarvoln.EXE", "I18N.DAT", "SETUP.EXE", "Tarvolino-Word.bas", "Tarvolino-Excel.bas",
              "Tarvoln.help\\index.html", "Tarvoln.help\\1010.html", "Tarvoln.help\\bilder\\logo.png"})
            Ship(name);
    }
    ~SetupFixture() override { EndTranslations(); }

    // The host path of a Windows path on the machine.
    std::filesystem::path Host(std::string_view path) const { return platform.machine->files.Paths().HostPath(path); }
    // Creates missing parent folders first, which is how "Tarvoln.help\bilder\logo.png" brings its
    // two folders along, and replaces a file already there. The unnamed stream closes at the end
    // of its statement, so the content is written when the method returns.
    void WriteFile(std::string_view path, std::string_view content)
    {
        const std::filesystem::path host = Host(path);
        std::filesystem::create_directories(host.parent_path());
        std::ofstream(host, std::ios::binary) << content;
    }
    // A file that can't be opened reads as "", the same as an empty one. Where the difference
    // matters, ask Exists as well.
    std::string ReadFile(std::string_view path) const
    {
        std::ifstream in(Host(path), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    bool Exists(std::string_view path) const { return std::filesystem::exists(Host(path)); }
    // A file of the distribution, its content its own name.
    void Ship(std::string_view name) { WriteFile(JoinPath(kQuelle, name), name); }

    // Optional: without this call programManager stays null, and the test runs on a machine
    // without Program Manager.
    void StartProgramManager()
    {
        programManager =
            std::make_unique<HeadlessProgramManager>(platform.machine->dde.MakeServer(), platform.registry,
                                                     platform.machine->shellLinks, platform.machine->files.Paths());
    }

    TInstallationsOptionen Options(std::string_view directory = kZiel) const
    {
        TInstallationsOptionen options;
        options.quellverzeichnis = std::string(kQuelle);
        options.installationsverzeichnis = std::string(directory);
        return options;
    }

    // Looks the status file up again on each call, so it also follows one written or removed since
    // the last call.
    std::string StatusValue(std::string_view key)
    {
        Platform& p = platform.platform();
        return TStatusFile(p.profiles, FindStatusFile(p.profiles, p.directories)).Read(key, 1023);
    }
    std::optional<std::string> Machine(std::string_view key, std::string_view name) const
    {
        return platform.registry.ReadString(RegistryRoot::LocalMachine, key, name);
    }
    std::optional<std::string> User(std::string_view key, std::string_view name) const
    {
        return platform.registry.ReadString(RegistryRoot::CurrentUser, key, name);
    }
    std::string ShellFolderPath(std::string_view name) const { return *User(ShellFoldersKey, name); }

    // The texts of every box shown so far.
    std::vector<std::string> Boxes() const
    {
        std::vector<std::string> texts;
        for (const MessageBoxRecord& box : platform.messageBoxes.Shown()) texts.push_back(box.text);
        return texts;
    }

    // dir comes first because platform takes its path. It is therefore destroyed last, when env,
    // app and platform, which rest on it, are gone.
    TempDir dir;
    HeadlessPlatform platform{HeadlessOptions::InMemory(dir.Path())};
    TApplication app{platform.loop};
    SetupEnvironment env{platform.platform()};
    std::unique_ptr<HeadlessProgramManager> programManager;
};

}  // namespace tarvolino::testing
