// Any bytes as a sail's membrane analysis put on the reference rig as it sails: the first
// byte says where (even: as the main, odd: as the genoa), the rest is the analysis's
// archive. What reads whole is put on the rig's beam model as a host puts a design's
// sails on it, built, solved and reported. Damage may only raise CArchiveException in
// the read; the model may refuse to build or solve, naming why, but must never read past
// a sail's nodes or overflow on what a sail lays on its spars and wires.
#include "FuzzSupport.h"
#include "ReferenceDesigns.h"
#include "SailedRig.h"
#include "analysis/rigbeam/BeamAnalysisTextOutput.h"
#include "analysis/rigbeam/CBeamAnalysisNew.h"
#include "analysis/struct/StructAnalysisFEM.h"
#include "platform/Archive.h"
#include "platform/File.h"
#include "rig/CRigData.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <sstream>
#include <vector>

namespace {

// Few load steps keep a replay to seconds under the sanitizers; the solver caps its own
// iterations within a step.
constexpr int kLoadSteps = 3;
// Chords of a metre, as the demonstration builds the sailing rig.
constexpr double kSegmentLength = 1.0;

// The reference rig set up to sail, its mainsheet's car on the centreline: made once, as
// a model only reads its rig while it builds.
CRigData& SailingRig()
{
    static const std::unique_ptr<CRigData> rig = [] {
        std::unique_ptr<CRigData> made = referencedesigns::MakeRig();
        referencedesigns::RigWithMainsheet(*made);
        referencedesigns::RigSetUpToSail(*made);
        return made;
    }();
    return *rig;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzsupport::InstallQuietSink();
    if (size < 1)
        return 0;
    const bool asGenoa = (data[0] & 1) != 0;
    StructAnalysisFEM sail;
    if (!fuzzsupport::ReadStored(sail, data + 1, size - 1))
        return 0;
    std::vector<StructAnalysisFEM*> sails{asGenoa ? nullptr : &sail, asGenoa ? &sail : nullptr};
    CBeamAnalysisNew model(sails, &SailingRig());
    model.Init(nullptr);
    model.SetUsePreBend(true);
    model.InitCables(nullptr, true);
    referencedesigns::GiveRigModelSparWalls(model);
    referencedesigns::GiveRigModelSparAlloy(model);
    referencedesigns::RigModelWires(model);
    // A keel-stepped mast held in its partners, its halyards on their locks.
    model.GetMastData(0).SetMastStepConstraints(Point3i(0, 1, 1));
    model.SetDefaultLocked(true);
    model.SetNstep(kLoadSteps);
    model.BuildElements(true, true, false, false, kSegmentLength, referencedesigns::ApparentWindFlow(30.0, 8.0));
    CString messages;
    model.CheckForBuildErrors(messages);
    model.CheckForSailErrors(messages);
    model.CheckForMaterialErrors(messages);
    CBeamAnalysisNew::ThreadSharedData shared;
    (void)model.RunAnalysis(&shared);
    // The reports are written whether or not the model solved: a host writes them from
    // whatever the model holds.
    BeamAnalysisTextOutput report(&model);
    std::ostringstream csv;
    report.TextOutputCSV(csv);
    std::ostringstream text;
    report.TextOutput(text);
    return 0;
}
