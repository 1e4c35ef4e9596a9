// Compiled alone with the toolkit's include folders: the toolkit knows no money.
#include "money/currency.h"
