// The reference main's surface grid as the grid membrane solver takes it: the set-up
// the demonstration's grid step solves and its bench times, so that both give the same
// figures. 13 x 25 nodes held at the luff, foot, clew and head, 10 N a node out of the
// sail's plane over its own weight, 1 MPa of pre-stress both ways in its plane, in 10
// load steps.
#pragma once

#include "analysis/struct/StructAnalysis.h"
#include "geometry/Point3d.h"
#include "settings/Material.h"

#include <memory>
#include <vector>

class CBasicSail;

namespace referencedesigns {

struct MainGrid {
    static constexpr int kColumns = 13;
    static constexpr int kRows = 25;
    // Newtons on every node out of the sail's plane (y).
    static constexpr double kNodeLoad = 10.0;
    // Pascals both ways in the plane.
    static constexpr double kPreStress = 1e6;
    static constexpr int kLoadSteps = 10;

    // The main's grid (SurfaceGridMetres) in the cloth given, which the solver takes
    // isotropic. No nodes when the sail gives no grid.
    MainGrid(CBasicSail& main, const Material& cloth);
    // The analyses made point at the grid's cloth.
    MainGrid(const MainGrid&) = delete;
    MainGrid& operator=(const MainGrid&) = delete;

    // A new analysis of the grid with its holds and loads (a grid with nodes); it points
    // at this grid's cloth.
    std::unique_ptr<StructAnalysis> Analysis() const;
    // kPreStress both ways for each of the analysis's elements, as RunAnalysis takes it.
    static std::vector<double> PreStress(const StructAnalysis& analysis);

    std::vector<Point3d> nodes;
    Material cloth;
    bool held[StructAnalysis::kFlagCount] = {};
};

} // namespace referencedesigns
