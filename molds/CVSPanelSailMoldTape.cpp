// The UD-tape layout laid on the panel mold cut up for the moulding table: each tape
// path cut to the flat panels, either one fibre panel per mold panel or one per
// seam-split mould, and the tape material that the moulds use.
#include "molds/CVSPanelSailMold.h"

#include "cutting/panels/CrossPanel2d.h"
#include "cutting/panels/FiberPanel2d.h"
#include "cutting/zones/CSailCuttingPattern.h"
#include "fibres/CUDTapeGroup.h"
#include "fibres/CUDTapeLayout.h"
#include "fibres/CUDTapeOutline.h"
#include "fibres/CUDTapePath.h"
#include "fibres/library/CUDMaterialEntry.h"
#include "fibres/library/CUDTapeMachine.h"
#include "geometry/GeomUtil.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include <memory>

namespace {

// Groups bounded by an outline: their path ends may lie inside the region being cut.
bool IsPatchGroup(const CUDTapeGroup& g)
{
    const UDTapeGroupStyle s = g.GetStyle();
    return s == UDTAPE_RADIAL_PATCH || s == UDTAPE_PARALLEL_PATCH || s == UDTAPE_PARALLEL_ELLIPSE;
}

// The flat layout reads a 3D point as (x, z).
std::vector<Point2d> LayoutPoints(const std::vector<Point3d>& points)
{
    std::vector<Point2d> out;
    out.reserve(points.size());
    for (const Point3d& p : points)
        out.emplace_back(p.x, p.z);
    return out;
}

std::vector<Point2d> LayoutPoints(const std::vector<Point3i>& points)
{
    std::vector<Point2d> out;
    out.reserve(points.size());
    for (const Point3i& p : points)
        out.emplace_back(p.x, p.z);
    return out;
}

// Only a result of exactly 1 from PointInPerimeter counts as inside, and an empty outline holds no
// point. The cast is there because that function takes a pointer to non-const points.
bool Inside(const std::vector<Point2d>& outline, Point2d p)
{
    return !outline.empty() &&
           GeomUtil::PointInPerimeter(const_cast<Point2d*>(outline.data()), static_cast<int>(outline.size()), p) == 1;
}

double Length(std::vector<Point2d>& line)
{
    return line.empty() ? 0.0 : GeomUtil::SumLength(line.data(), static_cast<int>(line.size()));
}

void Shift(std::vector<Point2d>& line, Point2d by)
{
    for (Point2d& p : line)
        p = p + by;
}

// The machine lays each stored tape as the straight run between its ends.
void StraightenTapes(FiberPanel2d& panel)
{
    // Paths with a negative tapeStyle keep all their points, as do paths of a single point. The
    // braces copy both end points into a new list before the assignment, so reading them from the
    // vector being replaced is fine. A path of five points ends up as its first and fifth.
    for (const auto& stored : panel.GetPaths())
        if (stored->tapeStyle >= 0 && stored->points.size() > 1)
            stored->points = {stored->points.front(), stored->points.back()};
}

// Hands a new[] array a getter gives to the adder, which takes it over; nothing for
// no array.
template <class Get, class Add>
void TakeLine(Get get, Add add)
{
    // An array that comes with no points is freed here and never reaches the adder, so each array
    // from the getter has exactly one owner.
    int n = 0;
    Point2d* pts = get(n);
    if (pts == nullptr)
        return;
    if (n <= 0) {
        delete[] pts;
        return;
    }
    add(pts, n);
}

} // namespace

// Appends one fibre panel per mold panel, in panel order, and the caller owns them. The paths are
// cut in layout coordinates, where all the panels lie side by side, but are stored in each panel's
// own coordinates. Without a layout nothing is appended.
void CVSPanelSailMold::DevelopUDTapePanels(std::vector<FiberPanel2d*>& out, CUDTapeLayout* layout,
                                           CUDTapeMachine* machine, bool allGroups)
{
    if (!layout)
        return;
    // This comes before any path is read, since the loops below take points, edges and extents
    // straight from the groups' paths.
    layout->UpdatePaths(this, machine);
    const std::vector<CUDTapeGroup*>& groups = layout->GetGroups();
    for (const PanelData& p : panels) {
        // The outline comes from the mold panel itself. The knockback trim below works on the new
        // fibre panel, so it does not change where the paths are cut.
        const std::vector<Point2d> outline = p.GetLayoutCutOutline();
        auto f = std::make_unique<FiberPanel2d>(p.panel);
        if (pattern)
            f->TrimKnockbackCutoutNoAlignment(pattern->GetCutoutNum());
        for (size_t k = 0; k < groups.size(); ++k) {
            const CUDTapeGroup& g = *groups[k];
            if (!g.GetShow() && !allGroups)
                continue;
            // Numbers count from 1 over all groups, including those skipped as not shown. If the
            // first of three groups is hidden, the other two still get 2 and 3, so a number names
            // the same group whatever is shown.
            const int number = static_cast<int>(k) + 1;
            const bool patch = IsPatchGroup(g);
            for (CUDTapePath* path : g.GetPaths()) {
                const std::vector<Point2d> C = LayoutPoints(path->GetPoints());
                if (C.empty())
                    continue;
                const std::vector<Point2d> X = path->GetTowSubPathExtents();
                // For groups that are not patches both flags stay false, even when a path does end
                // within the panel.
                const bool startInside = patch && Inside(outline, C.front());
                const bool endInside = patch && Inside(outline, C.back());
                // A centre line that misses the panel may still have a tape edge on
                // it: the edge's piece is brought back onto the centre line.
                auto addPieces = [&](const std::vector<Point2d>& line) {
                    if (line.empty())
                        return false;
                    std::vector<std::vector<Point2d>> pieces = GeomUtil::GetPolylinesCutToPerimeter(line, outline);
                    // The edge is moved as a whole by the gap between the two first points. With
                    // the centre line starting at (100, 0) and the edge at (100, 50), each piece
                    // moves by (0, -50). For the centre line itself the shift is zero. It must be
                    // applied before FromLayout, because it is measured in layout coordinates and
                    // the panel may be turned there.
                    const Point2d shift = C.front() - line.front();
                    for (std::vector<Point2d>& piece : pieces) {
                        Shift(piece, shift);
                        for (Point2d& q : piece)
                            q = p.FromLayout(q.x, q.y);
                        f->AddTapePath(piece.data(), static_cast<int>(piece.size()), number, g.GetConfig(),
                                       startInside, endInside, g.GetStyle(), X);
                    }
                    return !pieces.empty();
                };
                // The edges are tried only while nothing has been found: left after the centre
                // line fails, right after both fail. A path therefore gives its pieces from one
                // line only and is not stored twice on the same panel.
                if (!addPieces(C) && !addPieces(LayoutPoints(path->GetLeftEdge())))
                    addPieces(LayoutPoints(path->GetRightEdge()));
            }
        }
        StraightenTapes(*f);
        out.push_back(f.release());
    }
}

// Appends one fibre panel per mould, and the caller owns them. A set flag at index i ends the
// mould at panel i. With four panels and flags {0, 1, 0} the first run stops at the flag of panel
// 1 and gives panels 0 to 1; the second runs out of flags at 3 and gives panels 2 to 3.
void CVSPanelSailMold::DevelopUDTapePanelsAligned(std::vector<FiberPanel2d*>& out, CUDTapeLayout* layout,
                                                  CUDTapeMachine* machine, bool allGroups)
{
    if (!layout)
        return;
    layout->UpdatePaths(this, machine);
    const int nPanels = static_cast<int>(panels.size());
    const int nFlags = static_cast<int>(seamSplits.size());
    const size_t firstNew = out.size();
    for (int first = 0; first < nPanels;) {
        // A panel index with no flag of its own makes a mould of that single panel.
        int last = first;
        if (first < nFlags)
            while (last < nFlags && !seamSplits[static_cast<size_t>(last)])
                ++last;
        // More flags than gaps between panels would run the last mould past the top.
        if (last >= nPanels)
            last = nPanels - 1;
        out.push_back(DevelopUDTapePanelAligned(layout, machine, first, last, allGroups));
        first = last + 1;
    }
    // Panels the caller already held are left as they were.
    for (size_t i = firstNew; i < out.size(); ++i)
        out[i]->DoAlignment();
    // Each mould above replaced the mold's edge lines with those of its own panels, so they are
    // worked out again for the mold as a whole.
    RecalculatePerimeter();
}

FiberPanel2d* CVSPanelSailMold::DevelopUDTapePanelAligned(CUDTapeLayout* layout, CUDTapeMachine* machine, int first,
                                                          int last, bool allGroups)
{
    // Must come first: the four edge lines handed to the fibre panel and the perimeter fetched
    // further down are members that this call sets for the panels first to last.
    RecalculatePerimeterPoints(first, last);
    auto f = std::make_unique<FiberPanel2d>(luffLine, headLine, leechLine, footLine);
    f->SetLuff(true);
    f->SetLeech(true);
    // Only the mould with the bottom panel has the sail's foot, and only the one with the top
    // panel has its head. A mould of all the panels has both.
    f->SetFoot(first == 0);
    f->SetHead(last == static_cast<int>(panels.size()) - 1);
    const bool cut = GetGlobalSettings()->GetCutKnockbackCutout();

    std::vector<std::vector<Point2d>> outlines;
    for (int i = first; i <= last && i >= 0 && i < static_cast<int>(panels.size()); ++i) {
        // The trimmed copy stands in for the mold panel only while its lines are read.
        PanelData p = panels[static_cast<size_t>(i)];
        // Declared outside the if so that the copy lives until the end of the pass, after its
        // cuts, seams, extra lines and outline have been read through p.panel. Since p is a copy
        // too, the entry in panels keeps its own pointer.
        std::unique_ptr<CrossPanel2d> trimmed;
        if (cut && pattern) {
            trimmed = std::make_unique<CrossPanel2d>(p.panel);
            trimmed->TrimKnockbackCutoutNoAlignment(pattern->GetCutoutNum());
            p.panel = trimmed.get();
        }
        static constexpr int kEdgeOrder[4] = {0, 1, 3, 2};
        for (int edge : kEdgeOrder) {
            int n = 0;
            // This array stays owned here and is freed after the call, unlike the detail lines
            // below, which the fibre panel takes over.
            std::unique_ptr<Point2d[]> pts(p.GetLayoutCutPoints(edge, n));
            f->AddInternalCut(pts.get(), pts ? n : 0, edge);
        }
        for (int edge : kEdgeOrder)
            TakeLine([&](int& n) { return p.GetLayoutSeamPoints(edge, n); },
                     [&](Point2d* pts, int n) { f->AddDetailLine(pts, n); });
        for (int j = 0; j < p.panel->GetNumExtraLines(); ++j)
            TakeLine([&](int& n) { return p.GetLayoutExtraLine(j, n); },
                     [&](Point2d* pts, int n) { f->AddDetailLine(pts, n); });
        outlines.push_back(p.GetLayoutCutOutline());
    }
    std::vector<Point2d> perimeter = GetMoldPerimeter();
    // With no record the patch outlines stay in layout coordinates, the same as the edge lines and
    // cuts already given to this panel.
    WriteTapePathsToPanel(layout, machine, allGroups, f.get(), perimeter, outlines, nullptr);
    return f.release();
}

// Stores at most one tape per path: the longest of the pieces found for its centre line and its
// two edges. Perimeter and outlines must be in layout coordinates like the paths. The caller keeps
// ownership of the panel.
void CVSPanelSailMold::WriteTapePathsToPanel(CUDTapeLayout* layout, CUDTapeMachine* machine, bool allGroups,
                                             FiberPanel2d* f, std::vector<Point2d>& perimeter,
                                             std::vector<std::vector<Point2d>>& outlines, PanelData* record)
{
    if (!layout || !f)
        return;
    const std::vector<CUDTapeGroup*>& groups = layout->GetGroups();
    const int nPerim = static_cast<int>(perimeter.size());
    for (size_t k = 0; k < groups.size(); ++k) {
        CUDTapeGroup& g = *groups[k];
        if (!g.GetShow() && !allGroups)
            continue;
        const int number = static_cast<int>(k) + 1;
        const bool patch = IsPatchGroup(g);
        std::vector<Point2d> G;
        if (patch) {
            // A patch matters to this mould if its outline runs through one of the panels. A patch
            // large enough to surround a panel has no outline inside it, so the second test looks
            // for a panel corner inside the patch instead. Patches that fail both are skipped with
            // all their paths.
            G = LayoutPoints(g.GetOutline().GetSurfacePoints());
            bool used = false;
            for (const std::vector<Point2d>& o : outlines)
                if (!GeomUtil::GetPolylinesCutToPerimeter(G, o).empty()) {
                    used = true;
                    break;
                }
            for (size_t o = 0; !used && o < outlines.size(); ++o)
                for (const Point2d& q : outlines[o])
                    if (Inside(G, q)) {
                        used = true;
                        break;
                    }
            if (!used)
                continue;
        }
        const std::vector<CUDTapePath*> paths =
            g.GetStyle() == UDTAPE_FIBER ? g.GetFiberSubPaths(this, machine) : g.GetPaths();
        for (CUDTapePath* path : paths) {
            const std::vector<Point2d> C = LayoutPoints(path->GetPoints());
            if (C.empty())
                continue;
            const std::vector<Point2d> Lf = LayoutPoints(path->GetLeftEdge());
            const std::vector<Point2d> Rt = LayoutPoints(path->GetRightEdge());
            Point2d S = C.front();
            Point2d E = C.back();
            // S and E serve only the inside flags; the stored points come from the cut further
            // down. Each hit replaces the nearer end. For a run from 0 to 1000 with hits at 200
            // and 900, the first becomes the start and the second the end. With three or more hits
            // this step leaves both ends alone.
            if (nPerim > 0) {
                std::vector<Point2d> hits;
                GeomUtil::PolylineLineIntersects(perimeter.data(), nPerim, S, E, hits);
                if (hits.size() == 1 || hits.size() == 2)
                    for (const Point2d& h : hits) {
                        if ((h - E).norm() > (h - S).norm())
                            S = h;
                        else
                            E = h;
                    }
                Point2d h;
                if (GeomUtil::PolylineLineIntersect(perimeter.data(), nPerim, S, E, h))
                    E = h;
            }
            bool startInside = patch && Inside(perimeter, S);
            bool endInside = patch && Inside(perimeter, E);

            std::vector<Point2d> kept;
            const std::vector<Point2d>* source = nullptr;
            // Takes the first piece of a line and keeps it only if it is strictly longer than the
            // one held, so on a tie the earlier line wins. Lengths of 300, 450 and 450 for centre,
            // left and right keep the left piece, moved back onto the centre line. The move does
            // not alter its length, so later comparisons stay fair.
            auto consider = [&](const std::vector<Point2d>& line) {
                if (line.empty())
                    return;
                std::vector<std::vector<Point2d>> pieces = GeomUtil::GetPolylinesCutToPerimeter(line, perimeter);
                if (pieces.empty())
                    return;
                std::vector<Point2d>& piece = pieces.front();
                const double length = Length(piece);
                if (length <= 0.0 || (source != nullptr && length <= Length(kept)))
                    return;
                Shift(piece, C.front() - line.front());
                kept = std::move(piece);
                source = &line;
            };
            consider(C);
            consider(Lf);
            consider(Rt);
            if (source == nullptr || kept.size() < 2)
                continue;
            // Fibre paths get their flags whether or not they are patches, from the ends of the
            // line that was chosen, as it lay before the shift.
            if (g.GetStyle() == UDTAPE_FIBER) {
                startInside = Inside(perimeter, source->front());
                endInside = Inside(perimeter, source->back());
            }
            f->AddTapePath(kept.data(), static_cast<int>(kept.size()), number, g.GetConfig(), startInside, endInside,
                           g.GetStyle(), path->GetTowSubPathExtents());
        }
        // The outline carries the same number as the group's tapes. With a record it is turned
        // into that panel's own coordinates first; G is local to this pass, so changing it in
        // place leaves the group's outline alone.
        if (patch && G.size() >= 2) {
            if (record)
                for (Point2d& q : G)
                    q = record->FromLayout(q.x, q.y);
            f->AddPatchOutline(G.data(), static_cast<int>(G.size()), number);
        }
    }
    StraightenTapes(*f);
}

// Develops all the moulds just to measure them, counting hidden groups too, and gives the
// collected entries to the layout. If the layout's machine is not in the library, the materials
// stay as they were.
void CVSPanelSailMold::UpdateTapeMaterials(CUDTapeLayout* layout)
{
    if (!layout)
        return;
    CUDTapeMachine* machine = GetGlobalSettings()->GetUDTapeMachinesLib().Find(layout->GetMachineID());
    if (!machine)
        return;
    std::vector<FiberPanel2d*> developed;
    DevelopUDTapePanelsAligned(developed, layout, machine, true);
    std::vector<CUDMaterialEntry> entries;
    for (FiberPanel2d* panel : developed)
        panel->AddMaterialLengths(this, machine, entries);
    layout->UpdateMaterials(entries);
    // The developed panels belong to this method and were needed only for their lengths.
    for (FiberPanel2d* panel : developed)
        delete panel;
}
