// Reaches down, as it may.
#include "platform/Base.h"
