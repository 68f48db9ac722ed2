// The wrap-around reef gores: their binding to the ply, their list and the widths of
// the two sets.
#include "patches/CWrapRadialGores.h"

#include "geometry/GeomUtil.h"
#include "patches/CSailPatch.h"
#include "sail/CBasicSail.h"

#include <algorithm>
#include <cmath>

namespace {

// The secant search: its first step, tolerance (percent of the luff) and rounds.
constexpr double kFirstTrial = 1.005;
// As a percent of the luff, 0.01 on a 10 m luff is 1 mm: the solver stops once the gap left for
// the last gore and the trial width agree this closely.
constexpr double kWrapGoreWidthTolerance = 0.01;
constexpr int kMaxRounds = 12;
// The overlap taken from a sector's outline per gore of the whole set.
constexpr double kOverlapShare = 0.005;

} // namespace

CWrapRadialGores::CWrapRadialGores(CBasicSail* sail, CSailPatch* parent) : CRadialPatchGores(sail, parent) {}

// The edge run, reef base and gore division start empty here: sharing the other object's edge run
// would have both destructors delete the same array.
CWrapRadialGores::CWrapRadialGores(const CWrapRadialGores& other)
    : CRadialPatchGores(other), m_extraSpreadFunction(other.m_extraSpreadFunction)
{
}

CWrapRadialGores& CWrapRadialGores::operator=(const CWrapRadialGores& other)
{
    // Without this check a self-assignment would delete the object's own edge run and drop its
    // binding.
    if (this == &other)
        return *this;
    CRadialPatchGores::operator=(other);
    m_extraSpreadFunction = other.m_extraSpreadFunction;
    // The run along the edge is this object's own: it goes with the binding it belonged to.
    delete[] m_edgeRun;
    m_edgeRun = nullptr;
    m_edgeRunCount = 0;
    m_reefBase = nullptr;
    m_reefBaseCount = 0;
    m_extraWidthsDirty = false;
    return *this;
}

// The reef base is the layer's array and is not freed here.
CWrapRadialGores::~CWrapRadialGores() { delete[] m_edgeRun; }

// A null layer leaves the earlier binding as it was. Otherwise the outline is copied, because it
// may be reversed and its ends moved, while the two edges are kept as bare pointers to what the
// layer returned.
void CWrapRadialGores::SetLayerData(CPatchLayer* layer)
{
    if (layer == nullptr)
        return;
    delete[] m_curvePoints;
    m_curvePoints = nullptr;
    m_numCurvePoints = 0;
    // This comes before the outline is read, so that the copy below is taken from the updated
    // points.
    layer->UpdateOutline(false);
    const bool leech = m_parent != nullptr && m_parent->GetLocation() == PatchLocation::ReefLeech;
    int n = 0;
    const Point2d* curve = layer->GetCurvePoints(n);
    if (curve != nullptr && n > 0) {
        m_curvePoints = new Point2d[static_cast<size_t>(n)];
        for (int i = 0; i < n; ++i)
            m_curvePoints[i] = leech ? curve[n - 1 - i] : curve[i];
        m_numCurvePoints = n;
    }
    // A reef leech ply is laid the other way round: its edges change roles.
    int n1 = 0;
    int n2 = 0;
    Point2d* first = layer->GetEdge1Points(n1);
    Point2d* second = layer->GetEdge2Points(n2);
    m_edge1Points = leech ? second : first;
    m_numEdge1Points = leech ? n2 : n1;
    m_edge2Points = leech ? first : second;
    m_numEdge2Points = leech ? n1 : n2;

    delete[] m_edgeRun;
    m_edgeRun = nullptr;
    m_edgeRunCount = 0;
    if (m_edge1Points != nullptr && m_edge2Points != nullptr && m_numEdge1Points > 0 && m_numEdge2Points > 0) {
        // The two edges share their first point, which goes in once. With 4 points on edge A and 3
        // on edge B the run has 6: B's points 2, 1, 0, then A's 1, 2, 3.
        m_edgeRunCount = m_numEdge1Points + m_numEdge2Points - 1;
        m_edgeRun = new Point2d[static_cast<size_t>(m_edgeRunCount)];
        int k = 0;
        for (int i = m_numEdge2Points - 1; i >= 0; --i)
            m_edgeRun[k++] = m_edge2Points[i];
        for (int i = 1; i < m_numEdge1Points; ++i)
            m_edgeRun[k++] = m_edge1Points[i];
        // Needs the outline copy and both edges in their final order, so it cannot move above the
        // role swap.
        SnapOutlineEndsToEdges();
    }
    m_reefBase = layer->GetReefBasePoints(m_reefBaseCount);
    m_goreDivision = layer->GetGoreDivision();
    m_layerLength = layer->GetLengthAbs();
    m_layerWidth = layer->GetWidthAbs();
    m_patchAngle = 0.0;
    // A run exists only when both edges have points, so the indexing below is valid. The angle is
    // taken between the edges' chords, in radians: chords (3, 0) and (0, 2) give pi/2. An edge of
    // zero length leaves it at 0, and the clamp keeps rounding from pushing the cosine outside the
    // range of acos.
    if (m_edgeRun != nullptr) {
        const Point2d a = m_edge1Points[m_numEdge1Points - 1] - m_edge1Points[0];
        const Point2d b = m_edge2Points[m_numEdge2Points - 1] - m_edge2Points[0];
        const double la = a.norm();
        const double lb = b.norm();
        if (la > 0.0 && lb > 0.0)
            m_patchAngle = std::acos(std::clamp((a.x * b.x + a.y * b.y) / (la * lb), -1.0, 1.0));
    }
    m_layer = layer;
}

void CWrapRadialGores::SnapOutlineEndsToEdges()
{
    // The first gore's near line is edge A's chord and the last gore's outline piece runs
    // to edge B's end: an outline end left a unit inside the sail misses the chord, and the
    // first crossing found is then the outline's other end (a reef leech ply, whose copy
    // is reversed, lost its first gores that way).
    constexpr double kOnEdge = 100.0;
    // Two points are the least that give separate ends; with one, both snaps would act on the same
    // point. An end farther than the tolerance from its edge's last point stays where it is.
    if (m_curvePoints == nullptr || m_numCurvePoints < 2 || m_edge1Points == nullptr || m_edge2Points == nullptr ||
        m_numEdge1Points < 1 || m_numEdge2Points < 1)
        return;
    const Point2d& aEnd = m_edge1Points[m_numEdge1Points - 1];
    const Point2d& bEnd = m_edge2Points[m_numEdge2Points - 1];
    Point2d& first = m_curvePoints[0];
    Point2d& last = m_curvePoints[m_numCurvePoints - 1];
    if ((first - aEnd).norm() <= kOnEdge)
        first = aEnd;
    if ((last - bEnd).norm() <= kOnEdge)
        last = bEnd;
}

void CWrapRadialGores::UpdateGores(CPatchLayer::patch_type type)
{
    const int count = static_cast<int>(m_radialGoreList.size());
    const int n = std::max(m_numGores, 0);
    if (count == n)
        return;
    m_goresDirty = true;
    RadialGore fresh;
    // A placeholder until the set's width is solved; the solver overwrites it for every gore of a
    // marked set.
    fresh.width = -1.0;
    fresh.overlap = 1000;
    fresh.material = static_cast<patch_material>(1);
    if (count == 0) {
        m_widthsDirty = true;
        m_extraWidthsDirty = true;
        fresh.innerWidth = type == CPatchLayer::Gores ? 100.0 : 5.0;
        m_radialGoreList.assign(static_cast<size_t>(n), fresh);
        return;
    }
    if (n == 0) {
        m_radialGoreList.clear();
        return;
    }
    if (m_widthsDirty) {
        // The upper set grows or shrinks at its end, by the reef line.
        fresh.innerWidth = m_radialGoreList.front().innerWidth;
        fresh.overlap = m_radialGoreList.front().overlap;
        // The division is where the upper set ends, so both branches work up to this index. With
        // division 5, growing from 8 to 10 gores puts the new ones at 5 and 6; shrinking from 8 to
        // 6 removes 3 and 4.
        const int at = std::clamp(m_goreDivision, 0, count);
        if (n > count) {
            m_radialGoreList.insert(m_radialGoreList.begin() + at, static_cast<size_t>(n - count), fresh);
        } else {
            const int d = count - n;
            // When more gores go than the upper set holds, the start stops at 0 and the erased
            // range runs on into the lower set. It still ends within the list, since at least one
            // gore remains.
            const int from = std::max(at - d, 0);
            m_radialGoreList.erase(m_radialGoreList.begin() + from, m_radialGoreList.begin() + from + d);
        }
        return;
    }
    if (m_extraWidthsDirty) {
        // The first lower gore is the model for new ones; without a lower set, the last gore is.
        // Its values are copied into the separate new gore, so the reference is no longer needed
        // when the resize moves the list.
        const RadialGore& model = count > m_goreDivision && m_goreDivision >= 0
                                      ? m_radialGoreList[static_cast<size_t>(m_goreDivision)]
                                      : m_radialGoreList.back();
        fresh.innerWidth = model.innerWidth;
        fresh.overlap = model.overlap;
        m_radialGoreList.resize(static_cast<size_t>(n), fresh);
    }
}

int CWrapRadialGores::GetNumUpper() const
{
    // The division is capped by the list: a division of 5 with 3 gores gives 3 upper and 0 lower.
    const int n = static_cast<int>(m_radialGoreList.size());
    return m_goreDivision < 0 ? n : std::min(m_goreDivision, n);
}

int CWrapRadialGores::GetNumLower() const { return static_cast<int>(m_radialGoreList.size()) - GetNumUpper(); }

void CWrapRadialGores::SetSetWidths(int from, int to, double w)
{
    for (int i = std::max(from, 0); i < to && i < static_cast<int>(m_radialGoreList.size()); ++i)
        m_radialGoreList[static_cast<size_t>(i)].width = w;
}

void CWrapRadialGores::SetWidthsUpper(double w) { SetSetWidths(0, GetNumUpper(), w); }

void CWrapRadialGores::SetWidthsLower(double w)
{
    SetSetWidths(GetNumUpper(), static_cast<int>(m_radialGoreList.size()), w);
}

double CWrapRadialGores::EstimateWidthUpper() const
{
    const double luff = m_sail != nullptr ? m_sail->GetLuffLength() : 0.0;
    const int upper = GetNumUpper();
    if (luff == 0.0 || upper <= 0 || m_curvePoints == nullptr || m_reefBase == nullptr || m_reefBaseCount < 1)
        return 0.0;
    const double length = GeomUtil::SumLength(m_curvePoints, m_numCurvePoints);
    double f = 0.0;
    // f is the fraction of the outline's length at the point closest to the reef base's last
    // point; it splits the outline between the two sets.
    GeomUtil::FindClosestPointOnPolyLineFraction(m_curvePoints, m_numCurvePoints, m_reefBase[m_reefBaseCount - 1], f);
    const double n = static_cast<double>(m_radialGoreList.size());
    // The overlap counts the gores of both sets, not just the upper ones. With f 0.6, length 1000,
    // 10 gores of which 6 are upper and a luff of 10000: (600 - 30) / 6 = 95, or 0.95 percent.
    return (f * length - n * f * length * kOverlapShare) / upper * 100.0 / luff;
}

double CWrapRadialGores::EstimateWidthLower() const
{
    const double luff = m_sail != nullptr ? m_sail->GetLuffLength() : 0.0;
    const int lower = GetNumLower();
    if (luff == 0.0 || lower <= 0 || m_curvePoints == nullptr || m_reefBase == nullptr || m_reefBaseCount < 1)
        return 0.0;
    const double length = GeomUtil::SumLength(m_curvePoints, m_numCurvePoints);
    double f = 0.0;
    GeomUtil::FindClosestPointOnPolyLineFraction(m_curvePoints, m_numCurvePoints, m_reefBase[m_reefBaseCount - 1], f);
    const double n = static_cast<double>(m_radialGoreList.size());
    // The lower set takes the remaining 1 - f. In the upper set's example its 4 gores share 400 -
    // 20, again 95 each.
    return ((1.0 - f) * length - n * (1.0 - f) * length * kOverlapShare) / lower * 100.0 / luff;
}

void CWrapRadialGores::ComputeLastGoreWidth(Point2d* /*curve*/, int /*n*/, double& width, bool& ok, bool upper)
{
    width = WalkGores(upper ? Walk::Upper : Walk::Lower, ok);
}

void CWrapRadialGores::CalculateWidthsIterative(Point2d* curve, int n)
{
    if (m_sail == nullptr || m_parent == nullptr || m_radialGoreList.empty())
        return;
    if (m_widthsDirty) {
        SetWidthsUpper(EstimateWidthUpper());
        CalculateWidthsUpper(curve, n);
        // Spreading must follow the solve, which leaves the set's widths equal. Run twice, it
        // would take the already changed first width for the common one and alter the total.
        AdjustWidthsWithSpreadFunction();
        // Cleared only now, because CalculateWidthsUpper does nothing once the flag is down.
        m_widthsDirty = false;
    }
    if (m_extraWidthsDirty) {
        SetWidthsLower(EstimateWidthLower());
        CalculateWidthsLower(curve, n);
        AdjustWidthsWithSpreadFunctionExtra();
        m_extraWidthsDirty = false;
    }
}

void CWrapRadialGores::CalculateWidthsUpper(Point2d* /*curve*/, int /*n*/)
{
    if (m_widthsDirty)
        CalculateSetWidths(true);
}

void CWrapRadialGores::CalculateWidthsLower(Point2d* /*curve*/, int /*n*/)
{
    if (m_extraWidthsDirty)
        CalculateSetWidths(false);
}

// Finds the one width at which the gap left for the set's last gore equals the width itself. Each
// trial gives the whole set width x, walks it and takes the error gap - x; a positive error means
// the gores are too narrow.
void CWrapRadialGores::CalculateSetWidths(bool upper)
{
    // An empty set has no width to solve.
    if (m_sail == nullptr || m_parent == nullptr || m_radialGoreList.empty() ||
        (upper ? GetNumUpper() : GetNumLower()) <= 0)
        return;
    const auto setWidths = [this, upper](double w) { upper ? SetWidthsUpper(w) : SetWidthsLower(w); };
    const Walk walk = upper ? Walk::Upper : Walk::Lower;
    const double w0 = upper ? EstimateWidthUpper() : EstimateWidthLower();
    bool ok = true;
    setWidths(w0);
    const double g0 = WalkGores(walk, ok);
    double x0 = w0;
    double e0 = g0 - w0;
    double bestError = 1e15;
    double best = w0;
    double x = kFirstTrial * w0;
    for (int i = 0;; ++i) {
        setWidths(x);
        const double g = WalkGores(walk, ok);
        const double e = g - x;
        if (std::abs(e) < bestError) {
            bestError = std::abs(e);
            best = x;
        }
        // Returning here leaves the trial just set in place. Equal errors in two successive trials
        // also stop the search, as the secant below would divide by zero.
        if (!(std::abs(e) > kWrapGoreWidthTolerance && std::abs(e - e0) > 0.0))
            return;
        // The secant step to zero error: from widths 10 and 10.05 with errors 1.0 and 0.8 the
        // slope is -4, so the next trial is 10.05 + 0.2 = 10.25.
        const double next = x - e / ((e0 - e) / (x0 - x));
        x0 = x;
        e0 = e;
        x = next;
        // The negated comparison also catches a NaN width. On giving up, the set gets the measured
        // trial with the smallest error, not the untested next one.
        if (i > kMaxRounds || !ok || !(x > 0.0)) {
            setWidths(best);
            return;
        }
    }
}

void CWrapRadialGores::SpreadSet(int from, int count, double p)
{
    if (m_radialGoreList.empty() || count <= 0 || from < 0 || from + count > static_cast<int>(m_radialGoreList.size()))
        return;
    // Written negated so that a NaN exponent is refused too. An exponent of 1 would only give the
    // equal widths back.
    if (!(p > 0.0 && p <= 4.0) || p == 1.0)
        return;
    const double k = static_cast<double>(count);
    // Read before the loop overwrites it; it stands for the common width of the whole set, so the
    // set must still be even.
    const double w0 = m_radialGoreList[static_cast<size_t>(from)].width;
    double sum = 0.0;
    for (int i = 0; i < count; ++i) {
        // Each width is the rise of a power curve over the set's total. For 4 gores of width 2 and
        // p = 2 the running totals are 0.5, 2, 4.5 and 8, giving widths 0.5, 1.5, 2.5 and 3.5. An
        // exponent below 1 makes the first gores the widest instead.
        const double h = std::pow((i + 1.0) / k, p) * k * w0 - sum;
        m_radialGoreList[static_cast<size_t>(from + i)].width = h;
        sum += h;
    }
}

void CWrapRadialGores::AdjustWidthsWithSpreadFunction() { SpreadSet(0, GetNumUpper(), m_widthSpreadFunc); }

void CWrapRadialGores::AdjustWidthsWithSpreadFunctionExtra()
{
    // With every gore above the reef line there is no lower set to spread.
    SpreadSet(GetNumUpper(), GetNumLower(), m_extraSpreadFunction);
}
