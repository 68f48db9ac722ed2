// A reference sail's membrane analysis set up as the sail is rigged: cloth, battens,
// luff, halyard, tack and sheet.
#include "RiggedMembrane.h"

#include "analysis/struct/AppliedLoadDisplacement.h"
#include "analysis/struct/CStructMesh.h"
#include "analysis/struct/StructAnalysisFEM.h"
#include "analysis/struct/solver/Tensolve.h"
#include "molds/MeshReefingOptions.h"
#include "platform/NumberText.h"
#include "platform/TextEncoding.h"
#include "sail/CBasicSail.h"
#include "sail/details/CSailBatten.h"
#include "settings/MaterialLib.h"

#include <algorithm>
#include <string>
#include <vector>

namespace referencedesigns {

namespace {

// The battens run 1 m in from the leech square to it, as the mesh step draws them;
// full, so that the mesh carries each across the sail.
constexpr int kBattenLength = 100000;
constexpr double kBattenAngle = 90.0;

// The fill carries the library's modulus, the warp this share of it.
constexpr double kWarpShare = 0.5;

// The solver's settings of the demonstration's membrane runs: its convergence error, no
// damping, the fast solver.
constexpr float kMinError = 1e-6f;
constexpr float kDamping = 0.0f;
constexpr int kFastSolver = 3;
constexpr float kWrinklingFactor = 0.01f;

// The battens are the mesh's alone: they join the sail's list for the build and leave it
// after, whatever the build did.
struct BattensForTheMesh {
    BattensForTheMesh(CBasicSail& sail) : list(sail.GetBattenList()), own(list.size())
    {
        if (sail.GetSailType() != CBasicSail::Main)
            return;
        for (double at : kMainBattenHeights)
            list.push_back(new CSailBatten(sail, true, at, kBattenLength, kBattenAngle, 0));
    }
    ~BattensForTheMesh()
    {
        for (size_t i = own; i < list.size(); ++i)
            delete list[i];
        list.resize(own);
    }
    BattensForTheMesh(const BattensForTheMesh&) = delete;
    BattensForTheMesh& operator=(const BattensForTheMesh&) = delete;

    std::vector<CSailBatten*>& list;
    size_t own;
};

AppliedLoadDisplacement Hold(const Point3i& axes, const Point3d& load = Point3d())
{
    AppliedLoadDisplacement record;
    record.SetConstraint(axes);
    record.SetLoad(load);
    return record;
}

} // namespace

Material WovenCloth(const Material& library)
{
    Material woven(library);
    const double fill = library.GetYoungs();
    const double warp = fill * kWarpShare;
    woven.SetYoungs(warp);
    woven.SetYoungs2(fill);
    woven.SetShear(warp / (2.0 * (1.0 + library.GetPoisson())));
    woven.SetType(Material::ORTHOTROPIC);
    return woven;
}

std::unique_ptr<CStructMesh> MeshRiggedSail(CBasicSail& sail, int luffSegments)
{
    const bool battens = sail.GetSailType() == CBasicSail::Main;
    const BattensForTheMesh added(sail);
    auto mesh = std::make_unique<CStructMesh>();
    mesh->BuildMesh(&sail, luffSegments, false, true, 0.01, 1.0, false, false, false, battens, true, nullptr, 0, 0.0,
                    1, MeshReefingOptions(), 1.0, false, 0.3, false);
    if (!mesh->GetIsValid())
        return nullptr;
    return mesh;
}

namespace {

// Whether RigMembrane lays woven plies on the mesh: a ply for each of its materials.
bool LaysWovenPlies(const CStructMesh& mesh, const RiggedMembraneSettings& settings)
{
    return settings.woven && mesh.GetHasMaterials() && mesh.GetMaterialCount() > 0;
}

} // namespace

std::vector<Material> SlotCloths(const CBasicSail& sail, const MaterialLib& library, const Material& otherwise)
{
    std::vector<Material> cloths;
    for (int slot = 0; slot < CBasicSail::kNumMaterials; ++slot) {
        const Material* found = library.Find(sail.GetMaterialName(slot));
        cloths.push_back(found ? *found : otherwise);
    }
    return cloths;
}

double SheetLoad(StructAnalysisFEM& analysis, const Material& cloth, Point3d* loads)
{
    Material material(cloth);
    return kSheetShare * analysis.GetAutoHalyardLoad(material, loads);
}

void RigMembrane(StructAnalysisFEM& analysis, const Material& cloth, Point3d* loads,
                 const RiggedMembraneSettings& settings)
{
    CStructMesh& mesh = *analysis.GetStartingMesh();
    // The records hold in the frame in which the luff stands vertical: x fore-and-aft,
    // y sideways, z along the mast or stay.
    AppliedLoadDisplacement luff = Hold(Point3i(1, 1, 0));
    analysis.SetAppliedLoad(luff, StructAnalysisFEM::GROUP_LUFF);
    AppliedLoadDisplacement tack = Hold(Point3i(1, 1, 1));
    analysis.SetAppliedLoad(tack, StructAnalysisFEM::GROUP_TACK);
    // An empty head record: the settings call below gives it the automatic halyard load.
    AppliedLoadDisplacement head;
    analysis.SetAppliedLoad(head, StructAnalysisFEM::GROUP_HEAD);
    Point3d pull(0.0, 0.0, -1.0);
    Point3i held(1, 1, 0);
    if (mesh.GetSailType() == CBasicSail::Genoa) {
        // The sheet leads from the clew away from the middle of the luff, in the sail's
        // plane; turned into the frame of the vertical luff as the records are.
        Point3d lead = mesh.GetClew() - analysis.GetLuffAt(50.0, false);
        lead.y = 0.0;
        if (lead.norm() > 0.0)
            pull = (lead / lead.norm()).rotateY(analysis.GetLuffAngle());
        held = Point3i(0, 1, 0);
    }
    AppliedLoadDisplacement clew = Hold(held, pull * SheetLoad(analysis, cloth, loads));
    analysis.SetAppliedLoad(clew, StructAnalysisFEM::GROUP_CLEW);

    // Each settings call applies the records to the loads once: the one call below.
    if (LaysWovenPlies(mesh, settings)) {
        std::vector<Material> plies;
        for (const Material& library : FlownCloths(analysis, cloth, settings))
            plies.push_back(WovenCloth(library));
        analysis.SetAnalysisSettingsOrtho(loads, settings.loadSteps, kMinError, kDamping, kFastSolver,
                                          analysis.GetPrex(), analysis.GetPrey(), StructAnalysisFEM::AERO_OUTPUT,
                                          plies, kWrinklingFactor, settings.wrinkling);
    } else {
        analysis.SetAnalysisSettingsIso(loads, settings.loadSteps, kMinError, kDamping, kFastSolver,
                                        analysis.GetPrex(), analysis.GetPrey(), StructAnalysisFEM::AERO_OUTPUT, cloth,
                                        kWrinklingFactor, settings.wrinkling);
    }
}

std::vector<Material> FlownCloths(StructAnalysisFEM& analysis, const Material& cloth,
                                  const RiggedMembraneSettings& settings)
{
    const CStructMesh* mesh = analysis.GetStartingMesh();
    if (!mesh || !LaysWovenPlies(*mesh, settings))
        return {cloth};
    std::vector<Material> cloths;
    for (size_t slot = 0; slot < static_cast<size_t>(mesh->GetMaterialCount()); ++slot)
        cloths.push_back(slot < settings.slotCloths.size() ? settings.slotCloths[slot] : cloth);
    return cloths;
}

std::string MembraneRunFailure(StructAnalysisFEM& analysis, int status, const std::string& name,
                               const Material& cloth, const RiggedMembraneSettings& settings)
{
    // A cloth without stiffness is what a sailmaker can mend, and the solver refuses it
    // as it refuses any value it cannot use.
    for (const Material& flown : FlownCloths(analysis, cloth, settings)) {
        const bool noModulus = !(flown.GetYoungs() > 0.0);
        if (noModulus || !(flown.GetThickness() > 0.0))
            return "the " + name + "'s cloth " + platform::DisplayText(flown.GetName().str()) +
                   " has no stiffness: its " + (noModulus ? "modulus is " + platform::FixedText(flown.GetYoungs(), 0) +
                                                                " Pa"
                                                          : "thickness is " +
                                                                platform::FixedText(flown.GetThickness(), 2) + " mm");
    }
    const char* meaning = "";
    switch (status) {
    case kTensolveBadInput: meaning = "a value the model cannot use"; break;
    case kTensolveNotConverged: meaning = "no equilibrium within the iteration cap"; break;
    case kTensolveSingular:
        meaning = "a stiffness that cannot be factorised: part of the sail is held by nothing";
        break;
    case kTensolveOutOfMemory: meaning = "too little memory for the model"; break;
    case kTensolveMissingInput: meaning = "an input the run needs is missing"; break;
    default: meaning = "an unknown status"; break;
    }
    return "the " + name + "'s membrane run failed: " + meaning + " (status " + std::to_string(status) + ")";
}

RigLoads ReadRigLoads(StructAnalysisFEM& analysis)
{
    RigLoads out;
    CStructMesh* mesh = analysis.GetStartingMesh();
    if (!analysis.hasResults() || !mesh || !analysis.GetFinalLoads())
        return out;
    out.halyard = analysis.GetHalyardLoad();
    const auto pull = [&](int node) {
        Point3d at = node >= 0 && node < mesh->GetNumNodes() ? mesh->GetNodes3d()[node] : Point3d();
        Point3d load = analysis.SailPullAt(node);
        analysis.AdustForSheetingAngle(at, load);
        return load;
    };
    const std::vector<int>& headEdge = mesh->GetHeadNodeVec();
    for (int node : headEdge)
        out.head += pull(node);
    int count = 0;
    const int* luff = mesh->GetLuffCurveNodeIndices(count);
    for (int i = 0; i < count; ++i) {
        // The luff runs from the head (its first node, one of the head edge's) to the tack.
        if (luff[i] == mesh->GetTackIndex() || std::find(headEdge.begin(), headEdge.end(), luff[i]) != headEdge.end())
            continue;
        (i == 0 ? out.head : out.luff) += pull(luff[i]);
    }
    out.tack = pull(mesh->GetTackIndex());
    out.clew = pull(mesh->GetClewIndex());
    return out;
}

} // namespace referencedesigns
