// Any bytes as a stored multi-sail lattice analysis of any schema, its sails and wing
// masts inside it; bytes that open with a sail's or a wing mast's own class record are
// that one record. Damage may only raise CArchiveException and append no sail; an
// analysis read whole answers its sails' lattice, load and result queries without a
// run, stores bytes that read back and store the same again, and then takes the calls
// a user makes next: each sail copied, the copies' points and loads, and the lattices
// placed in the flow. A lone sail takes the same calls, a lone wing mast its section
// queries up the mast.
#include "FuzzSupport.h"
#include "analysis/aero/AeroMultiSail.h"
#include "analysis/aero/CWingMastDef.h"
#include "platform/Archive.h"
#include "platform/File.h"
#include "support/ArchiveBytes.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

namespace {

using fuzzsupport::MustHold;

template <class T>
void release(T* array)
{
    delete[] array;
}

// Whether the bytes open with the new-class record of the class named.
bool opensWith(const uint8_t* data, size_t size, const char* name)
{
    const size_t length = std::strlen(name);
    return size >= 6 + length && data[0] == 0xFF && data[1] == 0xFF && data[4] == length && data[5] == 0 &&
           std::memcmp(data + 6, name, length) == 0;
}

void askSail(CAeroSailData& sail)
{
    int n = 0;
    int m = 0;
    release(sail.GetFEMLoad(&n));
    release(sail.GetPressure(&n, false));
    release(sail.GetPressure(&n, true));
    release(sail.GetPressureExpanded(&n));
    release(sail.GetPressureExpandedScalar(&n));
    release(sail.GetCpFull(&n));
    release(sail.GetCpPlot(0.5, &n));
    release(sail.GetControlPoints(&n, &m, false));
    release(sail.GetControlPoints(&n, &m, true));
    release(sail.GetWakeLines(&n));
    release(sail.GetLiftcPlot(&n));
    release(sail.GetPoints(&n, &m, true));
    (void)sail.GetPoints(&n, &m, false); // borrowed
    (void)sail.GetTackOffset();
    (void)sail.GetCenterOfEffort();
    (void)sail.GetBoomHorzAngle();
    (void)sail.GetMaxPressure();
}

// A copy answers as the sail does; each placed in the flow, upright and positioned,
// answers again.
void copyAndPlace(const CAeroSailData& sail)
{
    CAeroSailData copy(sail);
    askSail(copy);
    for (const bool positioned : {false, true}) {
        CAeroSailData placed(sail);
        placed.Initalise(Point3d(0, 0, 0), positioned);
        askSail(placed);
    }
}

void askWingMast(const CWingMastDef& wing)
{
    for (const double t : {-1.0, 0.0, 0.25, 0.5, 0.999, 1.0, 2.0, std::numeric_limits<double>::quiet_NaN()})
        (void)wing.GetMastSectionAt(t);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzsupport::InstallQuietSink();
    if (opensWith(data, size, "CAeroSailData")) {
        CAeroSailData sail;
        if (fuzzsupport::ReadStored(sail, data, size)) {
            askSail(sail);
            copyAndPlace(sail);
        }
        return 0;
    }
    if (opensWith(data, size, "CWingMastDef")) {
        CWingMastDef wing;
        if (fuzzsupport::ReadStored(wing, data, size))
            askWingMast(wing);
        return 0;
    }
    AeroMultiSail aero;
    if (!fuzzsupport::ReadStored(aero, data, size)) {
        MustHold(aero.GetNumSails() == 0, "damage left a sail behind");
        return 0;
    }
    for (int k = 0; k < aero.GetNumSails(); ++k) {
        askSail(*aero.GetSail(k));
        askWingMast(aero.GetSail(k)->GetWingMastOptions());
    }
    MustHold(aero.GetSail(aero.GetNumSails()) == nullptr, "a sail past the end");
    (void)aero.GetCenterOfEffort();
    (void)aero.GetMaxPressure();
    const std::vector<BYTE> first = testsupport::Store(aero);
    AeroMultiSail again;
    MustHold(fuzzsupport::ReadStored(again, first.data(), first.size()), "stored bytes do not read back");
    MustHold(testsupport::Store(again) == first, "stored again, other bytes");
    for (int k = 0; k < aero.GetNumSails(); ++k)
        copyAndPlace(*aero.GetSail(k));
    AeroMultiSail copy(aero);
    copy.Initalise(true);
    for (int k = 0; k < copy.GetNumSails(); ++k)
        askSail(*copy.GetSail(k));
    return 0;
}
