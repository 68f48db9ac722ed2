// The reference main's grid for the grid membrane solver.
#include "MainGrid.h"

#include "ReferenceDesigns.h"

namespace referencedesigns {

MainGrid::MainGrid(CBasicSail& main, const Material& gridCloth)
    : nodes(SurfaceGridMetres(main, kColumns, kRows)), cloth(gridCloth)
{
    // Each group owns three consecutive flags, one per axis, so group g fills 3g to 3g + 2; the
    // other flags stay false.
    for (int group : {StructAnalysis::LUFF, StructAnalysis::FOOT, StructAnalysis::CLEW, StructAnalysis::HEAD})
        for (int d = 0; d < 3; ++d)
            held[3 * group + d] = true;
}

std::unique_ptr<StructAnalysis> MainGrid::Analysis() const
{
    // The analysis takes the loads' array over.
    auto* loads = new Point3d[nodes.size()];
    for (std::size_t n = 0; n < nodes.size(); ++n)
        loads[n] = Point3d(0.0, kNodeLoad, 0.0);
    // The counts must match those the constructor sampled with: node (k, i) is read at k + 13 i,
    // 325 nodes in all.
    return std::make_unique<StructAnalysis>(nodes.data(), kColumns, kRows, held, loads, &cloth);
}

std::vector<double> MainGrid::PreStress(const StructAnalysis& analysis)
{
    std::vector<double> preStress;
    // Three values per element, in element order: element 2 fills entries 6 to 8.
    for (int e = 0; e < analysis.GetNumElements(); ++e)
        preStress.insert(preStress.end(), {kPreStress, kPreStress, 0.0});
    return preStress;
}

} // namespace referencedesigns
