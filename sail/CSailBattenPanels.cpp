// A batten's pocket marks on the developed panels: its line on the sail handed to the
// cutting pattern's root zone with a leech (or foot) mark and, for a full batten, a
// luff mark.
#include "sail/CSailBatten.h"

#include "cutting/CSailCuttingPattern.h"
#include "cutting/CSailZone.h"
#include "geometry/GeomUtil.h"
#include "geometry/SailSurface.h"
#include "platform/CString.h"
#include "sail/CBasicSail.h"
#include "settings/GlobalSettings.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// The size of the end marks and of the cross, model units.
constexpr double kMarkSize = 1000;
// A whole-line mark without double lines has no length of its own.
constexpr double kNoLength = -1;

std::vector<Point3i> Owned(Point3i* raw, const int& n)
{
    std::unique_ptr<Point3i[]> owned(raw);
    return owned != nullptr && n > 0 ? std::vector<Point3i>(owned.get(), owned.get() + n) : std::vector<Point3i>();
}

// Each point moved d square to its segment in the side view, the last one by its
// segment back with the opposite sign, so that all move to the same side.
std::vector<Point3i> Offset(const std::vector<Point3i>& pts, double d)
{
    std::vector<Point3i> out(pts);
    const size_t n = pts.size();
    for (size_t i = 0; i + 1 < n; ++i)
        out[i] = pts[i].translate_orthogonalXZ(pts[i + 1], d);
    if (n >= 2)
        out[n - 1] = pts[n - 1].translate_orthogonalXZ(pts[n - 2], -d);
    return out;
}

// The two lines of a batten drawn double, by the base line: beside the batten line
// (0), centred on it (1), or on its other side (2). Another base line has no second line.
std::vector<std::vector<Point3i>> DoubleLines(const std::vector<Point3i>& pts, int baseLine, double width)
{
    switch (baseLine) {
    case 0:
        return {pts, Offset(pts, width)};
    case 1:
        return {Offset(pts, width / 2), Offset(pts, -width / 2)};
    case 2:
        return {pts, Offset(pts, -width)};
    default:
        return {pts};
    }
}

double LengthOf(std::vector<Point3i>& pts)
{
    return pts.size() < 2 ? 0.0 : GeomUtil::SumLength(pts.data(), static_cast<int>(pts.size()));
}

} // namespace

void CSailBatten::DrawToPanels(CSailCuttingPattern* pattern, CBasicSail* /*sail*/, int number)
{
    const Point3i end = PrepareOutput();
    SailSurface& surface = m_sail->GetSurface(0);
    int n = 0;
    std::vector<Point3i> line;
    if (m_vertical) {
        Point3i X = m_luffPoint;
        const Point3i O = m_sail->GetOrigin(MAST_MAX_BEND);
        Point3i hit;
        if (GeomUtil::LinePlaneIntersect(O, m_sail->GetClew(), Point2d(m_innerEnd.x, m_innerEnd.z), Point2d(end.x, end.z),
                                         hit))
            X = hit;
        line = Owned(surface.GetSurfacePoints(X, end, n), n);
        if (m_followLuffCurve)
            BendLikeLuff(line);
    } else {
        line = Owned(surface.ComputeGeodesic(m_luffPoint, end, n, 1.0), n);
    }
    if (line.empty())
        return;
    if (m_luffToFoot && line.front().z < line.back().z)
        std::reverse(line.begin(), line.end());
    const Point3i M = line.back();
    if (!m_full && line.size() >= 2) {
        int m = 0;
        line = Owned(GeomUtil::GetPointsFromPolyLineReverse(line.data(), static_cast<int>(line.size()),
                                                            KeptLength(LengthOf(line)), m),
                     m);
    }

    CString label;
    label.Format("%d", number);
    CSailZone& zone = pattern->GetRootZone();
    const GlobalSettings* settings = GetGlobalSettings();
    const bool doubled = settings->GetBattenDoubleLines();
    if (doubled && !m_full)
        std::reverse(line.begin(), line.end());
    switch (static_cast<int>(settings->GetDrawFullBatten())) {
    case 1:
        if (doubled) {
            for (std::vector<Point3i>& l : DoubleLines(line, settings->GetBattenBaseLine(), m_width))
                zone.DrawLineDetail(l.data(), static_cast<int>(l.size()), LengthOf(l), 0);
        } else {
            zone.DrawLineDetail(line.data(), static_cast<int>(line.size()), kNoLength, 0);
        }
        break;
    case 0:
        if (line.size() >= 3) {
            std::vector<Point3i> ends[2] = {std::vector<Point3i>(line.begin(), line.begin() + 3),
                                            std::vector<Point3i>(line.end() - 3, line.end())};
            for (std::vector<Point3i>& e : ends) {
                if (doubled) {
                    for (std::vector<Point3i>& l : DoubleLines(e, settings->GetBattenBaseLine(), m_width))
                        zone.DrawLineDetail(l.data(), 3, kNoLength, 0);
                } else {
                    zone.DrawLineDetail(e.data(), 3, kNoLength, 0);
                }
            }
        }
        break;
    default:
        if (line.size() >= 2)
            zone.DrawDetailCross(line.back(), kMarkSize);
        break;
    }
    const char* text = settings->GetDrawDetailText() ? label.GetString() : nullptr;
    if (m_luffToFoot)
        zone.DrawFootMark(M, kMarkSize, text);
    else
        zone.DrawLeechMark(M, kMarkSize, text);
    if (m_full && !line.empty())
        zone.DrawLuffMark(line.front(), kMarkSize, nullptr);
}
