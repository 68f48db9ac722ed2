// The older Webbix dialect.
#include "output/writers/webbixPanWriter.h"

#include "cutting/legacy/CSailPanel.h"
#include "cutting/zones/CSailCuttingPattern.h"

// Writes the older Webbix panel file in two parts, the mould grid and then the panels, through the
// output calls inherited from WebbixFile. Write needs Open to succeed first, and after that its
// result is Close's. Each panel's arrays are wrapped by webbix::Edge and reach write_edge, which
// puts the point count ahead of the points.
webbixPanWriter::webbixPanWriter(const CString& path, CBasicSail* sail, CSailCuttingPattern* pattern)
    : WebbixFile(path, sail, pattern)
{
}

bool webbixPanWriter::Write()
{
    if (!Open())
        return false;
    write_moldPoints();
    write_panels();
    return Close();
}

void webbixPanWriter::write_moldPoints()
{
    if (sail == nullptr)
        return;
    Text("Mould Points\n");
    MouldGrid("\n", "\n");
}

void webbixPanWriter::write_edge(std::span<const Point3i> points, bool reversed)
{
    if (points.empty())
        return;
    Format("%d\n", static_cast<int>(points.size()));
    Points(points, reversed);
}

void webbixPanWriter::write_points(std::span<const Point3i> points) { write_edge(points, false); }

void webbixPanWriter::write_points_rev(std::span<const Point3i> points) { write_edge(points, true); }

void webbixPanWriter::write_panels()
{
    if (sail == nullptr || pattern == nullptr)
        return;
    Text("Panel Points\n");
    for (int i = 0; i < pattern->GetNumPanels(); ++i) {
        CSailPanel* panel = pattern->GetPanel(i);
        if (panel == nullptr)
            continue;
        // The number is the panel's index in the pattern, so a null panel leaves a gap: with panel
        // 1 missing, 0 is followed by 2.
        Format("Panel\n%d\n", i);
        int n = 0;
        // The panel's own arrays: not freed here.
        const Point3i* top = panel->GetTopPoints(pattern, sail, n);
        // n is reused by the next getter, so each edge is written before another is fetched.
        write_points(webbix::Edge(top, n));
        const Point3i* leech = panel->GetLeechPoints(n);
        write_points_rev(webbix::Edge(leech, n));
        const Point3i* bottom = panel->GetBottomPoints(n, sail);
        write_points_rev(webbix::Edge(bottom, n));
        const Point3i* luff = panel->GetLuffPoints(n);
        write_points(webbix::Edge(luff, n));
    }
}
