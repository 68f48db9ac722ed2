// A UD-tape group's tow strings on a panel mold: the paths live in the flat layout of
// the mold panels, so every tow is carried onto the sail through each panel on its
// own and its two edges squared up against that panel's outline.
#include "fibres/CUDTapeGroup.h"

#include "fibres/CUDTapePath.h"
#include "fibres/detail/UDTapeStringFit.h"
#include "fibres/library/CUDTapeMachine.h"
#include "molds/CVSPanelSailMold.h"
#include "settings/FiberMaterial.h"

void CUDTapeGroup::build_strings_panel(CSailMold* sailMold, CUDTapeMachine& machine,
                                       const std::vector<CUDTapePath*>& list, std::vector<SurfacePath3d>& out,
                                       bool fit, bool drawing)
{
    auto* mold = static_cast<CVSPanelSailMold*>(sailMold);
    const bool patch =
        style == UDTAPE_RADIAL_PATCH || style == UDTAPE_PARALLEL_PATCH || style == UDTAPE_PARALLEL_ELLIPSE;
    const int towWidth = machine.GetTowWidth();
    // The sail view draws a hidden-tow group as one black line per path.
    const bool perPath = drawing && !showAll;
    const bool fitting = drawing || fit;
    for (const CVSPanelSailMold::PanelData& panel : mold->GetPanelData()) {
        if (!panel.panel)
            continue;
        std::vector<Point2d> outline2d;
        std::vector<Point3i> outline3d;
        panel.GetOutlines(outline2d, outline3d);
        auto mapped = [&](std::vector<Point3d> pts, int endWidth) {
            return panel.MapPathTo3D(pts.data(), static_cast<int>(pts.size()), outline2d, outline3d, endWidth, patch);
        };
        for (size_t pi = 0; pi < list.size(); ++pi) {
            CUDTapePath* path = list[pi];
            if (perPath) {
                SurfacePath3d s;
                s.colour = colourRef(); // opaque black
                s.width = machine.GetTapeWidth(config);
                s.centreLine = mapped(path->GetPoints(), towWidth);
                if (s.centreLine.size() > 1)
                    out.push_back(std::move(s));
                continue;
            }
            for (int tow = 0; tow < machine.GetNumTows(); ++tow) {
                if (!machine.IsTowActive(config, tow))
                    continue;
                SurfacePath3d s;
                s.colour = machine.GetTapeTowColour(tow);
                s.width = towWidth;
                s.materialId = machine.GetTapeTowMaterial(tow).GetId();
                if (!drawing) {
                    s.towIndex = tow;
                    s.groupIndex = static_cast<int>(pi);
                }
                std::vector<Point3d> left = drawing ? path->GetTowPathPointsLeft(tow, mold, machine, config)
                                                    : path->GetTowPathPointsLeft3D(tow, mold, machine, config);
                std::vector<Point3d> right = drawing ? path->GetTowPathPointsRight(tow, mold, machine, config)
                                                     : path->GetTowPathPointsRight3D(tow, mold, machine, config);
                if (!drawing && (left.empty() || left.size() != right.size()))
                    continue;
                s.leftEdge = mapped(std::move(left), 0);
                s.rightEdge = mapped(std::move(right), 0);
                if (fitting) {
                    if (!udtape_strings::fit_edges_to_panel(s.leftEdge, towWidth, s.rightEdge, outline3d, patch))
                        continue;
                } else if (s.leftEdge.size() < 2 && s.rightEdge.size() < 2) {
                    // A tow that misses this panel leaves nothing to mesh or draw.
                    continue;
                }
                out.push_back(std::move(s));
            }
        }
    }
}
