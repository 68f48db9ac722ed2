// The seams two developed panels of a zone share: one side cut straight and the other
// carrying the broadseam of both, or, across a vertical seam, the difference shared in
// halves; and a symmetric spinnaker half made the mirror of the other half.
#include "cutting/development/CSailZoneContents.h"

#include "cutting/panels/CrossPanel2d.h"
#include "cutting/panels/RadialPanel2d.h"
#include "cutting/detail/PanelEdgeIndex.h"
#include "cutting/detail/SeamEdgeReshape.h"
#include "sail/CBasicSail.h"
#include "settings/GlobalSettings.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace {

using seamedgereshape::Frame;
using seamedgereshape::Mode;
using seamedgereshape::Settings;

constexpr int kSharedBottomEdge = paneledgeindex::kBottom;
constexpr int kSharedLeftEdge = paneledgeindex::kLeft;
constexpr int kSharedTopEdge = paneledgeindex::kTop;
constexpr int kSharedRightEdge = paneledgeindex::kRight;
// The added right part of a vertical panel, the added bottom part of a fan panel.
constexpr int kSharedAddedEdge = RadialPanel2d::EXTRA;

// Fewer points than this on a seam line carry no curve worth moving.
constexpr size_t kMinCurvePoints = 3;

// The radial seams turn a straight side running right to left, and a chord pointing
// towards -x and up, half round; cross, fan and vertical seams never do.
constexpr Settings kRadialSeam{Mode::flatten, Frame::alongX, true, true};
constexpr Settings kCrossSeam{Mode::flatten, Frame::alongX, false};
constexpr Settings kVerticalSeam{Mode::flatten, Frame::alongY, false};
// Each side of a doubled vertical seam ends where its share takes it.
constexpr Settings kVerticalHalves{Mode::halves, Frame::alongY, false, false, false};

bool IsRadialPanel(const Panel2d* p) { return p != nullptr && p->GetType() == Panel2d::radial; }
bool IsCrossPanel(const Panel2d* p) { return p != nullptr && p->GetType() == Panel2d::cross; }

// One side of a seam: the panel, its cut line's edge, and whether the shape is read
// backwards (the line keeps its own direction on the panel).
struct SharedSeamSide {
    Panel2d* panel;
    int edge;
    bool reversed = false;
};

// The straight side's line becomes its chord (only when replace is set) and the other
// side's takes the difference of the two curves. Nothing when either line has fewer
// points than asked, or the transfer finds no shape (a chord of no length).
void Transfer(const SharedSeamSide& straight, const SharedSeamSide& curved, const Settings& settings, size_t minStraight,
              size_t minCurved, bool replace)
{
    const std::span<Point2d> s = seamedgereshape::CutLine(straight.panel, straight.edge);
    const std::span<Point2d> c = seamedgereshape::CutLine(curved.panel, curved.edge);
    if (s.size() < minStraight || c.size() < minCurved)
        return;
    const std::vector<Point2d> chord = {s.front(), s.back()};
    std::vector<Point2d> shape(s.begin(), s.end());
    std::vector<Point2d> other(c.begin(), c.end());
    if (straight.reversed)
        std::reverse(shape.begin(), shape.end());
    if (curved.reversed)
        std::reverse(other.begin(), other.end());
    std::optional<seamedgereshape::Edges> out = seamedgereshape::Reshape(shape, other, settings);
    if (!out)
        return;
    // A line read backwards keeps its own direction on the panel.
    if (curved.reversed)
        std::reverse(out->other.begin(), out->other.end());
    seamedgereshape::ReplaceCutLine(curved.panel, curved.edge, out->other);
    if (replace)
        seamedgereshape::ReplaceCutLine(straight.panel, straight.edge, chord);
}

// Gaff topsails' radial zones run their gores the other way round.
bool IsTopsailRadialZone(CBasicSail* sail, PanelEnums::EnumZoneStyle_t style)
{
    return sail != nullptr && sail->GetSailType() == CBasicSail::GaffTopsail &&
           (style == PanelEnums::ZONE_RADIAL_AFT || style == PanelEnums::ZONE_RADIAL_FWD);
}

// The panel's right side: its top, read backwards, when the top serves as its right
// and it has one.
SharedSeamSide RightSide(Panel2d* panel)
{
    auto* radial = static_cast<RadialPanel2d*>(panel);
    if (radial->GetTopAsRight() && !seamedgereshape::CutLine(panel, kSharedTopEdge).empty())
        return SharedSeamSide{panel, kSharedTopEdge, true};
    return SharedSeamSide{panel, kSharedRightEdge};
}

void CrossTransfer(Panel2d* lower, Panel2d* upper, bool replace, bool straightBottom)
{
    if (!IsCrossPanel(lower) || !IsCrossPanel(upper))
        return;
    const SharedSeamSide top{lower, kSharedTopEdge};
    const SharedSeamSide bottom{upper, kSharedBottomEdge};
    if (straightBottom)
        Transfer(bottom, top, kCrossSeam, kMinCurvePoints, kMinCurvePoints, replace);
    else
        Transfer(top, bottom, kCrossSeam, kMinCurvePoints, kMinCurvePoints, replace);
}

bool SharedStraightBottom() { return GetGlobalSettings()->GetStraightBottom(); }

} // namespace

void CSailZoneContents::flatten_edge(Panel2d* a, Panel2d* b)
{
    if (!IsRadialPanel(a) || !IsRadialPanel(b))
        return;
    const bool topsail = IsTopsailRadialZone(m_sail, m_style);
    Transfer(SharedSeamSide{a, topsail ? kSharedLeftEdge : kSharedRightEdge}, SharedSeamSide{b, topsail ? kSharedRightEdge : kSharedLeftEdge}, kRadialSeam,
             kMinCurvePoints, kMinCurvePoints, true);
}

void CSailZoneContents::flatten_edge_left(Panel2d* first, Panel2d* second)
{
    if (!IsRadialPanel(first) || !IsRadialPanel(second))
        return;
    // A first panel's side of two points is still a seam line to carry the difference.
    constexpr size_t kMinFirstPoints = 2;
    if (IsTopsailRadialZone(m_sail, m_style)) {
        Transfer(SharedSeamSide{second, kSharedLeftEdge}, RightSide(first), kRadialSeam, kMinCurvePoints, kMinFirstPoints, true);
        return;
    }
    Transfer(RightSide(second), SharedSeamSide{first, kSharedLeftEdge}, kRadialSeam, kMinCurvePoints, kMinFirstPoints, true);
}

void CSailZoneContents::flatten_edge_vert(Panel2d* a, Panel2d* b)
{
    if (!IsRadialPanel(a) || !IsRadialPanel(b))
        return;
    const bool added = static_cast<RadialPanel2d*>(a)->GetnRightExtra() > 0 && a->GetLeech();
    // On the leech a's added right part is the seam only where the seam runs from the top
    // edge to the leech; from the bottom to the leech it is the leech above the seam,
    // whose shape is no part of the seam: each side is the one the seam's ends tell.
    const seamedgereshape::SharedSides sides =
        seamedgereshape::SharedSeam(a, added ? kSharedAddedEdge : kSharedRightEdge, b);
    Transfer(SharedSeamSide{a, sides.a}, SharedSeamSide{b, sides.b}, kVerticalSeam, kMinCurvePoints, kMinCurvePoints, true);
}

void CSailZoneContents::double_edge_vert(Panel2d* a, Panel2d* b)
{
    seamedgereshape::DoubleVerticalSeam(a, b, kVerticalHalves);
}

void CSailZoneContents::flatten_crosscut(Panel2d* lower, Panel2d* upper)
{
    CrossTransfer(lower, upper, true, SharedStraightBottom());
}

void CSailZoneContents::flatten_crosscut_top(Panel2d* lower, Panel2d* upper, bool replace)
{
    CrossTransfer(lower, upper, replace, false);
}

void CSailZoneContents::flatten_crosscut_bot(Panel2d* lower, Panel2d* upper, bool replace)
{
    CrossTransfer(lower, upper, replace, true);
}

void CSailZoneContents::flatten_edge_fan(Panel2d* lower, Panel2d* upper, bool replace)
{
    if (lower == nullptr || upper == nullptr)
        return;
    if (IsCrossPanel(lower) && IsCrossPanel(upper)) {
        CrossTransfer(lower, upper, replace, SharedStraightBottom());
        return;
    }
    int bottom = kSharedBottomEdge;
    if (IsRadialPanel(upper)) {
        if (static_cast<RadialPanel2d*>(upper)->GetnBottomExtra() >= 1) {
            bottom = kSharedAddedEdge;
        } else if (IsCrossPanel(lower)) {
            int second = -1;
            upper->GetAlignmentEdges(bottom, second);
        }
    }
    // A lower panel's top of a single point still takes the difference.
    constexpr size_t kMinLowerPoints = 1;
    const SharedSeamSide top{lower, kSharedTopEdge};
    const SharedSeamSide base{upper, bottom};
    if (SharedStraightBottom())
        Transfer(base, top, kCrossSeam, kMinCurvePoints, kMinLowerPoints, replace);
    else
        Transfer(top, base, kCrossSeam, kMinLowerPoints, kMinCurvePoints, replace);
}

std::unique_ptr<Panel2d> CSailZoneContents::MirroredRadial(RadialPanel2d* source, RadialPanel2d* place, int index,
                                                           bool last)
{
    auto copy = std::make_unique<RadialPanel2d>(source);
    copy->Replace3DPoints(place);
    // A fan zone's panels have no extra edge or trimmed right side to lose.
    if (m_style != PanelEnums::ZONE_FAN_CUT) {
        copy->TrimExtra();
        if (last)
            copy->TrimRight();
    }
    copy->Flip();
    copy->SetSpinFlip();
    copy->SetAlginment(static_cast<PanelEnums::EnumMaterialAlignment_t>(GetAlignment(index)));
    copy->AddSewingMarkDetail();
    // The mirror of the other half's luff is this half's leech.
    if (source->GetLuff()) {
        copy->SetLuff(false);
        copy->SetLeech(true);
    }
    return copy;
}

void CSailZoneContents::SymmetricReplace(Panel2d** other, int count)
{
    if (other == nullptr || count <= 0 || m_devPanels.empty() || count != GetNumDevPanels())
        return;
    for (int i = 0; i < count; ++i) {
        const int mine = m_style == PanelEnums::ZONE_VERTICAL ? count - 1 - i : i;
        std::unique_ptr<Panel2d>& place = m_devPanels[static_cast<size_t>(mine)];
        if (place == nullptr)
            continue;
        if (IsRadialPanel(other[i])) {
            // The copy needs this half's own 3D points, which only a radial panel holds.
            if (!IsRadialPanel(place.get()))
                continue;
            place = MirroredRadial(static_cast<RadialPanel2d*>(other[i]), static_cast<RadialPanel2d*>(place.get()),
                                   i, i == count - 1);
            continue;
        }
        if (!IsCrossPanel(other[i]))
            continue;
        auto copy = std::make_unique<CrossPanel2d>(static_cast<CrossPanel2d*>(other[i]));
        int n = 0;
        Point3i* points = place->GetPoints3d(n);
        copy->Replace3DPoints(points, n);
        copy->Flip();
        copy->SetSpinFlip(true);
        place = std::move(copy);
    }
}
