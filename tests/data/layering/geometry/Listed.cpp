// A listed reach.
#include "sail/Sail.h"
