// The reference main under the pressures of its own aerodynamic analysis: the main
// alone at 30 degrees and 8 m/s (the genoa beside it doubles the run's time and
// changes nothing this proves), its pressures mapped onto its structural mesh as the
// aero-elastic loop maps them, and that mesh solved as a membrane held at its luff,
// tack and clew. Built once per test program.
#pragma once

#include "analysis/aero/AeroElasticAnalysis.h"
#include "analysis/aero/AeroMultiSail.h"
#include "analysis/aero/CAeroSailData.h"
#include "analysis/mesh/CMeshCreateUtilsBase.h"
#include "analysis/struct/CStructMesh.h"
#include "analysis/struct/StructSharedData.h"
#include "examples/reference/ReferenceDesigns.h"
#include "molds/MeshReefingOptions.h"
#include "settings/Material.h"

#include "StructFemFixtures.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace structtest {

struct AeroLoadedMain {
    referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    std::unique_ptr<CBasicSail> main;
    std::unique_ptr<CStructMesh> mesh;
    // The mapped nodal loads (N) and the force of the main's lattice they came from.
    std::vector<Point3d> loads;
    Point3d aeroForce;
    double sheeting = 0.0;
    // The membrane solved under the loads; null when the run failed.
    std::unique_ptr<FemAnalysis> solved;
};

// The polyester of the aero-loaded runs: isotropic, a cloth's thickness.
inline Material AeroFixtureCloth()
{
    Material m;
    m.SetName("Polyester");
    m.SetYoungs(1e9);
    m.SetPoisson(0.3);
    m.SetThicknessSI(3.5e-4);
    return m;
}

// Null members when the aerodynamic run failed (the caller's test then fails).
inline const AeroLoadedMain& ReferenceMainUnderAeroLoads()
{
    static const std::unique_ptr<AeroLoadedMain> built = [] {
        auto m = std::make_unique<AeroLoadedMain>();
        m->main = m->boat.Sail(referencedesigns::SailKind::Main);
        const std::vector<CBasicSail*> sails = {m->main.get()};
        CMeshCreateUtilsBase settings;
        AeroMultiSail pair;
        CAeroSailData* lattice = settings.GetNewAeroMesh(sails, m->boat.rig.get(), 0);
        if (!lattice)
            return m;
        lattice->SetWindAngle(30);
        lattice->SetWindSpeed(8);
        pair.AddSail(lattice);
        pair.Initalise(false);
        if (!pair.DoAnalysis())
            return m;
        m->sheeting = m->main->GetSheetingAngle();
        m->aeroForce = pair.GetSail(0)->GetForce();
        // The demo's mesh density.
        m->mesh = std::make_unique<CStructMesh>();
        m->mesh->BuildMesh(m->main.get(), 20, false, true, 0.01, 1.0, false, false, false, false, false, nullptr, 0,
                           0.0, 1, MeshReefingOptions(), 1.0, false, 0.3, false);
        const std::unique_ptr<Point3d[]> loads(AeroElasticAnalysis::MembraneLoads(*pair.GetSail(0), *m->mesh,
                                                                                   m->sheeting));
        if (!loads)
            return m;
        m->loads.assign(loads.get(), loads.get() + m->mesh->GetNumNodes());

        auto a = std::make_unique<FemAnalysis>(new CStructMesh(*m->mesh), "Main", m->sheeting, 0, false);
        Point3d* owned = new Point3d[m->loads.size()];
        std::copy(m->loads.begin(), m->loads.end(), owned);
        a->SetAnalysisSettingsIso(owned, 5, 1e-6f, 0.0f, 3, 0.0f, 0.0f, StructAnalysisFEM::AERO_OUTPUT,
                                  AeroFixtureCloth(), 0.01f, false);
        RunHeldAtLuffTackAndClew(*a);
        if (a->hasResults())
            m->solved = std::move(a);
        return m;
    }();
    return *built;
}

} // namespace structtest
