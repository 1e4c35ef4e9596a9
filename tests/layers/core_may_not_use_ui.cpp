// Compiled alone with the core layer's include folders: a window is out of its reach.
#include "ui/form.h"
