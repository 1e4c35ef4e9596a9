// Compiled alone with the platform's include folders: an interface never sees the backend
// that stands behind it.
#include "platform/headless/headless_platform.h"
