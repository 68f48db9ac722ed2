// The newer Webbix dialect.
#include "output/writers/webbixWriter.h"

#include "cutting/development/CSailZoneContents.h"
#include "cutting/panels/Panel2d.h"
#include "cutting/zones/CSailCuttingPattern.h"
#include "cutting/zones/CSailZone.h"
#include "sail/CBasicSail.h"
#include "sail/CSailSection.h"
#include "sail/details/CSailBatten.h"
#include "sail/details/CSailReefPoint.h"

#include <memory>

// Writes the newer Webbix file as nested blocks: the mould grid, then the panels, with the eyelets
// and battens inside the panel block. Write first gathers the battens' leech positions, which the
// panels' leech edges use later, and only then opens the file. write_panels takes its edges from
// the root's sub-zones if there are any, and otherwise develops the root zone itself. Both routes
// end in write_panel, which fixes the order and direction of the four edges.
webbixWriter::webbixWriter(const CString& path, CBasicSail* sail, CSailCuttingPattern* pattern)
    : WebbixFile(path, sail, pattern)
{
}

bool webbixWriter::Write()
{
    // Cleared first so that a second Write does not collect the same battens twice. Battens
    // without a section have no leech position here and are passed over, as they are in
    // write_details.
    battenLeech.clear();
    if (sail != nullptr) {
        for (CSailBatten* batten : sail->GetBattenList()) {
            CSailSection* section = batten != nullptr ? batten->GetSection() : nullptr;
            if (section != nullptr)
                battenLeech.push_back(section->GetLeechPos());
        }
    }
    battenCount = static_cast<int>(battenLeech.size());
    if (!Open())
        return false;
    Text("Version 1.0\n<SAIL\n");
    Format("%s\n", path.GetString());
    // The grid must go out before the panels: for a genoa write_panels replaces origin, and the
    // new value stays in force afterwards.
    write_moldPoints();
    write_panels();
    Text(">SAIL\n");
    return Close();
}

void webbixWriter::write_moldPoints()
{
    if (sail == nullptr)
        return;
    Text("<<MOLD POINTS\n");
    MouldGrid("", "");
    Text("<<<FOOT POINTS\n>>>FOOT POINTS\n>>MOLD POINTS\n");
}

void webbixWriter::write_edge(std::span<const Point3i> points, bool reversed)
{
    // An empty edge leaves no block at all, not one with a count of 0, so a panel may hold fewer
    // than four edge blocks.
    if (points.empty())
        return;
    Format("<<<<PANEL EDGE\n%d\n", static_cast<int>(points.size()));
    Points(points, reversed);
    Text(">>>>PANEL EDGE\n");
}

void webbixWriter::write_points(std::span<const Point3i> points) { write_edge(points, false); }

void webbixWriter::write_points_rev(std::span<const Point3i> points) { write_edge(points, true); }

void webbixWriter::write_leech_points(std::span<const Point3i> points)
{
    // nextBatten carries over from one panel's leech to the next, so the panels must be written in
    // order and the index set to 0 before the first one.
    write_points(webbix::LeechEdge(points, battenLeech, nextBatten));
}

// The luff goes by its two ends only.
void webbixWriter::write_panel(int number, std::span<const Point3i> top, std::span<const Point3i> leech,
                               std::span<const Point3i> bottom, std::span<const Point3i> luff)
{
    Format("<<<PANEL\n%d\n", number);
    write_points(top);
    write_leech_points(leech);
    write_points_rev(bottom);
    // The check guards front and back, which need at least one point. A luff of a single point is
    // written as that point twice, with the count 2.
    if (!luff.empty()) {
        const Point3i ends[2] = {luff.front(), luff.back()};
        write_points(ends);
    }
    Text(">>>PANEL\n");
}

void webbixWriter::write_panels()
{
    if (sail == nullptr || pattern == nullptr)
        return;
    // A genoa's panels are placed from the sail's own origin, not the grid's corner.
    if (sail->GetSailType() == CBasicSail::Genoa)
        origin = sail->GetOrigin(MAST_MAX_BEND);
    Text("<<PANEL POINTS\n");
    nextBatten = 0;
    CSailZone& root = pattern->GetRootZone();
    // Only the root's direct sub-zones are visited, each written as one panel from its own
    // contents. Its index k is the panel number, so a null sub-zone leaves a gap in the numbering.
    if (root.GetZoneCount() > 0) {
        for (int k = 0; k < root.GetZoneCount(); ++k) {
            CSailZone* zone = root.GetSubZone(k);
            if (zone == nullptr)
                continue;
            // The contents' own arrays: not freed here.
            CSailZoneContents& contents = zone->GetZoneData();
            int nTop = 0, nLeech = 0, nBottom = 0, nLuff = 0;
            const Point3i* top = contents.GetTopPoints(nTop);
            const Point3i* leech = contents.GetLeechPoints(nLeech);
            const Point3i* bottom = contents.GetBottomPoints(nBottom);
            const Point3i* luff = contents.GetLuffPoints(nLuff);
            write_panel(k, webbix::Edge(top, nTop), webbix::Edge(leech, nLeech), webbix::Edge(bottom, nBottom),
                        webbix::Edge(luff, nLuff));
        }
    } else if (!root.IsMitre() && root.GetZoneData().GetNumCuts() > 0) {
        // A mitre root's panels belong to its two halves; it is not developed whole here.
        root.DevelopPanels(pattern);
        int count = 0;
        // The unique_ptr frees the array of pointers only; the panels it points to are not deleted
        // here.
        const std::unique_ptr<Panel2d*[]> panels(root.GetZoneData().GetPanels(count));
        for (int i = 0; panels && i < count; ++i) {
            Panel2d* panel = panels[static_cast<std::size_t>(i)];
            if (panel == nullptr)
                continue;
            int nTop = 0, nLeech = 0, nBottom = 0, nLuff = 0;
            // Unlike the zone contents' arrays above, these four belong to this loop and are freed
            // after each panel, once write_panel has used them.
            const std::unique_ptr<Point3i[]> top(panel->Get3dTopPoints(nTop));
            const std::unique_ptr<Point3i[]> leech(panel->GetRight3d(nLeech));
            const std::unique_ptr<Point3i[]> bottom(panel->Get3dBottomPoints(nBottom));
            const std::unique_ptr<Point3i[]> luff(panel->GetLeft3d(nLuff));
            write_panel(i, webbix::Edge(top.get(), nTop), webbix::Edge(leech.get(), nLeech),
                        webbix::Edge(bottom.get(), nBottom), webbix::Edge(luff.get(), nLuff));
        }
    }
    // write_details uses sail without a check and relies on the null test at the top of this
    // method. Without a pattern, the eyelets and battens are therefore left out too.
    write_details();
    Text(">>PANEL POINTS\n");
}

void webbixWriter::write_details()
{
    Text("<<<<EYELETS\n");
    for (CSailReefPoint* reef : sail->GetReefingPoints()) {
        if (reef == nullptr)
            continue;
        Point(reef->GetLuffPoint(sail, 0));
        Point(reef->GetLeechPoint(sail, 0));
    }
    Text(">>>>EYELETS\n<<<<BATTENS\n");
    for (CSailBatten* batten : sail->GetBattenList()) {
        CSailSection* section = batten != nullptr ? batten->GetSection() : nullptr;
        if (section == nullptr)
            continue;
        Point(batten->GetInnerEndPointSurface(), ",");
        Point(section->GetLeechPos());
    }
    Text(">>>>BATTENS\n");
}
