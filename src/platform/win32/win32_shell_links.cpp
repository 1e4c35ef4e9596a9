/*
 * Writes and reads shortcut files by way of the shell's link object. Both directions start COM for
 * the call, create the link object and query it for its file interface; saving fills in the
 * properties before writing the file, and loading reads the file before asking for the properties.
 * Any failure while saving ends the call with false, whereas loading tolerates a property that
 * cannot be read.
 */
#include "platform/win32/win32_shell_links.h"

#include <windows.h>
#include <objbase.h>
#include <objidl.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <string>

#include "platform/win32/wide_text.h"

namespace tarvolino {
namespace {

// COM for the duration of one call, on this thread.
class ComScope {
public:
    // Initialising again on a thread already in this mode still succeeds and must be balanced. It
    // fails when the thread uses another threading mode, and then there is nothing to undo.
    ComScope() : initialised_(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {}
    ~ComScope()
    {
        if (initialised_) CoUninitialize();
    }
    ComScope(const ComScope&) = delete;
    ComScope& operator=(const ComScope&) = delete;

private:
    bool initialised_;
};

// Holds one COM reference and releases it at the end of the scope.
template <typename T>
class ComPtr {
public:
    ComPtr() = default;
    ~ComPtr()
    {
        if (p_ != nullptr) p_->Release();
    }
    ComPtr(const ComPtr&) = delete;
    ComPtr& operator=(const ComPtr&) = delete;
    // For filling an empty pointer only: a reference already held would be overwritten without
    // being released.
    T** out() { return &p_; }
    T* operator->() const { return p_; }
    explicit operator bool() const { return p_ != nullptr; }
    template <typename U>
    HRESULT As(ComPtr<U>& other) const
    {
        // The query adds a reference for the other pointer, so the two are released independently.
        return p_->QueryInterface(__uuidof(U), reinterpret_cast<void**>(other.out()));
    }

private:
    T* p_ = nullptr;
};

HRESULT CreateLink(ComPtr<IShellLinkW>& link)
{
    return CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                            reinterpret_cast<void**>(link.out()));
}

}  // namespace

bool Win32ShellLinks::Save(std::string_view linkPath, const ShellLinkData& data)
{
    // Declared before the pointers, so that it is destroyed after them: interfaces must be
    // released before COM is shut down.
    ComScope com;
    ComPtr<IShellLinkW> link;
    if (FAILED(CreateLink(link))) return false;
    std::wstring target = Wide(data.target), arguments = Wide(data.arguments), directory = Wide(data.workingDirectory),
                 description = Wide(data.description), icon = Wide(data.iconPath), path = Wide(linkPath);
    if (FAILED(link->SetPath(target.c_str())) || FAILED(link->SetArguments(arguments.c_str())) ||
        FAILED(link->SetWorkingDirectory(directory.c_str())) || FAILED(link->SetDescription(description.c_str())) ||
        FAILED(link->SetShowCmd(data.showCommand))) {
        return false;
    }
    // Without an icon path the location is left unset, and iconIndex is not stored.
    if (!icon.empty() && FAILED(link->SetIconLocation(icon.c_str(), data.iconIndex))) return false;
    ComPtr<IPersistFile> file;
    if (FAILED(link.As(file))) return false;
    // The link file is not made the object's current file.
    return SUCCEEDED(file->Save(path.c_str(), FALSE));
}

std::optional<ShellLinkData> Win32ShellLinks::Load(std::string_view linkPath)
{
    ComScope com;
    ComPtr<IShellLinkW> link;
    if (FAILED(CreateLink(link))) return std::nullopt;
    ComPtr<IPersistFile> file;
    if (FAILED(link.As(file))) return std::nullopt;
    std::wstring path = Wide(linkPath);
    if (FAILED(file->Load(path.c_str(), STGM_READ))) return std::nullopt;

    // From here on a getter that fails leaves its field at the default.
    ShellLinkData data;
    wchar_t buffer[INFOTIPSIZE] = {};
    // Raw path: the target as stored, without resolving a moved file.
    if (SUCCEEDED(link->GetPath(buffer, INFOTIPSIZE, nullptr, SLGP_RAWPATH))) data.target = Narrow(buffer);
    // Emptied before each getter, so one that succeeds without writing text yields an empty field,
    // not the previous field's text.
    buffer[0] = L'\0';
    if (SUCCEEDED(link->GetArguments(buffer, INFOTIPSIZE))) data.arguments = Narrow(buffer);
    buffer[0] = L'\0';
    if (SUCCEEDED(link->GetWorkingDirectory(buffer, INFOTIPSIZE))) data.workingDirectory = Narrow(buffer);
    buffer[0] = L'\0';
    if (SUCCEEDED(link->GetDescription(buffer, INFOTIPSIZE))) data.description = Narrow(buffer);
    buffer[0] = L'\0';
    int index = 0;
    if (SUCCEEDED(link->GetIconLocation(buffer, INFOTIPSIZE, &index))) {
        data.iconPath = Narrow(buffer);
        data.iconIndex = index;
    }
    int show = SW_SHOWNORMAL;
    if (SUCCEEDED(link->GetShowCmd(&show))) data.showCommand = show;
    return data;
}

}  // namespace tarvolino
