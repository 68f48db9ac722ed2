// A symmetric pair of sail tracks of the rig: a starboard track and its mirror to
// port, each a straight or curved bar between a forward and an aft end. The ends are
// placed fore and aft as distances aft of the forestay's deck fitting, athwartships
// as offsets from the centre plane, and in height either above the waterline or as a
// distance from the forestay's upper end.
#pragma once

#include "geometry/Point2i.h"
#include "geometry/Point3d.h"
#include "geometry/Point3i.h"
#include "platform/Object.h"

#include <array>
#include <vector>

class CArchive;
class CRigData;
class MeshWriter;
class Model3D;

namespace Gdiplus {
class Graphics;
}

class CRigTrack : public CObject {
    DECLARE_SERIAL(CRigTrack)

public:
    CRigTrack() = default;
    CRigTrack(int fwdDist, int fwdHeight, int fwdOffset, int aftDist, int aftHeight, int aftOffset);
    CRigTrack(const CRigTrack& other) = default;
    ~CRigTrack() override = default;

    // Schema 3; an older schema leaves what it lacks as it was.
    void Serialize(CArchive& ar) override;

    int GetFwdDist() const { return m_fwdDist; }
    void SetFwdDist(int v) { m_fwdDist = v; }
    int GetFwdOffset() const { return m_fwdOffset; }
    void SetFwdOffset(int v) { m_fwdOffset = v; }
    int GetAftDist() const { return m_aftDist; }
    void SetAftDist(int v) { m_aftDist = v; }
    int GetAftOffset() const { return m_aftOffset; }
    void SetAftOffset(int v) { m_aftOffset = v; }
    // Its sign chooses the side the track bends to.
    int GetCurveDepth() const { return m_curveDepth; }
    void SetCurveDepth(int v) { m_curveDepth = v; }
    // Degrees, about the track's own direction.
    double GetCurveAngle() const { return m_curveAngle; }
    void SetCurveAngle(double v) { m_curveAngle = v; }
    // Percent of the track length; stored as a fraction.
    double GetCurvePos() const { return m_curvePos * kPercent; }
    void SetCurvePos(double v) { m_curvePos = v / kPercent; }
    bool GetHeightsTopDown() const { return m_heightsTopDown; }
    // Switch the convention of both stored heights without converting them.
    void HeightsFromTopI() { m_heightsTopDown = true; }
    void HeightsFromWaterline() { m_heightsTopDown = false; }

    // --- Heights in either form. The getters convert through the rig when the stored
    // form is the other one. A setter stores its end's value in its own form and
    // switches the convention of both ends: the other end's stored value is not
    // converted. The rig of SetFwdHeightWater / SetAftHeightWater is not used.
    int GetFwdHeight(CRigData* rig);
    int GetFwdHeightWater(CRigData* rig);
    void SetFwdHeight(int v) { m_fwdHeight = v; m_heightsTopDown = true; }
    void SetFwdHeightWater(int v, CRigData* /*rig*/) { m_fwdHeight = v; m_heightsTopDown = false; }
    int GetAftHeight(CRigData* rig);
    int GetAftHeightWater(CRigData* rig);
    void SetAftHeight(int v) { m_aftHeight = v; m_heightsTopDown = true; }
    void SetAftHeightWater(int v, CRigData* /*rig*/) { m_aftHeight = v; m_heightsTopDown = false; }

    // The distance (truncated) from the top point, the main mast's aft face where the
    // forestay meets it less its deflector, to a track point given by its height above
    // the waterline, its distance aft of the forestay's deck fitting and its offset.
    int WaterToTop(CRigData* rig, int height, int dist, int offset);
    // The height above the waterline of a track point given by its distance from the
    // forestay's upper end. A distance shorter than the point's horizontal run to the
    // upper end gives the upper end's height.
    int TopToWater(CRigData* rig, int distance, int dist, int offset);
    // The starboard track's ends in model coordinates; top-down heights are placed on
    // the forestay's upper end as TopToWater places them.
    void GetEndPoints(CRigData* rig, Point3i& fwd, Point3i& aft);

    // --- Drawing (CRigTrackDraw.cpp): the starboard bar, then the port bar mirrored in
    // y. A straight track is one closed strip of ten vertices 3000 wide and 1500 deep in
    // OpenGL and the model, 2000 wide and 500 deep in the mesh; a curved track (depth or
    // deepest point set) is 20 strips of a square section 3000 across along its bent
    // centre line.
    // Quad strips in the current colour, without normals.
    void DrawGL(CRigData* rig);
    // Each strip as four faces, corners truncated to whole model units.
    void DrawMesh(MeshWriter& w, CRigData* rig);
    // Each strip appended to the model as a quad-strip batch.
    void GetGeometry3D(CRigData* rig, Model3D& model);
    // Straight technical lines from end to end with a black pen: planeAxis 0 the side
    // view (x, z), 1 the plan view (y right, x up; the starboard track only), 2 the
    // front view (y, z; both tracks). Another view draws nothing.
    void Draw(CRigData* rig, Gdiplus::Graphics& g, Point2i origin, double scale, int planeAxis);

private:
    static constexpr double kPercent = 100.0;

    // Both bars as closed strips of eight corners each, starboard first; width and
    // depth size a straight bar.
    std::vector<std::array<Point3d, 8>> barStrips(CRigData* rig, int width, int depth);

    int m_fwdDist = 0;
    int m_fwdHeight = 0;
    int m_fwdOffset = 0;
    int m_aftDist = 0;
    int m_aftHeight = 0;
    int m_aftOffset = 0;
    bool m_heightsTopDown = false;
    int m_curveDepth = 0;
    double m_curveAngle = 0.0;
    double m_curvePos = 0.0;
};
