// A turned copy of a sail surface, for the sails that curve so far that parts of them
// face forward or sideways (spinnakers, asymmetric spinnakers, dhow sails): in the
// copy's frame the wanted part of the sail lies across y again, so the geodesic and
// depth queries, which read y from x and z, work there. Callers pass and receive points
// in the boat frame.
#pragma once

#include "geometry/Point3d.h"
#include "geometry/Point3i.h"
#include "geometry/curves/SailSurface.h"

class RotatedSailSurface : public SailSurface {
public:
    // A copy of every patch of source turned by the angles (radians): about z by
    // angles.z, then about x by angles.x; angles.y is kept but not used. The source
    // does not change and the copy never follows it. No owner sail and spinnaker mode
    // off until the sail sets them.
    RotatedSailSurface(SailSurface& source, Point3d angles);
    // The same, matching wind angles between lowest and highest.
    RotatedSailSurface(SailSurface& source, Point3d angles, double lowest, double highest);
    ~RotatedSailSurface() override;

    // The surface operations in the boat frame: the points are turned into the copy's
    // frame, and results turned back. Unlike the sail surface's geodesic, this one
    // needs no owner sail.
    Point3i* ComputeGeodesic(Point3i a, Point3i b, int& n, double power) override;
    Point3i* GetSurfacePoints(Point3i a, Point3i b, int& n) override;
    // p is turned back also when no surface point was found.
    bool GetOffset(Point3i& p) override;
    // Lengths do not depend on the frame.
    double ComputeGeoDistance(Point3i a, Point3i b, int& n) override;
    double ComputeSurfaceDistance(Point3i a, Point3i b, int& n) override;

    // True when lowest - 0.005 < angle < highest + 0.005.
    bool MatchAngle(double angle) const;
    Point3d GetAngles() const { return m_angles; }
    double GetLowestAngle() const { return m_lowest; }
    double GetHighestAngle() const { return m_highest; }

    // The turn into the copy's frame and back; each of the two steps truncates to whole
    // units, so a point may come back a unit off in each coordinate.
    Point3i ToCopyFrame(Point3i p) const;
    Point3i FromCopyFrame(Point3i p) const;

private:
    Point3d m_angles;
    double m_lowest = 0.0;
    double m_highest = 0.0;
};
