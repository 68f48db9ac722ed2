// A batten's pocket marks on the developed panels: its line on the sail handed to the
// cutting pattern's root zone with a leech (or foot) mark and, for a full batten, a
// luff mark.
#include "sail/details/CSailBatten.h"

#include "cutting/zones/CSailCuttingPattern.h"
#include "cutting/panels/CrossPanel2d.h"
#include "cutting/zones/CSailZone.h"
#include "geometry/GeomUtil.h"
#include "geometry/NewArray.h"
#include "geometry/Point3d.h"
#include "geometry/curves/SailSurface.h"
#include "platform/CString.h"
#include "sail/CBasicSail.h"
#include "sail/detail/LegacyPanels.h"
#include "settings/GlobalSettings.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

// The size of the end marks and of the cross, model units.
constexpr double kMarkSize = 1000;
// A whole-line mark without double lines has no length of its own.
constexpr double kNoLength = -1;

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
        line = newarray::Take(surface.GetSurfacePoints(X, end, n), n);
        if (m_followLuffCurve)
            BendLikeLuff(line);
    } else {
        line = newarray::Take(surface.ComputeGeodesic(m_luffPoint, end, n, 1.0), n);
    }
    if (line.empty())
        return;
    if (m_luffToFoot && line.front().z < line.back().z)
        std::reverse(line.begin(), line.end());
    const Point3i M = line.back();
    if (!m_full && line.size() >= 2) {
        int m = 0;
        line = newarray::Take(GeomUtil::GetPointsFromPolyLineReverse(line.data(), static_cast<int>(line.size()),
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

namespace {

using legacypanels::Inches;
using legacypanels::MapPoint;
using legacypanels::ReadEdges;
using legacypanels::StripEdges;

// The point of the flat polyline at that length back from its last point; its first
// point when the polyline is shorter. *used receives the length taken.
Point2d StartBackFromEnd(const std::vector<Point2d>& pts, double length, double* used = nullptr)
{
    double sum = 0.0;
    for (size_t k = pts.size() - 1; k > 0; --k) {
        const double segment = (pts[k] - pts[k - 1]).norm();
        if (sum + segment >= length) {
            if (used != nullptr)
                *used = length;
            return GeomUtil::PointOnVectorLen(pts[k - 1], pts[k], length - sum);
        }
        sum += segment;
    }
    if (used != nullptr)
        *used = sum;
    return pts.front();
}

} // namespace

void CSailBatten::DrawToPanels(CrossPanel2d** panels, int count, CBasicSail* /*sail*/)
{
    PrepareOutput();
    const legacypanels::EndPanels ends =
        legacypanels::FindEndPanels(panels, count, m_luffPoint.z, m_outerEnd.z, "CSailBatten");
    CrossPanel2d* luffPanel = ends.luff;
    CrossPanel2d* outerPanel = ends.leech;
    if (luffPanel == nullptr)
        return;
    int n = 0;
    // This layout takes the section position as a fraction.
    const std::vector<Point3i> line =
        newarray::Take(m_sail->GetCrossCutPoints(m_sectionPosition, m_leechPosition, m_luffPoint, m_outerEnd, n), n);
    if (line.size() < 2)
        return;
    const double length = Inches(GetLength());

    if (luffPanel == outerPanel) {
        std::vector<Point2d> flat;
        if (!legacypanels::MapLine(*luffPanel, line, flat))
            return;
        luffPanel->AddDetailLine(m_full ? flat.front() : StartBackFromEnd(flat, length), flat.back());
        return;
    }

    // The outer panel takes the line from the outer end towards the luff while it stays
    // between that panel's bottom and top; the luff panel takes the rest. Each part is
    // laid off from its own panel's edges, and a partial batten's length is spent from
    // the outer end on.
    StripEdges outer;
    StripEdges inner;
    const bool outerFits = ReadEdges(*outerPanel, line.size(), outer) && outer.top3d.size() == line.size();
    const bool innerFits = ReadEdges(*luffPanel, line.size(), inner);
    size_t split = line.size();
    if (outerFits)
        while (split > 0 && outer.bottom3d[split - 1].z <= line[split - 1].z &&
               line[split - 1].z <= outer.top3d[split - 1].z)
            --split;
    double spent = 0.0;
    if (outerFits && split < line.size()) {
        std::vector<Point2d> flat;
        for (size_t i = split; i < line.size(); ++i)
            flat.push_back(MapPoint(outer, i, line[i]));
        const Point2d start = m_full ? flat.front() : StartBackFromEnd(flat, length, &spent);
        if (flat.size() >= 2)
            outerPanel->AddDetailLine(start, flat.back());
    }
    if (!innerFits || split == 0 || (!m_full && spent >= length))
        return;
    std::vector<Point2d> flat;
    for (size_t i = 0; i < split; ++i)
        flat.push_back(MapPoint(inner, i, line[i]));
    const Point2d start = m_full ? flat.front() : StartBackFromEnd(flat, length - spent);
    if (flat.size() >= 2)
        luffPanel->AddDetailLine(start, flat.back());
}

void CSailBatten::DrawToPanels(RadialPanel2d** /*panels*/, int /*count*/, CBasicSail* /*sail*/) {}
