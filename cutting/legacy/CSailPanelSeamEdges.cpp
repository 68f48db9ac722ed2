// The older layout's seams flattened or doubled between two developed sub-panels.
#include "cutting/legacy/CSailPanel.h"

#include "cutting/development/CSailZoneContents.h"
#include "cutting/panels/RadialPanel2d.h"
#include "cutting/detail/SeamEdgeReshape.h"

namespace {

using seamedgereshape::Frame;
using seamedgereshape::Mode;
using seamedgereshape::Settings;

// Cut line indices of a developed panel.
constexpr int kBottomEdge = 0;
constexpr int kLeftEdge = 1;
constexpr int kTopEdge = 2;
constexpr int kRightEdge = 3;
// The added right part of a vertical panel, the added bottom part of a fan.
constexpr int kAddedEdge = 4;

RadialPanel2d* AsRadial(Panel2d* p)
{
    return p != nullptr && p->GetType() == Panel2d::radial ? static_cast<RadialPanel2d*>(p) : nullptr;
}

// A vertical panel's right edge is its added right part when it has one.
int VerticalRightEdge(Panel2d* a)
{
    const RadialPanel2d* r = AsRadial(a);
    return r != nullptr && r->GetnRightExtra() > 0 ? kAddedEdge : kRightEdge;
}

} // namespace

void CSailPanel::flatten_edge(Panel2d* a, Panel2d* b)
{
    seamedgereshape::ReshapePanels(a, kRightEdge, b, kLeftEdge, Settings{Mode::flatten, Frame::alongX, true});
}

void CSailPanel::flatten_edge_left(Panel2d* a, Panel2d* b)
{
    seamedgereshape::ReshapePanels(b, kRightEdge, a, kLeftEdge, Settings{Mode::flatten, Frame::alongX, true});
}

void CSailPanel::flatten_edge_vert(Panel2d* a, Panel2d* b)
{
    seamedgereshape::ReshapePanels(a, VerticalRightEdge(a), b, kLeftEdge, Settings{Mode::flatten, Frame::alongY, true});
}

void CSailPanel::flatten_edge_fan(Panel2d* a, Panel2d* b)
{
    const RadialPanel2d* other = AsRadial(b);
    const int bottom = other != nullptr && other->GetnBottomExtra() > 0 ? kAddedEdge : kBottomEdge;
    seamedgereshape::ReshapePanels(a, kTopEdge, b, bottom, Settings{Mode::flatten, Frame::alongX, false});
}

void CSailPanel::double_edge(Panel2d* a, Panel2d* b) { CSailZoneContents::double_edge(a, b); }

void CSailPanel::double_edge_left(Panel2d* a, Panel2d* b) { CSailZoneContents::double_edge_left(a, b); }

void CSailPanel::double_edge_vert(Panel2d* a, Panel2d* b)
{
    seamedgereshape::DoubleVerticalSeam(a, b, Settings{Mode::halves, Frame::alongY, true});
}
