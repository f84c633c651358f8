#include "low/low.h"
// A header that moved away: its old path is held by no library.
#include "low/moved/gone.h"
