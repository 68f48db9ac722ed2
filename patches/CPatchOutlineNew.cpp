// The patch ply's outline: its frame about the patch corner, symmetric editing of a
// spinnaker's head, the export record and the outline's archive record.
#include "patches/CPatchOutlineNew.h"

#include "geometry/curves/BezierChainD.h"
#include "geometry/GeomUtil.h"
#include "geometry/Point3d.h"
#include "patches/CPatchOutline.h"
#include "platform/Archive.h"
#include "sail/CBasicSail.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

// Keeps a patch outline as control points in percent of the sail's luff length, measured from the
// patch corner, so the shape scales with the sail and moves with the corner. SetReferencePoints
// gives the corner and the two anchors, and the edits convert absolute positions through that
// frame. When the outline is symmetric, edits are carried over to a mirror point about the
// vertical through the anchors' midpoint. StoreExportData and ApplyExportData carry the shape from
// one pair of reference directions to another. Changes to the shape or its frame mark the outline
// dirty.
IMPLEMENT_SERIAL(CPatchOutlineNew, CObject, VERSIONABLE_SCHEMA | 3)

namespace {

// Has to stay equal to the number in IMPLEMENT_SERIAL; raise both together when the record grows.
constexpr UINT kOutlineNewSchema = 3;
// How far below the anchors' midpoint a symmetric head looks for its middle (10 m).
constexpr double kHeadMiddleReach = 1000000.0;

} // namespace

CPatchOutlineNew::CPatchOutlineNew() { m_isSpline = true; }

// The base is default-constructed rather than copied, so the base members not assigned in the body
// start at their defaults. The copy refers to the same sail.
CPatchOutlineNew::CPatchOutlineNew(const CPatchOutlineNew& other)
    : COutline(), m_srcAbs(other.m_srcAbs), m_destAbs(other.m_destAbs), m_exportData(other.m_exportData),
      m_symmetric(other.m_symmetric)
{
    m_sail = other.m_sail;
    m_isSpline = other.m_isSpline;
    m_controlPoints = other.m_controlPoints;
}

// With a luff of 20000 and the corner at (1000, 500), the point (3000, 1500) becomes (10, 5). This
// needs a sail with a non-zero luff length, as the length is the divisor.
Point2d CPatchOutlineNew::absToRelative(Point2d p)
{
    const double luff = m_sail != nullptr ? m_sail->GetLuffLength() : 0.0;
    return Point2d((p.x - m_corner.x) * 100.0 / luff, (p.y - m_corner.y) * 100.0 / luff);
}

Point2d CPatchOutlineNew::relativeToAbs(Point2d p)
{
    const double luff = m_sail != nullptr ? m_sail->GetLuffLength() : 0.0;
    return Point2d(p.x * luff / 100.0 + m_corner.x, p.y * luff / 100.0 + m_corner.y);
}

// Only x is reflected: with the midpoint at x = 4, (1, 7) gives (7, 7). The axis is worked out
// from the anchors at each call, so it follows them.
Point2d CPatchOutlineNew::MirrorRelative(Point2d q)
{
    const Point2d m = absToRelative((m_srcAbs + m_destAbs) / 2.0);
    return Point2d(2.0 * m.x - q.x, q.y);
}

void CPatchOutlineNew::UpdatePoint(int index, Point2d p)
{
    const int count = static_cast<int>(m_controlPoints.size());
    const int i = index - 1;
    // Indices count from 1 here; one outside the list returns before the outline is marked dirty.
    if (i < 0 || i >= count)
        return;
    SetDirty();
    m_controlPoints[static_cast<size_t>(i)] = absToRelative(p);
    // Of five points, moving i = 1 rewrites i = 3. The middle, i = 2, is its own partner and stays
    // where it was put.
    if (m_symmetric && i != count / 2)
        m_controlPoints[static_cast<size_t>(count - 1 - i)] = MirrorRelative(m_controlPoints[static_cast<size_t>(i)]);
}

int CPatchOutlineNew::AddPoint(Point2d p)
{
    const int r = COutline::AddPoint(p);
    const int count = static_cast<int>(m_controlPoints.size());
    if (m_symmetric && r >= 1 && r <= count)
        m_controlPoints.insert(m_controlPoints.begin() + (count + 1 - r), MirrorRelative(absToRelative(p)));
    return r;
}

void CPatchOutlineNew::DeletePoint(int index)
{
    const int count = static_cast<int>(m_controlPoints.size());
    if (!m_symmetric || index < 1 || index > count) {
        COutline::DeletePoint(index);
        return;
    }
    // The middle point carries the symmetry and has no partner, so it is not deleted.
    if (index - 1 == count / 2)
        return;
    COutline::DeletePoint(index);
    // The mirror point's index once the first is gone.
    const int mirror = count - index + (index - 1 >= count - index ? 1 : 0);
    COutline::DeletePoint(mirror);
}

BezierChainD* CPatchOutlineNew::GetBezierChain()
{
    int n = 0;
    std::unique_ptr<Point2d[]> flat(GetPolylineStraight(n));
    std::vector<Point3d> points;
    for (int i = 0; i < n; ++i)
        points.emplace_back(flat[i].x, flat[i].y, 0.0);
    // Nothing here keeps the chain, so the caller owns it.
    auto* chain = new BezierChainD(points.data(), n);
    chain->ReBuild(Point3d(0.0, 0.0, 0.0), Point3d(0.0, 0.0, 0.0));
    return chain;
}

void CPatchOutlineNew::SetReferencePoints(Point2d src, Point2d dest, Point2d corner)
{
    m_srcAbs = src;
    m_destAbs = dest;
    m_corner = corner;
    SetDirty();
}

void CPatchOutlineNew::FitSymmetricHead(Point2d* samples, int count)
{
    // An even count has no middle point for the mirroring to turn on. If no crossing is found the
    // count stays even, and MakeSymmetric then only sets the flag.
    if (m_controlPoints.size() % 2 == 0) {
        const Point2d mid = (m_srcAbs + m_destAbs) / 2.0;
        Point2d crossing;
        // One middle point: the outline is not yet mirrored, so the plain insertion.
        if (samples != nullptr && count >= 2 &&
            GeomUtil::PolylineLineIntersect(samples, count, mid, mid - Point2d(0.0, kHeadMiddleReach), crossing))
            COutline::AddPoint(crossing);
    }
    MakeSymmetric();
    SetDirty();
}

void CPatchOutlineNew::MakeSymmetric()
{
    const int count = static_cast<int>(m_controlPoints.size());
    if (count % 2 == 1) {
        const Point2d m = absToRelative((m_srcAbs + m_destAbs) / 2.0);
        m_controlPoints[static_cast<size_t>(count / 2)].x = m.x;
        // The second half is the master: of five points, 4 overwrites 0 and 3 overwrites 1.
        for (int k = 0; k < count / 2; ++k)
            m_controlPoints[static_cast<size_t>(k)] = MirrorRelative(m_controlPoints[static_cast<size_t>(count - 1 - k)]);
        SetDirty();
    }
    m_symmetric = true;
}

// Solves p = alpha * u + beta * v for each point, all measured from the corner. With u = (2, 1), v
// = (0, 3) and p = (4, 5), beta is 6 / 6 = 1 and alpha is 4 / 2 = 2. The other branches avoid
// dividing by a zero component of u.
void CPatchOutlineNew::StoreExportData(Point2d a, Point2d b)
{
    const Point2d u = a - m_corner;
    const Point2d v = b - m_corner;
    m_exportData.clear();
    for (const Point2d& point : m_controlPoints) {
        const Point2d p = relativeToAbs(point) - m_corner;
        double beta = 0.0;
        double alpha = 0.0;
        if (u.x != 0.0 && u.y != 0.0) {
            beta = (p.y * u.x / u.y - p.x) / (v.y * u.x / u.y - v.x);
            alpha = (p.x - beta * v.x) / u.x;
        } else if (u.y != 0.0) {
            beta = p.x / v.x;
            alpha = (p.y - beta * v.y) / u.y;
        } else if (u.x != 0.0) {
            beta = p.y / v.y;
            alpha = (p.x - beta * v.x) / u.x;
        } else {
            continue;
        }
        // Reference directions in line (or a second one the formulas divide by zero
        // on) give no basis: the point is left out like one without a first direction,
        // so the record no longer fits and is never applied, rather than holding
        // infinities that would throw the outline away.
        if (!std::isfinite(alpha) || !std::isfinite(beta))
            continue;
        m_exportData.emplace_back(alpha, beta);
    }
}

void CPatchOutlineNew::ApplyExportData(Point2d a, Point2d b)
{
    // Pairs match points by position in the list, so a differing count leaves the outline alone. A
    // moved point keeps the count, so store again after the last edit.
    if (m_exportData.size() != m_controlPoints.size())
        return;
    const Point2d u = a - m_corner;
    const Point2d v = b - m_corner;
    for (size_t i = 0; i < m_controlPoints.size(); ++i)
        m_controlPoints[i] = absToRelative(m_corner + u * m_exportData[i].x + v * m_exportData[i].y);
    SetDirty();
}

void CPatchOutlineNew::SwapAxes()
{
    for (Point2d& p : m_controlPoints)
        std::swap(p.x, p.y);
    // Swapping x and y reverses the direction in which the points run, and this turns it back: (1,
    // 8), (3, 6) ends as (6, 3), (8, 1).
    std::reverse(m_controlPoints.begin(), m_controlPoints.end());
    SetDirty();
}

void CPatchOutlineNew::CopyFromLegacyOutline(CPatchOutline* legacy)
{
    if (legacy == nullptr)
        return;
    int n = 0;
    const Point3d* points = legacy->GetPoints(n);
    m_controlPoints.clear();
    // Kept as stored, not brought into the luff-percent frame: the layer that reads
    // them lays its outline out again from its sizes.
    for (int i = 1; i + 1 < n; ++i)
        m_controlPoints.emplace_back(points[i].x, points[i].y);
    // A stored style may be some other number; the present setting is then kept.
    if (legacy->GetStyle() == CPatchOutline::Spline)
        m_isSpline = true;
    else if (legacy->GetStyle() == CPatchOutline::Straight)
        m_isSpline = false;
    SetDirty();
}

void CPatchOutlineNew::Serialize(CArchive& ar)
{
    ar.SerializeClass(RUNTIME_CLASS(CPatchOutlineNew));
    constexpr ULONGLONG kPairBytes = 2 * sizeof(double);
    // The sail, corner, anchors and symmetric flag are not written, so they must be set again
    // after loading.
    if (ar.IsStoring()) {
        ar << static_cast<int>(m_controlPoints.size());
        for (const Point2d& p : m_controlPoints)
            ar << p.x << p.y;
        ar << static_cast<int>(m_isSpline ? 1 : 0);
        ar << static_cast<int>(m_exportData.size());
        for (const Point2d& p : m_exportData)
            ar << p.x << p.y;
        return;
    }
    // Schema 1 holds the points alone, 2 adds the spline flag and 3 the export pairs; later
    // schemas are read as 3.
    const UINT schema = std::min(ar.GetObjectSchema(), kOutlineNewSchema);
    // Read whole before anything changes, so a short record leaves the outline as it was.
    std::vector<Point2d> points(static_cast<size_t>(platform::ReadStoredCount(ar, kPairBytes)));
    for (Point2d& p : points)
        ar >> p.x >> p.y;
    bool spline = m_isSpline;
    if (schema >= 2) {
        int stored = 0;
        ar >> stored;
        spline = stored != 0;
    }
    std::vector<Point2d> exportData;
    if (schema >= 3) {
        exportData.resize(static_cast<size_t>(platform::ReadStoredCount(ar, kPairBytes)));
        for (Point2d& p : exportData)
            ar >> p.x >> p.y;
    }
    m_controlPoints = std::move(points);
    m_isSpline = spline;
    m_exportData.insert(m_exportData.end(), exportData.begin(), exportData.end());
    SetDirty();
}
