// The traced luff's record and the depths measured off it.
#include "sail/details/SailSurfaceImageLuffCurve.h"

#include "geometry/GeomUtil.h"
#include "geometry/NewArray.h"
#include "geometry/SerializePointVector.h"
#include "geometry/curves/BezierChainD.h"
#include "platform/Archive.h"

// Measures how far a traced luff stands off its chord at chosen heights. Each edit of the trace or
// of the positions ends in UpdateLuffCurvePoints, which samples a smooth chain through the trace
// and cuts it with a plane square to the chord at each inner position. Picture points are lifted
// into the x-z plane for the 3D curve and plane helpers, and the crossings are brought back the
// same way.
IMPLEMENT_SERIAL(SailSurfaceImageLuffCurve, CObject, VERSIONABLE_SCHEMA | 1)

namespace {

// The parameter step the trace is sampled at along each piece of its chain.
constexpr double kTraceStep = 0.05;

// A picture point in the chain's plane: x across, the picture's y as the chain's z.
Point3d InChainPlane(const Point2d& p) { return Point3d(p.x, 0.0, p.y); }

Point3d* SampleThrough(std::vector<Point3d> points, int& n)
{
    // Cleared first, so that the null returned for fewer than two points comes with a count of 0.
    n = 0;
    if (points.size() < 2)
        return nullptr;
    BezierChainD chain(points.data(), static_cast<int>(points.size()));
    int pieces = 0;
    int perPiece = 0;
    Point3d* sampled = chain.Evaluate(&pieces, &perPiece, kTraceStep);
    n = pieces * perPiece;
    return sampled;
}

} // namespace

void SailSurfaceImageLuffCurve::Serialize(CArchive& ar)
{
    ar.SerializeClass(RUNTIME_CLASS(SailSurfaceImageLuffCurve));
    if (ar.IsStoring()) {
        ar << m_updateMast;
        SerializePoint2dVector(ar, m_imagePoints);
        ar << static_cast<int>(m_sections.size());
        for (const LuffSectionData& s : m_sections)
            ar << s.position;
        return;
    }
    ar.GetObjectSchema();
    // Everything is read into locals and moved into the members at the end, so an exception
    // partway through the archive leaves the object as it was.
    bool updateMast = false;
    ar >> updateMast;
    std::vector<Point2d> points = m_imagePoints;
    SerializePoint2dVector(ar, points);
    const int count = platform::ReadStoredCount(ar, sizeof(float));
    std::vector<LuffSectionData> sections(static_cast<size_t>(count));
    for (LuffSectionData& s : sections)
        ar >> s.position;
    m_updateMast = updateMast;
    m_imagePoints = std::move(points);
    m_sections = std::move(sections);
    UpdateLuffCurvePoints();
}

void SailSurfaceImageLuffCurve::SetImagePoints(const std::vector<Point2d>& points)
{
    m_imagePoints = points;
    UpdateLuffCurvePoints();
}

Point2d SailSurfaceImageLuffCurve::GetImagePoint(int i) const
{
    return i >= 0 && i < GetNumPoints() ? m_imagePoints[static_cast<size_t>(i)] : Point2d();
}

void SailSurfaceImageLuffCurve::UpdateImagePoint(Point2d p, int i)
{
    if (i < 0 || i >= GetNumPoints())
        return;
    m_imagePoints[static_cast<size_t>(i)] = p;
    UpdateLuffCurvePoints();
}

bool SailSurfaceImageLuffCurve::AddPoint(Point2d p, double tolerance)
{
    if (!GeomUtil::InsertPoint(p, m_imagePoints, tolerance))
        return false;
    UpdateLuffCurvePoints();
    return true;
}

void SailSurfaceImageLuffCurve::DeletePoint(int i)
{
    // With 4 points only indices 1 and 2 pass; with 2 or fewer none does.
    if (i <= 0 || i >= GetNumPoints() - 1)
        return;
    m_imagePoints.erase(m_imagePoints.begin() + i);
    UpdateLuffCurvePoints();
}

SailSurfaceImageLuffCurve::LuffSectionData SailSurfaceImageLuffCurve::GetLuffPointData(int i) const
{
    return i >= 0 && i < GetNumLuffPoints() ? m_sections[static_cast<size_t>(i)] : LuffSectionData();
}

void SailSurfaceImageLuffCurve::SetNumLuffPoints(int n)
{
    if (n < 2)
        return;
    // All records are replaced, so inner positions set earlier through SetLuffPointPos are lost.
    m_sections.assign(static_cast<size_t>(n), LuffSectionData());
    // Worked in single precision, as the stored positions are floats.
    const float spacing = 100.0f / static_cast<float>(n - 1);
    // For n = 5 the spacing is 25 and the positions are 0, 25, 50, 75 and 100.
    for (int i = 0; i < n; ++i)
        m_sections[static_cast<size_t>(i)].position = static_cast<float>(i) * spacing;
    UpdateLuffCurvePoints();
}

void SailSurfaceImageLuffCurve::SetLuffPointPos(int i, double position)
{
    if (i <= 0 || i >= GetNumLuffPoints() - 1 || position <= 0.0 || position >= 100.0)
        return;
    m_sections[static_cast<size_t>(i)].position = static_cast<float>(position);
    UpdateLuffCurvePoints();
}

Point3d* SailSurfaceImageLuffCurve::GetCurvePoints(int& n) const
{
    std::vector<Point3d> points;
    for (const Point2d& p : m_imagePoints)
        points.push_back(InChainPlane(p));
    return SampleThrough(std::move(points), n);
}

Point3d* SailSurfaceImageLuffCurve::GetCurvePointsFromLuffSections(int& n) const
{
    // The end records hold the ends of the traced chord once UpdateLuffCurvePoints has run, so
    // this chain then spans the same chord as the trace.
    std::vector<Point3d> points;
    for (const LuffSectionData& s : m_sections)
        points.push_back(InChainPlane(s.point));
    return SampleThrough(std::move(points), n);
}

void SailSurfaceImageLuffCurve::UpdateLuffCurvePoints()
{
    // Three traced points are the least that can leave the chord, since two are the chord itself.
    if (m_imagePoints.size() < 3 || m_sections.size() < 2)
        return;
    int n = 0;
    const std::unique_ptr<Point3d[]> trace(GetCurvePoints(n));
    const Point2d F = m_imagePoints.front();
    const Point2d G = m_imagePoints.back();
    const Point2d chord = G - F;
    const double length = chord.norm();
    // A trace whose ends coincide has no direction to cut across, and dividing by its length would
    // give no usable normal; only the end records are then set.
    if (length > 0.0) {
        const Point2d e = chord / length;
        const Point3d normal(e.x, 0.0, e.y);
        for (size_t i = 1; i + 1 < m_sections.size(); ++i) {
            LuffSectionData& s = m_sections[i];
            // With F (0, 0), G (0, 10) and position 50, this is (0, 0, 5) and the cutting plane is
            // z = 5. A trace crossing it at x = 1 gives the point (1, 5) and a depth of 1 / 10 *
            // 100 = 10.
            const Point3d on = InChainPlane(F + chord * (static_cast<double>(s.position) / 100.0));
            Point3d crossing;
            // Where the trace does not meet the plane, the record keeps its last depth and point.
            if (!GeomUtil::PolylinePlaneIntersect(trace.get(), n, on, normal, crossing))
                continue;
            s.point = Point2d(crossing.x, crossing.z);
            s.depth = static_cast<float>((crossing - on).norm() / length * 100.0);
        }
    }
    // The ends lie on the chord by definition and are set without a cut, also when the chord has
    // no length.
    m_sections.front().depth = 0.0f;
    m_sections.front().point = F;
    m_sections.back().depth = 0.0f;
    m_sections.back().point = G;
}
