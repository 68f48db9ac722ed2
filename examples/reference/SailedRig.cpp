// The reference rig sailing under its rigged main and genoa.
#include "SailedRig.h"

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

namespace {

// The mast step's holds against turning: about the fore-and-aft axis and about the
// athwartships one.
const Point3i kHeldFoot(0, 1, 1);

} // namespace

std::unique_ptr<StructAnalysisFEM> RiggedSailUnder(CBasicSail& sail, const char* name, double sheeting,
                                                   const std::function<Point3d*(CStructMesh&)>& loadsFor,
                                                   const Material& cloth, int luffSegments,
                                                   const RiggedMembraneSettings& settings)
{
    const std::string said = name;
    std::unique_ptr<CStructMesh> mesh = MeshRiggedSail(sail, luffSegments);
    if (!mesh)
        throw std::runtime_error("the " + said + " could not be meshed");
    Point3d* loads = loadsFor(*mesh);
    if (!loads)
        throw std::runtime_error("the " + said + " got no loads");
    auto analysis = std::make_unique<StructAnalysisFEM>(mesh.release(), name, sheeting, 0, false);
    RigMembrane(*analysis, cloth, loads, settings);
    StructSharedData shared;
    analysis->RunStructuralAnalysis(&shared, 0);
    if (!analysis->hasResults())
        throw std::runtime_error(MembraneRunFailure(*analysis, shared.status.load(), said, cloth, settings));
    return analysis;
}

std::vector<std::unique_ptr<StructAnalysisFEM>> RiggedSailsUnder(const AeroMultiSail& pair, CBasicSail& main,
                                                                 CBasicSail& genoa, const Material& cloth,
                                                                 int luffSegments,
                                                                 const std::array<RiggedMembraneSettings, 2>& settings)
{
    if (pair.GetNumSails() != 2)
        throw std::runtime_error("the lattice analysis holds " + std::to_string(pair.GetNumSails()) +
                                 " sails, not the main and the genoa");
    CBasicSail* sails[] = {&main, &genoa};
    std::vector<std::unique_ptr<StructAnalysisFEM>> out;
    for (int k = 0; k < 2; ++k) {
        const CAeroSailData& aero = *pair.GetSail(k);
        // The membrane lies in the design's frame: the loads are turned back by the
        // sheeting the lattice flew with, which the analysis turns them by again.
        const double sheeting = aero.GetSheetingAngle();
        out.push_back(RiggedSailUnder(
            *sails[k], k == 0 ? "Main" : "Genoa", sheeting,
            [&](CStructMesh& mesh) { return AeroElasticAnalysis::MembraneLoads(aero, mesh, sheeting); }, cloth,
            luffSegments, settings[static_cast<size_t>(k)]));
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
    // The traveller's car under the boom as the main was sheeted.
    RigWithMainsheet(*boat.rig, *boat.hull, main ? main->GetBoomAngleHorz() : 0.0,
                     main ? ReadRigLoads(*main).clew : Point3d());
    RigSetUpToSail(*boat.rig);
    model.Init(nullptr);
    // Built on the pre-bend tube: the wires are taken on it before they are sized and
    // tuned, so that their tuning is reckoned on the mast they will meet.
    model.SetUsePreBend(true);
    model.InitCables(nullptr, true);
    GiveRigModelSparWalls(model);
    GiveRigModelSparAlloy(model);
    RigModelWires(model);
    // Rigged as a boat of this size is: the mast held in its step on the coach roof, so
    // that its foot does not turn (a mast pinned at its foot and free fore and aft up to
    // the masthead buckles under the halyards and the caps); the halyards on their locks
    // at the masthead, so that their tails do not load the mast again; the spreaders
    // fixed in their brackets.
    model.GetMastData(0).SetMastStepConstraints(kHeldFoot);
    model.SetDefaultLocked(true);
    model.BuildElements(true, true, false, false, segmentLength, apparentWind);
}

} // namespace referencedesigns
