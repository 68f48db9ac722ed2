// A folder of the same rank: allowed.
#include "sail/library/Entry.h"
