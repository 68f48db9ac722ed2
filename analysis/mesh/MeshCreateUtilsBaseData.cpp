/*
 * Copies, stores and merges the record of mesh settings. Assignment and ApplyDelta share
 * TakePlainFields but treat the five value-and-flag pairs differently: the first copies them
 * whole, the second merges each through Combine. Serialize must read the fields in exactly the
 * order it writes them. Loading fills a copy that replaces this record only at the end, so fields
 * an older schema lacks keep the values held before the load.
 */
#include "analysis/mesh/MeshCreateUtilsBaseData.h"

#include "platform/Archive.h"

#include <algorithm>
#include <iterator>

// The 3 is the schema stored with the record, and VERSIONABLE_SCHEMA lets records of other schemas
// reach Serialize, which branches on the number; a changed layout needs a higher one.
IMPLEMENT_SERIAL(MeshCreateUtilsBaseData, CObject, VERSIONABLE_SCHEMA | 3)

namespace {

// The set-ups an older record holds, without a count.
constexpr int kOlderReefSetups = 3;

void StoreDeltaValue(CArchive& ar, const MeshCreateUtilsBaseData::DeltaValue& v) { ar << v.value << v.delta; }

void Load(CArchive& ar, MeshCreateUtilsBaseData::DeltaValue& v)
{
    BYTE delta = 0;
    ar >> v.value >> delta;
    v.delta = delta != 0;
}

bool LoadBool(CArchive& ar)
{
    BYTE b = 0;
    ar >> b;
    return b != 0;
}

// An increment leaves to.delta alone, so two increments add up to one increment. A plain 0.5 with
// an increment of 0.1 becomes a plain 0.6; with a plain 0.1 it becomes 0.1.
void Combine(MeshCreateUtilsBaseData::DeltaValue& to, const MeshCreateUtilsBaseData::DeltaValue& from)
{
    if (from.delta) {
        to.value += from.value;
    } else {
        to.value = from.value;
        to.delta = false;
    }
}

} // namespace

void MeshCreateUtilsBaseData::CopySetup(MeshReefingOptions& to, const MeshReefingOptions& from)
{
    to = from;
    to.name = from.name;
}

MeshCreateUtilsBaseData::MeshCreateUtilsBaseData(const MeshCreateUtilsBaseData& o) : CObject() { *this = o; }

MeshCreateUtilsBaseData& MeshCreateUtilsBaseData::operator=(const MeshCreateUtilsBaseData& o)
{
    if (this == &o)
        return *this;
    settingA = o.settingA;
    settingB = o.settingB;
    TakePlainFields(o);
    headFraction = o.headFraction;
    value2 = o.value2;
    customSpacing = o.customSpacing;
    halyardLuffOffset = o.halyardLuffOffset;
    value5 = o.value5;
    return *this;
}

void MeshCreateUtilsBaseData::TakePlainFields(const MeshCreateUtilsBaseData& o)
{
    std::copy(std::begin(o.flags), std::end(o.flags), std::begin(flags));
    customLuffSegments = o.customLuffSegments;
    customNu = o.customNu;
    customNv = o.customNv;
    headFractionDefault = o.headFractionDefault;
    halyardOffsetEnabled = o.halyardOffsetEnabled;
    headDivisions = o.headDivisions;
    for (int i = 0; i < kReefSetups; ++i)
        CopySetup(reefSetups[i], o.reefSetups[i]);
}

void MeshCreateUtilsBaseData::Serialize(CArchive& ar)
{
    ar.SerializeClass(RUNTIME_CLASS(MeshCreateUtilsBaseData));
    if (ar.IsStoring()) {
        for (bool f : flags)
            ar << f;
        ar << customLuffSegments;
        StoreDeltaValue(ar, headFraction);
        StoreDeltaValue(ar, value2);
        StoreDeltaValue(ar, customSpacing);
        ar << customNu << customNv << headFractionDefault << halyardOffsetEnabled;
        StoreDeltaValue(ar, halyardLuffOffset);
        ar << headDivisions;
        StoreDeltaValue(ar, value5);
        ar << static_cast<int>(kReefSetups);
        for (MeshReefingOptions& setup : reefSetups)
            setup.Serialize(ar);
        ar << settingA << settingB;
        return;
    }
    const UINT schema = ar.GetObjectSchema();
    // Read whole into a copy, so that a damaged record changes nothing.
    MeshCreateUtilsBaseData read(*this);
    for (bool& f : read.flags)
        f = LoadBool(ar);
    ar >> read.customLuffSegments;
    Load(ar, read.headFraction);
    Load(ar, read.value2);
    Load(ar, read.customSpacing);
    ar >> read.customNu >> read.customNv;
    read.headFractionDefault = LoadBool(ar);
    read.halyardOffsetEnabled = LoadBool(ar);
    Load(ar, read.halyardLuffOffset);
    ar >> read.headDivisions;
    Load(ar, read.value5);
    int count = kOlderReefSetups;
    if (schema >= 3) {
        ar >> count;
        // Every set-up takes more than a byte.
        if (count < 0 || static_cast<ULONGLONG>(count) > ar.BytesLeft())
            throw CArchiveException(CArchiveException::genericException, ar.GetFilePath());
    }
    // With a count of 7, all seven set-ups are read and the first five kept; an older record fills
    // slots 0 to 2 and leaves slots 3 and 4 as they were.
    for (int i = 0; i < count; ++i) {
        MeshReefingOptions setup;
        setup.Serialize(ar);
        // Set-ups past the fifth were never written by this record; read, they keep the
        // rest of the document in step.
        if (i < kReefSetups)
            CopySetup(read.reefSetups[i], setup);
    }
    // Without these two in the stream, this record's own pair survives through the copy.
    if (schema >= 2)
        ar >> read.settingA >> read.settingB;
    *this = read;
}

// The argument is a separate copy, so a record can be applied to itself. settingA and settingB are
// not touched.
void MeshCreateUtilsBaseData::ApplyDelta(MeshCreateUtilsBaseData other)
{
    TakePlainFields(other);
    Combine(headFraction, other.headFraction);
    Combine(value2, other.value2);
    Combine(customSpacing, other.customSpacing);
    Combine(halyardLuffOffset, other.halyardLuffOffset);
    Combine(value5, other.value5);
}

MeshReefingOptions& MeshCreateUtilsBaseData::GetMeshReefingOptions(int i)
{
    if (i >= 0 && i < kReefSetups)
        return reefSetups[i];
    static MeshReefingOptions shared;
    return shared;
}
