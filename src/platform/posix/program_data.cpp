/*
 * Uses the non-throwing filesystem calls, so an error ends in an empty path or the fallback
 * folder.
 */
#include "platform/posix/program_data.h"

#include <system_error>

namespace tarvolino {

std::filesystem::path RunningProgramFile()
{
    std::error_code ignored;
    return std::filesystem::read_symlink("/proc/self/exe", ignored);
}

std::filesystem::path ProgramDataFolder(const std::filesystem::path& program_file, std::string_view data_file)
{
    const std::filesystem::path beside = program_file.parent_path();
    // /opt/x/bin/app gives /opt/x/share/tarvolino; the ".." is folded as text.
    const std::filesystem::path installed = (beside / ".." / "share" / "tarvolino").lexically_normal();
    std::error_code ignored;
    if (std::filesystem::is_regular_file(installed / data_file, ignored)) return installed;
    // A bare program name has no parent, hence ".".
    return beside.empty() ? std::filesystem::path(".") : beside;
}

}  // namespace tarvolino
