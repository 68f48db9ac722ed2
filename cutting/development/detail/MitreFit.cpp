// The orthogonal end finder, the trial panel's flags and the secant fit of the mitre-cut
// generators.
#include "cutting/development/detail/MitreFit.h"

#include "cutting/zones/CSailCut.h"
#include "cutting/zones/CSailZone.h"
#include "cutting/development/CSailZoneContents.h"
#include "cutting/development/detail/SecantSearch.h"
#include "cutting/panels/Panel2d.h"
#include "geometry/GeomUtil.h"
#include "geometry/ModelRounding.h"
#include "geometry/NewArray.h"

#include <algorithm>
#include <cmath>

namespace mitrefit {

namespace {

// The width a fit aims at is met within 0.1 mm.
constexpr double kTolerance = 10.0;
// A bracket this narrow (a ten-millionth of the edge) holds a jump of the width.
constexpr double kBracketEnd = 1e-7;

} // namespace

double EdgeLength(const std::vector<Point3i>& pts)
{
    return pts.size() < 2 ? 0.0
                          : GeomUtil::SumLength(const_cast<Point3i*>(pts.data()), static_cast<int>(pts.size()));
}

bool IsNone(const CSailCut& seam)
{
    return seam.GetTop() == 0.0 && seam.GetLeft() == 0.0 && seam.GetBottom() == 0.0 && seam.GetRight() == 0.0;
}

CSailZoneContents& PrepareZone(CSailZone& zone, PanelEnums::EnumZoneStyle_t style,
                               PanelEnums::EnumSeamLocation_t location)
{
    zone.SetDirty();
    CSailZoneContents& contents = zone.GetZoneData();
    contents.SetParentZone(&zone);
    contents.get_boundary(&zone);
    contents.SetStyle(style);
    contents.SetSeamLocation(location);
    contents.SetPanelBorders(&zone);
    return contents;
}

bool Full(int count, int placed)
{
    return (count > 0 && placed >= count) || placed >= CSailZoneContents::kMaxVerticalSeams;
}

void AlignPanels(CSailZoneContents& contents, PanelEnums::EnumMaterialAlignment_t alignment)
{
    for (int i = 0; i <= contents.GetNumCuts(); ++i)
        contents.SetAlignment(alignment, i);
}

std::vector<Point3i> EdgeFrom(const std::vector<Point3i>& edge, double from)
{
    const double length = EdgeLength(edge);
    if (length <= 0.0)
        return {};
    int m = 0;
    return newarray::Take(GeomUtil::GetPointsFromPolyLine(const_cast<Point3i*>(edge.data()),
                                                          static_cast<int>(edge.size()),
                                                          std::clamp(from, 0.0, 1.0) * length, length, m),
                          m);
}

double OrthoPosition(const std::vector<Point3i>& source, double pos, const std::vector<Point3i>& target,
                     const Point3d& ref, double angle)
{
    const double targetLength = std::trunc(EdgeLength(target));
    if (source.empty() || target.size() < 2 || targetLength <= 0.0)
        return 0.0;
    const double sourceLength = std::trunc(EdgeLength(source));
    const Point3i p = GeomUtil::PointOnPolyLine(const_cast<Point3i*>(source.data()), static_cast<int>(source.size()),
                                                pos * sourceLength);
    const double c = std::cos(angle), s = std::sin(angle);
    const Point3d turned(ref.x * c + ref.z * s, ref.y, -ref.x * s + ref.z * c);
    const Point3i q(modelunits::roundHalfUp(p.x + turned.x), modelunits::roundHalfUp(p.y + turned.y),
                    modelunits::roundHalfUp(p.z + turned.z));
    // A first plane through the target's first point alone is met there: the piece runs
    // from the target's start to the seam's plane.
    int m = 0;
    const std::vector<Point3i> piece = newarray::Take(
        GeomUtil::GetPointsFromPolyLine(const_cast<Point3i*>(target.data()), static_cast<int>(target.size()),
                                        target.front(), target.front(), p, q, m),
        m);
    return EdgeLength(piece) / targetLength;
}

void SetSeamFlags(Panel2d& panel, PanelEnums::EnumMaterialAlignment_t alignment,
                  PanelEnums::EnumSeamLocation_t location)
{
    panel.SetAlginment(alignment);
    // A stored location of 3, which the enumeration does not name, puts seams on both sides.
    constexpr int kBothSides = 3;
    switch (static_cast<int>(location)) {
    case PanelEnums::SEAM_LOCATION_0:
        panel.SetLeftSeam(true);
        break;
    case PanelEnums::SEAM_LOCATION_2:
        panel.SetEnglishSeam(true);
        break;
    case kBothSides:
        panel.SetSeamBothSides(true);
        break;
    default:
        break;
    }
}

double WrongSideWidth(double prevPos, double pos, int refLength, bool truncated)
{
    const double width = -std::fabs(pos - prevPos) * refLength;
    return truncated ? std::trunc(width) : width;
}

bool Fit(double& pos, int panelWidth, const Measure& width, const NoRoom& noRoom)
{
    double eOld = 100.0, eOlder = 1000.0, step = 1.0, posOld = pos - 0.1, e = eOld;
    int n = 0;
    bool noPanel = false;
    // Of equal errors the later, nearer the width, is kept. The bracket's sides are a
    // panel too narrow (error above the tolerance) and one too wide (below it).
    SecantSearch<> search(SecantSearch<>::Ties::latest);
    bool bisecting = false;
    do {
        const double h = width(pos);
        noPanel = h == kNoPanel;
        if (noPanel) {
            const double back = (pos + posOld) / 2.0;
            step = std::fabs(back - pos);
            pos = back;
            ++n;
            continue;
        }
        if (h < panelWidth && noRoom(pos))
            return false;
        e = panelWidth - h;
        // Only built panels count: the width a trial short of the previous seam counts
        // as is no panel's.
        if (h > 0.0) {
            search.Keep(pos, e);
            if (std::fabs(e) > kTolerance)
                search.Take(pos, e > 0.0);
        }
        // Where the developed width jumps (a panel corner whose allowances cross far off
        // moves in steps) the secant stalls on a repeated error or runs off: once the
        // width has been seen on both sides, the rest of the fit halves the bracket.
        if (std::fabs(e) > kTolerance && search.Bracketed() && (bisecting || e == eOld)) {
            bisecting = true;
            const double next = search.Middle();
            step = std::fabs(next - pos);
            posOld = pos;
            pos = next;
            ++n;
            eOlder = eOld = e;
            // The bracket closed on a jump: nothing nearer can be measured.
            if (step <= kBracketEnd)
                break;
            continue;
        }
        if (std::fabs(e) > kTolerance && e != eOld) {
            const double slope = (eOld - e) / (posOld - pos);
            const double next = pos - e / slope;
            // A secant through two equal positions has no direction: the fit has ended.
            if (!std::isfinite(next))
                return false;
            step = std::fabs(next - pos);
            posOld = pos;
            pos = next;
        }
        ++n;
        eOlder = eOld;
        eOld = e;
    } while (std::fabs(e) > kTolerance && step > 0.0 && (bisecting || eOlder != eOld) && n < kMaxIterations);
    if (!noPanel && std::fabs(e) <= kTolerance)
        return true;
    // The width lies between two measured panels but cannot be met (the width jumps
    // over it): the seam goes to the best position measured, unless that is at or past
    // the end of the edge. A fit that never saw the width on both sides places no seam:
    // a seam there would close a panel of some other width (up an upright luff, seams
    // square to a level gaff close panels of no width at all).
    if (search.Bracketed() && !noRoom(search.Best()) && !noRoom(search.Narrower()) && !noRoom(search.Wider())) {
        pos = search.Best();
        return true;
    }
    return false;
}

} // namespace mitrefit
