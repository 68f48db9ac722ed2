// The reference rig sailing under its rigged main and genoa.
#include "SailedRig.h"

#include "RiggedMembrane.h"
#include "analysis/aero/AeroElasticAnalysis.h"
#include "analysis/aero/AeroMultiSail.h"
#include "analysis/aero/CAeroSailData.h"
#include "analysis/struct/CStructMesh.h"
#include "analysis/struct/StructSharedData.h"
#include "geometry/ModelRounding.h"
#include "settings/Material.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace referencedesigns {

std::vector<std::unique_ptr<StructAnalysisFEM>> RiggedSailsUnder(const AeroMultiSail& pair, CBasicSail& main,
                                                                 CBasicSail& genoa, const Material& cloth,
                                                                 int luffSegments)
{
    if (pair.GetNumSails() != 2)
        throw std::runtime_error("the lattice analysis holds " + std::to_string(pair.GetNumSails()) +
                                 " sails, not the main and the genoa");
    CBasicSail* sails[] = {&main, &genoa};
    std::vector<std::unique_ptr<StructAnalysisFEM>> out;
    for (int k = 0; k < 2; ++k) {
        const CAeroSailData& aero = *pair.GetSail(k);
        const std::string name = k == 0 ? "main" : "genoa";
        std::unique_ptr<CStructMesh> mesh = MeshRiggedSail(*sails[k], luffSegments);
        if (!mesh)
            throw std::runtime_error("the " + name + " could not be meshed");
        // The membrane lies in the design's frame: the loads are turned back by the
        // sheeting the lattice flew with, which the analysis turns them by again.
        const double sheeting = aero.GetSheetingAngle();
        Point3d* loads = AeroElasticAnalysis::MembraneLoads(aero, *mesh, sheeting);
        if (!loads)
            throw std::runtime_error("the " + name + "'s lattice gave no pressures");
        auto analysis =
            std::make_unique<StructAnalysisFEM>(mesh.release(), k == 0 ? "Main" : "Genoa", sheeting, 0, false);
        RigMembrane(*analysis, cloth, loads);
        StructSharedData shared;
        analysis->RunStructuralAnalysis(&shared, k);
        if (!analysis->hasResults())
            throw std::runtime_error("the " + name + "'s membrane run failed (status " +
                                     std::to_string(shared.status.load()) + ")");
        out.push_back(std::move(analysis));
    }
    return out;
}

Point3d ApparentWindFlow(double angleDegrees, double speed)
{
    const double angle = angleDegrees * modelunits::kDegree;
    return Point3d(speed * std::cos(angle), speed * std::sin(angle), 0.0);
}

SailedRig::SailedRig(std::unique_ptr<StructAnalysisFEM> mainAnalysis, std::unique_ptr<StructAnalysisFEM> genoaAnalysis,
                     const Point3d& apparentWind, double segmentLength)
    : main(std::move(mainAnalysis)), genoa(std::move(genoaAnalysis))
{
    RigWithMainsheet(*boat.rig);
    model.Init(nullptr);
    model.SetUsePreBend(false);
    GiveRigModelSparWalls(model);
    RigModelWires(model);
    model.BuildElements(true, true, false, true, segmentLength, apparentWind);
}

} // namespace referencedesigns
