#include "platform/win32/boundary_exceptions.h"

#include <exception>

#include "ui/application.h"

namespace tarvolino {

void ReportBoundaryException() noexcept
{
    try {
        if (HasApplication()) Application().HandleException(std::current_exception());
    } catch (...) {
        // Without a handler of its own the application throws on; the system must not see it.
    }
}

}  // namespace tarvolino
