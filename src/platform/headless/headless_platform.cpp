/*
 * Builds the simulated machine and the programs that run on it. The machine's constructor fills in
 * missing folder entries in the registry; each program then wires the shared services and its own
 * loop, message boxes and DDE ends into one Platform. The first program also lends its loop to the
 * registry for saving, and takes it back when it is destroyed.
 */
#include "platform/headless/headless_platform.h"

#include "platform/shell_folders.h"

#include <cstdlib>
#include <system_error>

namespace tarvolino {
namespace {

// The machine's shell folders and program files folder, where the registry names none.
void SeedFolders(HeadlessRegistry& registry, const std::filesystem::path& root)
{
    const auto seed = [&](RegistryRoot key, std::string_view path, std::string_view name, const char* folder) {
        // A value already in the registry wins, and its folder is then not created here.
        if (registry.ReadString(key, path, name)) return;
        std::error_code ignored;
        // A failure is ignored and the value written all the same, so the registry may name a
        // folder that does not exist.
        std::filesystem::create_directories(root / folder, ignored);
        registry.WriteString(key, path, name, (root / folder).string());
    };
    seed(RegistryRoot::CurrentUser, ShellFoldersKey, "Desktop", "Desktop");
    seed(RegistryRoot::CurrentUser, ShellFoldersKey, "Startup", "Startup");
    seed(RegistryRoot::CurrentUser, ShellFoldersKey, "Programs", "Programs");
    seed(RegistryRoot::LocalMachine, "Software\\Microsoft\\Windows\\CurrentVersion", "ProgramFilesDir",
         "Program Files");
}

}  // namespace

// The machine's windows as one program sees them: the windows it creates post into its
// own loop.
class HeadlessPlatform::ProgramWindows final : public TopLevelWindows {
public:
    ProgramWindows(HeadlessWindows& windows, MessageLoop& loop) : windows_(windows), loop_(loop) {}

    WindowHandle Create(std::string_view className, std::string_view title, WindowMessageHandler handler) override
    {
        // The sink given at creation decides which loop gets a window's deliveries, whichever
        // program posts the message. It captures this object, which must therefore live as long as
        // deliveries can arrive.
        return windows_.CreateWithSink(className, title, std::move(handler),
                                       [this](std::function<void()> delivery) { loop_.Post(std::move(delivery)); });
    }
    bool SetTitle(WindowHandle window, std::string_view title) override { return windows_.SetTitle(window, title); }
    void Destroy(WindowHandle window) override { windows_.Destroy(window); }
    WindowHandle Find(std::optional<std::string_view> className, std::optional<std::string_view> title,
                      WindowHandle after) const override
    {
        return windows_.Find(className, title, after);
    }
    std::optional<std::intptr_t> Send(WindowHandle window, const WindowMessage& message) override
    {
        return windows_.Send(window, message);
    }
    bool Post(WindowHandle window, const WindowMessage& message) override { return windows_.Post(window, message); }
    void SetMessageHandler(WindowHandle window, unsigned message, WindowMessageHandler handler) override
    {
        windows_.SetMessageHandler(window, message, std::move(handler));
    }

private:
    HeadlessWindows& windows_;
    MessageLoop& loop_;
};

std::filesystem::path NativeStateFolder()
{
    const char* config = std::getenv("XDG_CONFIG_HOME");
    // An empty variable counts as unset. With XDG_CONFIG_HOME=/x the result is /x/tarvolino; with
    // only HOME=/home/u it is /home/u/.config/tarvolino; with neither it is relative to the
    // current directory.
    if (config && *config) return std::filesystem::path(config) / "tarvolino";
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home && *home ? home : ".") / ".config" / "tarvolino";
}

HeadlessOptions HeadlessOptions::InMemory(std::filesystem::path root)
{
    // Fields not set here keep their defaults, which give the in-memory registry, scripted boxes
    // and the "C" locale.
    HeadlessOptions options;
    options.root = std::move(root);
    return options;
}

HeadlessOptions HeadlessOptions::ForNativeProgram()
{
    HeadlessOptions options;
    options.root = NativeStateFolder();
    // Derived from root, so root must be set first.
    options.registryFile = options.root / "registry.reg";
    options.registrySaving = RegistrySaving::Scheduled;
    options.messageBoxes = HeadlessMessageBoxes::Mode::Native;
    options.localeName = LocaleNameFromEnvironment();
    // The folder holds the settings and the status file, which carries document text:
    // only its owner may enter it, also when an older version made it open.
    std::error_code ignored;
    std::filesystem::create_directories(options.root, ignored);
    // Replaces the mode instead of adding to it, which takes away group and other access from a
    // folder that already existed. It must follow the creation, and it covers this folder alone,
    // not its parents.
    std::filesystem::permissions(options.root, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::replace, ignored);
    return options;
}

HeadlessMachine::HeadlessMachine(const HeadlessOptions& options)
    : registry(options.registryFile, options.registrySaving), shellLinks(options.root), directories(options.root),
      regional(options.localeName), profiles(options.root), files(options.root)
{
    // Runs in the body because it needs the registry member to be constructed.
    SeedFolders(registry, options.root);
}

// Delegates first, so loop and the registry reference exist before the scheduler below uses them.
HeadlessPlatform::HeadlessPlatform(const HeadlessOptions& options)
    : HeadlessPlatform(std::make_shared<HeadlessMachine>(options), options.messageBoxes)
{
    // The first program's loop saves the registry after each burst of changes.
    schedulesSaves_ = true;
    // The function captures this program, while the machine is shared and may outlive it; the
    // destructor has to remove it again.
    registry.SetSaveScheduler([this](std::function<void()> save) { loop.Post(std::move(save)); });
}

// Members are initialized in the order the header declares them, and this code relies on it. The
// machine comes first, since the references point into it and the parameter is empty once moved
// from. The loop precedes programWindows_, which keeps a reference to it. platform_ comes last
// because it dereferences the three owned pointers.
HeadlessPlatform::HeadlessPlatform(std::shared_ptr<HeadlessMachine> shared, HeadlessMessageBoxes::Mode messageBoxMode)
    : machine(std::move(shared)), messageBoxes(messageBoxMode), registry(machine->registry), windows(machine->windows),
      clipboard(machine->clipboard), hotkeys(machine->hotkeys), trayIcons(machine->trayIcons), help(machine->help),
      shell(machine->shell), processes(machine->processes), os(machine->os),
      programWindows_(std::make_unique<ProgramWindows>(machine->windows, loop)), ddeServer_(machine->dde.MakeServer()),
      ddeClient_(machine->dde.MakeClient()),
      platform_{machine->registry,    messageBoxes,  *programWindows_,  machine->clipboard,  machine->hotkeys,
                machine->trayIcons,   machine->help, machine->shell,    machine->shellLinks, machine->processes,
                machine->directories, machine->os,   machine->regional, machine->profiles,   *ddeServer_,
                *ddeClient_,          loop,          machine->cursor,   machine->files}
{}

HeadlessPlatform::~HeadlessPlatform()
{
    // Only the program that installed the scheduler clears it, so the end of a later program on
    // the same machine leaves saving alone. The loop is still alive here, as members are destroyed
    // after this body.
    if (schedulesSaves_) registry.SetSaveScheduler({});
}

}  // namespace tarvolino
