// The imported design's record.
#include "exchange/CRireVavuruImport3DM.h"

#include "geometry/GeomUtil.h"
#include "geometry/Point3d.h"
#include "geometry/ModelRounding.h"
#include "platform/Archive.h"
#include "sail/CBasicSail.h"

#include <cmath>

// Keeps the imported design in an archive and answers geometric questions about its edges.
// Serialize streams the lengths, foot curves, edges and some of the polyline lists through paired
// store and load helpers, whose field order must stay the same on both sides. The queries read the
// edge point sets directly, so their answers are in whatever position the design has at that
// moment. AlignPoints shifts and turns those same sets onto the sail, so corners, crossings and
// heights compared with the sail need it to have run first.
IMPLEMENT_SERIAL(CRireVavuruImport3DM, CObject, VERSIONABLE_SCHEMA | 1)

namespace {

// The bytes StorePoints writes for one point, 12 with 4-byte ints. LoadPoints gives it to
// ReadStoredCount as the element size, so it has to change with the point format.
constexpr ULONGLONG kPointBytes = 3 * sizeof(int);

void StorePoints(CArchive& ar, const std::vector<Point3i>& points)
{
    ar << static_cast<int>(points.size());
    for (const Point3i& p : points)
        ar << p.x << p.y << p.z;
}

std::vector<Point3i> LoadPoints(CArchive& ar)
{
    std::vector<Point3i> points(static_cast<size_t>(platform::ReadStoredCount(ar, kPointBytes)));
    for (Point3i& p : points)
        ar >> p.x >> p.y >> p.z;
    return points;
}

void StorePolylines(CArchive& ar, const std::vector<CRireVavuruImport3DM::Polyline3DM>& lines)
{
    // The list count comes first, then for each line its value and a point list with its own
    // count; an empty polyline still takes a double and an int.
    ar << static_cast<int>(lines.size());
    for (const auto& line : lines) {
        ar << line.value;
        StorePoints(ar, line.points);
    }
}

std::vector<CRireVavuruImport3DM::Polyline3DM> LoadPolylines(CArchive& ar)
{
    // A value and a point count at the least.
    const int count = platform::ReadStoredCount(ar, sizeof(double) + sizeof(int));
    std::vector<CRireVavuruImport3DM::Polyline3DM> lines;
    lines.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        CRireVavuruImport3DM::Polyline3DM line;
        ar >> line.value;
        line.points = LoadPoints(ar);
        lines.push_back(std::move(line));
    }
    return lines;
}

void StoreCurve(CArchive& ar, const BezierCurve& curve)
{
    for (int i = 0; i < 4; ++i) {
        const Point3i& p = curve.GetControlPoint(i);
        ar << p.x << p.y << p.z;
    }
}

void LoadCurve(CArchive& ar, BezierCurve& curve)
{
    // All four points are read before the curve is touched, in the order StoreCurve wrote them.
    Point3i p[4];
    for (Point3i& q : p)
        ar >> q.x >> q.y >> q.z;
    curve.SetControlPoints(p);
}

// An empty edge gives the origin, which a caller cannot tell from a real corner lying there.
Point3i First(const std::vector<Point3i>& points) { return points.empty() ? Point3i(0, 0, 0) : points.front(); }
Point3i Last(const std::vector<Point3i>& points) { return points.empty() ? Point3i(0, 0, 0) : points.back(); }

// The first crossing of the edge with the vertical plane along a-b through b.
bool CrossEdge(const std::vector<Point3i>& edge, Point3i a, Point3i b, Point3i& out)
{
    // Swapping a and b only flips the normal's sign, so the plane is the same. For a = (0, 0, 0)
    // and b = (1000, 0, 0) the normal is (0, 0, 1), a level plane.
    const Point3d normal = CRireVavuruImport3DM::SidePlaneNormal(a, b);
    if (edge.size() < 2 || normal.norm() == 0.0)
        return false;
    std::vector<Point3i> pts(edge);
    // The crossing goes into a local first, so out keeps the caller's value when nothing is found.
    Point3i hit;
    if (!GeomUtil::PolylinePlaneIntersect(pts.data(), static_cast<int>(pts.size()), b, normal, hit))
        return false;
    out = hit;
    return true;
}

} // namespace

// The corners rest on the point order of the edges: luff and leech must both run from the foot up,
// and InitPostLoad keeps the order the model gives.
Point3i CRireVavuruImport3DM::GetTackFinal() const { return First(m_luffPoints); }
Point3i CRireVavuruImport3DM::GetHeadFwdFinal() const { return Last(m_luffPoints); }
Point3i CRireVavuruImport3DM::GetClewFinal() const { return First(m_leechPoints); }
Point3i CRireVavuruImport3DM::GetHeadAftFinal() const { return Last(m_leechPoints); }

bool CRireVavuruImport3DM::GetLuffPointSurface(Point3i a, Point3i b, Point3i& out) const
{
    return CrossEdge(m_luffPoints, a, b, out);
}

bool CRireVavuruImport3DM::GetLeechPointSurface(Point3i a, Point3i b, Point3i& out) const
{
    return CrossEdge(m_leechPoints, a, b, out);
}

bool CRireVavuruImport3DM::GetFootPointSurface(Point3i a, Point3i b, Point3i& out) const
{
    return CrossEdge(m_footPoints, a, b, out);
}

bool CRireVavuruImport3DM::GetHeadPointSurface(Point3i a, Point3i b, Point3i& out) const
{
    return CrossEdge(m_headPoints, a, b, out);
}

void CRireVavuruImport3DM::Serialize(CArchive& ar)
{
    ar.SerializeClass(RUNTIME_CLASS(Filehandler_3dm));
    if (ar.IsStoring()) {
        for (int length : m_lengths)
            ar << length;
        StoreCurve(ar, m_footCurveFwd);
        StoreCurve(ar, m_footCurveAft);
        StorePoints(ar, m_luffPoints);
        StorePoints(ar, m_leechPoints);
        StorePoints(ar, m_footPoints);
        StorePoints(ar, m_headPoints);
        // Of the polyline lists only these four are in the record. Reef lines, draft stripes and
        // luff slides are not written, and a load leaves them as they were.
        StorePolylines(ar, m_sections);
        StorePolylines(ar, m_battens);
        StorePolylines(ar, m_seams);
        StorePolylines(ar, m_patchLines);
        return;
    }
    for (int& length : m_lengths)
        ar >> length;
    // The curves have to be read even though they are made again later, because their 24 ints
    // stand before the luff points in the stream.
    LoadCurve(ar, m_footCurveFwd);
    LoadCurve(ar, m_footCurveAft);
    m_luffPoints = LoadPoints(ar);
    m_leechPoints = LoadPoints(ar);
    m_footPoints = LoadPoints(ar);
    m_headPoints = LoadPoints(ar);
    m_sections = LoadPolylines(ar);
    m_battens = LoadPolylines(ar);
    m_seams = LoadPolylines(ar);
    m_patchLines = LoadPolylines(ar);
    // The foot curves are made again from the stored foot at their first use.
    m_footCurvesPending = true;
}

// ---- What a sail's design is created from.

namespace {

// The head angle is taken against the luff this far (10 cm) below the head.
constexpr int kHeadAngleLuffDrop = 10000;
// A shift below one unit and a turn up to this (radians) leave the design in place.
constexpr double kAlignedTurn = 0.001;

} // namespace

int CRireVavuruImport3DM::GetLeechDiagLengthFromFwd() const
{
    if (m_leechPoints.empty() || m_luffPoints.empty())
        return 0;
    return m_leechPoints.front().distanceBetweenTwoPoints(m_luffPoints.back());
}

Point3i CRireVavuruImport3DM::GetLuffAtZ(int z) const
{
    // A single point has no segment to cross, so it gives the same (0, 0, 0) as an empty luff.
    if (m_luffPoints.size() < 2)
        return Point3i(0, 0, 0);
    std::vector<Point3i> pts(m_luffPoints);
    Point3i hit;
    if (!GeomUtil::PolylinePlaneIntersect(pts.data(), static_cast<int>(pts.size()), Point3i(0, 0, z),
                                          Point3d(0.0, 0.0, 1.0), hit))
        return Point3i(0, 0, 0);
    return hit;
}

double CRireVavuruImport3DM::GetHeadAngle() const
{
    if (m_headPoints.empty())
        return modelunits::kHalfPi;
    const Point3i& h0 = m_headPoints.front();
    const Point3i& hn = m_headPoints.back();
    const double ax = static_cast<double>(hn.x) - h0.x;
    const double az = static_cast<double>(hn.z) - h0.z;
    const Point3i p = GetLuffAtZ(h0.z - kHeadAngleLuffDrop);
    // The head's fall toward its aft end plus the luff's aft lean plus a right angle. With a level
    // head and a luff 1000 units further forward at 10000 below, that is 0 + atan(0.1) + pi/2,
    // about 1.67 radians.
    return std::atan2(-az, ax) + std::atan((static_cast<double>(h0.x) - p.x) / (static_cast<double>(h0.z) - p.z)) +
           modelunits::kHalfPi;
}

void CRireVavuruImport3DM::AlignPoints(CBasicSail& sail)
{
    if (m_footPoints.empty() || m_headPoints.empty())
        return;
    const Point3i F = m_footPoints.front();
    const Point3i H = m_headPoints.front();
    const Point3i O = sail.GetOrigin(MAST_MAX_BEND);
    const Point3i K = sail.GetHead(true, MAST_MAX_BEND);
    const double tx = static_cast<double>(O.x) - F.x;
    const double ty = static_cast<double>(O.y) - F.y;
    const double tz = static_cast<double>(O.z) - F.z;
    const double Ax = static_cast<double>(H.x) - F.x;
    const double Az = static_cast<double>(H.z) - F.z;
    const double Bx = static_cast<double>(K.x) - O.x;
    const double Bz = static_cast<double>(K.z) - O.z;
    // The signed turn from the import's foot-to-head line (A) to the sail's tack-to-head line (B),
    // from their cross and dot products in x and z. For A = (0, 1000) and B = (1000, 0) it is
    // -pi/2, and the rotation below then takes A onto B.
    const double theta = std::atan2(Ax * Bz - Az * Bx, Ax * Bx + Az * Bz);
    // Both points have whole coordinates, so a shift below one unit means none at all.
    if (std::sqrt(tx * tx + ty * ty + tz * tz) < 1.0 && std::fabs(theta) <= kAlignedTurn)
        return;
    const double c = std::cos(theta);
    const double s = std::sin(theta);
    // Shifts first, then turns about O, the sail's tack; y is only shifted. The foot's first point
    // lands exactly on O, where its offset is zero and the turn has no effect.
    const auto move = [&](Point3i& p) {
        const double qx = modelunits::roundHalfUp(p.x + tx);
        const double qy = modelunits::roundHalfUp(p.y + ty);
        const double qz = modelunits::roundHalfUp(p.z + tz);
        const double dx = qx - O.x;
        const double dz = qz - O.z;
        // The turned offset is truncated toward the tack: (0, 100000) turned by 0.01 becomes
        // (-999, 99995).
        p = Point3i(O.x + modelunits::truncate(dx * c - dz * s), static_cast<int>(qy),
                    O.z + modelunits::truncate(dx * s + dz * c));
    };
    // All sets get the same rigid move, so they stay in register with one another and the chord
    // lengths in m_lengths still hold, apart from rounding.
    for (std::vector<Point3i>* set : {&m_footPoints, &m_luffPoints, &m_leechPoints, &m_headPoints})
        for (Point3i& p : *set)
            move(p);
    for (std::vector<Polyline3DM>* lists :
         {&m_sections, &m_battens, &m_reefLines, &m_draftLines, &m_luffSlides, &m_patchLines, &m_seams})
        for (Polyline3DM& line : *lists)
            for (Point3i& p : line.points)
                move(p);
}
