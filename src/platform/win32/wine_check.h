// Whether the program runs under Wine, for the few places that work around its faults.
#pragma once

namespace tarvolino {

bool RunningOnWine();

}  // namespace tarvolino
