// Shroud levels of the older beam model and their stored form.
#include "rig/beam/ShroudCables.h"

#include "platform/Archive.h"

// Holds the wires of a shroud level in a fixed array indexed by location, with setters that write
// all of them at once, and stores them behind a count so that loading can cope with a different
// number of records.
IMPLEMENT_SERIAL(ShroudCables, CObject, VERSIONABLE_SCHEMA | 1)

namespace {
// A wire's smallest record: a class back reference.
constexpr ULONGLONG kMinCableBytes = 2;
} // namespace

ShroudCables::ShroudCables(const ShroudCables& other) : CObject() { *this = other; }

ShroudCables& ShroudCables::operator=(const ShroudCables& other)
{
    for (int i = 0; i < NUM_CABLES; ++i)
        cables[i] = other.cables[i];
    return *this;
}

CableProperties* ShroudCables::GetCableProperties(Loc l)
{
    const auto index = static_cast<unsigned>(l);
    // The unsigned cast turns a negative location into a huge index, so one comparison rejects
    // both ends of the range.
    return index < static_cast<unsigned>(NUM_CABLES) ? &cables[index] : nullptr;
}

void ShroudCables::SetAllShroudDiameter(double d)
{
    for (CableProperties& c : cables)
        c.SetDiameter(d);
}

void ShroudCables::SetAll(const CableProperties& c)
{
    for (CableProperties& slot : cables)
        slot = c;
}

void ShroudCables::Serialize(CArchive& ar)
{
    ar.SerializeClass(RUNTIME_CLASS(CableProperties));
    if (ar.IsStoring()) {
        ar << NUM_CABLES;
        for (CableProperties& c : cables)
            c.Serialize(ar);
        return;
    }
    ar.GetObjectSchema();
    const int count = platform::ReadStoredCount(ar, kMinCableBytes);
    for (int i = 0; i < count; ++i) {
        if (i < NUM_CABLES) {
            cables[i].Serialize(ar);
        } else {
            // Surplus records must still be read to leave the archive at whatever follows: with a
            // count of 6, the last two pass through here.
            CableProperties dropped;
            dropped.Serialize(ar);
        }
    }
}
