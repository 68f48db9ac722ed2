// Mold key points: building them from a mold, their record, and moving curves from
// one set's mold to another's.
#include "fibres/FiberKeyPoints.h"

#include "geometry/curves/BezierCurveD.h"
#include "geometry/GeomUtil.h"
#include "geometry/ModelRounding.h"
#include "molds/CSailMold.h"
#include "platform/Archive.h"
#include "platform/StoredRange.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

// Keeps a mold's landmarks as rounded points with a type and an index, and reshapes Bezier curves
// whose control points are fractions of the foot and luff lengths measured from the tack. Init or
// Serialize fills a set. A transform is called on the set the curve comes from: it picks landmarks
// near the curve's ends, finds those of the same type and index in dst, shifts the ends by the
// same offsets and carries the inner control points along with the chord. Without a counterpart
// the curve stays as it was, so missing reefs and battens are added to dst beforehand with
// AddDummyDetailPoints. Each set owns its points, and the pointers it hands out end with Clear.
IMPLEMENT_SERIAL(FiberKeyPt, CObject, VERSIONABLE_SCHEMA | 1)
IMPLEMENT_SERIAL(FiberKeyPoints, CObject, VERSIONABLE_SCHEMA | 1)

namespace {
// A curve may reach beyond the mold (and a mold point may be unknown), so the point
// saturates where it leaves the int range.
Point3i RoundedPoint(const Point3d& p)
{
    return Point3i(modelunits::roundHalfUp(p.x), modelunits::roundHalfUp(p.y), modelunits::roundHalfUp(p.z));
}

// A key point's record: class record, index, type, point and value.
constexpr ULONGLONG kKeyPointBytes = 2 + 4 + 4 + 12 + 8;

// The lengths and the tack map a curve's fractions to model units.
void CheckLengths(const CArchive& ar, double luff, double foot, const Point3d& tack)
{
    platform::CheckStoredLength(ar, luff);
    platform::CheckStoredLength(ar, foot);
    platform::CheckStoredLength(ar, tack.x);
    platform::CheckStoredLength(ar, tack.y);
    platform::CheckStoredLength(ar, tack.z);
}
} // namespace

void FiberKeyPt::Serialize(CArchive& ar)
{
    ar.SerializeClass(RUNTIME_CLASS(FiberKeyPt));
    if (ar.IsStoring()) {
        // What the reader would refuse is refused here, so a save never leaves a file
        // that cannot be opened again.
        platform::CheckStoredMoldFraction(ar, value);
        // The order and widths must match the read below and the sum in kKeyPointBytes, 2 + 4 + 4
        // + 12 + 8 = 30 bytes.
        ar << index << static_cast<int>(type) << point.x << point.y << point.z << value;
        return;
    }
    ar.GetObjectSchema();
    int t = 0;
    ar >> index >> t >> point.x >> point.y >> point.z >> value;
    // The mold is asked for its luff and leech at this place when a layout moves onto it.
    platform::CheckStoredMoldFraction(ar, value);
    type = static_cast<PointType>(t);
}

void FiberKeyPoints::Serialize(CArchive& ar)
{
    ar.SerializeClass(RUNTIME_CLASS(FiberKeyPoints));
    if (ar.IsStoring()) {
        // Checked before anything of the set is written, as the reader checks it.
        CheckLengths(ar, luffLength, footLength, tack);
        ar << static_cast<int>(keyPoints.size());
        for (FiberKeyPt* k : keyPoints)
            k->Serialize(ar);
        ar << battenCount << reefCount << luffLength << footLength << tack.x << tack.y << tack.z;
        return;
    }
    ar.GetObjectSchema();
    const int n = platform::ReadStoredCount(ar, kKeyPointBytes);
    // The points read are held here until every check has passed, so an exception on the way frees
    // them and leaves the set untouched.
    std::vector<std::unique_ptr<FiberKeyPt>> read;
    for (int i = 0; i < n; ++i) {
        read.push_back(std::make_unique<FiberKeyPt>());
        read.back()->Serialize(ar);
    }
    int battens = 0;
    int reefs = 0;
    double luff = 0.0;
    double foot = 0.0;
    Point3d corner;
    ar >> battens >> reefs >> luff >> foot >> corner.x >> corner.y >> corner.z;
    // A set is written as its mold gives it: a luff and a leech point for every batten
    // and every reef it counts. A layout moving onto another mold looks up every point
    // that this set counts beyond that mold's, so counts the points do not bear out
    // would only be looked for.
    auto checkPairs = [&](int count, bool (FiberKeyPt::*is)() const) {
        // The allowed range is a single value, so twice the count must equal the points found: 3
        // battens need exactly 6 batten points. Multiplying as a double keeps a huge stored count
        // from overflowing an int.
        const double points = static_cast<double>(
            std::count_if(read.begin(), read.end(), [&](const std::unique_ptr<FiberKeyPt>& k) { return (*k.*is)(); }));
        platform::CheckStoredRange(ar, 2.0 * count, points, points);
    };
    checkPairs(battens, &FiberKeyPt::IsBattenPoint);
    checkPairs(reefs, &FiberKeyPt::IsReefPoint);
    CheckLengths(ar, luff, foot, corner);
    // Nothing below is refused any more, so ownership passes to the set's raw pointers, which
    // Clear deletes.
    for (std::unique_ptr<FiberKeyPt>& k : read)
        keyPoints.push_back(k.release());
    battenCount = battens;
    reefCount = reefs;
    luffLength = luff;
    footLength = foot;
    tack = corner;
}

// Frees the points only; counts, lengths and tack keep their values. Pointers obtained earlier
// from the lookup methods dangle afterwards.
void FiberKeyPoints::Clear()
{
    for (FiberKeyPt* k : keyPoints)
        delete k;
    keyPoints.clear();
}

void FiberKeyPoints::Init(CSailMold* mold)
{
    Clear();
    reefCount = battenCount = 0;
    if (!mold)
        return;
    // Taken once here, so a later change of the global setting does not reach a set already built.
    // Molds other than panels count as not flipped.
    flipped = mold->GetMoldType() == CSailMold::mold_panel && GetGlobalSettings()->GetFlipped();
    auto add = [this](FiberKeyPt::PointType t, const Point3d& p, int i, double v) {
        keyPoints.push_back(new FiberKeyPt(t, RoundedPoint(p), i, v));
    };
    // Corners carry index -1, so a lookup by type and index finds them in any set built from a
    // mold.
    add(FiberKeyPt::PT_TACK, mold->GetTack(), -1, 0.0);
    add(FiberKeyPt::PT_CLEW, mold->GetClew(), -1, 0.0);
    add(FiberKeyPt::PT_HEAD_FWD, mold->GetHeadFwd(), -1, 0.0);
    add(FiberKeyPt::PT_HEAD_AFT, mold->GetHeadAft(), -1, 0.0);

    double luffPos = 0.0, leechPos = 0.0;
    Point3i luffPt, leechPt;
    // The counter is also the number asked for and the index stored, so reefs are numbered from 0
    // without gaps and the first refusal ends the list. Positions come in percent: 40 is stored as
    // 0.4.
    while (mold->GetReefPoints(reefCount, luffPos, leechPos, luffPt, leechPt)) {
        // Both ends carry the reef's luff position.
        keyPoints.push_back(new FiberKeyPt(FiberKeyPt::PT_REEF_LUFF, luffPt, reefCount, luffPos / 100.0));
        keyPoints.push_back(new FiberKeyPt(FiberKeyPt::PT_REEF_LEECH, leechPt, reefCount, luffPos / 100.0));
        ++reefCount;
    }
    while (mold->GetBattenPoints(battenCount, luffPos, leechPos)) {
        add(FiberKeyPt::PT_BATTEN_LUFF, mold->GetLuffAt(luffPos / 100.0), battenCount, luffPos / 100.0);
        // Unlike a reef, a batten keeps a position for each end: 40 on the luff and 55 on the
        // leech are stored as 0.4 and 0.55.
        add(FiberKeyPt::PT_BATTEN_LEECH, mold->GetLeechAt(leechPos / 100.0), battenCount, leechPos / 100.0);
        ++battenCount;
    }
    // Kept so that scaling and the transforms work without the mold.
    luffLength = mold->GetLuffLength();
    footLength = mold->GetFootLength();
    tack = mold->GetTack();
}

// Places each missing pair at the fractions other stores for it, but on this mold's own luff and
// leech. Since the counts do not grow, a second call would add the same pairs again.
void FiberKeyPoints::AddDummyDetailPoints(CSailMold* mold, FiberKeyPoints& other)
{
    if (!mold)
        return;
    auto addPair = [&](FiberKeyPt::PointType luffType, FiberKeyPt::PointType leechType, int i) {
        const FiberKeyPt* luff = other.GetCorrespondingKeyPt(luffType, i);
        const FiberKeyPt* leech = other.GetCorrespondingKeyPt(leechType, i);
        // A pair is added whole or not at all.
        if (!luff || !leech)
            return;
        keyPoints.push_back(new FiberKeyPt(luffType, RoundedPoint(mold->GetLuffAt(luff->value)), i, luff->value));
        keyPoints.push_back(new FiberKeyPt(leechType, RoundedPoint(mold->GetLeechAt(leech->value)), i, leech->value));
    };
    // With 2 battens here and 4 in other, the indices 2 and 3 are added.
    for (int i = battenCount; i < other.battenCount; ++i)
        addPair(FiberKeyPt::PT_BATTEN_LUFF, FiberKeyPt::PT_BATTEN_LEECH, i);
    for (int i = reefCount; i < other.reefCount; ++i)
        addPair(FiberKeyPt::PT_REEF_LUFF, FiberKeyPt::PT_REEF_LEECH, i);
}

FiberKeyPt* FiberKeyPoints::GetOppositeEdgePoint(Point3d a, Point3d b, bool withDetails) const
{
    FiberKeyPt* best = nullptr;
    double bestDistance = 0.0;
    for (FiberKeyPt* k : keyPoints) {
        if (k->IsDetailPoint() && !withDetails)
            continue;
        const double d = GeomUtil::LinePointDistance(a, Point3d(k->point), b);
        // The test on best accepts the first candidate whatever its distance; after that only a
        // strictly nearer one replaces it.
        if (!best || d < bestDistance) {
            best = k;
            bestDistance = d;
        }
    }
    return best;
}

// With the tack at (100, 0, 200), foot 4000 and luff 10000, the fractions (0.5, 0, 0.25) give
// (2100, 0, 2700). The y of rel is ignored and the tack's is used.
Point3d FiberKeyPoints::ScaleToWorld(const Point3d& rel) const
{
    return Point3d(tack.x + footLength * rel.x, tack.y, tack.z + luffLength * rel.z);
}

// Inverse of ScaleToWorld in x and z; y is dropped. A zero length gives the fraction 0 instead of
// dividing by it.
Point3d FiberKeyPoints::ScaleToRelative(const Point3d& p) const
{
    const double fx = footLength != 0.0 ? (p.x - tack.x) / footLength : 0.0;
    const double fz = luffLength != 0.0 ? (p.z - tack.z) / luffLength : 0.0;
    return Point3d(fx, 0.0, fz);
}

// Rounded like the key points themselves, so that distances compare like with like.
Point3i FiberKeyPoints::Mapped(const Point3d& rel) const { return RoundedPoint(ScaleToWorld(rel)); }

FiberKeyPt* FiberKeyPoints::GetCorrespondingKeyPt(FiberKeyPt::PointType type, int index) const
{
    for (FiberKeyPt* k : keyPoints)
        if (k->type == type && k->index == index)
            return k;
    return nullptr;
}

// Only type and index are compared, never the position, which is how a key point of one set finds
// its counterpart in another.
FiberKeyPt* FiberKeyPoints::GetCorrespondingKeyPt(const FiberKeyPt* k) const
{
    return k ? GetCorrespondingKeyPt(k->type, k->index) : nullptr;
}

// Distances are taken in model units, not fractions, because foot and luff scale differently. Null
// for an empty set.
FiberKeyPt* FiberKeyPoints::GetClosestKeyPt(Point3d rel) const
{
    const Point3d p(Mapped(rel));
    FiberKeyPt* best = nullptr;
    double bestDistance = std::numeric_limits<double>::infinity();
    for (FiberKeyPt* k : keyPoints) {
        const double d = (Point3d(k->point) - p).norm();
        if (d < bestDistance) {
            bestDistance = d;
            best = k;
        }
    }
    return best;
}

FiberKeyPt* FiberKeyPoints::GetClosestDetailKeyPt(Point3d a, Point3d b, CSailFiberBundle::fiber_endpoint_t kind) const
{
    if (kind != CSailFiberBundle::reef_end && kind != CSailFiberBundle::batten_end)
        return nullptr;
    const Point3d pa(Mapped(a));
    const Point3d pb(Mapped(b));
    FiberKeyPt* best = nullptr;
    double bestDistance = std::numeric_limits<double>::infinity();
    for (FiberKeyPt* k : keyPoints) {
        if (kind == CSailFiberBundle::reef_end ? !k->IsReefPoint() : !k->IsBattenPoint())
            continue;
        const Point3d q(k->point);
        // The sum favours a landmark near both points: one 30 and 40 away scores 70 and beats one
        // 10 and 65 away, which scores 75.
        const double d = (q - pa).norm() + (q - pb).norm();
        if (d < bestDistance) {
            bestDistance = d;
            best = k;
        }
    }
    return best;
}

Point3d FiberKeyPoints::TransformEndPoint(const Point3d& p, const FiberKeyPt& s, const FiberKeyPt& d,
                                          FiberKeyPoints& dst) const
{
    const Point3d sRel = ScaleToRelative(Point3d(s.point));
    const Point3d dRel = dst.ScaleToRelative(Point3d(d.point));
    double ox = p.x - sRel.x;
    const double oz = p.z - sRel.z;
    if (flipped != dst.flipped)
        ox = -ox;
    return Point3d(dRel.x + ox, p.y, dRel.z + oz);
}

Point3d FiberKeyPoints::TransformTangentPoint(const Point3d& a, const Point3d& b, const Point3d& c, const Point3d& d,
                                              const Point3d& e, FiberKeyPoints& dst) const
{
    Point3d A = dst.ScaleToWorld(a);
    const Point3d D = dst.ScaleToWorld(d);
    const Point3d E = dst.ScaleToWorld(e);
    Point3d B = ScaleToWorld(b);
    Point3d C = ScaleToWorld(c);
    if (flipped != dst.flipped) {
        A.x = -A.x;
        B.x = -B.x;
        C.x = -C.x;
    }
    const double oldChord = (E - D).norm();
    // Ratio of the b-c chord to the d-e chord: 3000 over 4000 gives 0.75, so an offset of 800
    // becomes 600. A chord d-e without length gives 0, which puts the result on b.
    const double L = oldChord > 0.0 ? (C - B).norm() / oldChord : 0.0;
    const Point3d v = (A - D) * L;
    const double ocx = C.x - B.x, ocz = C.z - B.z;
    const double ncx = E.x - D.x, ncz = E.z - D.z;
    // Signed angle in the x-z plane from chord b-c to chord d-e. The matrix below turns by its
    // negative, so an offset lying along d-e comes to lie along b-c.
    const double theta = std::atan2(ocx * ncz - ocz * ncx, ocx * ncx + ocz * ncz);
    const Point3d turned(std::cos(theta) * v.x + std::sin(theta) * v.z, v.y,
                         -std::sin(theta) * v.x + std::cos(theta) * v.z);
    const double fx = footLength != 0.0 ? (B.x + turned.x - tack.x) / footLength : 0.0;
    const double fz = luffLength != 0.0 ? (B.z + turned.z - tack.z) / luffLength : 0.0;
    return Point3d(fx, 0.0, fz);
}

// All four key points must be non-null; the callers check this. The ends are moved first because
// the inner points are placed against the new chord, each measured from its own end, hence the
// swapped arguments for the second.
void FiberKeyPoints::TransformCurve(BezierCurveD& c, FiberKeyPt* ks, FiberKeyPt* ds, FiberKeyPt* ke, FiberKeyPt* de,
                                    FiberKeyPoints& dst)
{
    const Point3d p0 = c.GetControlPoint(0), p1 = c.GetControlPoint(1);
    const Point3d p2 = c.GetControlPoint(2), p3 = c.GetControlPoint(3);
    const Point3d n0 = TransformEndPoint(p0, *ks, *ds, dst);
    const Point3d n3 = TransformEndPoint(p3, *ke, *de, dst);
    const Point3d n1 = TransformTangentPoint(p1, n0, n3, p0, p3, dst);
    const Point3d n2 = TransformTangentPoint(p2, n3, n0, p3, p0, dst);
    const Point3d out[4] = {n0, n1, n2, n3};
    c.SetControlPoints(out);
}

void FiberKeyPoints::TransformCurve(BezierCurveD& c, FiberKeyPoints& dst)
{
    FiberKeyPt* ks = GetClosestKeyPt(c.GetControlPoint(0));
    FiberKeyPt* ke = GetClosestKeyPt(c.GetControlPoint(3));
    if (!ks || !ke)
        return;
    FiberKeyPt* ds = dst.GetCorrespondingKeyPt(ks);
    FiberKeyPt* de = dst.GetCorrespondingKeyPt(ke);
    // A landmark that dst lacks leaves the curve unchanged.
    if (!ds || !de)
        return;
    TransformCurve(c, ks, ds, ke, de, dst);
}

void FiberKeyPoints::TransformCurve(std::list<BezierCurveD*>& chain, FiberKeyPoints& dst)
{
    if (chain.empty())
        return;
    if (chain.size() == 1) {
        TransformCurve(*chain.front(), dst);
        return;
    }
    // Copies of the old ends, needed throughout the loop after the first curve has been
    // overwritten.
    const Point3d S = chain.front()->GetControlPoint(0);
    const Point3d E = chain.back()->GetControlPoint(3);
    FiberKeyPt* ks = GetClosestKeyPt(S);
    FiberKeyPt* ke = GetClosestKeyPt(E);
    if (!ks || !ke)
        return;
    FiberKeyPt* ds = dst.GetCorrespondingKeyPt(ks);
    FiberKeyPt* de = dst.GetCorrespondingKeyPt(ke);
    if (!ds || !de)
        return;
    const Point3d newS = TransformEndPoint(S, *ks, *ds, dst);
    const Point3d newE = TransformEndPoint(E, *ke, *de, dst);
    // The new start of the current curve. Each curve begins exactly where the one before it ended,
    // so the chain stays joined.
    Point3d R = newS;
    for (auto it = chain.begin(); it != chain.end(); ++it) {
        BezierCurveD& c = **it;
        const Point3d p0 = c.GetControlPoint(0), p1 = c.GetControlPoint(1);
        const Point3d p2 = c.GetControlPoint(2), p3 = c.GetControlPoint(3);
        const bool last = std::next(it) == chain.end();
        // Only the chain's two ends hang on landmarks. A joint between curves is moved like an
        // inner point of one long curve from S to E, while the last curve takes the new end
        // exactly.
        const Point3d n3 = last ? newE : TransformTangentPoint(p3, newS, newE, S, E, dst);
        const Point3d n1 = TransformTangentPoint(p1, R, n3, p0, p3, dst);
        const Point3d n2 = TransformTangentPoint(p2, n3, R, p3, p0, dst);
        const Point3d out[4] = {R, n1, n2, n3};
        c.SetControlPoints(out);
        R = n3;
    }
}

// Considers only landmarks of the given kind, where TransformCurve may pick any. Neither outline
// moves unless both landmarks and their counterparts exist.
void FiberKeyPoints::TransformDetailCurves(BezierCurveD& c1, BezierCurveD& c2, FiberKeyPoints& dst,
                                           CSailFiberBundle::fiber_endpoint_t kind)
{
    FiberKeyPt* ks = GetClosestDetailKeyPt(c1.GetControlPoint(0), c2.GetControlPoint(0), kind);
    FiberKeyPt* ke = GetClosestDetailKeyPt(c2.GetControlPoint(3), c2.GetControlPoint(3), kind);
    if (!ks || !ke)
        return;
    FiberKeyPt* ds = dst.GetCorrespondingKeyPt(ks);
    FiberKeyPt* de = dst.GetCorrespondingKeyPt(ke);
    if (!ds || !de)
        return;
    // Both outlines use the same landmarks, so the gap between them at each end is kept in
    // fractions.
    TransformCurve(c1, ks, ds, ke, de, dst);
    TransformCurve(c2, ks, ds, ke, de, dst);
}
