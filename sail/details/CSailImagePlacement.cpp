// Where a picture stands on its sail: the relative and absolute placement sets derived
// from each other against the luff and the cross cut at the picture, and the point at
// an offset along that cut.
#include "sail/details/CSailImage.h"

#include "geometry/GeomUtil.h"
#include "geometry/Point3d.h"
#include "sail/CBasicSail.h"

#include <memory>

namespace {

// The cross cut from the luff at p percent to the leech at p percent, and its length.
std::unique_ptr<Point3i[]> CrossCut(CBasicSail* sail, double p, int& n)
{
    n = 0;
    return std::unique_ptr<Point3i[]>(sail->GetCrossCutPoints(p, p, n));
}

double CutLength(CBasicSail* sail, double p)
{
    int n = 0;
    std::unique_ptr<Point3i[]> cut = CrossCut(sail, p, n);
    return cut ? GeomUtil::SumLength(cut.get(), n) : 0.0;
}

} // namespace

void CSailImage::Calculate(bool absolute, CBasicSail* sail)
{
    m_absolute = absolute;
    if (absolute)
        CalculateFromAbsolute(sail);
    else
        CalculateFromRelative(sail);
}

void CSailImage::CalculateFromRelative(CBasicSail* sail)
{
    const double luff = sail->GetLuffLength();
    const double cut = CutLength(sail, m_luffPosRel);
    // The fraction is formed first: 57 % of 100 is just below 57 and truncates to 56.
    m_luffPosAbs = static_cast<int>(m_luffPosRel / 100.0 * luff);
    m_luffOffsetAbs = static_cast<int>(m_luffOffsetRel * cut / 100.0);
    m_widthAbs = static_cast<int>(m_widthRel * cut / 100.0);
    m_heightAbs = static_cast<int>(m_heightRel * luff / 100.0);
}

void CSailImage::CalculateFromAbsolute(CBasicSail* sail)
{
    const double luff = sail->GetLuffLength();
    m_luffPosRel = m_luffPosAbs / luff * 100.0;
    const double cut = CutLength(sail, m_luffPosRel);
    m_luffOffsetRel = m_luffOffsetAbs / cut * 100.0;
    m_widthRel = m_widthAbs / cut * 100.0;
    m_heightRel = m_heightAbs / luff * 100.0;
}

bool CSailImage::PointAlongCut(CBasicSail* sail, double p, double offset, Point3i& out)
{
    int n = 0;
    std::unique_ptr<Point3i[]> cut = CrossCut(sail, p, n);
    if (!cut || n < 2)
        return false;
    if (offset <= 0.0) {
        out = cut[0];
        return true;
    }
    double sum = 0.0;
    int i = 1;
    for (;; ++i) {
        sum += (Point3d(cut[i]) - Point3d(cut[i - 1])).norm();
        if (sum >= offset || i == n - 1)
            break;
    }
    out = GeomUtil::PointOnVectorLen(cut[i - 1], cut[i], sum - offset);
    return true;
}

Point3i CSailImage::GetPoint3d(CBasicSail* sail, double p, double offset)
{
    Point3i out;
    return PointAlongCut(sail, p, offset, out) ? out : Point3i();
}

bool CSailImage::DerivedCentre(CBasicSail* sail, Point3i& centre)
{
    m_sail = sail;
    if (m_absolute)
        CalculateFromAbsolute(sail);
    else
        CalculateFromRelative(sail);
    return PointAlongCut(sail, m_luffPosRel, m_luffOffsetAbs, centre);
}

void CSailImage::SetDimension(int& absoluteValue, double& relativeValue, bool absolute, double v)
{
    GetImageData();
    if (absolute)
        absoluteValue = static_cast<int>(v);
    else
        relativeValue = v;
    if (m_sail != nullptr) {
        if (absolute)
            CalculateFromAbsolute(m_sail);
        else
            CalculateFromRelative(m_sail);
    }
    m_dirty = true;
}

void CSailImage::SetWidth(bool absolute, double v)
{
    SetDimension(m_widthAbs, m_widthRel, absolute, v);
}

void CSailImage::SetHeight(bool absolute, double v)
{
    SetDimension(m_heightAbs, m_heightRel, absolute, v);
}

double CSailImage::GetDisplayAspectRatio(CBasicSail* sail)
{
    if (!m_absolute)
        CalculateFromRelative(sail);
    // A zero height has no ratio of its own: the bitmap's stands in.
    if (m_heightAbs == 0)
        return GetAspectRatio();
    return static_cast<double>(m_widthAbs) / m_heightAbs;
}

void CSailImage::SetAspectRatioFromWidth(double ratio, CBasicSail* sail)
{
    if (!m_absolute)
        CalculateFromRelative(sail);
    m_heightAbs = static_cast<int>(m_widthAbs / ratio);
    CalculateFromAbsolute(sail);
}

void CSailImage::SetAspectRatioFromHeight(double ratio, CBasicSail* sail)
{
    if (!m_absolute)
        CalculateFromRelative(sail);
    m_widthAbs = static_cast<int>(m_heightAbs * ratio);
    CalculateFromAbsolute(sail);
}
