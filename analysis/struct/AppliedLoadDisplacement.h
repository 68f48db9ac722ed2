// The load, axis holds and prescribed displacement that the user gives one edge or
// corner of a sail (a load group of the structural analysis): the load is spread equally
// over the group's nodes, the holds are ORed into theirs. Stored as
// "AppliedLoadDisplacement" (schema 1).
#pragma once

#include "geometry/Point3d.h"
#include "geometry/Point3i.h"
#include "platform/Object.h"

class AppliedLoadDisplacement : public CObject {
    DECLARE_SERIAL(AppliedLoadDisplacement)

public:
    AppliedLoadDisplacement() = default;
    AppliedLoadDisplacement(const AppliedLoadDisplacement& o) : CObject() { CopyFromRef(o); }
    AppliedLoadDisplacement& operator=(const AppliedLoadDisplacement& o)
    {
        CopyFromRef(o);
        return *this;
    }
    ~AppliedLoadDisplacement() override = default;

    void CopyFromRef(const AppliedLoadDisplacement& o)
    {
        m_load = o.m_load;
        m_displacement = o.m_displacement;
        m_constraint = o.m_constraint;
    }

    // Newtons, in the frame in which the luff is vertical.
    Point3d GetLoad() const { return m_load; }
    void SetLoad(const Point3d& p) { m_load = p; }
    // Metres, used on the axes whose flag is exactly 1.
    Point3d GetDisplacement() const { return m_displacement; }
    void SetDisplacement(const Point3d& p) { m_displacement = p; }
    // x, y, z: non-zero holds the axis at the group's nodes.
    Point3i GetConstraint() const { return m_constraint; }
    void SetConstraint(const Point3i& c) { m_constraint = c; }

    // The flags x, y, z, then the load and the displacement.
    void Serialize(CArchive& ar) override;

    Point3d m_load;
    Point3d m_displacement;
    Point3i m_constraint;
};
