// DDE on the DDE Management Library.
#pragma once

#include <memory>

#include "platform/dde.h"

namespace tarvolino {

std::unique_ptr<DdeServer> MakeWin32DdeServer();
std::unique_ptr<DdeClient> MakeWin32DdeClient();

}  // namespace tarvolino
