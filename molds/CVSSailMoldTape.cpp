// The UD-tape layout on a sail's own surface developed onto the sail's fibre cross
// panels, for the machine output and for the tape material used.
#include "molds/CVSSailMold.h"

#include "cutting/panels/FiberPanel2d.h"
#include "cutting/zones/CSailCuttingPattern.h"
#include "cutting/zones/CSailZone.h"
#include "fibres/CUDTapeGroup.h"
#include "fibres/CUDTapeLayout.h"
#include "fibres/CUDTapePath.h"
#include "fibres/library/CUDMaterialEntry.h"
#include "fibres/library/CUDTapeMachine.h"
#include "sail/CBasicSail.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

namespace {
// Fibre style is not listed here because the caller tests for it separately, as those groups also
// take their paths from another call.
bool IsPatchStyle(UDTapeGroupStyle s)
{
    return s == UDTAPE_RADIAL_PATCH || s == UDTAPE_PARALLEL_PATCH || s == UDTAPE_PARALLEL_ELLIPSE;
}
} // namespace

// Runs in a fixed order: develop the cross panels, rebuild the layout's paths, add each path to
// each panel, build the seams, then shorten the stored tapes. A null machine still updates the
// paths and returns the panels, but adds no tape to them.
void CVSSailMold::DevelopUDTapePanels(std::vector<FiberPanel2d*>& panels, CUDTapeLayout* layout,
                                      CUDTapeMachine* machine, bool allGroups)
{
    if (!sail || !sail->GetCuttingPattern() || !layout)
        return;
    CSailCuttingPattern* pattern = sail->GetCuttingPattern();
    // The panels are gathered only after this call, so the list is taken from the developed
    // pattern.
    pattern->DevelopFiberPanels(0);
    std::vector<Panel2d*> all;
    int counter = 1;
    pattern->GetRootZone().GetAllPanels(all, counter);
    std::vector<FiberPanel2d*> mine;
    for (Panel2d* p : all) {
        if (p->GetType() != Panel2d::cross)
            continue;
        // The type tag alone is not enough: a cross panel that is not a fibre panel is left out.
        if (auto* fibre = dynamic_cast<FiberPanel2d*>(p))
            mine.push_back(fibre);
    }
    layout->UpdatePaths(this, machine);
    const std::vector<CUDTapeGroup*>& groups = layout->GetGroups();
    for (size_t k = 0; machine && k < groups.size(); ++k) {
        CUDTapeGroup* g = groups[k];
        if (!g->GetShow() && !allGroups)
            continue;
        // Counted over the full list, hidden groups included: with the first of three groups
        // hidden, the other two still carry 2 and 3.
        const int number = static_cast<int>(k) + 1;
        const bool fibre = g->GetStyle() == UDTAPE_FIBER;
        const bool patch = fibre || IsPatchStyle(g->GetStyle());
        const int width = machine->GetTapeWidth(g->GetConfig());
        const std::vector<CUDTapePath*> paths = fibre ? g->GetFiberSubPaths(this, machine) : g->GetPaths();
        for (CUDTapePath* path : paths) {
            const std::vector<Point3d>& centre = path->GetPoints();
            const std::vector<Point3d>& left = path->GetLeftEdge();
            const std::vector<Point3d>& right = path->GetRightEdge();
            const std::vector<Point2d> extents = path->GetTowSubPathExtents();
            for (FiberPanel2d* panel : mine)
                panel->AddTapePath(centre.data(), static_cast<int>(centre.size()), left.data(),
                                   static_cast<int>(left.size()), right.data(), static_cast<int>(right.size()), number,
                                   g->GetConfig(), patch, width, 0, g->GetStyle(), extents);
        }
    }
    // Seams are built once per panel, after the last path is added and while the stored tapes
    // still have their intermediate points.
    for (FiberPanel2d* panel : mine)
        panel->BuildSeams();
    // The machine lays each stored tape as the straight run between its ends.
    for (FiberPanel2d* panel : mine)
        for (const auto& stored : panel->GetPaths())
            if (stored->tapeStyle >= 0 && stored->points.size() > 1)
                stored->points = {stored->points.front(), stored->points.back()};
    panels.insert(panels.end(), mine.begin(), mine.end());
}

// Hidden groups count towards the material too. Without a sail or pattern no panel comes back and
// the layout is handed an empty list, whereas a missing machine leaves the layout untouched.
void CVSSailMold::UpdateTapeMaterials(CUDTapeLayout* layout)
{
    if (!layout)
        return;
    CUDTapeMachine* machine = GetGlobalSettings()->GetUDTapeMachinesLib().Find(layout->GetMachineID());
    if (!machine)
        return;
    std::vector<FiberPanel2d*> panels;
    DevelopUDTapePanels(panels, layout, machine, true);
    std::vector<CUDMaterialEntry> entries;
    for (FiberPanel2d* panel : panels)
        panel->AddMaterialLengths(this, machine, entries);
    layout->UpdateMaterials(entries);
}
