// Any bytes as an older rig beam model of any schema, and as its tuning record.
#include "rig/beam/CBeamAnalysisModule.h"

#include "BeamFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return beamfuzz::OneInput<CBeamAnalysisModule>(data, size, [](CBeamAnalysisModule& model) {
        (void)model.GetHasResults();
        (void)model.HasCollar();
        for (int i = -1; i <= model.GetNumMastPanels(); ++i)
            (void)model.GetPanel(i);
    });
}
