/*
 * Reads, writes, lists and deletes registry keys and string values, converting text between narrow
 * and wide at the boundary. Operations on a path open a scoped Key with just the access they ask
 * for, test it, and let its destructor close it; the final delete of a tree and the flush work on
 * the root handles directly. Both listings share one enumeration loop, and deleting a tree is
 * built on the existence test and the subkey listing.
 */
#include "platform/win32/win32_registry.h"

#include <windows.h>

#include "platform/win32/wide_text.h"

namespace tarvolino {
namespace {

HKEY RootKey(RegistryRoot root)
{
    return root == RegistryRoot::CurrentUser ? HKEY_CURRENT_USER : HKEY_LOCAL_MACHINE;
}

// An open key, closed with its owner.
class Key {
public:
    Key(RegistryRoot root, std::string_view path, REGSAM access, bool create)
    {
        std::wstring wide = Wide(path);
        // Creating also opens a key that is already there, and makes missing parent keys on the
        // way; opening fails when the path is absent.
        LONG rc = create ? RegCreateKeyExW(RootKey(root), wide.c_str(), 0, nullptr, 0, access, nullptr, &key_, nullptr)
                         : RegOpenKeyExW(RootKey(root), wide.c_str(), 0, access, &key_);
        if (rc != ERROR_SUCCESS) key_ = nullptr;
    }
    ~Key()
    {
        if (key_ != nullptr) RegCloseKey(key_);
    }
    // A copy would close the same handle twice.
    Key(const Key&) = delete;
    Key& operator=(const Key&) = delete;
    explicit operator bool() const { return key_ != nullptr; }
    HKEY get() const { return key_; }

private:
    HKEY key_ = nullptr;
};

// Names listed by an enumeration function, with a buffer as long as the longest name.
template <typename Enumerate>
std::vector<std::string> Names(Enumerate enumerate)
{
    std::vector<std::string> names;
    std::wstring buffer(256, L'\0');
    for (DWORD index = 0;;) {
        // Set anew on every round, because the call takes the buffer's capacity here and
        // overwrites it with the length of the name.
        DWORD length = static_cast<DWORD>(buffer.size());
        LONG rc = enumerate(index, buffer.data(), &length);
        // The index stays put, so the same entry is asked for again with a doubled buffer, 256
        // characters then 512. Any other failure, including the normal end of the list, ends the
        // loop with the names gathered so far.
        if (rc == ERROR_MORE_DATA) {
            buffer.resize(buffer.size() * 2);
            continue;
        }
        if (rc != ERROR_SUCCESS) break;
        names.push_back(Narrow(std::wstring_view(buffer.data(), length)));
        ++index;
    }
    return names;
}

}  // namespace

bool Win32Registry::KeyExists(RegistryRoot root, std::string_view path) const
{
    // A key that exists but may not be opened for reading also counts as missing.
    return static_cast<bool>(Key(root, path, KEY_READ, false));
}

bool Win32Registry::CreateKey(RegistryRoot root, std::string_view path)
{
    return static_cast<bool>(Key(root, path, KEY_WRITE, true));
}

std::optional<std::string> Win32Registry::ReadString(RegistryRoot root, std::string_view path,
                                                     std::string_view name) const
{
    Key key(root, path, KEY_READ, false);
    if (!key) return std::nullopt;
    std::wstring wide_name = Wide(name);
    // Sizes here are in bytes. A 600-byte value fails the first round with 256, which reports 600
    // in got, and the second round reads it; looping again covers a value that grows in between.
    // The buffer has one character more than the size passed, so it stays zero-terminated.
    for (DWORD size = 256;;) {
        std::wstring buffer(size / sizeof(wchar_t) + 1, L'\0');
        DWORD type = 0;
        DWORD got = size;
        LONG rc = RegQueryValueExW(key.get(), wide_name.c_str(), nullptr, &type,
                                   reinterpret_cast<LPBYTE>(buffer.data()), &got);
        if (rc == ERROR_MORE_DATA) {
            size = got;
            continue;
        }
        // Expandable strings are returned as stored, with their %NAME% parts left in place.
        if (rc != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ)) return std::nullopt;
        // "abc" stored with its terminator is 8 bytes, so 4 characters, and the cut below leaves
        // 3.
        buffer.resize(got / sizeof(wchar_t));
        std::size_t end = buffer.find(L'\0');  // a string ends at its first zero
        if (end != std::wstring::npos) buffer.resize(end);
        return Narrow(buffer);
    }
}

bool Win32Registry::WriteString(RegistryRoot root, std::string_view path, std::string_view name, std::string_view value)
{
    Key key(root, path, KEY_WRITE, true);
    if (!key) return false;
    // Text after an embedded zero is dropped, matching what ReadString would give back; without a
    // zero, find returns npos and substr keeps everything.
    std::wstring wide_value = Wide(value.substr(0, value.find('\0')));
    std::wstring wide_name = Wide(name);
    // The byte count includes the terminator: "ab" is written as 6 bytes.
    return RegSetValueExW(key.get(), wide_name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(wide_value.c_str()),
                          static_cast<DWORD>((wide_value.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
}

bool Win32Registry::DeleteValue(RegistryRoot root, std::string_view path, std::string_view name)
{
    Key key(root, path, KEY_SET_VALUE, false);
    if (!key) return false;
    std::wstring wide_name = Wide(name);
    return RegDeleteValueW(key.get(), wide_name.c_str()) == ERROR_SUCCESS;
}

std::vector<std::string> Win32Registry::SubKeys(RegistryRoot root, std::string_view path) const
{
    Key key(root, path, KEY_READ, false);
    if (!key) return {};
    return Names([&](DWORD index, wchar_t* buffer, DWORD* length) {
        return RegEnumKeyExW(key.get(), index, buffer, length, nullptr, nullptr, nullptr, nullptr);
    });
}

std::vector<std::string> Win32Registry::ValueNames(RegistryRoot root, std::string_view path) const
{
    Key key(root, path, KEY_READ, false);
    if (!key) return {};
    return Names([&](DWORD index, wchar_t* buffer, DWORD* length) {
        return RegEnumValueW(key.get(), index, buffer, length, nullptr, nullptr, nullptr, nullptr);
    });
}

bool Win32Registry::DeleteTree(RegistryRoot root, std::string_view path)
{
    // Testing for existence first makes a missing key report false instead of going on to the
    // listing.
    if (path.empty() || !KeyExists(root, path)) return false;  // never the whole root
    // Deepest first, since a key with subkeys cannot be deleted.
    for (const std::string& sub : SubKeys(root, path)) {
        std::string child(path);
        child.append("\\").append(sub);
        if (!DeleteTree(root, child)) return false;
    }
    std::wstring wide = Wide(path);
    return RegDeleteKeyW(RootKey(root), wide.c_str()) == ERROR_SUCCESS;
}

bool Win32Registry::Flush()
{
    // The second root is flushed only when the first succeeded.
    return RegFlushKey(HKEY_CURRENT_USER) == ERROR_SUCCESS && RegFlushKey(HKEY_LOCAL_MACHINE) == ERROR_SUCCESS;
}

}  // namespace tarvolino
