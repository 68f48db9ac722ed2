// Its parent folder may not reach up into it.
#include "sail/views/View.h"
