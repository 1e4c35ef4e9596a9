/*
 * Holds two trees of keys, one per root, and answers the registry calls by walking them along
 * backslash-separated paths. Names are matched without regard to case, but keep the spelling they
 * were created with. Load fills the trees from the file during construction; after that each
 * method that alters a tree ends in Changed, which applies the saving mode and may call Flush.
 * Flush writes the whole registry, not single changes. An unset file_ turns saving off, and Load
 * uses this to protect a file it could not read or back up.
 */
#include "platform/headless/headless_registry.h"

#include "base/file_io.h"
#include "platform/headless/regedit4.h"

#include <algorithm>
#include <cassert>

namespace tarvolino {

// Subkeys are held by pointer, so a reference to a key stays valid while siblings are inserted
// beside it. Values lie in the vector itself: a pointer from FindValue is good only until a value
// is added or erased.
struct HeadlessRegistry::Key {
    std::string name;
    std::vector<std::unique_ptr<Key>> subkeys;                // sorted by FoldedLess
    std::vector<std::pair<std::string, std::string>> values;  // in order of creation
};

namespace {

using Key = HeadlessRegistry::Key;

constexpr std::string_view CurrentUserName = "HKEY_CURRENT_USER";
constexpr std::string_view LocalMachineName = "HKEY_LOCAL_MACHINE";
constexpr std::size_t MaxKeyNameLength = 255;

// The registry compares names by their upper-case forms (Windows-1252 letters included).
unsigned char FoldUpper(char c)
{
    const auto code = static_cast<unsigned char>(c);
    if (code >= 'a' && code <= 'z') return code - 32;
    // Lower-case letters lie 32 above their capitals: 228 (ä) becomes 196 (Ä). The gap at 247 is
    // the division sign, which would turn into the multiplication sign; 255 would turn into 223
    // (ß), so it has its own case below.
    if ((code >= 224 && code <= 246) || (code >= 248 && code <= 254)) return code - 32;
    switch (code) {
    case 0x9A:
        return 0x8A;  // š
    case 0x9C:
        return 0x8C;  // œ
    case 0x9E:
        return 0x8E;  // ž
    case 0xFF:
        return 0x9F;  // ÿ
    default:
        return code;
    }
}

bool SameName(std::string_view a, std::string_view b)
{
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return FoldUpper(x) == FoldUpper(y); });
}

// Orders subkeys when they are inserted, which makes SubKeys and the saved file independent of the
// order of creation. It must fold as SameName does, or equal names could sort apart.
bool FoldedLess(std::string_view a, std::string_view b)
{
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](char x, char y) { return FoldUpper(x) < FoldUpper(y); });
}

// The key names of a path, or nothing when the path is malformed.
std::optional<std::vector<std::string_view>> SplitPath(std::string_view path)
{
    std::vector<std::string_view> names;
    // The empty path is valid and means the root itself, unlike the nullopt of a malformed path.
    if (path.empty()) return names;
    while (true) {
        const auto end = path.find('\\');
        const auto name = path.substr(0, end);
        // An empty name comes from a leading, trailing or doubled backslash: "A\B" gives two
        // names, "A\" is refused.
        if (name.empty() || name.size() > MaxKeyNameLength || name.find('\0') != std::string_view::npos)
            return std::nullopt;
        names.push_back(name);
        if (end == std::string_view::npos) return names;
        path.remove_prefix(end + 1);
    }
}

bool ValidValueName(std::string_view name)
{
    return name.find('\0') == std::string_view::npos;
}

Key* FindSubkey(const Key& key, std::string_view name)
{
    for (const auto& subkey : key.subkeys)
        if (SameName(subkey->name, name)) return subkey.get();
    return nullptr;
}

Key& AddSubkey(Key& key, std::string_view name)
{
    // An existing key is returned under its old spelling, so creating "SOFTWARE" beside "Software"
    // adds nothing.
    if (Key* existing = FindSubkey(key, name)) return *existing;
    auto subkey = std::make_unique<Key>();
    subkey->name = std::string(name);
    const auto position =
        std::upper_bound(key.subkeys.begin(), key.subkeys.end(), name,
                         [](std::string_view n, const std::unique_ptr<Key>& k) { return FoldedLess(n, k->name); });
    return **key.subkeys.insert(position, std::move(subkey));
}

const Key* Walk(const Key& root, std::string_view path)
{
    const auto names = SplitPath(path);
    if (!names) return nullptr;
    const Key* key = &root;
    for (auto name : *names) {
        key = FindSubkey(*key, name);
        if (!key) return nullptr;
    }
    return key;
}

Key* Walk(Key& root, std::string_view path)
{
    // The cast to const picks the other overload; without it this function would call itself
    // forever. Removing const from the result is allowed because the caller's root was not const.
    return const_cast<Key*>(Walk(static_cast<const Key&>(root), path));
}

Key* WalkCreating(Key& root, std::string_view path)
{
    // The whole path is checked before the first key is added, so a malformed one leaves no
    // half-made branch.
    const auto names = SplitPath(path);
    if (!names) return nullptr;
    Key* key = &root;
    for (auto name : *names) key = &AddSubkey(*key, name);
    return key;
}

std::pair<std::string, std::string>* FindValue(Key& key, std::string_view name)
{
    for (auto& value : key.values)
        if (SameName(value.first, name)) return &value;
    return nullptr;
}

// Lists the keys depth first, each before its own subkeys. The path is shared by all levels and
// holds the root name at the start; every push is matched by a pop, so the caller gets it back
// unchanged.
void Collect(const Key& key, std::vector<std::string>& path, std::vector<Regedit4Key>& out)
{
    for (const auto& subkey : key.subkeys) {
        path.push_back(subkey->name);
        Regedit4Key item{path, {}};
        for (const auto& [name, data] : subkey->values) item.values.push_back({name, data});
        out.push_back(std::move(item));
        Collect(*subkey, path, out);
        path.pop_back();
    }
}

}  // namespace

HeadlessRegistry::HeadlessRegistry() : currentUser_(std::make_unique<Key>()), localMachine_(std::make_unique<Key>()) {}

HeadlessRegistry::HeadlessRegistry(std::optional<std::filesystem::path> file, RegistrySaving saving)
    : HeadlessRegistry()
{
    file_ = std::move(file);
    saving_ = saving;
    // Loading does not set dirty_, so a registry that is only read never rewrites its file.
    if (file_) Load();
}

HeadlessRegistry::~HeadlessRegistry()
{
    try {
        Flush();
    } catch (...) {
        // Nothing may leave a destructor; the file keeps its last good state.
    }
}

void HeadlessRegistry::Load()
{
    const auto file = ReadFileBytes(*file_);
    if (file.status == FileReadStatus::Failed) {
        // An unreadable file is not replaced by an empty registry behind the user's back.
        loadProblems_.push_back("cannot read " + file_->string());
        unreadable_ = true;
        lastSaveError_ = "not saved: the file could not be read";
        // Without file_ no later Flush can write, and as only a successful write clears
        // lastSaveError_, Flush returns false from now on.
        file_.reset();
        return;
    }
    // file_ stays set here, so the first save creates the file.
    if (file.status == FileReadStatus::Missing) return;
    const std::string& text = file.bytes;

    const auto where = file_->string();
    auto document = ParseRegedit4(text);
    for (const auto& problem : document.problems)
        loadProblems_.push_back(where + ":" + std::to_string(problem.line) + ": " + problem.message);
    for (auto& item : document.keys) {
        Key* root = nullptr;
        if (SameName(item.path.front(), CurrentUserName)) root = currentUser_.get();
        if (SameName(item.path.front(), LocalMachineName)) root = localMachine_.get();
        if (!root) {
            loadProblems_.push_back(where + ": unknown root key " + item.path.front());
            continue;
        }
        Key* key = root;
        // For HKEY_CURRENT_USER, Software, App the loop starts at 1, past the root name, and adds
        // Software, then App. An overlong name makes key null and ends the loop; the keys added
        // above it stay.
        for (std::size_t i = 1; i < item.path.size() && key; ++i)
            key = item.path[i].size() <= MaxKeyNameLength ? &AddSubkey(*key, item.path[i]) : nullptr;
        if (!key || key == root) {
            loadProblems_.push_back(where + ": key name refused: " + item.path.back());
            continue;
        }
        for (auto& [name, data] : item.values) {
            // When a value or a key occurs twice, even in different case, the entries merge: the
            // later data wins under the first spelling and position.
            if (auto* value = FindValue(*key, name))
                value->second = std::move(data);
            else
                key->values.emplace_back(std::move(name), std::move(data));
        }
    }
    // A save would write only what could be loaded, and the rest of the damaged text would be
    // lost, so the copy has to exist first. If it cannot be made, file_ is dropped and the
    // original stays untouched.
    if (!loadProblems_.empty() && saving_ != RegistrySaving::Never) {
        auto backup = *file_;
        backup += ".bad";
        if (!WriteFileAtomically(backup, text)) {
            loadProblems_.push_back("cannot keep a copy of the damaged file as " + backup.string());
            lastSaveError_ = "not saved: the damaged file could not be backed up";
            file_.reset();
        }
    }
}

std::string HeadlessRegistry::ToRegedit4() const
{
    std::vector<Regedit4Key> keys;
    std::vector<std::string> path{std::string(CurrentUserName)};
    Collect(*currentUser_, path, keys);
    path = {std::string(LocalMachineName)};
    Collect(*localMachine_, path, keys);
    return FormatRegedit4(keys);
}

bool HeadlessRegistry::Flush()
{
    // With nothing to write the result still tells of an earlier failure that stands, such as a
    // file that could not be read at the start.
    if (!file_ || !dirty_ || saving_ == RegistrySaving::Never) return lastSaveError_.empty();
    if (!WriteFileAtomically(*file_, ToRegedit4())) {
        // dirty_ stays set, so the next Flush tries again.
        lastSaveError_ = "cannot write " + file_->string();
        return false;
    }
    lastSaveError_.clear();
    dirty_ = false;
    return true;
}

// Called once the change is in memory. False means that the save failed, not that the change was
// undone; for a scheduled save the outcome shows only in LastSaveError.
bool HeadlessRegistry::Changed()
{
    dirty_ = true;
    switch (saving_) {
    case RegistrySaving::OnFlush:
    case RegistrySaving::Never:
        return true;
    case RegistrySaving::Scheduled:
        if (!scheduler_) return Flush();
        if (!saveScheduled_) {
            // Set before the scheduler is called, in case it runs the save at once. Three changes
            // in a row thus ask for one save.
            saveScheduled_ = true;
            scheduler_([this] {
                // Cleared before Flush, so that changes after a failed save can schedule another
                // one.
                saveScheduled_ = false;
                Flush();
            });
        }
        return true;
    case RegistrySaving::EveryChange:
        break;
    }
    return Flush();
}

bool HeadlessRegistry::KeyExists(RegistryRoot root, std::string_view path) const
{
    return Walk(root == RegistryRoot::CurrentUser ? *currentUser_ : *localMachine_, path) != nullptr;
}

bool HeadlessRegistry::CreateKey(RegistryRoot root, std::string_view path)
{
    Key& top = root == RegistryRoot::CurrentUser ? *currentUser_ : *localMachine_;
    // A key that is already there is a success without a save.
    if (Walk(top, path)) return true;
    if (!WalkCreating(top, path)) return false;
    return Changed();
}

std::optional<std::string> HeadlessRegistry::ReadString(RegistryRoot root, std::string_view path,
                                                        std::string_view name) const
{
    // The const of this method does not reach through the unique_ptr, so the non-const Walk is
    // chosen, which FindValue needs.
    Key* key = Walk(root == RegistryRoot::CurrentUser ? *currentUser_ : *localMachine_, path);
    if (!key || !ValidValueName(name)) return std::nullopt;
    const auto* value = FindValue(*key, name);
    if (!value) return std::nullopt;
    return value->second;
}

bool HeadlessRegistry::WriteString(RegistryRoot root, std::string_view path, std::string_view name,
                                   std::string_view value)
{
    // Checked before WalkCreating, so a bad value name does not leave new keys behind.
    if (!ValidValueName(name)) return false;
    Key* key = WalkCreating(root == RegistryRoot::CurrentUser ? *currentUser_ : *localMachine_, path);
    if (!key) return false;
    // A value ends at its first NUL, like a C string; without one find gives npos and the whole
    // value is kept.
    value = value.substr(0, value.find('\0'));
    if (auto* existing = FindValue(*key, name))
        existing->second = std::string(value);
    else
        key->values.emplace_back(std::string(name), std::string(value));
    return Changed();
}

bool HeadlessRegistry::DeleteValue(RegistryRoot root, std::string_view path, std::string_view name)
{
    Key* key = Walk(root == RegistryRoot::CurrentUser ? *currentUser_ : *localMachine_, path);
    if (!key || !ValidValueName(name)) return false;
    auto* value = FindValue(*key, name);
    if (!value) return false;
    // The pointer lies inside the vector, so its distance from data() is the index to erase.
    key->values.erase(key->values.begin() + (value - key->values.data()));
    return Changed();
}

// A missing key and a key without subkeys both give an empty list; KeyExists tells them apart.
std::vector<std::string> HeadlessRegistry::SubKeys(RegistryRoot root, std::string_view path) const
{
    std::vector<std::string> names;
    if (const Key* key = Walk(root == RegistryRoot::CurrentUser ? *currentUser_ : *localMachine_, path))
        for (const auto& subkey : key->subkeys) names.push_back(subkey->name);
    return names;
}

std::vector<std::string> HeadlessRegistry::ValueNames(RegistryRoot root, std::string_view path) const
{
    std::vector<std::string> names;
    if (const Key* key = Walk(root == RegistryRoot::CurrentUser ? *currentUser_ : *localMachine_, path))
        for (const auto& value : key->values) names.push_back(value.first);
    return names;
}

bool HeadlessRegistry::DeleteTree(RegistryRoot root, std::string_view path)
{
    const auto names = SplitPath(path);
    if (!names || names->empty()) return false;  // the roots themselves stay
    Key& top = root == RegistryRoot::CurrentUser ? *currentUser_ : *localMachine_;
    // "Software\App" has 12 characters; without the 3 of App "Software\" remains, and the next
    // line drops its backslash. For a single name nothing remains, which means the root, and the
    // empty check keeps size() - 1 from wrapping.
    const auto parentPath = path.substr(0, path.size() - names->back().size());
    Key* parent = Walk(top, parentPath.empty() ? parentPath : parentPath.substr(0, parentPath.size() - 1));
    if (!parent) return false;
    const auto found = std::find_if(parent->subkeys.begin(), parent->subkeys.end(),
                                    [&](const auto& k) { return SameName(k->name, names->back()); });
    if (found == parent->subkeys.end()) return false;
    // The parent owns the key, so erasing it frees the whole tree below.
    parent->subkeys.erase(found);
    return Changed();
}

}  // namespace tarvolino
