// Points of a test rig as the wire builders and alignments take them.
#pragma once

#include "rig/CMastData.h"
#include "rig/CRigData.h"
#include "rig/CRigSpreader.h"
#include "rig/RigCable.h"

#include <string>
#include <vector>

namespace rigpoints {

// The main mast's bend-line point at a height above its base, with the base in z.
inline Point3i AbsoluteMastPoint(CRigData& rig, int height)
{
    Point3i p = rig.GetMastPositionAt(0, height, false);
    p.z += rig.GetMastBase();
    return p;
}

// A spreader appended to a rig's or a mast's list (the owner deletes it).
template <class Owner>
CRigSpreader* AddSpreader(Owner& owner, int height, int length)
{
    auto* s = new CRigSpreader(&owner);
    s->SetHeight(height);
    s->SetLength(length);
    owner.GetSpreaders().push_back(s);
    return s;
}

// A mizzen 8 m aft turned 20 degrees on a rig turned -15 degrees: every mast turns
// its own wire ends.
inline CMastData* AddTurnedMizzen(CRigData& rig)
{
    CMastData* mizzen = rig.AddMast();
    mizzen->SetMastOffset(800000);
    mizzen->SetRotationAngle(20.0);
    rig.SetRotationAngle(-15.0);
    return mizzen;
}

// The wires' unique names in list order.
inline std::vector<std::string> CableNames(const RigCables& cables)
{
    std::vector<std::string> out;
    for (const RigCable& c : cables.getRigCables())
        out.emplace_back(c.getName().GetString());
    return out;
}

} // namespace rigpoints
