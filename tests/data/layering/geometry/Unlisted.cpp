// An unlisted reach.
  #  include "sail/Sail.h"
