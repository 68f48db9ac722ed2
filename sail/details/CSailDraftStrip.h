// A draft stripe of a sail: a line across the surface from a point on the luff to one
// on the leech, each placed by a percentage; drawn in the 3D and 2D views, written to
// exchange files and marked "D/S" on the developed panels.
#pragma once

#include "geometry/Point2i.h"
#include "geometry/Point3i.h"
#include "geometry/ViewAxisType.h"
#include "platform/Object.h"

#include <list>

class CBasicSail;
class CDC;
class CSailCuttingPattern;
class MeshWriter;
class selectPoint;
namespace Gdiplus {
class Graphics;
}

class CSailDraftStrip : public CObject {
    DECLARE_SERIAL(CSailDraftStrip)
public:
    CSailDraftStrip() = default;
    CSailDraftStrip(double luffPos, double leechPos) : m_luffPos(luffPos), m_leechPos(leechPos) {}

    // Schema 2; a schema-1 stripe ends at the leech where it starts on the luff.
    void Serialize(CArchive& ar) override;

    // Percent of the luff and of the leech.
    double GetLuffPos() const { return m_luffPos; }
    void SetLuffPos(double p) { m_luffPos = p; }
    double GetLeechPos() const { return m_leechPos; }
    void SetLeechPos(double p) { m_leechPos = p; }

    // The stripe's ends on the sail: the built luff on the cut to the leech end, and
    // the leech point of the leech position.
    Point3i GetLuffPoint(CBasicSail* sail) const;
    Point3i GetLeechPoint(CBasicSail* sail) const;
    // Straight distances, rounded half up, from the tack to the luff point of the luff
    // position and from the clew to the leech point of the leech position.
    int GetLuffPosAbs(CBasicSail* sail) const;
    int GetLeechPosAbs(CBasicSail* sail) const;

    // The geodesic cross cut from the luff at the luff position to the leech at the
    // leech position (new[], the caller's), for printing the stripe.
    Point3i* GetPoints3d(int& n, CBasicSail* sail) const;
    // The surface line from the luff end to the leech end on the OpenGL view's
    // surface, in the settings' 3D stripe colour.
    void DrawGL(CBasicSail* sail) const;
    // The surface line on the main surface as one polyline.
    void DrawMesh(MeshWriter& writer, CBasicSail* sail) const;
    // Side view (axis 2) only: the straight line between the ends, and a pick record
    // for each end (last value 0 luff, 1 leech), appended to the caller's list.
    void Draw(CDC* dc, ViewAxisType_t axis, Point2i origin, double scale, CBasicSail* sail, int index,
              std::list<selectPoint*>& handles) const;
    // The same in GDI+ in the sail's stripe colour; records and markers only with a
    // list; the handles of the selected stripe in the select-point colour.
    void Draw(Gdiplus::Graphics& g, ViewAxisType_t axis, Point2i origin, double scale, CBasicSail* sail, int index,
              std::list<selectPoint*>* handles, bool mirror) const;
    // A dragged end set by its screen height as a percentage of the tack-to-head
    // height; a drag above the head or below the tack is kept as it is (over 100 or
    // negative).
    void UpdateUI(selectPoint* handle, Point2i origin, double scale, CBasicSail* sail, bool mirror,
                  double rotation);
    // Into the pattern's root zone: the whole line when the settings ask for full
    // stripes, a mark and a "D/S" text at each end. Nothing without a surface line.
    void DrawToPanels(CSailCuttingPattern* pattern, CBasicSail* sail) const;

private:
    // The surface line from the luff end to the leech end on the surface of that key.
    Point3i* Geodesic(CBasicSail* sail, double surfaceKey, int& n) const;

    double m_luffPos = 0.0;
    double m_leechPos = 0.0;
};
