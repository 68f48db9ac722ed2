// Whole rigs for the rig model's tests: the reference sloop, a gaff rig with its
// topsail yard and jackyard, and a two-mast rig with runners and check stays; each with
// a model whose mast data and wires come from the rig.
#pragma once

#include "RigModelProbe.h"
#include "RigSails.h"
#include "ReferenceDesigns.h"
#include "rig/CRigGaff.h"
#include "support/TestRigs.h"

#include <map>
#include <memory>
#include <vector>

namespace rigmodels {

enum class RigKind { Reference, Gaff, TwoMast };

// The reference sloop as the demonstration builds it.
inline std::unique_ptr<CRigData> ReferenceRig() { return referencedesigns::MakeRig(); }

// The reference sloop with a gaff hoisted at 10 m: a 3 m upper and 0.5 m lower spar,
// a 4 m topsail yard from 12 m and a 2 m jackyard 2.5 m out along the gaff.
inline std::unique_ptr<CRigData> GaffRig()
{
    auto rig = referencedesigns::MakeRig();
    CRigGaff& gaff = *rig->GetGaffData(0);
    testrigs::SetGaff(gaff, 400000, 1200000, 0);
    gaff.SetSectionTran(12000);
    gaff.SetUpperLength(300000);
    gaff.SetLowerLength(50000);
    gaff.SetGaffAngle(1.2);
    gaff.SetJackYardLength(200000);
    gaff.SetJackYardAttachment(250000);
    gaff.SetTopsailYardSectionLong(6000);
    gaff.SetTopsailYardSectionTran(6000);
    gaff.SetJackYardSectionLong(5000);
    gaff.SetJackYardSectionTran(5000);
    return rig;
}

inline std::unique_ptr<CRigData> MakeRig(RigKind kind)
{
    switch (kind) {
    case RigKind::Gaff:
        return GaffRig();
    case RigKind::TwoMast:
        return referencedesigns::MakeTwoMastRig();
    default:
        return ReferenceRig();
    }
}

// A rig and its model: mast data and wires from the rig, straight (maximum-bend) masts,
// the spars' walls the reference extrusions'.
struct RigModel {
    std::unique_ptr<CRigData> rig;
    RigModelProbe model;

    explicit RigModel(RigKind kind, std::vector<StructAnalysisFEM*> sails = {})
        : rig(MakeRig(kind)), model(std::move(sails), rig.get())
    {
        model.SetUsePreBend(false);
        TakeMastDataFromRig();
        model.SetIncludeGaff(kind == RigKind::Gaff);
    }

    // Mast data and wires taken from the rig again (after the rig changed): Init leaves
    // the spar panels solid, so the walls are given again.
    void TakeMastDataFromRig()
    {
        model.Init(nullptr);
        model.SetUsePreBend(false);
        referencedesigns::GiveRigModelSparWalls(model);
    }

    void Build(double L, bool withSails) { model.BuildSparsAndCables(L, withSails); }

    std::map<BeamElem::Type, int> CountByType()
    {
        std::map<BeamElem::Type, int> counts;
        for (const auto& [id, e] : model.getElements().getElements())
            ++counts[e.type];
        return counts;
    }

    CString BuildErrors()
    {
        CString errors;
        model.CheckForBuildErrors(errors);
        return errors;
    }
};

} // namespace rigmodels
