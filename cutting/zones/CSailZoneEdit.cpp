// The design editor's drags on the zone tree in the flat view: a zone's boundary cut
// follows the mouse within its neighbours, the curve of its top cut takes the handle's
// point, and a seam end dragged onto a zone boundary finds the zone whose seams it
// snaps to.
#include "cutting/zones/CSailZone.h"

#include "cutting/zones/UIInputState.h"
#include "cutting/zones/newPanelSelectPoint.h"
#include "geometry/GeomUtil.h"
#include "geometry/ModelRounding.h"
#include "geometry/curves/SailSurface.h"
#include "geometry/selectPoint.h"
#include "sail/CBasicSail.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

// The flat view's mapping of a model point: x across (mirrored about the origin when
// flipped), z up.
Point2i ToScreen(const Point3i& p, Point2i origin, double scale, bool flip)
{
    // The scaled distance is rounded before it is mirrored, so the flipped view is an exact pixel
    // mirror of the plain one. With p.x 300, scale 0.1 and origin.x 500, x is 30 and the point
    // lands at 530, or at 470 when flipped. Screen y grows downward, so z is subtracted.
    const int x = modelunits::roundHalfUp(p.x * scale);
    return Point2i(flip ? origin.x - x : origin.x + x, origin.y - modelunits::roundHalfUp(p.z * scale));
}

double Distance(Point2i a, Point2i b) { return (a - b).norm(); }

// While valid is false the edge had no points, and first and last hold nothing that belongs to it.
struct EdgeEnds {
    bool valid = false;
    Point3i first;
    Point3i last;
};

// The ends of one of a zone's edges (asked for through get).
EdgeEnds Ends(CSailZone& zone, Point3i* (CSailZone::*get)(int&))
{
    // The end points are copied out, so the result does not depend on the edge array staying as it
    // is. A null array or a count of zero leaves valid false; a single point gives the same first
    // and last.
    int n = 0;
    Point3i* pts = (zone.*get)(n);
    EdgeEnds e;
    if (pts != nullptr && n > 0) {
        e.valid = true;
        e.first = pts[0];
        e.last = pts[n - 1];
    }
    return e;
}

// The mouse in units of a screen chord: along runs from 0 at the chord's first point
// to 1 at its last; offset is the distance across it, its sign kept on the same side
// of the sail whether the view is flipped or not.
struct ChordFrame {
    Point2i start;
    Point2i end;
    double length = 0.0;
    double angle = 0.0;
    bool flip = false;

    // Nothing here guards against a and b falling on the same pixel. Measure divides by length, so
    // the caller has to rule out a zero length first, as DragTopCutCurve does.
    ChordFrame(Point2i a, Point2i b, bool flipped) : start(a), end(b), length(Distance(a, b)), flip(flipped)
    {
        angle = Point3i(b.x - a.x, 0, b.y - a.y).get_angleXZ();
    }
    // The point taken from the chord's end and turned by minus (angle + pi), so that
    // its first component counts back from the end.
    void Measure(Point2i p, double& along, double& offset) const
    {
        // For a chord from (0,0) to (100,0) and p at (25,10), d is (-75,10) and theta is pi. That
        // gives first 0.75 and second -0.1, so along is 0.25 and offset 0.1. Mirrored, the chord
        // ends at (-100,0) and p is (-25,10): second becomes 0.1, and taking it unnegated gives
        // the same along and offset.
        const Point2i d = p - end;
        const double theta = angle + modelunits::kPi;
        const double first = (d.x * std::cos(theta) + d.y * std::sin(theta)) / length;
        const double second = (-d.x * std::sin(theta) + d.y * std::cos(theta)) / length;
        along = 1.0 - first;
        offset = flip ? second : -second;
    }
};

bool IsSurfaceCorrected(CBasicSail::SailType_t type)
{
    // For these types DragTopCutCurve measures the handle's offset from a geodesic on the sail's
    // surface. This is a wider set than the types kept symmetric, which is Spinnaker alone.
    return type == CBasicSail::Spinnaker || type == CBasicSail::Asym || type == CBasicSail::Dhow;
}

} // namespace

// Works downward only: this zone, its contents and then its sub-zones by recursion. Neither the
// parent nor a neighbouring zone is marked from here.
void CSailZone::MarkEditedBoundariesDirty()
{
    m_boundaryDirty = true;
    m_contents.SetBoundaryDirty();
    for (CSailZone* zone : m_zones)
        zone->MarkEditedBoundariesDirty();
}

// Moves this zone's top cut and, with it, the bottom cut of the next zone, since the two describe
// one shared line. Locations 0 and 4 drag the cut's left end, 1 and 5 its right, 2 its top, 3 its
// bottom, and 6 shifts the whole cut. For 0 to 5 the mouse becomes a fraction t, which is limited
// and returned in value; 6 adds a step to both ends and moves handleScreen instead.
void CSailZone::DragBoundary(Point2i origin, double scale, int location, Point2i& handleScreen, double& value,
                             Point2i mouse, bool flip, bool heightRatio)
{
    CSailZone* owner = m_parent != nullptr ? m_parent : this;
    CSailZone* prev = owner->GetPrevZone(this);
    CSailZone* next = owner->GetNextZone(this);
    const bool spinnaker = m_sail != nullptr && m_sail->GetSailType() == CBasicSail::Spinnaker;

    // The parent's corners, brought up to date first; the zone's own where the parent
    // has no such edge.
    EdgeEnds bottom, top;
    if (m_parent != nullptr) {
        bottom = Ends(*m_parent, &CSailZone::GetBottomEdge);
        top = Ends(*m_parent, &CSailZone::GetTopEdge);
    }
    if (!bottom.valid)
        bottom = Ends(*this, &CSailZone::GetBottomEdge);
    if (!top.valid)
        top = Ends(*this, &CSailZone::GetTopEdge);
    const Point2i bl = ToScreen(bottom.first, origin, scale, flip);
    const Point2i br = ToScreen(bottom.last, origin, scale, flip);
    const Point2i tl = ToScreen(top.first, origin, scale, flip);
    const Point2i tr = ToScreen(top.last, origin, scale, flip);

    double cutTop = m_topCut.GetTop();
    double cutBottom = m_topCut.GetBottom();
    double cutLeft = m_topCut.GetLeft();
    double cutRight = m_topCut.GetRight();

    // A reference of no length (or a view of no scale) gives no fraction: the cut stays.
    const auto ratio = [](double num, double den, double& t) {
        if (den == 0.0)
            return false;
        t = num / den;
        return std::isfinite(t);
    };

    double t = 0.0;
    double lower = 0.0;
    double upper = 100.0;
    // Stays false when an edge is missing or a reference length is zero. The cuts and value are
    // then left as they were.
    bool moved = false;
    switch (location) {
    case 0:
    case 4:
        // The fraction is the mouse's straight distance from the bottom left corner over the
        // length of the left side. With the side 400 pixels long and the mouse 100 pixels from the
        // corner, t is 0.25. Being a distance, it does not turn negative when the mouse goes below
        // the corner.
        if (!bottom.valid || !top.valid || !ratio(Distance(mouse, bl), Distance(tl, bl), t))
            break;
        lower = prev != nullptr ? prev->m_bottomCut.GetLeft() : 0.0;
        upper = next != nullptr ? next->m_topCut.GetLeft() : 100.0;
        moved = true;
        break;
    case 1:
    case 5: {
        if (!bottom.valid || !top.valid)
            break;
        // By height, only the mouse's y counts, so sideways movement has no effect. With br.y 500,
        // tr.y 100 and mouse.y 300, t is -200 / -400 = 0.5. This ratio is signed: a mouse below
        // the corner gives a negative t, which the limits raise again.
        const bool ok = heightRatio ? ratio(mouse.y - br.y, tr.y - br.y, t)
                                    : ratio(Distance(mouse, br), Distance(tl, br), t);
        if (!ok)
            break;
        lower = prev != nullptr ? prev->m_bottomCut.GetRight() : 0.0;
        upper = next != nullptr ? next->m_topCut.GetRight() : 100.0;
        moved = true;
        break;
    }
    case 2:
    case 3: {
        if (m_parent == nullptr)
            break;
        // Location 2 slides the cut's end along the top edge and 3 along the bottom edge, measured
        // from the edge's first point to its last.
        const EdgeEnds& edge = location == 2 ? top : bottom;
        if (!edge.valid)
            break;
        const Point2i e0 = ToScreen(edge.first, origin, scale, flip);
        const Point2i e1 = ToScreen(edge.last, origin, scale, flip);
        if (!ratio(Distance(mouse, e0), Distance(e1, e0), t))
            break;
        // Both ends of a side cut are held by the neighbours' top ends.
        lower = prev != nullptr ? prev->m_bottomCut.GetTop() : 0.0;
        upper = next != nullptr ? next->m_topCut.GetTop() : 100.0;
        moved = true;
        break;
    }
    case 6: {
        // Copied before SetCut changes this zone, so the ends of the neighbour's cut that are not
        // being dragged are handed back as they stood.
        CSailCut nextBottom;
        if (next != nullptr)
            nextBottom = next->m_bottomCut;
        // A zero left or right marks a cut that runs between the top and bottom edges, so it is
        // shifted sideways. Other cuts run from side to side and are shifted up or down.
        if (cutLeft == 0.0 || cutRight == 0.0) {
            if (cutTop == 0.0 || cutBottom == 0.0 || !bottom.valid)
                break;
            double d = 0.0;
            // The step in pixels goes back to model units through scale, then becomes a fraction
            // of the straight bottom edge. At scale 0.1 a move of 50 pixels is 500 units, and on
            // an edge 5000 long that adds 0.1 to both ends.
            if (scale == 0.0 || !ratio((mouse.x - handleScreen.x) / scale, (bottom.last - bottom.first).norm(), d))
                break;
            // In the flipped view screen x runs against model x, so the step changes sign.
            if (flip)
                d = -d;
            cutTop += d;
            cutBottom += d;
            SetCut(1, cutTop, cutBottom, cutLeft, cutRight);
            if (next != nullptr)
                next->SetCut(0, cutTop, cutBottom, nextBottom.GetLeft(), nextBottom.GetRight());
            // The step is measured from the handle's last position, so the handle has to follow
            // the mouse; otherwise the next call would add the same distance again.
            handleScreen.x = mouse.x;
        } else {
            if (!bottom.valid || !top.valid)
                break;
            double d = 0.0;
            // Screen y grows downward, so handle minus mouse is positive for an upward move. At
            // scale 0.1, 40 pixels up is 400 units; with 8000 between the left ends of the two
            // edges, both ends of the cut rise by 0.05.
            if (scale == 0.0 || !ratio((handleScreen.y - mouse.y) / scale, (top.first - bottom.first).norm(), d))
                break;
            cutLeft += d;
            cutRight += d;
            SetCut(1, cutTop, cutBottom, cutLeft, cutRight);
            if (next != nullptr)
                next->SetCut(0, nextBottom.GetTop(), nextBottom.GetBottom(), cutLeft, cutRight);
            handleScreen.y = mouse.y;
        }
        break;
    }
    default:
        break;
    }

    if (moved) {
        // Should lower ever exceed upper, the result is upper. std::clamp has no defined result in
        // that case.
        t = std::min(std::max(t, lower), upper);
        CSailCut nextBottom;
        if (next != nullptr)
            nextBottom = next->m_bottomCut;
        // own refers to the one end being dragged, so the assignment below changes that end and
        // the other three keep the values read at the start.
        double& own = location == 0 || location == 4 ? cutLeft
                      : location == 1 || location == 5 ? cutRight
                      : location == 2                  ? cutTop
                                                       : cutBottom;
        own = t;
        const bool sides = location == 0 || location == 4 || location == 1 || location == 5;
        if (spinnaker) {
            // The two ends of a spinnaker's cut stay level across its centre line.
            if (sides)
                cutLeft = cutRight = t;
            else
                cutTop = cutBottom = t;
        }
        SetCut(1, cutTop, cutBottom, cutLeft, cutRight);
        if (next != nullptr) {
            double nTop = nextBottom.GetTop();
            double nBottom = nextBottom.GetBottom();
            double nLeft = nextBottom.GetLeft();
            double nRight = nextBottom.GetRight();
            // The neighbour's bottom cut receives the same t at the same end as this zone's top
            // cut, and for a spinnaker at both ends. If the two differed, the zones would gap or
            // overlap along the cut.
            if (spinnaker) {
                if (sides)
                    nLeft = nRight = t;
                else
                    nTop = nBottom = t;
            } else if (location == 0 || location == 4) {
                nLeft = t;
            } else if (location == 1 || location == 5) {
                nRight = t;
            } else if (location == 2) {
                nTop = t;
            } else {
                nBottom = t;
            }
            next->SetCut(0, nTop, nBottom, nLeft, nRight);
        }
        // The caller gets the limited fraction, not the raw one from the mouse, so the handle
        // agrees with the cut.
        value = t;
    }
    // Reached on every path, including those where the drag was refused and no cut changed.
    MarkEditedBoundariesDirty();
}

void CSailZone::UiUpdateBoundaryPos(Point2i origin, double scale, newPanelSelectPoint* handle, Point2i mouse,
                                    bool flip)
{
    if (handle == nullptr)
        return;
    // The handle's screen point and value go in by reference, so DragBoundary updates the handle
    // itself. The right end is measured by distance here, not by height.
    DragBoundary(origin, scale, handle->location, handle->screen, handle->value, mouse, flip, false);
}

void CSailZone::UiUpdateBoundaryPos(Point2i origin, double scale, selectPoint* handle, Point2i mouse, bool flip)
{
    if (handle == nullptr)
        return;
    if (handle->objectType == zone_curve_point) {
        DragTopCutCurve(origin, scale, handle, mouse, flip);
        return;
    }
    // For a boundary handle modelPoint.x carries the cut's fraction rather than a position. It
    // passes through a local double and is written back for locations 0 to 5, the ones for which
    // DragBoundary can set it.
    double value = handle->modelPoint.x;
    const int location = handle->editLocation;
    DragBoundary(origin, scale, location, handle->screenPoint, value, mouse, flip, true);
    if (location >= 0 && location <= 5)
        handle->modelPoint.x = value;
}

// Turns the mouse into a curve point in units of the cut's chord, with along from 0 to 1 and
// offset across it, and stores that in the custom curve or the Bezier handles. The next zone's
// bottom cut then takes over the same ends and curve.
void CSailZone::DragTopCutCurve(Point2i origin, double scale, selectPoint* handle, Point2i mouse, bool flip)
{
    const double left = m_topCut.GetLeft();
    const double right = m_topCut.GetRight();
    int n = 0;
    // A cut whose left and right are both zero, or with either of them at 1, has its curve
    // measured on the zone's right edge; other cuts use the top edge.
    Point3i* chord = (left == 0.0 && right == 0.0) || left == 1.0 || right == 1.0 ? GetRightEdge(n) : GetTopEdge(n);
    if (chord == nullptr || n < 2) {
        MarkEditedBoundariesDirty();
        return;
    }
    const Point3i chordFirst = chord[0];
    const Point3i chordLast = chord[n - 1];
    const ChordFrame frame(ToScreen(chordFirst, origin, scale, flip), ToScreen(chordLast, origin, scale, flip), flip);
    // Both chord ends fall on one pixel, for instance when zoomed far out. Measure would divide by
    // zero.
    if (frame.length == 0.0) {
        MarkEditedBoundariesDirty();
        return;
    }
    double along = 0.0;
    double offset = 0.0;
    frame.Measure(mouse, along, offset);

    const CBasicSail::SailType_t type = m_sail != nullptr ? m_sail->GetSailType() : CBasicSail::Main;
    if (m_sail != nullptr && IsSurfaceCorrected(type)) {
        // The cut runs along the surface, not the straight chord: the offset is taken
        // from the geodesic's line rather than from the chord.
        int g = 0;
        std::unique_ptr<Point3i[]> geodesic(m_sail->GetSurface(0.0).ComputeGeodesic(chordFirst, chordLast, g, 1.0));
        if (geodesic != nullptr && g >= 2) {
            std::vector<Point2i> screen(static_cast<size_t>(g));
            for (int i = 0; i < g; ++i)
                screen[static_cast<size_t>(i)] = ToScreen(geodesic[i], origin, scale, flip);
            Point2i straight[2] = {frame.start, frame.end};
            // Both points are taken at the same percentage as the mouse, so the difference in
            // their offsets is the geodesic's bow at that place. With the mouse at 0.12, the
            // geodesic at 0.05 and the chord at 0, the stored offset is 0.07. Without a usable
            // geodesic the offset from the chord stands.
            const Point2i onGeodesic = GeomUtil::PointOnPolyLineChordPercentage(screen.data(), g, along * 100.0);
            const Point2i onChord = GeomUtil::PointOnPolyLineChordPercentage(straight, 2, along * 100.0);
            double unused = 0.0;
            double geodesicOffset = 0.0;
            double chordOffset = 0.0;
            frame.Measure(onGeodesic, unused, geodesicOffset);
            frame.Measure(onChord, unused, chordOffset);
            offset = offset - geodesicOffset + chordOffset;
        }
    }

    // A mouse at or beyond the chord's ends moves no point. The copy to the next zone and the
    // dirty marking below still happen.
    if (along > 0.0 && along < 1.0) {
        const bool spinnaker = type == CBasicSail::Spinnaker;
        const int index = handle->subIndex;
        if (m_topCut.IsUserCustomCurved()) {
            CEditableCurve& curve = m_topCut.GetCustomCurve();
            const int count = curve.GetNumPoints();
            if (!spinnaker) {
                curve.UpdatePoint(index, Point2d(along, offset), false, false, false);
            } else if (index >= 0 && index < count) {
                // The curve stays symmetric about the spinnaker's centre line.
                const int mirror = count - 1 - index;
                if (mirror == index) {
                    curve.UpdatePoint(index, Point2d(0.5, offset), false, true, false);
                } else {
                    // The dragged point stays in its own half, so it cannot change places with its
                    // mirror. With 5 points, dragging index 1 to 0.6 holds it at 0.49 and puts
                    // index 3 at 0.51.
                    along = index < count / 2 ? std::min(along, 0.49) : std::max(along, 0.51);
                    curve.UpdatePoint(index, Point2d(along, offset), false, true, false);
                    curve.UpdatePoint(mirror, Point2d(1.0 - along, offset), false, true, false);
                }
                // An odd count has a middle point, which is put back on the centre line at 0.5
                // with its height kept, even when another pair was dragged.
                if (count % 2 == 1) {
                    const int middle = count / 2;
                    curve.UpdatePoint(middle, Point2d(0.5, curve.GetPoint(middle).y), false, true, false);
                    // The points are put in order again through the curve's one
                    // sorting path, a change of a point's x: the first point's x is
                    // moved off and back.
                    const Point2d keep = curve.GetPoint(0);
                    curve.UpdatePoint(0, Point2d(keep.x + 1.0, keep.y), false, true, false);
                    curve.UpdatePoint(0, keep, false, false, false);
                }
            }
        } else if (m_topCut.IsBezierCurved()) {
            switch (index) {
            case 0:
                // On a spinnaker the other handle is set as the mirror image: T1 at 0.3 puts T2 at
                // 0.7 with the same offset.
                m_topCut.SetT1(Point2d(along, offset));
                if (spinnaker)
                    m_topCut.SetT2(Point2d(1.0 - along, offset));
                break;
            case 1:
                m_topCut.SetT2(Point2d(along, offset));
                if (spinnaker)
                    m_topCut.SetT1(Point2d(1.0 - along, offset));
                break;
            case 2:
                m_topCut.SetBezierMidPoint(Point2d(0.5, offset));
                break;
            case 3:
                // The handle's length is its distance from the middle, held between 0.05 and 0.45.
                // An along of 0.2 gives 0.3; 0.48, or a mouse past the middle, gives 0.05.
                m_topCut.SetBezierMidHandleLength(std::clamp(0.5 - along, 0.05, 0.45));
                break;
            default:
                break;
            }
        }
    }

    if (m_parent != nullptr) {
        if (CSailZone* next = m_parent->GetNextZone(this)) {
            next->SetCut(0, m_topCut.GetTop(), m_topCut.GetBottom(), m_topCut.GetLeft(), m_topCut.GetRight());
            next->m_bottomCut.CopyCurveData(m_topCut);
        }
    }
    MarkEditedBoundariesDirty();
}

namespace {

// The first sub-zone whose cut end (read by end) lies nearest to target, closer than 1;
// with exact, only one lying exactly on it.
template <typename End>
CSailZone* SubZoneAt(const std::vector<CSailZone*>& zones, double target, bool exact, End end)
{
    // The strict comparison lets the first zone win a tie, and a zone a full 1 away or more is not
    // taken. For target 0.4 and ends 0.1, 0.35 and 0.6 the second is chosen. No match, or an empty
    // list, returns null.
    CSailZone* best = nullptr;
    double bestDifference = 1.0;
    for (CSailZone* z : zones) {
        const double difference = std::fabs(end(z) - target);
        if (exact) {
            if (difference == 0.0)
                return z;
        } else if (difference < bestDifference) {
            best = z;
            bestDifference = difference;
        }
    }
    return best;
}

} // namespace

// Finds the zone across the boundary on which the dragged seam end lies, or null if there is none,
// in which case the callers do nothing. With nearest false a sub-zone's cut end has to equal this
// zone's exactly; with nearest true the closest one serves, and some cases fall back to a
// neighbour within the same parent.
CSailZone* CSailZone::SnapPartner(int location, double value, bool nearest)
{
    CSailZone* parent = m_parent;
    if (parent == nullptr)
        return nullptr;
    CSailZone* grandparent = parent->m_parent;
    switch (location) {
    case 2: {
        if (parent->IsRoot())
            return parent->GetNextZone(this);
        // Below the root, the zone across the top edge belongs to the parent's next sibling, so
        // the search goes up one level and down again. A sibling that is not divided is itself the
        // partner.
        CSailZone* sibling = grandparent != nullptr ? grandparent->GetNextZone(parent) : nullptr;
        if (sibling == nullptr)
            return nearest ? parent->GetNextZone(this) : nullptr;
        if (sibling->m_zones.empty())
            return sibling;
        return SubZoneAt(sibling->m_zones, m_bottomCut.GetTop(), !nearest,
                         [](CSailZone* z) { return z->m_bottomCut.GetBottom(); });
    }
    case 3: {
        if (parent->IsRoot()) {
            if (nearest && m_mitre)
                return parent->GetNextZone(this);
            CSailZone* below = parent->GetPrevZone(this);
            // A zone below with fewer than two sub-zones is taken whole, as there is no choice to
            // make between them.
            if (below == nullptr || below->m_zones.size() < 2)
                return below;
            const double v = value / 100.0;
            // Both comparisons are strict, so a value exactly on a cut between two sub-zones
            // matches neither.
            for (CSailZone* z : below->m_zones)
                if (z->m_bottomCut.GetBottom() < v && v < z->m_topCut.GetBottom())
                    return z;
            return nearest ? below : nullptr;
        }
        CSailZone* sibling = grandparent != nullptr ? grandparent->GetPrevZone(parent) : nullptr;
        CSailZone* found = sibling != nullptr ? SubZoneAt(sibling->m_zones, m_bottomCut.GetBottom(), !nearest,
                                                          [](CSailZone* z) { return z->m_bottomCut.GetTop(); })
                                              : nullptr;
        // Without a match across the parent's bottom edge, the nearest search settles for the
        // previous zone in the same parent.
        if (found == nullptr && nearest)
            return parent->GetPrevZone(this);
        return found;
    }
    case 4:
        return parent->GetPrevZone(this);
    case 5:
        return parent->GetNextZone(this);
    default:
        return nullptr;
    }
}

void CSailZone::UpdateUISnap(Point2i origin, double scale, newPanelSelectPoint* handle, Point2i mouse, bool flip)
{
    if (handle == nullptr)
        return;
    // This handle type asks for an exact match, so seams are snapped only to a sub-zone whose cut
    // end coincides with this zone's.
    if (CSailZone* partner = SnapPartner(handle->location, handle->value, false))
        m_contents.UpdateUISnap(this, partner, origin, scale, handle, mouse, flip);
}

void CSailZone::UpdateUISnap(Point2i origin, double scale, selectPoint* handle, Point2i mouse, bool flip,
                             UIInputState& input)
{
    if (handle == nullptr)
        return;
    // Here the nearest match is accepted, and modelPoint.x again carries the fraction, as it does
    // in the boundary drag.
    if (CSailZone* partner = SnapPartner(handle->editLocation, handle->modelPoint.x, true))
        m_contents.UpdateUISnap(this, partner, origin, scale, handle, mouse, flip, input);
}

void CSailZone::UpdateUI(Point2i origin, double scale, newPanelSelectPoint* handle, Point2i mouse, bool flip)
{
    // The contents are handed the zone that owns them with each call; the drag of a seam inside
    // the zone is worked out there.
    m_contents.UpdateUI(this, origin, scale, handle, mouse, flip);
}

void CSailZone::UpdateUI(Point2i origin, double scale, selectPoint* handle, Point2i mouse, bool flip,
                         UIInputState& input)
{
    m_contents.UpdateUI(this, origin, scale, handle, mouse, flip, input);
}

void CSailZone::NextMaterial(int panel) { m_contents.NextMaterial(this, panel); }

void CSailZone::NextAlignment(int panel) { m_contents.NextAlignment(this, panel); }
