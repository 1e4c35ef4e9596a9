// Compiled alone with the core layer's include folders: what the layer may use is found.
#include "base/text_utils.h"
#include "config/settings.h"
#include "core/engine.h"
#include "money/currency.h"
