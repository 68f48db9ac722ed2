// Any bytes as a rig beam model of any schema, and as its tuning record; a model that
// reads whole answers its queries and takes a new node and element.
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
        // A model read from a file takes new nodes and elements under its stored ids.
        Node node;
        model.getNodes().addNode(node);
        BeamElem element;
        model.getElements().addElement(element);
    });
}
