// The imported design's record.
#include "exchange/CRireVavuruImport3DM.h"

#include "platform/Archive.h"

IMPLEMENT_SERIAL(CRireVavuruImport3DM, CObject, VERSIONABLE_SCHEMA | 1)

namespace {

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

void StorePolylines(CArchive& ar, const std::vector<CRireVavuruImport3DM::ValuedPolyline>& lines)
{
    ar << static_cast<int>(lines.size());
    for (const auto& line : lines) {
        ar << line.value;
        StorePoints(ar, line.points);
    }
}

std::vector<CRireVavuruImport3DM::ValuedPolyline> LoadPolylines(CArchive& ar)
{
    // A value and a point count at the least.
    const int count = platform::ReadStoredCount(ar, sizeof(double) + sizeof(int));
    std::vector<CRireVavuruImport3DM::ValuedPolyline> lines;
    lines.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        CRireVavuruImport3DM::ValuedPolyline line;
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
    Point3i p[4];
    for (Point3i& q : p)
        ar >> q.x >> q.y >> q.z;
    curve.SetControlPoints(p);
}

} // namespace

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
        StorePolylines(ar, m_sections);
        StorePolylines(ar, m_battens);
        StorePolylines(ar, m_seams);
        StorePolylines(ar, m_patchLines);
        return;
    }
    for (int& length : m_lengths)
        ar >> length;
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
}
