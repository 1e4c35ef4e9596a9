// The registry in memory, optionally kept in a REGEDIT4 file (regedit4.h) that is read at
// construction and replaced atomically on every change or on Flush.
#pragma once

#include "platform/registry.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tarvolino {

enum class RegistrySaving {
    EveryChange,  // each successful change rewrites the file before the call returns
    OnFlush,      // changes collect in memory until Flush (or destruction)
    // The first change after a save asks the save scheduler (the program's message loop)
    // to save soon, so a burst of changes costs one write; without a scheduler, as
    // EveryChange.
    Scheduled,
    // The file is read, never written, not even a copy of a damaged one: for a program
    // that must leave the state of another instance alone.
    Never,
};

class HeadlessRegistry final : public Registry {
public:
    // In memory only.
    HeadlessRegistry();
    // Kept in `file` (none: in memory only). A missing file starts an empty registry. When the file cannot be
    // read completely, whatever was readable is loaded, LoadProblems says what was not,
    // and the file as found is copied to `file` + ".bad" before it is ever rewritten.
    HeadlessRegistry(std::optional<std::filesystem::path> file, RegistrySaving saving);
    ~HeadlessRegistry() override;  // flushes; a failure there is lost
    HeadlessRegistry(const HeadlessRegistry&) = delete;
    HeadlessRegistry& operator=(const HeadlessRegistry&) = delete;

    const std::vector<std::string>& LoadProblems() const { return loadProblems_; }
    // The file exists but could not be read at all: nothing of it is loaded, and it is
    // never written (LoadProblems names it first).
    bool Unreadable() const { return unreadable_; }
    // Why the last write of the file failed; empty after a successful one.
    const std::string& LastSaveError() const { return lastSaveError_; }
    using SaveScheduler = std::function<void(std::function<void()> save)>;
    // Empty: none. The scheduler must run or drop its saves before the registry dies.
    void SetSaveScheduler(SaveScheduler scheduler) { scheduler_ = std::move(scheduler); }
    // The whole registry in its file form.
    std::string ToRegedit4() const;

    bool KeyExists(RegistryRoot root, std::string_view path) const override;
    bool CreateKey(RegistryRoot root, std::string_view path) override;
    std::optional<std::string> ReadString(RegistryRoot root, std::string_view path,
                                          std::string_view name) const override;
    bool WriteString(RegistryRoot root, std::string_view path, std::string_view name, std::string_view value) override;
    bool DeleteValue(RegistryRoot root, std::string_view path, std::string_view name) override;
    std::vector<std::string> SubKeys(RegistryRoot root, std::string_view path) const override;
    std::vector<std::string> ValueNames(RegistryRoot root, std::string_view path) const override;
    bool DeleteTree(RegistryRoot root, std::string_view path) override;
    bool Flush() override;

    struct Key;

private:
    void Load();
    bool Changed();

    std::unique_ptr<Key> currentUser_;
    std::unique_ptr<Key> localMachine_;
    std::optional<std::filesystem::path> file_;
    RegistrySaving saving_ = RegistrySaving::OnFlush;
    bool dirty_ = false;
    bool saveScheduled_ = false;
    SaveScheduler scheduler_;
    std::vector<std::string> loadProblems_;
    bool unreadable_ = false;
    std::string lastSaveError_;
};

}  // namespace tarvolino
