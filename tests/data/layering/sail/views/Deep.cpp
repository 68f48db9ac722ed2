// Its parent's internal header and a lower folder: allowed.
#include "sail/detail/Own.h"
#include "sail/Sail.h"
