/*
 * Creating the inner folder makes the root too, and the error_code overload turns a failure into
 * no exception.
 */
#include "platform/headless/headless_system.h"

#include <system_error>

namespace tarvolino {

// temp_ is built from root_, so root_ must stay declared first.
HeadlessSystemDirectories::HeadlessSystemDirectories(std::filesystem::path root)
    : root_(std::move(root)), temp_(root_ / "Temp")
{
    std::error_code ignored;
    std::filesystem::create_directories(temp_, ignored);
}

}  // namespace tarvolino
