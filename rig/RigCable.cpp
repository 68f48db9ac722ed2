// Rig wires and wire lists.
#include "rig/RigCable.h"

#include <algorithm>

CString RigCable::getName() const
{
    if (m_position == Port)
        return m_name + "-Port";
    if (m_position == Starboard)
        return m_name + "-Starboard";
    return m_name;
}

bool RigCables::contains(RigCable::CableType t) const
{
    return std::any_of(m_cables.begin(), m_cables.end(), [t](const RigCable& c) { return c.getCableType() == t; });
}

void RigCables::SetUnassignedMastIndices(int mast)
{
    for (RigCable& c : m_cables) {
        if (c.GetMastIndex0() == -1 && c.GetMastIndex1() == -1) {
            c.SetMastIndex0(mast);
            c.SetMastIndex1(mast);
        }
    }
}

void RigCables::AppendToCableNames(const CString& text)
{
    for (RigCable& c : m_cables)
        c.setName(c.getStoredName() + text);
}

void RigCables::GetBoundingBox(Point3i& min, Point3i& max) const
{
    for (const RigCable& c : m_cables) {
        for (const Point3i& p : {c.getEndPoint0(), c.getEndPoint1()}) {
            min = Point3i(std::min(min.x, p.x), std::min(min.y, p.y), std::min(min.z, p.z));
            max = Point3i(std::max(max.x, p.x), std::max(max.y, p.y), std::max(max.z, p.z));
        }
    }
}
