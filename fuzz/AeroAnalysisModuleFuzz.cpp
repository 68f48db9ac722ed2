// Any bytes as a stored single-sail lattice analysis of any schema. Damage may only
// raise CArchiveException and leave the object as it was; an analysis read whole
// answers its lattice, load, coefficient and wake queries without a run, and stores
// bytes that read back and store the same again.
#include "FuzzSupport.h"
#include "analysis/aero/AeroAnalysisModule.h"
#include "platform/Archive.h"
#include "platform/File.h"
#include "support/ArchiveBytes.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

using fuzzsupport::MustHold;

bool readModule(AeroAnalysisModule& module, const BYTE* data, size_t size)
{
    CMemFile mem(data, static_cast<UINT>(size));
    CArchive ar(&mem, CArchive::load);
    try {
        module.Serialize(ar);
    } catch (const CArchiveException&) {
        int perRow = -1;
        int rows = -1;
        MustHold(module.GetDenseNodes(&perRow, &rows) == nullptr && perRow == 0 && rows == 0,
                 "damage left a lattice behind");
        MustHold(module.GetCells().empty(), "damage left rings behind");
        return false;
    }
    return true;
}

template <class T>
void release(T* array)
{
    delete[] array;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzsupport::InstallQuietSink();
    AeroAnalysisModule module;
    module.EnableDebugDump(false);
    if (!readModule(module, data, size))
        return 0;
    int n = 0;
    int m = 0;
    release(module.GetFEMLoad(&n));
    release(module.GetCpFull(&n));
    for (double h : {0.0, 0.5, 1.0})
        release(module.GetCpPlot(h, &n));
    release(module.GetWakeLines(&n));
    release(module.GetLuffPoints(&n));
    release(module.GetControlPoints(&n, &m));
    release(module.GetCDrivecPlot(&n));
    release(module.GetCHeelcPlot(&n));
    release(module.GetLiftcPlot(&n));
    release(module.GetDragcPlot(&n));
    const std::vector<BYTE> first = testsupport::Store(module);
    AeroAnalysisModule again;
    again.EnableDebugDump(false);
    MustHold(readModule(again, first.data(), first.size()), "stored bytes do not read back");
    MustHold(testsupport::Store(again) == first, "stored again, other bytes");
    return 0;
}
