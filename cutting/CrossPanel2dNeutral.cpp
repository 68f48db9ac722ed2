// The operations of the panel interface the cross panel does not carry out in its own
// way yet: each gives the interface's own answer until it is built in the file of its
// concern. The divisions by the zone's seams make nothing yet.
#include "cutting/CrossPanel2d.h"

CrossPanel2d::vertical_panel* CrossPanel2d::build_fancut() { return nullptr; }

CrossPanel2d::vertical_panel* CrossPanel2d::build_verticals() { return nullptr; }

CrossPanel2d::vertical_panel* CrossPanel2d::build_radials_fwd() { return nullptr; }

CrossPanel2d::vertical_panel* CrossPanel2d::build_radials_aft() { return nullptr; }
