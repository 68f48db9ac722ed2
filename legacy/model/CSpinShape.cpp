// The spinnaker shapes: their Bezier sections and the asymmetric curve and stations.
#include "legacy/model/CShape.h"

#include "platform/Archive.h"

// Copies, compares and stores the symmetric and asymmetric spinnaker shapes, the second extending
// the first at each step. A record is read or written base part first, then the section points,
// then the asymmetric curve and drafts. newFormat is tested only after the base call and decides
// which layout a load follows. Clone gives a target as much of the shape as its type can hold.
IMPLEMENT_SERIAL(CSpinShape, CShape, 1)
IMPLEMENT_SERIAL(CASpinShape, CSpinShape, 1)

namespace {

constexpr int kAsymmetricSpinKind = 3;
// The asymmetric curve of older files.
constexpr point2d kDefaultAsymCurve[CBezSect::kControlPoints] = {{0, 1}, {0.19, 1}, {0.84, 0.4}, {1, 0},
                                                                 {1, 0}, {1, 0},    {1, 0}};

// The archive's direction picks reading or writing inside one loop, so both keep the same point
// order.
void StorePoints(CArchive& ar, CBezSect& section)
{
    for (point2d& p : section.controlPoints) {
        if (ar.IsStoring())
            ar << p;
        else
            ar >> p;
    }
}

bool IsEqualSection(const CBezSect& a, const CBezSect& b) { return a.IsEqualPoints(b); }

} // namespace

int CSpinShape::IsLuffValid(int) const
{
    // The fourth control point's y stands for the depth while the section is valid; maxDepth
    // answers otherwise.
    const double tested = maxSection.IsValid() ? maxSection.controlPoints[3].y : maxDepth;
    return legacyunits::IsSet(tested) ? 1 : 0;
}

CShape* CSpinShape::Clone(CShape* target) const
{
    if (target == nullptr)
        target = new CSpinShape;
    // A target that is no CSpinShape receives the CShape part alone. A CASpinShape passes this
    // cast too and keeps its own curve and asymmetric sections.
    if (auto* spin = dynamic_cast<CSpinShape*>(target))
        spin->Copy(*this);
    else
        target->CopyFrom(*this);
    return target;
}

void CSpinShape::SerializeWithKind(CArchive& ar, int kind)
{
    CShape::SerializeWithKind(ar, kind);
    if (ar.IsStoring() || newFormat != 0) {
        StorePoints(ar, maxSection);
        for (CBezSect& section : stationSections)
            StorePoints(ar, section);
        // Keeps maxDepth equal to the section's depth, as the new layout stores no separate value.
        if (ar.IsLoading())
            maxDepth = maxSection.controlPoints[3].y;
        return;
    }
    // The older layout has the depth alone; the sections keep what they held.
    ar >> maxDepth;
}

void CSpinShape::Copy(const CSpinShape& other)
{
    CopyFrom(other);
    maxDepth = other.maxDepth;
    maxSection.Copy(other.maxSection);
    for (int k = 0; k < kStations; ++k)
        stationSections[k].Copy(other.stationSections[k]);
}

int CSpinShape::IsEqualShape(const CSpinShape& other) const
{
    if (maxDepth != other.maxDepth || !IsEqualSection(maxSection, other.maxSection))
        return 0;
    for (int k = 0; k < kStations; ++k)
        if (!IsEqualSection(stationSections[k], other.stationSections[k]))
            return 0;
    return IsEqual(other);
}

CShape* CASpinShape::Clone(CShape* target) const
{
    if (target == nullptr)
        target = new CASpinShape;
    // The most derived type is tried first: a CASpinShape would also pass the CSpinShape cast and
    // miss its asymmetric part.
    if (auto* asym = dynamic_cast<CASpinShape*>(target))
        asym->CopyAsym(*this);
    else if (auto* spin = dynamic_cast<CSpinShape*>(target))
        spin->Copy(*this);
    else
        target->CopyFrom(*this);
    return target;
}

void CASpinShape::SetDefaultCurve()
{
    for (int i = 0; i < CBezSect::kControlPoints; ++i)
        asymCurve.controlPoints[i] = kDefaultAsymCurve[i];
}

void CASpinShape::SerializeWithKind(CArchive& ar, int)
{
    CSpinShape::SerializeWithKind(ar, kAsymmetricSpinKind);
    if (newFormat == 0) {
        for (int k = 0; k < kStations; ++k)
            asymSections[k].CopyValues(sections[k]);
        SetDefaultCurve();
        return;
    }
    if (ar.IsStoring()) {
        StorePoints(ar, asymCurve);
        for (const CSection& station : asymSections)
            ar << station.draft;
        return;
    }
    StorePoints(ar, asymCurve);
    for (int k = 0; k < kStations; ++k) {
        // Fallbacks are set before the drafts are read, so a station the file has no draft for
        // keeps the one from sections.
        asymSections[k].CopyValues(sections[k]);
        asymSections[k].exit = sections[k].draft;
    }
    // Older files of the new format stop before some or all of these drafts.
    try {
        for (CSection& station : asymSections) {
            // Read into a local so that a failed read leaves the station untouched: if the file
            // ends after two drafts, the third station onwards keep their copied values.
            double draft = 0;
            ar >> draft;
            station.draft = draft;
        }
    } catch (const CArchiveException&) {
    }
}

void CASpinShape::CopyAsym(const CASpinShape& other)
{
    Copy(other);
    for (int k = 0; k < kStations; ++k)
        asymSections[k].CopyValues(other.asymSections[k]);
    asymCurve = other.asymCurve;
}

int CASpinShape::IsEqualAsym(const CASpinShape& other) const
{
    for (int k = 0; k < kStations; ++k)
        if (!asymSections[k].IsEqualValues(other.asymSections[k]))
            return 0;
    if (!asymCurve.IsEqual(other.asymCurve))
        return 0;
    return IsEqualShape(other);
}
