// Reaches into an internal header of a lower folder.
#include "geometry/detail/Inner.h"
#include <vector>
