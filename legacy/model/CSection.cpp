// The legacy station and tangent records.
#include "legacy/model/CSection.h"

#include "legacy/curves/LegacyPoints.h"
#include "platform/Archive.h"

#include <algorithm>
#include <cmath>

// Reads, writes, copies and compares a design station with its tangent factors. Reading fills a
// working copy, reorders older asymmetric values, takes the tangents from the archive or derives
// them, and only then hands the result to CopyValues. The kind and format flag are not in the
// record, so the caller must pass the ones it was written with.
IMPLEMENT_SERIAL(CSection2, CObject, 1)
IMPLEMENT_SERIAL(CSection, CObject, 1)

namespace {
constexpr int kMarkers = 6;
constexpr int kSpinnakerKind = 2;
constexpr int kAsymmetricKind = 3;
// A last marker of exactly this says the station's tangents follow.
constexpr double kTangentsFollow = 1.0;
constexpr double kDefaultTangent = 0.5;
} // namespace

void CSection2::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
        ar << entryTangent << exitTangent << topTangent;
    else
        ar >> entryTangent >> exitTangent >> topTangent;
}

bool CSection2::IsEqual(const CSection2& other) const
{
    return entryTangent == other.entryTangent && exitTangent == other.exitTangent && topTangent == other.topTangent;
}

void CSection::SerializeWithKind(CArchive& ar, int kind, int newFormat)
{
    const bool asymmetricExtra = kind == kAsymmetricKind && newFormat != 0;
    if (ar.IsStoring()) {
        ar << height << camber << draft << twist << entry;
        if (kind != kSpinnakerKind)
            ar << exit;
        // The last marker goes out as 1.0 for each kind, which tells the reader that tangents
        // follow; only the first can carry the extra.
        for (int i = 0; i < kMarkers; ++i)
            ar << (i == 0 && asymmetricExtra ? extra : kTangentsFollow);
        tangents.Serialize(ar);
        return;
    }
    // Starting from this station keeps what the record lacks, such as a spinnaker's exit, and a
    // read that throws leaves the station untouched.
    CSection read(*this);
    ar >> read.height >> read.camber >> read.draft >> read.twist >> read.entry;
    if (kind != kSpinnakerKind)
        ar >> read.exit;
    if (kind == kAsymmetricKind && newFormat == 0) {
        // The older asymmetric record kept these four in another order.
        const double storedDraft = read.draft;
        const double storedEntry = read.entry;
        // The stored order is exit, draft, twist, entry: values 1, 2, 3, 4 arrive as draft 1,
        // twist 2, entry 3, exit 4 and end as exit 1, draft 2, twist 3, entry 4.
        read.draft = read.twist;
        read.entry = read.exit;
        read.exit = storedDraft;
        read.twist = storedEntry;
    }
    double marker = 0;
    for (int i = 0; i < kMarkers; ++i) {
        ar >> marker;
        if (i == 0 && asymmetricExtra)
            read.extra = marker;
    }
    if ((kind >= kSpinnakerKind && newFormat != 0) || marker == kTangentsFollow)
        read.tangents.Serialize(ar);
    else if (!legacyunits::IsSet(read.tangents.topTangent))
        read.DeriveTangents();
    CopyValues(read);
}

void CSection::DeriveTangents()
{
    tangents.entryTangent = kDefaultTangent;
    tangents.topTangent = kDefaultTangent;
    double arcEntry = 0;
    double arcExit = 0;
    SectionEndAngles(camber, draft, arcEntry, arcExit);
    // The handle length that spans the camber at the exit angle, capped at the chord behind the
    // draft. With camber 0.1, draft 0.45 and angles summing to -30 degrees it is 0.1 / 0.5 = 0.2;
    // at -5 degrees the quotient is about 1.15 and the cap gives 0.55.
    tangents.exitTangent =
        std::min(1 - draft, camber / -std::sin((exit + arcExit) / legacyunits::kDegreesPerRadian));
}

void CSection::CopyValues(const CSection& other)
{
    height = other.height;
    camber = other.camber;
    draft = other.draft;
    entry = other.entry;
    exit = other.exit;
    twist = other.twist;
    extra = other.extra;
    tangents.entryTangent = other.tangents.entryTangent;
    tangents.exitTangent = other.tangents.exitTangent;
    tangents.topTangent = other.tangents.topTangent;
}

bool CSection::IsEqualValues(const CSection& other) const
{
    return height == other.height && camber == other.camber && draft == other.draft && entry == other.entry &&
           exit == other.exit && twist == other.twist && extra == other.extra && tangents.IsEqual(other.tangents);
}
