// The program setup from start to end on any platform: the role chosen by the first
// argument (none: install; "/u" and "/ui": the two stages of the uninstall), the refusal
// while Tarvoln runs, and the dialog over its background. The entry points only choose
// the platform.
#pragma once

#include <string>
#include <vector>

namespace tarvolino {

struct Platform;
class PeerFactory;

struct TSetupStart {
    explicit TSetupStart(Platform& on) : platform(on) {}

    Platform& platform;
    PeerFactory* peers = nullptr;
    // The running program file and its directory (where the distribution lies).
    std::string programFile;
    std::string programDirectory;
    std::vector<std::string> arguments;
};

enum class SetupRolle { Installieren, Vorbereiten, Deinstallieren };

// The role of the first argument after lower-casing.
SetupRolle RolleAus(const std::vector<std::string>& arguments);

// Runs setup to its end; the exit code (0, or 2 when Tarvoln runs).
int RunSetup(TSetupStart start);

}  // namespace tarvolino
