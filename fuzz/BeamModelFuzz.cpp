// Any bytes as a rig beam model of any schema, and as its tuning record.
#include "rig/beam/CBeamAnalysisBase.h"

#include "BeamFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return beamfuzz::OneInput<CBeamAnalysisBase>(data, size, [](CBeamAnalysisBase& model) {
        (void)model.GetBucklingLoadFinal();
        for (int m = -1; m <= model.GetNumMasts(); ++m)
            (void)model.GetHasStressResults(m);
        for (const CBeamAnalysisBase::HalyardLock& l : model.GetHalyardLock())
            (void)model.GetHalyardLockData(l.halyardName);
    });
}
