// Another subfolder's internal header: a fault.
#include "sail/views/detail/Inner2.h"
