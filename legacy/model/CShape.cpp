// The legacy shape's stations and foot, and the genoa and main shapes' luff records.
#include "legacy/model/CShape.h"

#include "platform/Archive.h"

#include <algorithm>

// Keeps a sail's six stations and foot, with the genoa's sag or the main's bend beside them, and
// stores, clones, compares and scales them. The genoa and main classes handle their luff record
// first and then call the base class for the stations and foot, so the luff record comes first in
// the archive. The format flag must be set before SerializeWithKind, because it selects the
// station layout.
IMPLEMENT_SERIAL(CFoot, CObject, 1)
IMPLEMENT_SERIAL(CShape, CObject, 1)
IMPLEMENT_SERIAL(CGenoaShape, CShape, 1)
IMPLEMENT_SERIAL(CMainShape, CShape, 1)

namespace {
constexpr int kGenoaKind = 0;
constexpr int kMainKind = 1;
constexpr int kFirstSpinnakerKind = 2;
// Luff offsets at or above this are already lengths and are not scaled.
constexpr double kOffsetScaleLimit = 0.1;

// A genoa's or main's values in target (a new shape of its class when null); an
// existing target of the same class then takes this shape's luff kinds.
template <class Shape, class SetKinds>
CShape* CloneLuffShape(const Shape& self, CShape* target, SetKinds setKinds)
{
    if (target == nullptr) {
        auto* made = new Shape;
        made->Copy(self);
        return made;
    }
    // A target of another class can take only what CShape holds, so it gets the stations, foot and
    // validity but no luff record.
    if (auto* same = dynamic_cast<Shape*>(target)) {
        same->Copy(self);
        setKinds(*same);
    } else {
        target->CopyFrom(self);
    }
    return target;
}
} // namespace

void CFoot::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << depth << blendHeight;
        return;
    }
    // Both values are read into locals first, so a read that throws on the second leaves the foot
    // unchanged.
    double d = 0;
    double h = 0;
    ar >> d >> h;
    depth = d;
    blendHeight = h;
}

CShape::CShape()
{
    // Literals, not k * 0.2: 3 * 0.2 is not 0.6 in double.
    static constexpr double kStationHeights[kStations] = {0, 0.2, 0.4, 0.6, 0.8, 1.0};
    for (int k = 0; k < kStations; ++k)
        sections[k].height = kStationHeights[k];
}

void CShape::CopyFrom(const CShape& other)
{
    for (int k = 0; k < kStations; ++k)
        sections[k].CopyValues(other.sections[k]);
    foot.depth = other.foot.depth;
    foot.blendHeight = other.foot.blendHeight;
    isValid = other.isValid;
}

bool CShape::IsEqualStations(const CShape& other) const
{
    for (int k = 0; k < kStations; ++k)
        if (!sections[k].IsEqualValues(other.sections[k]))
            return false;
    return true;
}

int CShape::IsEqual(const CShape& other) const
{
    return foot.depth == other.foot.depth && foot.blendHeight == other.foot.blendHeight && IsEqualStations(other) &&
                   isValid == other.isValid
               ? 1
               : 0;
}

int CShape::IsLuffValid(int) const { return 1; }

int CShape::HasFoot() const { return legacyunits::IsSet(foot.depth) && legacyunits::IsSet(foot.blendHeight) ? 1 : 0; }

CShape* CShape::Clone(CShape* target) const
{
    if (target == nullptr)
        target = new CShape;
    target->CopyFrom(*this);
    return target;
}

int CShape::GetLuffKind() const { return 0; }

void CShape::SerializeWithKind(CArchive& ar, int kind)
{
    for (CSection& station : sections)
        station.SerializeWithKind(ar, kind, newFormat);
    // A shape already marked valid skips this pass, so its heights are not repaired and its
    // stations are not checked again.
    if (isValid == 0) {
        int valid = 1;
        for (int k = 0; k < kStations; ++k) {
            CSection& station = sections[k];
            // Station 0 may stay at height 0 because it is the foot. Dividing gives the
            // constructor's literals exactly: 3 / 5.0 is 0.6, while 3 * 0.2 is not.
            if (k > 0 && station.height <= 0)
                station.height = k / 5.0;
            // Written as a negated test so that a NaN camber or draft also makes the shape
            // invalid.
            if (!(station.camber > 0 && station.draft >= 0))
                valid = 0;
        }
        isValid = valid;
    }
    if (kind >= kFirstSpinnakerKind)
        return;
    foot.Serialize(ar);
    // The cap needs station 0's camber, so it follows the stations. On writing it also follows the
    // foot: with depth 0.12 and camber 0.1 the record gets 0.12 and memory keeps 0.1.
    foot.depth = std::min(foot.depth, sections[0].camber);
}

double CShape::GetMeanCamber() const { return (sections[1].camber + sections[2].camber + sections[3].camber) / 3; }

CShape* CGenoaShape::Clone(CShape* target) const
{
    return CloneLuffShape(*this, target, [this](CGenoaShape& genoa) { genoa.sag.kind = GetLuffKind(); });
}

void CGenoaShape::Scale(double x)
{
    if (x == 0)
        return;
    sag.sagValue5 *= x;
    sag.sagValue3 *= x;
    // The test stops offsets from being scaled twice: with x = 10 a third offset of 0.02 becomes
    // 0.2, and a second call leaves the offsets alone. The two sag values have no such limit and
    // grow on each call.
    if (sag.offsets[2] < kOffsetScaleLimit)
        for (double& offset : sag.offsets)
            offset *= x;
}

void CGenoaShape::Unscale(double x)
{
    if (x == 0)
        return;
    sag.sagValue5 /= x;
    sag.sagValue3 /= x;
}

void CGenoaShape::SetNewFormat(int flag)
{
    CShape::SetNewFormat(flag);
    // The sag holds its own copy of the flag, which has to change together with the shape's.
    sag.newFormat = flag;
}

void CGenoaShape::SerializeWithKind(CArchive& ar, int)
{
    sag.Serialize(ar);
    CShape::SerializeWithKind(ar, kGenoaKind);
}

void CGenoaShape::Copy(const CGenoaShape& other)
{
    sag.Copy(other.sag);
    CopyFrom(other);
}

int CGenoaShape::IsEqualShape(const CGenoaShape& other) const
{
    return sag.IsEqualSag(other.sag) && IsEqual(other) ? 1 : 0;
}

CShape* CMainShape::Clone(CShape* target) const
{
    return CloneLuffShape(*this, target, [this](CMainShape& main) {
        main.bend.kind = GetBendKind(0);
        main.bend.secondLuff.kind = GetBendKind(1);
    });
}

void CMainShape::Scale(double x)
{
    if (x != 0)
        bend.ScalePoints(x, false);
}

void CMainShape::Unscale(double x)
{
    // The flag selects division, so a zero x must be turned away before this call.
    if (x != 0)
        bend.ScalePoints(x, true);
}

void CMainShape::SetNewFormat(int flag)
{
    CShape::SetNewFormat(flag);
    bend.newFormat = flag;
}

void CMainShape::SerializeWithKind(CArchive& ar, int)
{
    bend.Serialize(ar);
    CShape::SerializeWithKind(ar, kMainKind);
}

void CMainShape::Copy(const CMainShape& other)
{
    bend.Copy(other.bend);
    CopyFrom(other);
}

int CMainShape::IsEqualShape(const CMainShape& other) const
{
    return bend.IsEqualBend(other.bend) && IsEqual(other) ? 1 : 0;
}

// Zero at x = 0, about 1 at its peak near x = 0.46 and almost zero again at x = 1; at 0.2 it gives
// about 0.698.
double ProfilePolynomial(double x) { return 1.29654 * x * x * x - 5.9187 * x * x + 4.622 * x; }
