// Exceptions that reach a place the system calls into (window procedures, the DDE
// callback, service windows) go to the application's exception handling, never back
// into the system and never silently away.
#pragma once

namespace tarvolino {

// Call from a catch block: hands the current exception to TApplication::
// HandleException when an application exists; nothing escapes.
void ReportBoundaryException() noexcept;

}  // namespace tarvolino
