// A patch ply kept in shape on its sail: its sizes against the sail edges it follows,
// the flat runs along those edges from the patch corner, the free outline fitted
// between their ends and sampled, the outline edits, and the ply's box and direction.
#include "patches/CPatchLayer.h"

#include "geometry/GeomUtil.h"
#include "geometry/ModelRounding.h"
#include "geometry/NewArray.h"
#include "geometry/UnitVector.h"
#include "patches/CPatchOutlineNew.h"
#include "patches/CRadialPatchGores.h"
#include "patches/CSailPatch.h"
#include "patches/PatchLocation.h"
#include "sail/CBasicSail.h"
#include "sail/measure/CSailMeasure.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include <cmath>
#include <memory>
#include <utility>
#include <vector>

namespace {

using unitvector::Unit;

// The outline is sampled this often (20 mm) when the settings give no spacing.
constexpr int kDefaultOutlineSpacing = 2000;

// A gaff topsail's head patch takes the tack's first edge and the clew's second.
constexpr auto kLayerOutlineTopsailHead = static_cast<PatchLocation::Type>(9);

// The chord of a run, last point minus first; (0, 0) without one.
Point2d Chord(const Point2d* run, int n)
{
    // A run of a single point also gives (0, 0), its first and last point being the same.
    return run != nullptr && n > 0 ? run[n - 1] - run[0] : Point2d(0.0, 0.0);
}

// The present size plus how far p lies beyond the run's end along its chord.
double Dragged(double present, const Point2d* run, int n, const Point2d& p)
{
    // Only the part of the drag along the chord counts. For a run from (0, 0) to (10, 0) and a
    // present size of 10, p at (13, 4) gives 13; the 4 sideways is ignored. A point short of the
    // end gives a smaller size.
    if (run == nullptr || n < 1)
        return present;
    const Point2d u = Unit(Chord(run, n));
    const Point2d d = p - run[n - 1];
    return present + d.x * u.x + d.y * u.y;
}

// Turns the points in place by the angle whose cosine is c and sine is s, anticlockwise with y
// upwards: c = 0 and s = 1 take the offset (1, 0) to (0, 1).
void TurnAbout(Point2d* pts, int n, const Point2d& centre, double c, double s)
{
    for (int i = 0; i < n; ++i) {
        const Point2d q = pts[i] - centre;
        pts[i] = Point2d(centre.x + q.x * c - q.y * s, centre.y + q.x * s + q.y * c);
    }
}

} // namespace

// ---- Sizes.

double CPatchLayer::GetSailEdge1Length() const
{
    // The width is a percentage of this edge, as the length is of the second one. Zero stands for
    // no known edge, and callers that divide by it must check first.
    if (m_sail == nullptr || m_parent == nullptr)
        return 0.0;
    CSailMeasure& measure = m_sail->GetMeasure();
    switch (static_cast<int>(m_parent->GetLocation())) {
    case PatchLocation::Head:
        // A standard head patch has the leech as its first edge, any other only the head board.
        // The same percentage therefore means very different widths for the two.
        return m_standardHeadPatch ? measure.GetLeechLength() : m_sail->GetHeadBoardWidth();
    case PatchLocation::Tack:
    case kLayerOutlineTopsailHead:
        return m_sail->GetSurfaceLuff();
    case PatchLocation::Clew:
        // With a split clew both edges of the patch lie on the leech: the lower part here, the
        // upper part in GetSailEdge2Length.
        return m_sail->GetSplitClewEnabled() ? m_sail->GetSplitClewLowerLeechLength() : measure.GetFootLength();
    case PatchLocation::ReefLuff:
        if (m_reefUpsideDown)
            return measure.GetFootLength();
        if (m_sail->GetSailType() == CBasicSail::Gaff)
            return static_cast<double>(measure.GetLuffLength()) + m_sail->GetGaffLength();
        return measure.GetLuffLength();
    case PatchLocation::ReefLeech:
        // The foot is the edge only for a plain reef; wrapping around, upside down or roller
        // reefing each move it to the leech.
        if (!m_reefWrapAround && !m_reefUpsideDown && !m_sail->GetUseRollerReefing())
            return measure.GetFootLength();
        return measure.GetLeechLength();
    case PatchLocation::Cunningham:
        return measure.GetLuffLength();
    case PatchLocation::Throat:
        return measure.GetGaffLength();
    case PatchLocation::Peak:
        return measure.GetLeechLength();
    default:
        return 0.0;
    }
}

// The sail edge that the length percentage refers to, chosen by patch location and sail type. It
// yields zero without a sail or parent.
double CPatchLayer::GetSailEdge2Length() const
{
    if (m_sail == nullptr || m_parent == nullptr)
        return 0.0;
    CSailMeasure& measure = m_sail->GetMeasure();
    const CBasicSail::SailType_t type = m_sail->GetSailType();
    switch (static_cast<int>(m_parent->GetLocation())) {
    case PatchLocation::Head:
        return type == CBasicSail::Gaff || type == CBasicSail::Dhow ? measure.GetGaffLength() : measure.GetLuffLength();
    case PatchLocation::Tack:
    case PatchLocation::Cunningham:
        return measure.GetFootLength();
    case PatchLocation::Clew:
    case kLayerOutlineTopsailHead:
        return m_sail->GetSplitClewEnabled() ? m_sail->GetSplitClewUpperLeechLength() : measure.GetLeechLength();
    case PatchLocation::ReefLuff:
        return m_reefWrapAround || m_reefUpsideDown ? measure.GetLuffLength() : measure.GetFootLength();
    case PatchLocation::ReefLeech:
        // Roller reefing is tested first and so wins over an upside-down reef.
        if (m_sail->GetUseRollerReefing())
            return measure.GetLeechLength();
        return m_reefUpsideDown ? measure.GetFootLength() : measure.GetLeechLength();
    case PatchLocation::Throat:
        return measure.GetLengthToThroat();
    case PatchLocation::Peak:
        return type == CBasicSail::Main ? static_cast<double>(m_sail->GetHeadBoardWidth()) : measure.GetGaffLength();
    default:
        return 0.0;
    }
}

// Zero, negative and NaN percentages leave the old length in place, though the ply is still marked
// as changed. A symmetric head patch has one size, so its width is copied from the length, as
// SetWidth copies the other way.
void CPatchLayer::SetLength(double percent)
{
    if (percent > 0.0)
        m_length = percent;
    if (IsSymmetricHeadPatch())
        m_width = m_length;
    MarkChanged();
}

void CPatchLayer::SetWidth(double percent)
{
    // A ply wider than the whole head board is brought back to it whatever is asked.
    if (IsAt(PatchLocation::Head) && !m_standardHeadPatch && m_width > 100.0)
        m_width = 100.0;
    else if (percent > 0.0)
        m_width = percent;
    if (IsSymmetricHeadPatch())
        m_length = m_width;
    MarkChanged();
}

// Converts to a percentage of the second edge: 500 along an edge of 10000 is 5. The zero passed
// for a missing edge is ignored by SetLength, so the old length stays.
void CPatchLayer::SetLengthAbs(double length)
{
    const double edge = GetSailEdge2Length();
    // Against an edge of no length the percentage would be infinite.
    SetLength(edge > 0.0 ? length * 100.0 / edge : 0.0);
}

// The same conversion against the first edge, which for a head ply that is not a standard head
// patch is the board's width.
void CPatchLayer::SetWidthAbs(double width)
{
    const double edge = GetSailEdge1Length();
    SetWidth(edge > 0.0 ? width * 100.0 / edge : 0.0);
}

// Tells what the length would be with the end of the second edge dragged to p, without storing it.
double CPatchLayer::GetLengthAbs(Point2d p)
{
    UpdateOutline(false);
    return Dragged(GetLengthAbs(), m_edge2Points, m_numEdge2Points, p);
}

// The dragged length is measured on the present outline before the new one is stored. The return
// value is the length really held afterwards, which differs from the drag if the percentage was
// refused, as when p lies behind the corner.
double CPatchLayer::SetLengthAbs(Point2d p)
{
    SetLengthAbs(GetLengthAbs(p));
    SetOutlineDirty();
    return GetLengthAbs();
}

double CPatchLayer::GetWidthAbs(Point2d p)
{
    UpdateOutline(false);
    return Dragged(GetWidthAbs(), m_edge1Points, m_numEdge1Points, p);
}

// Works as the length does, on the first edge. The caller should go on with the returned width,
// because SetWidth may hold a different one from that asked for.
double CPatchLayer::SetWidthAbs(Point2d p)
{
    SetWidthAbs(GetWidthAbs(p));
    SetOutlineDirty();
    return GetWidthAbs();
}

// The reef base is a percentage of the sail's surface foot, whichever reef patch the ply belongs
// to.
double CPatchLayer::GetReefBaseWidthAbs()
{
    return m_sail != nullptr ? m_sail->GetSurfaceFoot() * m_reefBaseWidth / 100.0 : 0.0;
}

void CPatchLayer::SetReefBaseWidth(double percent)
{
    if (percent > 0.0)
        m_reefBaseWidth = percent;
    MarkChanged();
}

void CPatchLayer::SetReefBaseWidthAbs(double width)
{
    const double percent = m_sail != nullptr ? width * 100.0 / m_sail->GetSurfaceFoot() : 0.0;
    if (percent > 0.0)
        m_reefBaseWidth = percent;
    MarkChanged();
}

double CPatchLayer::GetReefBaseWidthAbs(Point2d p)
{
    UpdateOutline(false);
    return Dragged(GetReefBaseWidthAbs(), m_reefBasePoints, m_numReefBasePoints, p);
}

// Dragging the base measures along the cached base run. Without such a run Dragged hands back the
// present width, so nothing moves.
double CPatchLayer::SetReefBaseWidthAbs(Point2d p)
{
    SetReefBaseWidthAbs(GetReefBaseWidthAbs(p));
    SetOutlineDirty();
    return GetReefBaseWidthAbs();
}

// Length over width in absolute sizes: 10 percent of 8000 against 20 percent of 2000 is 800 / 400
// = 2. A zero width or edge gives infinity or NaN, which ScaleLengthsFixedAspectRatio turns away.
double CPatchLayer::CalculateEdgeAspectRatio() const
{
    return (m_length * GetSailEdge2Length() / 100.0) / (m_width * GetSailEdge1Length() / 100.0);
}

void CPatchLayer::ScaleLengthsFixedAspectRatio()
{
    if (m_parent == nullptr)
        return;
    const double r = CalculateEdgeAspectRatio();
    // A ply or a stored ratio without size would be scaled to infinity.
    const auto usable = [](double x) { return std::isfinite(x) && x > 0.0; };
    if (!usable(r) || !usable(m_edgeAspectRatio))
        return;
    // One size is kept and the other adjusted, depending on the corner. With a present ratio of 2
    // and a stored ratio of 1, the first group doubles the width and the second halves the length;
    // both end at 1.
    switch (m_parent->GetLocation()) {
    case PatchLocation::Head:
    case PatchLocation::Clew:
    case PatchLocation::ReefLeech:
    case PatchLocation::Throat:
        SetWidth(r / m_edgeAspectRatio * m_width);
        break;
    case PatchLocation::Tack:
    case PatchLocation::ReefLuff:
    case PatchLocation::Cunningham:
    case PatchLocation::Peak:
        SetLength(m_edgeAspectRatio / r * m_length);
        break;
    default:
        break;
    }
}

void CPatchLayer::ScaleAll(double f)
{
    // Written as a negation so that NaN is refused along with zero and negative factors.
    if (!(f > 0.0))
        return;
    SetLength(m_length * f);
    // SetLength has already copied the new size into the width of a symmetric head patch. Scaling
    // the width as well would apply the factor twice: 10 by 1.2 would end at 14.4 instead of 12.
    if (!IsSymmetricHeadPatch())
        SetWidth(m_width * f);
    if (m_reefBaseWidth * f > 0.0)
        m_reefBaseWidth *= f;
    MarkChanged();
    if (m_outline != nullptr)
        m_outline->Scale(f);
    MarkChanged();
}

// ---- The flat ply.

void CPatchLayer::UpdateOutline(bool addPoint)
{
    // The getters call this freely, since it does nothing while the cache is current; addPoint is
    // ignored then too. The early returns below leave the flag set, so a ply that still lacks its
    // parent, outline or edges is tried again at the next call.
    if (!m_outlineDirty)
        return;
    // Sizes in the old form are converted once, before the parent is asked for the runs of this
    // ply.
    if (m_convertOldLengthWidth) {
        ConvertOldLengthWidth();
        m_convertOldLengthWidth = false;
    }
    // The ply owns these arrays, and the getters hand out the same pointers, so a rebuild
    // invalidates whatever a caller still holds. Pointers and counts are cleared together before
    // the early returns, which keeps a later call from deleting them twice.
    delete[] m_edge1Points;
    delete[] m_edge2Points;
    delete[] m_curvePoints;
    m_edge1Points = m_edge2Points = m_curvePoints = nullptr;
    m_numEdge1Points = m_numEdge2Points = m_numCurvePoints = 0;
    if (m_parent == nullptr || m_outline == nullptr)
        return;
    m_edge1Points = m_parent->GetEdge1Points(this, m_numEdge1Points, false);
    m_edge2Points = m_parent->GetEdge2Points(this, m_numEdge2Points, false);
    m_edge1Angle = m_parent->GetEdge1Angle(this);
    m_edge2Angle = m_parent->GetEdge2Angle(this);
    const GlobalSettings* settings = GetGlobalSettings();
    int spacing = settings != nullptr ? settings->GetPatchOutlineSegmentLimit() : 0;
    if (spacing < 1)
        spacing = kDefaultOutlineSpacing;
    if (m_edge1Points == nullptr || m_edge2Points == nullptr || m_numEdge1Points < 1 || m_numEdge2Points < 1)
        return;

    // These are the cached runs themselves, not copies: turning them or moving a corner below
    // changes what the getters return.
    Point2d* e1 = m_edge1Points;
    Point2d* e2 = m_edge2Points;
    const int n1 = m_numEdge1Points;
    const int n2 = m_numEdge2Points;
    const bool symmetricHead = IsSymmetricHeadPatch();
    if (symmetricHead) {
        // Turned so that the head is symmetric about the vertical through the middle
        // of the two corners.
        const Point2d middle = (e1[0] + e2[0]) / 2.0;
        // The mean direction of the two chords is brought to 270 degrees, straight down. Chords at
        // 250 and 280 degrees have a mean of 265, so both turn by 5 and end at 255 and 285,
        // equally far from the vertical.
        const double o =
            3.0 * modelunits::kPi / 2.0 - (Chord(e2, n2).get_angle() / 2.0 + Chord(e1, n1).get_angle() / 2.0);
        const double c = std::cos(o);
        const double s = std::sin(o);
        TurnAbout(e1, n1, middle, c, s);
        TurnAbout(e2, n2, middle, c, s);
        // The outline gets the far ends and the corner after the turn, so that it is fitted
        // between the points the edges now have.
        m_outline->SetReferencePoints(e1[n1 - 1], e2[n2 - 1], e1[0]);
        // Done once for an outline that awaits refitting: it is turned by the same angle about the
        // same point as the edges, sampled, and fitted again from the samples.
        if (m_refitSymmetricHeadOutline) {
            m_outline->RotateAbout(middle, o);
            int count = 0;
            std::unique_ptr<Point2d[]> samples(m_outline->GetPolylineMinSpacing(count, spacing, true));
            m_outline->FitSymmetricHead(samples.get(), count);
            m_refitSymmetricHeadOutline = false;
        }
    } else {
        m_outline->SetReferencePoints(e1[n1 - 1], e2[n2 - 1], e1[0]);
    }
    // The new point lies to the left of the line from the first end to the second, a quarter of
    // its length away from the middle. Ends at (0, 0) and (8, 0) give (4, 2). On a wrap-around ply
    // control point 1 becomes the pinned one.
    if (addPoint) {
        const Point2d end1 = e1[n1 - 1];
        const Point2d d = e2[n2 - 1] - end1;
        m_outline->AddPoint(end1 + d / 2.0 + Point2d(-d.y / 4.0, d.x / 4.0));
        if (m_reefWrapAround)
            m_reefFixedPoint = 1;
    }
    if (symmetricHead)
        m_outline->MakeSymmetric();
    else
        m_outline->SetSymmetric(false);
    // The old base is dropped even if the ply no longer wraps around, so GetReefBasePoints then
    // returns null and a count of zero.
    delete[] m_reefBasePoints;
    m_reefBasePoints = nullptr;
    m_numReefBasePoints = 0;
    if (m_reefWrapAround) {
        // The reef base closes the ply from its corner; the pinned control point
        // follows its far end.
        m_reefBasePoints = m_parent->GetReefBasePoints(this, m_numReefBasePoints);
        if (m_reefBasePoints != nullptr && m_numReefBasePoints > 0) {
            m_reefBasePoints[0] = e1[0];
            m_outline->UpdatePoint(m_reefFixedPoint, m_reefBasePoints[m_numReefBasePoints - 1]);
        }
    }
    // Sampling comes after the reference points, the added point, the symmetry and the pinned
    // point are set, since each of them can change the shape.
    m_curvePoints = m_outline->GetPolylineMinSpacing(m_numCurvePoints, spacing, false);
    // Without a board the two edges meet in one corner. This also changes the second chord, so it
    // must come before the angle is taken.
    if (!GetHasPatchBoard())
        e2[0] = e1[0];
    const Point2d d1 = Chord(e1, n1);
    const Point2d d2 = Chord(e2, n2);
    // The angle between the chords from their cross and dot products, without sign and between 0
    // and pi. The chords need not be unit vectors: (1, 0) and (0, 2) give atan2(2, 0), a right
    // angle.
    m_layerAngle = std::abs(std::atan2(d1.x * d2.y - d1.y * d2.x, d1.x * d2.x + d1.y * d2.y));
    // Cleared before the seams are built, so a getter called during that step returns the finished
    // runs instead of starting another rebuild.
    m_outlineDirty = false;
    // The stack seams follow the new outline.
    if (m_stackSeams.GetAlignmentEnabled()) {
        if (m_reefWrapAround)
            m_stackSeams.BuildSeamLinesWrapAround(*m_parent, m_curvePoints, m_numCurvePoints, e1, n1, e2, n2,
                                                  m_reefBasePoints, m_numReefBasePoints,
                                                  IsAt(PatchLocation::ReefLeech));
        else
            m_stackSeams.BuildSeamLines(*m_parent, m_curvePoints, m_numCurvePoints, e1, n1, e2, n2,
                                        IsAt(PatchLocation::Head) && m_standardHeadPatch, GetReefUpsideDown());
    }
}

// The array stays the ply's property: the caller must not delete it, and it is valid only until
// the next rebuild. The same holds for the second edge, the reef base and the one-argument
// GetCurvePoints.
Point2d* CPatchLayer::GetEdge1Points(int& n)
{
    UpdateOutline(false);
    n = m_numEdge1Points;
    return m_edge1Points;
}

Point2d* CPatchLayer::GetEdge2Points(int& n)
{
    UpdateOutline(false);
    n = m_numEdge2Points;
    return m_edge2Points;
}

Point2d* CPatchLayer::GetReefBasePoints(int& n)
{
    UpdateOutline(false);
    n = m_numReefBasePoints;
    return m_reefBasePoints;
}

Point2d* CPatchLayer::GetCurvePoints(int& n)
{
    UpdateOutline(false);
    n = m_numCurvePoints;
    return m_curvePoints;
}

// Unlike the one-argument form, this returns an array separate from the cached curve. When the
// first edge is missing it returns null with n at zero and leaves corner untouched.
Point2d* CPatchLayer::GetCurvePoints(int& n, Point2d& corner)
{
    UpdateOutline(false);
    n = 0;
    if (m_edge1Points == nullptr || m_numEdge1Points < 1)
        return nullptr;
    corner = m_edge1Points[0];
    std::vector<Point2d> points;
    // A standard head patch has its corner put in front of the curve, so 50 samples come back as
    // 51 points.
    if (m_standardHeadPatch)
        points.push_back(corner);
    if (m_curvePoints != nullptr)
        points.insert(points.end(), m_curvePoints, m_curvePoints + m_numCurvePoints);
    return newarray::Copy(points, n);
}

// Being const, this cannot refresh the outline. It reads whatever run is cached, so call
// UpdateOutline first if sizes may have changed.
Point2d CPatchLayer::GetEdge2Orig() const
{
    return m_edge2Points != nullptr && m_numEdge2Points > 0 ? m_edge2Points[0] : Point2d(0.0, 0.0);
}

double CPatchLayer::GetLayerAngle()
{
    UpdateOutline(false);
    return m_layerAngle;
}

int CPatchLayer::GetNumControlPoints() const { return m_outline != nullptr ? m_outline->GetNumControlPoints() : 2; }

BezierChainD* CPatchLayer::GetBezierChain() { return m_outline != nullptr ? m_outline->GetBezierChain() : nullptr; }

bool CPatchLayer::GetOutlineStyleSpline() const { return m_outline != nullptr && m_outline->GetIsSpline(); }

void CPatchLayer::SetOutlineStyleSpline(bool on)
{
    // Setting the style it already has returns early and spares the ply and its gores a rebuild.
    if (m_outline == nullptr || m_outline->GetIsSpline() == on)
        return;
    m_outline->SetIsSpline(on);
    SetOutlineDirty();
    if (m_gores != nullptr)
        m_gores->SetGoresDirty();
}

Point2d CPatchLayer::GetAligmentVector()
{
    UpdateOutline(false);
    const Point2d u1 = Unit(Chord(m_edge1Points, m_numEdge1Points));
    const Point2d u2 = Unit(Chord(m_edge2Points, m_numEdge2Points));
    if (m_parent == nullptr)
        return Point2d(0.0, 0.0);
    switch (static_cast<int>(m_parent->GetLocation())) {
    case PatchLocation::Head:
    case kLayerOutlineTopsailHead:
        // The mean of two unit vectors is shorter than one unless they agree: (1, 0) and (0, 1)
        // give (0.5, 0.5), about 0.71 long. Callers may rely on its direction but not on its
        // length.
        return (u1 + u2) / 2.0;
    case PatchLocation::Clew:
    case PatchLocation::ReefLeech:
        return u2;
    case PatchLocation::Tack:
    case PatchLocation::ReefLuff:
    case PatchLocation::Cunningham:
    case PatchLocation::Throat:
    case PatchLocation::Peak:
        return u1;
    default:
        return Point2d(0.0, 0.0);
    }
}

// Without a sampled curve min and max are left as the caller passed them, so they should hold
// something sensible beforehand.
void CPatchLayer::GetBoundingBox(Point2d& min, Point2d& max)
{
    UpdateOutline(false);
    if (m_curvePoints == nullptr || m_numCurvePoints < 1)
        return;
    min = max = m_curvePoints[0];
    // The kernel's box starts afresh on each line; the ply's box grows over all three.
    const auto widen = [&min, &max](Point2d* pts, int n) {
        // The box so far is the starting value, so a run for which the call writes nothing leaves
        // it unchanged.
        Point2d lo = min;
        Point2d hi = max;
        GeomUtil::GetPolylineBoundingBox(pts, n, lo, hi);
        min = Point2d::min(min, lo);
        max = Point2d::max(max, hi);
    };
    widen(m_curvePoints, m_numCurvePoints);
    widen(m_edge1Points, m_numEdge1Points);
    widen(m_edge2Points, m_numEdge2Points);
}

// ---- Outline edits.

void CPatchLayer::AddPoint(Point2d p)
{
    if (m_outline == nullptr)
        return;
    // The pinned index must keep naming the same control point. With point 2 pinned, an insertion
    // at 1 or 2 moves it to 3, while one at 3 leaves it at 2.
    const int index = m_outline->AddPoint(p);
    // Index 0 means nothing was inserted: the pinned point stays where it is.
    if (m_reefWrapAround && index >= 1 && index <= m_reefFixedPoint)
        ++m_reefFixedPoint;
    MarkChanged();
}

// The pinned point cannot be deleted, since UpdateOutline ties it to the end of the reef base.
// Removing an earlier point shifts it down: with 2 pinned, deleting 1 makes it 1.
void CPatchLayer::DeletePoint(int index)
{
    if (m_outline != nullptr && index != m_reefFixedPoint) {
        m_outline->DeletePoint(index);
        if (index < m_reefFixedPoint)
            --m_reefFixedPoint;
    }
    MarkChanged();
}

void CPatchLayer::UpdatePoint(Point2d p, int index)
{
    // The pinned point cannot be dragged; it moves only with the reef base, in UpdateOutline.
    if (m_outline != nullptr && index != m_reefFixedPoint)
        m_outline->UpdatePoint(index, p);
    MarkChanged();
}

bool CPatchLayer::IsPointOnOutline(Point2d p, double tolerance)
{
    return m_outline != nullptr && m_outline->IsPointOnLine(p, tolerance);
}

void CPatchLayer::SnapToSelectedOutline(CPatchLayer* other)
{
    // Both plies must wrap around or neither, because the pinned index is taken over together with
    // the outline. A ply that does not wrap gets -1, which matches no control point.
    if (other == nullptr || other->m_reefWrapAround != m_reefWrapAround || m_outline == nullptr)
        return;
    m_outline->SnapToOutline(other->m_outline);
    m_reefFixedPoint = m_reefWrapAround ? other->m_reefFixedPoint : -1;
    MarkChanged();
}

void CPatchLayer::MirrorOutline(bool negateX, bool negateY)
{
    if (m_outline != nullptr)
        m_outline->Mirror(negateX, negateY);
    // Mirroring in one axis exchanges the two edges and with them the sizes. Mirroring in both is
    // a half turn, which keeps the edges in order.
    if (negateX != negateY)
        std::swap(m_length, m_width);
    MarkChanged();
}

void CPatchLayer::SwapEdgeWidths()
{
    std::swap(m_length, m_width);
    if (m_outline == nullptr)
        return;
    m_outline->SwapAxes();
    // Swapping the axes reverses the order of the control points, so the pinned index is counted
    // from the other end: with five points, 1 becomes 3.
    if (m_reefWrapAround)
        m_reefFixedPoint = (m_outline->GetNumControlPoints() - 2) - m_reefFixedPoint + 1;
}

void CPatchLayer::RotateOutline(double /*angle*/)
{
    if (m_outline != nullptr)
        m_outline->SetDirty();
    SetOutlineDirty();
    if (m_gores != nullptr)
        m_gores->SetGoresDirty();
}

// Gives the two points between which the free outline runs. On a wrap-around reef the end of the
// base replaces that of one edge: the second at the luff, the first at the leech. On false, a may
// already have been written, so neither point should be used.
bool CPatchLayer::GetExportReferencePoints(Point2d& a, Point2d& b)
{
    UpdateOutline(false);
    const auto last = [](const Point2d* run, int n, Point2d& out) {
        if (run == nullptr || n < 1)
            return false;
        out = run[n - 1];
        return true;
    };
    if (m_reefWrapAround && IsAt(PatchLocation::ReefLuff))
        return last(m_edge1Points, m_numEdge1Points, a) && last(m_reefBasePoints, m_numReefBasePoints, b);
    if (m_reefWrapAround && IsAt(PatchLocation::ReefLeech))
        return last(m_reefBasePoints, m_numReefBasePoints, a) && last(m_edge2Points, m_numEdge2Points, b);
    return last(m_edge1Points, m_numEdge1Points, a) && last(m_edge2Points, m_numEdge2Points, b);
}

// Counterpart of SetOutlineExportData: the outline is applied to the end points the ply has on its
// present sail. A wrap-around ply away from the two reef corners is left out by both, but is still
// marked as changed here.
void CPatchLayer::ScaleImportedOutline()
{
    const bool wrapElsewhere =
        m_reefWrapAround && !IsAt(PatchLocation::ReefLuff) && !IsAt(PatchLocation::ReefLeech);
    Point2d a;
    Point2d b;
    if (!wrapElsewhere && m_outline != nullptr && GetExportReferencePoints(a, b))
        m_outline->ApplyExportData(a, b);
    MarkChanged();
}

// Stores the outline's export data against its present end points. If either point is missing
// nothing is stored.
void CPatchLayer::SetOutlineExportData()
{
    if (m_reefWrapAround && !IsAt(PatchLocation::ReefLuff) && !IsAt(PatchLocation::ReefLeech))
        return;
    Point2d a;
    Point2d b;
    if (m_outline != nullptr && GetExportReferencePoints(a, b))
        m_outline->StoreExportData(a, b);
}

// ---- Stack seams.

int CPatchLayer::GetNumStackSeams()
{
    // DevelopPatches has to run before the seams are counted, as it does in DrawPrintout before
    // they are printed.
    DevelopPatches(true);
    return m_stackSeams.GetNumSeams();
}
