// The reference main after one structural run under an even pressure (luff, tack and
// clew held), solved once per test program: the result the flying shape, the section
// cuts and the reports are measured on.
#pragma once

#include "analysis/struct/StructSharedData.h"
#include "settings/Material.h"

#include "StructFemFixtures.h"

#include <gtest/gtest.h>

#include <memory>

namespace structtest {

inline Material FlyingFixtureCloth()
{
    Material m;
    m.SetName("Polyester");
    m.SetYoungs(1e9);
    m.SetYoungs2(6e8);
    m.SetShear(2e8);
    m.SetPoisson(0.3);
    m.SetThicknessSI(3e-4);
    return m;
}

// The solved main; null when the run failed (the caller's test then fails).
inline FemAnalysis* FlyingReferenceMain()
{
    static std::unique_ptr<FemAnalysis> solved = [] {
        auto a = std::make_unique<FemAnalysis>(FemReferenceMesh(referencedesigns::SailKind::Main).release(),
                                               "Main.des", 0.0, 0, false);
        const CStructMesh& mesh = *a->GetStartingMesh();
        Point3d* loads = new Point3d[static_cast<size_t>(mesh.GetNumNodes())];
        const Point3d* x = mesh.GetNodes3d();
        for (int e = 0; e < mesh.GetNumElems(); ++e) {
            const int* k = mesh.GetElems()[e].nodes;
            const Point3d share = (x[k[1]] - x[k[0]]).cross_prod(x[k[2]] - x[k[0]]) * (30.0 / 6.0);
            for (int c = 0; c < 3; ++c)
                loads[k[c]] += share;
        }
        a->SetAnalysisSettingsIso(loads, 3, 1e-6f, 0.0f, 3, 0.0f, 0.0f, StructAnalysisFEM::AERO_OUTPUT,
                                  FlyingFixtureCloth(), 0.01f, false);
        RunHeldAtLuffTackAndClew(*a);
        if (!a->hasResults())
            a.reset();
        return a;
    }();
    return solved.get();
}

} // namespace structtest
