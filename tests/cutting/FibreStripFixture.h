// A developed fibre strip on the flat test surface, laid by no machine: the fixture of
// the fibre panel tests.
#pragma once

#include "cutting/panels/FiberPanel2d.h"

#include "StripFixture.h"

#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include <memory>
#include <vector>

namespace stripfixture {

// The fibre panel of a strip, laid by no machine.
class Fibre : public FiberPanel2d {
public:
    using FiberPanel2d::flatten_path;
    using FiberPanel2d::smooth_path;
    Fibre(Point3i* points, int n, Point3i* tris, int m) : FiberPanel2d(points, n, tris, m, 0) {}
    // Laid by the machine found under the key, as a panel built with it is.
    void UseMachine(int id)
    {
        fibreMachineId = id;
        fibreMachine = GetGlobalSettings()->GetFiberMachineLib().Find(id);
    }
    int TopAllowance() const { return topAllowance; }
    int BottomAllowance() const { return bottomAllowance; }
    int SideAllowance() const { return sideAllowance; }
    void SetLeechExcess(double e) { leechExcess = e; }
};

inline double Length(Point2d a, Point2d b) { return (b - a).norm(); }

// A developed fibre strip 80 cm wide and 1 m high on the flat test surface, with its
// cut lines.
struct FibreStrip : PanelSurface {
    std::unique_ptr<Fibre> panel;
    void SetUp() override
    {
        Build(0.0);
        Fresh();
    }
    void Fresh()
    {
        panel = Strip<Fibre>(3);
        panel->BuildOutputSimple(nullptr, CPanelSeamData());
    }
    std::vector<Point2d> Path(size_t i) const { return panel->GetPaths()[i]->points; }
};

} // namespace stripfixture
