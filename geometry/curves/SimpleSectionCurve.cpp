// The traced photograph section: its points, halves, smoothing and archive form.
#include "geometry/curves/SimpleSectionCurve.h"

#include "geometry/curves/BezierChainD.h"
#include "geometry/GeomUtil.h"
#include "geometry/Point3d.h"
#include "platform/Archive.h"

#include <utility>

IMPLEMENT_SERIAL(SimpleSectionCurve, CObject, VERSIONABLE_SCHEMA | 1)

namespace {

constexpr UINT kSchema = 1;
// Bytes of one stored point (two doubles) and of the two halves (eight points of
// three doubles).
constexpr ULONGLONG kStoredPointSize = 16;
constexpr ULONGLONG kStoredHalvesSize = 8 * 24;
// The smoothed trace samples each span at this parameter step.
constexpr double kSmoothStep = 0.1;
// Fewer points than this are their own smooth form.
constexpr size_t kFewestToSmooth = 3;

void writeHalf(CArchive& ar, const BezierCurveD& half)
{
    for (int i = 0; i < 4; ++i)
        ar << half.GetControlPoint(i);
}

BezierCurveD readHalf(CArchive& ar)
{
    BezierCurveD half;
    for (int i = 0; i < 4; ++i)
        ar >> half.GetControlPoint(i);
    return half;
}

} // namespace

SimpleSectionCurve::SimpleSectionCurve() = default;

SimpleSectionCurve::SimpleSectionCurve(const std::vector<Point2d>& pts) : m_points(pts) {}

SimpleSectionCurve::SimpleSectionCurve(const SimpleSectionCurve& other) : CObject() { Copy(other); }

SimpleSectionCurve& SimpleSectionCurve::operator=(const SimpleSectionCurve& other)
{
    if (this != &other)
        Copy(other);
    return *this;
}

SimpleSectionCurve::~SimpleSectionCurve() = default;

void SimpleSectionCurve::Copy(const SimpleSectionCurve& other)
{
    m_points = other.m_points;
    m_curve1 = other.m_curve1;
    m_curve2 = other.m_curve2;
    m_selected = other.m_selected;
}

void SimpleSectionCurve::Serialize(CArchive& ar)
{
    ar.SerializeClass(RUNTIME_CLASS(SimpleSectionCurve));
    if (ar.IsStoring()) {
        ar << static_cast<int>(m_points.size());
        for (const Point2d& p : m_points)
            ar << p;
        writeHalf(ar, m_curve1);
        writeHalf(ar, m_curve2);
        return;
    }
    // A later layout is not guessed at.
    if (ar.GetObjectSchema() != kSchema)
        throw CArchiveException(CArchiveException::badSchema, ar.m_strFileName);
    // The curve changes only once the whole record is read.
    const int count = platform::ReadStoredCount(ar, kStoredPointSize, kStoredHalvesSize);
    std::vector<Point2d> points(static_cast<size_t>(count));
    for (Point2d& p : points)
        ar >> p;
    BezierCurveD first = readHalf(ar);
    BezierCurveD second = readHalf(ar);
    m_points = std::move(points);
    m_curve1 = first;
    m_curve2 = second;
}

void SimpleSectionCurve::SetBezierCurve1(BezierCurveD curve) { m_curve1 = curve; }

void SimpleSectionCurve::SetBezierCurve2(BezierCurveD curve) { m_curve2 = curve; }

Point2d SimpleSectionCurve::GetStartPosition() const
{
    const Point3d& p = m_curve1.GetControlPoint(0);
    return Point2d(p.x, p.y);
}

Point2d SimpleSectionCurve::GetMaxPosition() const
{
    const Point3d& p = m_curve1.GetControlPoint(3);
    return Point2d(p.x, p.y);
}

Point2d SimpleSectionCurve::GetEndPosition() const
{
    const Point3d& p = m_curve2.GetControlPoint(3);
    return Point2d(p.x, p.y);
}

std::vector<Point2d> SimpleSectionCurve::GetSmoothPoints() const
{
    if (m_points.size() < kFewestToSmooth)
        return m_points;
    // The chain runs in the x-z plane: the picture's y becomes the chain's z.
    std::vector<Point3d> pts;
    pts.reserve(m_points.size());
    for (const Point2d& p : m_points)
        pts.emplace_back(p.x, 0.0, p.y);
    BezierChainD chain(pts.data(), static_cast<int>(pts.size()));
    int curves = 0;
    int perCurve = 0;
    const std::vector<Point3d> samples = chain.Sample(&curves, &perCurve, kSmoothStep);
    std::vector<Point2d> out;
    out.reserve(static_cast<size_t>(curves) * static_cast<size_t>(perCurve));
    for (int i = 0; i < curves * perCurve; ++i)
        out.emplace_back(samples[i].x, samples[i].z);
    return out;
}

bool SimpleSectionCurve::AddPoint(Point2d p, double tol) { return GeomUtil::InsertPoint(p, m_points, tol); }

void SimpleSectionCurve::DeletePoint(int i)
{
    if (i > 0 && static_cast<size_t>(i) + 1 < m_points.size())
        m_points.erase(m_points.begin() + i);
}
