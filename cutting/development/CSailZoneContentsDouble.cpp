// A seam between two developed panels doubled: each of the two cut lines takes half the
// difference of their shapes.
#include "cutting/development/CSailZoneContents.h"

#include "cutting/detail/SeamEdgeReshape.h"

namespace {

// The cut lines along the seam: the first panel's right edge, the second's left edge.
constexpr int kRightEdge = 3;
constexpr int kLeftEdge = 1;

constexpr seamedgereshape::Settings kHalves{seamedgereshape::Mode::halves, seamedgereshape::Frame::alongX, true};

} // namespace

void CSailZoneContents::double_edge(Panel2d* a, Panel2d* b)
{
    seamedgereshape::ReshapePanels(a, kRightEdge, b, kLeftEdge, kHalves);
}

void CSailZoneContents::double_edge_left(Panel2d* a, Panel2d* b)
{
    seamedgereshape::ReshapePanels(b, kRightEdge, a, kLeftEdge, kHalves);
}
