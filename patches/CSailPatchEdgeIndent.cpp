// A ply kept in from the sail edge beside it: its edge runs moved sideways by the
// ply's indent, set back on the foot or clew, or cut to start where the other run
// starts once that one has moved.
#include "patches/CSailPatch.h"

#include "geometry/GeomUtil.h"
#include "geometry/curves/SailSurface.h"
#include "patches/CPatchLayer.h"
#include "sail/CBasicSail.h"

#include <memory>

namespace {

// A gaff topsail's head patch: its runs are never indented.
constexpr int kTopsailHead = 9;

template <class Point>
void TranslateRun(Point* pts, int n, const Point& shift)
{
    for (int i = 0; i < n; ++i)
        pts[i] = pts[i] + shift;
}

// The run cut where the other run starts and moved to start on it: the part up to
// that x (keepBelow) or from it on.
template <class Point, class X>
Point* CutToStart(Point* run, int& n, const Point* other, int otherCount, X x, bool keepBelow)
{
    if (other == nullptr || otherCount < 1)
        return run;
    int m = 0;
    Point* cut = keepBelow ? GeomUtil::StripAboveX(run, n, x, m) : GeomUtil::StripBelowX(run, n, x, m);
    delete[] run;
    n = m;
    if (cut != nullptr && m > 0) {
        TranslateRun(cut, m, other[0] - cut[0]);
        // The two runs share their corner exactly, whatever the rounding of the move.
        cut[0] = other[0];
    }
    return cut;
}

} // namespace

CSailPatch::IndentKind CSailPatch::EdgeIndentKind(CPatchLayer* layer, bool edge2, bool flat)
{
    const int location = static_cast<int>(m_location);
    if (layer->GetEdgeIndent() == 0 || location == PatchLocation::Head || location == kTopsailHead)
        return IndentKind::None;
    const bool upsideDown = layer->GetReefUpsideDown();
    const bool wrap = layer->GetReefWrapAround();
    if (!edge2) {
        if (location == PatchLocation::Clew)
            return IndentKind::CutToOther;
        const bool sideways =
            location == PatchLocation::Tack || location == PatchLocation::Cunningham ||
            (location == PatchLocation::ReefLuff && !upsideDown && !m_sail->GetUseRollerReefing()) ||
            (location == PatchLocation::ReefLeech && wrap) || (!flat && location == PatchLocation::Throat);
        return sideways ? IndentKind::Sideways : IndentKind::None;
    }
    if (location == PatchLocation::Tack || location == PatchLocation::Cunningham)
        return IndentKind::CutToOther;
    const bool sideways = location == PatchLocation::Clew || location == PatchLocation::ReefLeech ||
                          (location == PatchLocation::ReefLuff && (wrap || upsideDown));
    return sideways ? IndentKind::Sideways : IndentKind::None;
}

Point3i CSailPatch::IndentCorner(bool edge2, int x) const
{
    if (edge2 && m_sail->GetSplitClewEnabled())
        return m_sail->GetClewCornerCurvePointAtX(x);
    return m_sail->GetFootAtX(x);
}

Point2d* CSailPatch::IndentEdge(CPatchLayer* layer, bool edge2, Point2d* run, int& n)
{
    if (run == nullptr || n < 1)
        return run;
    switch (EdgeIndentKind(layer, edge2, true)) {
    case IndentKind::None: return run;
    case IndentKind::CutToOther: {
        int m = 0;
        std::unique_ptr<Point2d[]> other(edge2 ? GetEdge1Points(layer, m, false) : GetEdge2Points(layer, m, false));
        return CutToStart(run, n, other.get(), m, other != nullptr ? other[0].x : 0.0, !edge2);
    }
    case IndentKind::Sideways: break;
    }
    const int indent = layer->GetEdgeIndent();
    ApplyIndentToVerticalEdge(run, n, edge2 ? -indent : indent);
    // At the tack and the clew the run is set back down on the foot (or the clew's
    // corner curve) where it now starts.
    const PatchLocation::Type corner = edge2 ? PatchLocation::Clew : PatchLocation::Tack;
    if (m_location == corner) {
        const Point3i foot = IndentCorner(edge2, static_cast<int>(run[0].x));
        TranslateRun(run, n, Point2d(0.0, static_cast<int>(foot.z - run[0].y)));
    }
    return run;
}

Point3i* CSailPatch::IndentEdge3d(CPatchLayer* layer, bool edge2, Point3i* run, int& n)
{
    if (run == nullptr || n < 1)
        return run;
    switch (EdgeIndentKind(layer, edge2, false)) {
    case IndentKind::None: return run;
    case IndentKind::CutToOther: {
        int m = 0;
        std::unique_ptr<Point3i[]> other(edge2 ? GetEdge1Points3d(layer, m) : GetEdge2Points3d(layer, m));
        return CutToStart(run, n, other.get(), m, other != nullptr ? other[0].x : 0, !edge2);
    }
    case IndentKind::Sideways: break;
    }
    const int indent = layer->GetEdgeIndent();
    ApplyIndentToVerticalEdge(run, n, edge2 ? -indent : indent);
    const PatchLocation::Type corner = edge2 ? PatchLocation::Clew : PatchLocation::Tack;
    if (m_location == corner)
        TranslateRun(run, n, IndentCorner(edge2, run[0].x) - run[0]);
    // Moved sideways the run has left the sail: each point takes the sail's depth.
    SailSurface& surface = m_sail->GetSurface(0.0);
    for (int i = 0; i < n; ++i)
        surface.GetOffset(run[i]);
    return run;
}
