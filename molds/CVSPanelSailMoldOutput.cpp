// The panel mold written through a cutting-file writer as moulds for the moulding
// table: one mould block per seam-split group of panels, with the group's perimeter as
// its cut outline, its panels where they lie in the flat layout and the mold's fibre
// polylines in their groups.
#include "molds/CVSPanelSailMold.h"

#include "cutting/development/CSailZoneContents.h"
#include "cutting/panels/CrossPanel2d.h"
#include "cutting/zones/CSailCuttingPattern.h"
#include "cutting/zones/CSailZone.h"
#include "exchange/panelWriter.h"
#include "geometry/GeomUtil.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include <cstdio>
#include <memory>

namespace {

// Block, pattern and group names are made in buffers of this size.
constexpr int kNameSize = 50;

char kCutLayer[] = "cut";
char kFibreLayer[] = "p";

void WriteLine(panelWriter& writer, int code2, const std::vector<Point2d>& line, bool backwards)
{
    std::vector<Point2d> pts = line;
    writer.WritePolyLine(kCutLayer, 1, code2, pts.data(), static_cast<int>(pts.size()), backwards);
}

void WriteFibreLine(panelWriter& writer, const std::vector<Point2d>& line, int group)
{
    std::vector<Point2d> pts = line;
    writer.WritePolyLineFiber(kFibreLayer, 0, false, pts.data(), static_cast<int>(pts.size()), group);
    writer.EndFiberGroup();
}

// Opens a fibre group whenever the group number changes, closing the one before.
struct FibreGroups {
    panelWriter& writer;
    int current = -1;
    void Enter(int group)
    {
        if (group == current)
            return;
        if (current != -1)
            writer.EndFiberGroup();
        char name[kNameSize];
        std::snprintf(name, sizeof name, "Group%d", group);
        writer.StartFiberGroup(name, group);
        current = group;
    }
};

} // namespace

void CVSPanelSailMold::WritePanelMold(panelWriter& writer)
{
    const int nFlags = static_cast<int>(seamSplits.size());
    const int nPanels = static_cast<int>(panels.size());
    int a = 0;
    do {
        int i = a;
        while (i < nFlags && !seamSplits[static_cast<size_t>(i)])
            ++i;
        WritePanelMold(writer, a, i);
        a = i + 1;
    } while (a <= nPanels);
    RecalculatePerimeter();
}

void CVSPanelSailMold::WritePanelMold(panelWriter& writer, int first, int last)
{
    const int nPanels = static_cast<int>(panels.size());
    if (first < 0 || last < 0 || first >= nPanels || last >= nPanels || first > last)
        return;
    const bool whole = first == 0 && last == static_cast<int>(seamSplits.size());
    if (!whole)
        RecalculatePerimeterPoints(first, last);

    char name[kNameSize];
    const Point2d origin(0.0, 0.0);
    writer.StartMoldBlock();
    if (whole)
        std::snprintf(name, sizeof name, "Mold");
    else
        std::snprintf(name, sizeof name, "Mold_%d", first);
    writer.StartPattern(origin, 0.0, name, origin);
    // Once around the mould: tack to clew, up the leech, along the head, down the luff.
    WriteLine(writer, 1, footLine, false);
    WriteLine(writer, 0, leechLine, false);
    WriteLine(writer, 2, headLine, true);
    WriteLine(writer, 0, luffLine, true);
    writer.EndOutline();
    writer.EndPattern();

    const bool trim = GetGlobalSettings()->GetCutKnockbackCutout();
    for (int i = first; i <= last; ++i) {
        char label[kNameSize] = "";
        if (pattern) {
            CSailZone& root = pattern->GetRootZone();
            int counter = i;
            root.GetZoneData().GetPanelLabel(&root, i, counter, label, kNameSize, false);
        }
        // Knockbacks are trimmed on a copy: the mold panel stays whole.
        std::unique_ptr<CrossPanel2d> copy(new CrossPanel2d(panels[static_cast<size_t>(i)].panel));
        if (trim && pattern)
            copy->TrimKnockbackCutoutNoAlignment(pattern->GetCutoutNum());
        copy->Write(writer, label, panels[static_cast<size_t>(i)].offset, true, 0, true);
    }

    const std::vector<Point2d> perimeter = whole ? std::vector<Point2d>() : GetMoldPerimeter();
    if (whole)
        std::snprintf(name, sizeof name, "Fibers");
    else
        std::snprintf(name, sizeof name, "Fiber_%d", first);
    writer.StartPattern(origin, 0.0, name, origin);
    writer.StartFibers();
    FibreGroups groups{writer};
    for (const FiberData& f : fibres) {
        groups.Enter(f.group);
        if (whole) {
            WriteFibreLine(writer, f.points, f.group);
            continue;
        }
        for (const std::vector<Point2d>& piece : GeomUtil::GetPolylinesCutToPerimeter(f.points, perimeter))
            WriteFibreLine(writer, piece, f.group);
    }
    writer.EndPattern();
    writer.EndMoldBlock();
}
