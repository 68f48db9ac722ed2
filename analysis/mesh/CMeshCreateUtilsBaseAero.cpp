// The aerodynamic lattices the settings build: of a designed sail on its rig, and of
// free NURBS surfaces into a multi-sail analysis.
#include "analysis/mesh/CMeshCreateUtilsBase.h"

#include "analysis/aero/AeroMultiSail.h"
#include "analysis/aero/CAeroSailData.h"
#include "geometry/GeomUtil.h"
#include "geometry/curves/CNURBSSurface.h"
#include "platform/WaitCursor.h"
#include "rig/CRigData.h"
#include "rig/CRigGaff.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// The stored names of the presets that have one, in preset order.
const char* const kDensityNames[] = {"Coarse", "Medium", "Fine", "Coarse Abs", "Medium Abs", "Fine Abs", "Custom"};

// The lattice starts from these before the preset sizes it.
constexpr int kStartNu = 5;
constexpr int kStartNv = 13;
constexpr int kStartLuffSegments = 20;

// Every lattice line of the preset gets one more between it and the next.
int Doubled(int n) { return 2 * n - 1; }

// A grid the lattice can read: odd sizes, at least one cell each way.
bool OddGrid(int nu, int nv) { return nu >= 3 && nv >= 3 && nu % 2 == 1 && nv % 2 == 1; }

} // namespace

CAeroSailData* CMeshCreateUtilsBase::GetNewAeroMesh(std::vector<CBasicSail*> sails, CRigData* rig, int index)
{
    const CWaitCursor wait;
    if (sails.empty() || index < 0 || index >= static_cast<int>(sails.size()) || !sails[static_cast<size_t>(index)])
        return nullptr;
    int nu = kStartNu, nv = kStartNv, luffSegments = kStartLuffSegments;
    double spacing = 0.0;
    GetDims(GetRatio(sails), nu, nv, luffSegments, spacing, false);
    nu = Doubled(nu);
    nv = Doubled(nv);
    CBasicSail* sail = sails[static_cast<size_t>(index)];
    const double headWidth = sail->GetHeadBoardWidth();
    const double luffLength = sail->GetLuffLength();
    const double footLength = sail->GetFootLength();
    if (m_headFractionDefault)
        m_headFraction = 0.5;
    m_headDivisions = GetMinSegmentNum(luffSegments, headWidth, luffLength, footLength);
    MeshReefingOptions reef = GetReefOptions("");
    std::unique_ptr<Point3i[]> grid;
    // The presets' spacings are metres; the sail's grid takes whole model units.
    const int units = spacing > 0.0 ? GeomUtil::FromMeters(spacing) : 0;
    if (units > 0) {
        const int latticeNu = nu, latticeNv = nv;
        grid.reset(sail->GetMesh(units, nu, nv));
        // The lattice reads its nodes at a grid's even points and its cells' centres at
        // the odd ones: a grid of even size has no last row or column of nodes.
        if (!grid || !OddGrid(nu, nv)) {
            grid.reset();
            nu = latticeNu;
            nv = latticeNv;
        }
    }
    if (!grid)
        grid.reset(sail->GetMesh(nu, nv, m_gridFlag, false, reef, m_wingMastPoints, static_cast<int>(m_wingMastParameter)));
    double reefLuff = 0.0, reefLeech = 0.0;
    reef.GetLuffLeechPos(sail, reefLuff, reefLeech);
    return BuildAeroSail(grid.get(), nu, nv, sail->GetSailType(), sail->GetSheetingAngle(), sail->GetRigMount(),
                         m_density, rig, reefLuff, reefLeech, sail->GetForestayToTack());
}

CAeroSailData* CMeshCreateUtilsBase::BuildAeroSail(Point3i* grid, int nu, int nv, CBasicSail::SailType_t type,
                                                   double sheetingAngle, int rigMount,
                                                   MeshConsts::MeshDensType density, CRigData* rig, double reefLuff,
                                                   double reefLeech, double forestayToTack)
{
    if (!grid || !OddGrid(nu, nv))
        return nullptr;
    std::vector<Point3d> metres;
    metres.reserve(static_cast<size_t>(nu) * static_cast<size_t>(nv));
    for (int i = 0; i < nu * nv; ++i)
        metres.push_back(GeomUtil::ToMeters(grid[i]));
    auto* data = new CAeroSailData(metres.data(), nu, nv);
    data->SetSailType(type);
    data->SetSheetingAngle(sheetingAngle);
    data->SetRigMountIndex(rigMount);
    if (rig) {
        const CRigGaff* gaff = rig->GetGaffData(rigMount);
        Point3d hoist = GeomUtil::ToMeters(
            rig->GetMainHoistPosition(rigMount, gaff ? gaff->GetMastHoistHeight() : 0, 0, rig->GetActiveMast()));
        hoist.z += GeomUtil::ToMeters(rig->GetMastBase(rigMount));
        data->SetHoistPos(hoist);
        data->SetDhow(rig->GetBoomLength(rigMount) == 0);
    }
    if (density >= MeshConsts::Coarse && density <= MeshConsts::Custom)
        data->SetAeroMeshType(kDensityNames[density]);
    data->SetReefLuff(reefLuff);
    data->SetReefLeech(reefLeech);
    data->SetForestayToTack(forestayToTack);
    return data;
}

void CMeshCreateUtilsBase::BuildAeroMesh(std::vector<CNURBSSurface*> surfaces, std::vector<CString> names,
                                         AeroMultiSail& analysis)
{
    int nu = kStartNu, nv = kStartNv, luffSegments = 0;
    double spacing = 0.0;
    GetDims(GetRatio(surfaces), nu, nv, luffSegments, spacing, true);
    nu = Doubled(nu);
    nv = Doubled(nv);
    for (size_t i = 0; i < surfaces.size() && i < names.size(); ++i) {
        if (!surfaces[i])
            continue;
        const std::unique_ptr<Point3d[]> grid(surfaces[i]->GetMesh(nu, nv));
        if (!grid)
            continue;
        auto* data = new CAeroSailData(grid.get(), nu, nv);
        data->SetSailType(static_cast<CBasicSail::SailType_t>(6));
        data->SetSheetingAngle(0.0);
        data->SetSailName(names[i]);
        analysis.AddSail(data);
    }
}
