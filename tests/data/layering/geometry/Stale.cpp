// Its reach is gone.
#include "platform/Base.h"
