// Any bytes as a stored multi-sail lattice analysis of any schema, its sails and wing
// masts inside it. Damage may only raise CArchiveException and append no sail; an
// analysis read whole answers its sails' lattice, load and result queries without a
// run, and stores bytes that read back and store the same again.
#include "FuzzSupport.h"
#include "analysis/aero/AeroMultiSail.h"
#include "platform/Archive.h"
#include "platform/File.h"
#include "support/ArchiveBytes.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

using fuzzsupport::MustHold;

bool readMulti(AeroMultiSail& aero, const BYTE* data, size_t size)
{
    CMemFile mem(data, static_cast<UINT>(size));
    CArchive ar(&mem, CArchive::load);
    try {
        aero.Serialize(ar);
    } catch (const CArchiveException&) {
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
    AeroMultiSail aero;
    if (!readMulti(aero, data, size)) {
        MustHold(aero.GetNumSails() == 0, "damage left a sail behind");
        return 0;
    }
    for (int k = 0; k < aero.GetNumSails(); ++k) {
        CAeroSailData* sail = aero.GetSail(k);
        int n = 0;
        int m = 0;
        release(sail->GetFEMLoad(&n));
        release(sail->GetPressure(&n, false));
        release(sail->GetPressure(&n, true));
        release(sail->GetCpFull(&n));
        release(sail->GetCpPlot(0.5, &n));
        release(sail->GetControlPoints(&n, &m, false));
        release(sail->GetControlPoints(&n, &m, true));
        release(sail->GetWakeLines(&n));
        release(sail->GetLiftcPlot(&n));
        (void)sail->GetCenterOfEffort();
        (void)sail->GetBoomHorzAngle();
    }
    MustHold(aero.GetSail(aero.GetNumSails()) == nullptr, "a sail past the end");
    (void)aero.GetCenterOfEffort();
    (void)aero.GetMaxPressure();
    const std::vector<BYTE> first = testsupport::Store(aero);
    AeroMultiSail again;
    MustHold(readMulti(again, first.data(), first.size()), "stored bytes do not read back");
    MustHold(testsupport::Store(again) == first, "stored again, other bytes");
    return 0;
}
