// The stays of the rig's masts as wires: backstays, inner forestays and fisherman
// stays, and the mast rotation their mast-borne ends follow.
#include "rig/CRigData.h"

#include "geometry/ModelRounding.h"
#include "rig/CForeTriangle.h"
#include "rig/CMastData.h"
#include "rig/detail/ShroudWires.h"

#include <cmath>

using modelunits::truncate;

namespace {

// Builds the wires of three kinds of stay, one mast per call, as named cables with an attachment
// kind at each end. Mast 0 takes its settings from the rig's own members, mast m from the
// CMastData at m - 1. Backstays and fisherman stays have two forms, chosen by
// m_cablesInAnalysisMode: one runs from the lower end up to the masthead, the other from the
// masthead down through the flicker and an optional junction. The attachments and mast indexes put
// on the wires are what the rotation step later reads to decide which ends turn, and with which
// mast.
RigCable Wire(const Point3i& p0, const Point3i& p1, RigCable::CableType type, RigCable::Attachment a0,
              RigCable::Attachment a1, const CString& name)
{
    RigCable c(p0, p1, type, a0, a1);
    c.setName(name);
    return c;
}

// A deck point moved sideways by a pin offset.
Point3i Pinned(const Point3i& p, double offset) { return Point3i(p.x, truncate(p.y + offset), p.z); }

} // namespace

// Falls back to the rig's own value both for mast 0 and for a higher index whose CMastData is
// null, so callers need no check of their own.
int CRigData::stayPinOffset(int m) const
{
    const CMastData* mast = m >= 1 ? GetMastData(m - 1) : nullptr;
    return mast ? mast->GetPinOffset() : m_pinOffset;
}

int CRigData::staySplitDistance(int m) const
{
    const CMastData* mast = m >= 1 ? GetMastData(m - 1) : nullptr;
    return mast ? mast->GetSplitDistance() : m_splitDistance;
}

// Hands out a reference into the mast's or the rig's own data, so a change made through it lasts.
CFlickerData& CRigData::stayFlicker(int m)
{
    CMastData* mast = m >= 1 ? GetMastData(m - 1) : nullptr;
    return mast ? mast->GetFlicker() : m_flicker;
}

RigCables CRigData::GetRigBackStayCables(int m)
{
    RigCables out;
    // Mast indexes run from 0 to GetNumMasts() inclusive, so this leaves the backstay to the last
    // mast alone.
    if (!GetHasBackstay(m) || m != GetNumMasts())
        return out;
    const Point3i p = GetMastPositionAt(m, GetBoomHeight(m), false, m_activeMast);
    // x grows aft: without a stored offset the foot lies a boom length plus the backstay position
    // behind the mast, measured from the mast's place at boom height in the current bend state.
    Point3i b(p.x + GetBoomLength(m) + GetBackstayPosition(m), p.y, p.z + GetMastBase(m));
    const Point2d offset = GetBackstayOffset(m);
    // The stored offset replaces the foot only when both parts are non-zero. Its y is then used as
    // the height, and the foot lies on the centre line.
    if (offset.x != 0 && offset.y != 0)
        b = Point3i(truncate(offset.x), 0, truncate(offset.y));
    Point3i t = GetMastTop(m);
    t.x += GetCraneLength(m);
    const RigCable::Attachment ta = GetCraneLength(m) > 0 ? RigCable::Crane : RigCable::Mast;
    const int po = stayPinOffset(m);
    int sd = staySplitDistance(m);
    std::vector<RigCable> wires;
    if (m_cablesInAnalysisMode) {
        // A bridle needs both a pin offset and a split distance. With a pin offset alone the two
        // legs run to the masthead, and with no pin offset there is one wire, whatever the split
        // distance.
        if (po > 0 && sd > 0) {
            const Point3i j = shroudwires::Junction(t, b, sd);
            wires.push_back(Wire(j, t, RigCable::BackStay, RigCable::Junction, ta, "Backstay-Upper"));
            wires.push_back(Wire(Pinned(b, -po), j, RigCable::BackStay, RigCable::Hull, RigCable::Junction,
                                 "Backstay-Port"));
            wires.push_back(Wire(Pinned(b, po), j, RigCable::BackStay, RigCable::Hull, RigCable::Junction,
                                 "Backstay-Starboard"));
        } else if (po > 0) {
            wires.push_back(Wire(Pinned(b, -po), t, RigCable::BackStay, RigCable::Hull, ta, "Backstay-Port"));
            wires.push_back(Wire(Pinned(b, po), t, RigCable::BackStay, RigCable::Hull, ta, "Backstay-Starboard"));
        } else {
            wires.push_back(Wire(b, t, RigCable::BackStay, RigCable::Hull, ta, "Backstay"));
        }
        // In this form the masthead is end 1, so the mast goes into index 1. On the lower legs
        // that end is a junction, which ApplyRigRotation leaves alone.
        for (RigCable& c : wires)
            c.SetMastIndex1(m);
    } else {
        const Point3i f = t + stayFlicker(m).GetStayVector();
        RigCable::Attachment e = ta;
        // A zero flicker vector would give a wire of no length, so the stay then starts at the
        // masthead itself.
        if (f != t) {
            wires.push_back(Wire(t, f, RigCable::BackStay, ta, RigCable::Crane, "Backstay"));
            e = RigCable::Crane;
            // The split distance is counted from the masthead, but the junction is measured from
            // the flicker's end, so the flicker's length comes off. A flicker of (300, 0, 400) is
            // 500 long and turns a split of 2000 into 1500.
            if (sd != 0) {
                const Point3d d(t - f);
                sd -= truncate(std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z));
            }
        }
        // A split within the flicker's reach (or none) joins the legs at the flicker's
        // end: a junction measured back past it would stand above the masthead.
        const Point3i j = sd > 0 ? shroudwires::Junction(f, b, sd) : f;
        if (j != f) {
            wires.push_back(Wire(f, j, RigCable::BackStay, e, RigCable::Junction, "Backstay"));
            e = RigCable::Junction;
        }
        wires.push_back(Wire(j, Pinned(b, po), RigCable::BackStay, e, RigCable::Hull, "Backstay"));
        wires.push_back(Wire(j, Pinned(b, -po), RigCable::BackStay, e, RigCable::Hull, "Backstay"));
        // These wires are built from the top down, so the mast belongs to end 0 here, the reverse
        // of the analysis form.
        for (RigCable& c : wires)
            c.SetMastIndex0(m);
    }
    for (const RigCable& c : wires)
        out.addCable(c);
    return out;
}

RigCables CRigData::rigCablesInnerForestay(int m)
{
    RigCables out;
    CMastData* mast = m >= 1 ? GetMastData(m - 1) : nullptr;
    // Without this a missing mast would fall through to the rig's own list and repeat the main
    // mast's stays.
    if (m >= 1 && !mast)
        return out;
    const std::vector<CForeTriangle*>& stays = mast ? mast->GetForestays() : m_forestays;
    const int x0 = m == 0 ? 0 : GetMastOffset(m);
    for (size_t i = 0; i < stays.size(); ++i) {
        CForeTriangle* stay = stays[i];
        Point3i t = GetMastPositionAtFwdFace(m, stay->GetForestayHeight(), false, m_activeMast);
        t.z += GetMastBase(m);
        // The deck end is measured from the front of the section at the mast's foot. With x0 at 0,
        // a base of 3000 and a section 200 deep, it lies at x = -3200.
        const Point3i b(x0 - stay->GetForestayBase() - GetMastSectionLongAt(m, 0), 0, stay->GetForestayPin());
        const CString name = stay->GetName();
        std::vector<RigCable> wires;
        const int o = stay->GetSplitOffset();
        if (o == 0) {
            const int h = stay->GetForwardMastAttachment();
            // A non-zero forward attachment height takes the stay to the mast ahead instead of the
            // deck. Mast 0 has no mast ahead, so its stays go to the deck.
            if (m >= 1 && h != 0) {
                Point3i fwd = GetMastPositionAt(m - 1, h, false, m_activeMast);
                fwd.z += GetMastBase(m - 1);
                RigCable c = Wire(t, fwd, RigCable::InnerStay, RigCable::Mast, RigCable::Mast, name);
                // Each end carries its own mast, so the two ends can turn by different rotations.
                c.SetMastIndex0(m);
                c.SetMastIndex1(m - 1);
                c.SetForwardBoomAttachment(stay->GetForwardBoomAttachment());
                wires.push_back(c);
            } else {
                wires.push_back(Wire(t, b, RigCable::InnerStay, RigCable::Mast, RigCable::Hull, name));
            }
        } else {
            RigCable::Attachment e = RigCable::Mast;
            if (stay->GetSplitDistance() != 0) {
                const Point3i j = shroudwires::Junction(t, b, stay->GetSplitDistance());
                wires.push_back(Wire(t, j, RigCable::InnerStay, RigCable::Mast, RigCable::Junction, name + "-Upper"));
                // The legs below start from t and e, so moving both to the junction serves the
                // split and the unsplit case with the same code.
                t = j;
                e = RigCable::Junction;
            }
            wires.push_back(
                Wire(t, Point3i(b.x, -o, b.z), RigCable::InnerStay, e, RigCable::Hull, name + "-Port"));
            wires.push_back(
                Wire(t, Point3i(b.x, o, b.z), RigCable::InnerStay, e, RigCable::Hull, name + "-Starboard"));
        }
        for (RigCable& c : wires) {
            // The index is the stay's place in the list, not the wire's: the upper wire and both
            // legs of the third stay all carry 2.
            c.setCableIndex(static_cast<int>(i));
            out.addCable(c);
        }
    }
    return out;
}

std::vector<RigCable> CRigData::GetRigCablesFisherman(int m)
{
    std::vector<RigCable> out;
    CMastData* mast = m >= 1 ? GetMastData(m - 1) : nullptr;
    // A fisherman stay reaches from mast m towards the next one, so the last mast has none.
    if (m < 0 || m >= GetNumMasts() || !(mast ? mast->GetHasFishermanStay() : m_hasFishermanStay))
        return out;
    Point3i t = GetMastTop(m);
    t.x += GetCraneLength(m);
    const Point3i l = GetFishermanLowerPoint(m);
    const int po = stayPinOffset(m);
    const bool chainplate = mast ? mast->GetHasFishermanChainplate() : m_hasFishermanChainplate;
    auto add = [&](const Point3i& p0, const Point3i& p1, RigCable::Attachment a0, RigCable::Attachment a1,
                   const CString& name, int mast0, int mast1) {
        RigCable c = Wire(p0, p1, RigCable::FishermanStay, a0, a1, name);
        c.SetMastIndex0(mast0);
        c.SetMastIndex1(mast1);
        out.push_back(c);
    };
    CString name;
    if (m_cablesInAnalysisMode) {
        // Without a chainplate the lower end sits on the next mast, hence index m + 1 at end 0.
        // With one it is on the hull and carries -1.
        if (!chainplate) {
            name.Format("Fisherman %d", m + 1);
            add(l, t, RigCable::Mast, GetCraneLength(m) > 0 ? RigCable::Crane : RigCable::Mast, name, m + 1, m);
        } else if (po > 0) {
            name.Format("Fisherman %d/1", m + 1);
            add(Pinned(l, po), t, RigCable::Hull, RigCable::Crane, name, -1, m);
            name.Format("Fisherman %d/2", m + 1);
            add(Pinned(l, -po), t, RigCable::Hull, RigCable::Crane, name, -1, m);
        } else {
            name.Format("Fisherman %d", m + 1);
            add(Pinned(l, po), t, RigCable::Hull, RigCable::Crane, name, -1, m);
        }
    } else {
        const Point3i f = t + stayFlicker(m).GetStayVector();
        const Point3i j = shroudwires::Junction(f, l, staySplitDistance(m));
        if (f != t)
            add(t, f, RigCable::Mast, RigCable::Mast, name, m, -1);
        if (!chainplate) {
            // With no chainplate the stay is not split: the junction is left unused and one wire
            // runs to the next mast.
            add(f, l, RigCable::Mast, RigCable::Mast, name, m, m + 1);
        } else {
            RigCable::Attachment e = RigCable::Mast;
            if (j != f) {
                add(f, j, RigCable::Mast, RigCable::Junction, name, m, -1);
                e = RigCable::Junction;
            }
            add(j, Pinned(l, po), e, RigCable::Hull, name, m, -1);
            add(j, Pinned(l, -po), e, RigCable::Hull, name, m, -1);
        }
    }
    // All wires of one fisherman stay share the mast's number as their index, legs and upper wire
    // alike.
    for (RigCable& c : out)
        c.setCableIndex(m);
    return out;
}

// Turns each end separately, by the attachment and mast index stored for that end, so both must be
// set before the call.
void CRigData::ApplyRigRotation(RigCable& cable)
{
    auto move = [this](Point3i p, RigCable::Attachment a, int mast) {
        // Hull and junction points do not follow a mast, so they return before the mast index is
        // looked at.
        if (a == RigCable::Hull || a == RigCable::Junction)
            return p;
        // Index 0 and any negative index use the rig's own rotation. A higher index whose mast is
        // null leaves the point where it was.
        if (mast <= 0)
            GetRotationBackwardsLocation(p);
        else if (CMastData* m = GetMastData(mast - 1))
            m->GetRotationBackwardsLocation(p);
        return p;
    };
    cable.setEndPoint0(move(cable.getEndPoint0(), cable.GetAttachment0(), cable.GetMastIndex0()));
    cable.setEndPoint1(move(cable.getEndPoint1(), cable.GetAttachment1(), cable.GetMastIndex1()));
}
