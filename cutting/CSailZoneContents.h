// The layout of one leaf zone: its seams, where it lies on the sail, its boundary as
// the zone last gave it, and the 3D outlines of its seams and boundary. What the
// parasail opening asks of the zones beside it is answered here.
#pragma once

#include "cutting/CSailRadialCut.h"
#include "geometry/PolyLine.h"
#include "geometry/Point3i.h"

#include <vector>

class CBasicSail;
class CSailZone;

class CSailZoneContents {
public:
    CBasicSail* GetSail() const { return m_sail; }
    void SetSail(CBasicSail* sail) { m_sail = sail; }

    // ---- Seams, in percent of the zone, in layout order.
    void AddCut(const CSailRadialCut& cut) { m_cuts.push_back(cut); }
    // Null out of range.
    CSailRadialCut* GetCut(int i);
    int GetNumCuts() const { return static_cast<int>(m_cuts.size()); }

    // ---- Where the zone lies: read from its boundary cuts (all four for the root,
    // ---- none for a zone without parent).
    void SetPanelBorders(CSailZone* zone);
    bool IsFoot() const { return m_onFoot; }
    bool IsHead() const { return m_onHead; }
    bool IsLuff() const { return m_onLuff; }
    bool IsLeech() const { return m_onLeech; }
    bool IsBiSplit() const { return m_biSplit; }

    // Copies the zone's refreshed edges; false, with only the bottom and top taken,
    // when either of those is missing.
    bool get_boundary(CSailZone* zone);

    // The outlines the layout lays on the surface: one polyline per seam in seam order,
    // then the boundary's leech, luff, bottom and top, each where it has points.
    std::vector<polyLine3i>& GetOutlines3d() { return m_outlines; }

    // The plan angle (radians) of the surface a cross cut from a to b is laid on: an
    // asymmetric's mean end slope, a spinnaker half's quarter turn; 0 otherwise.
    double GetSurfaceAlphaForCrossCut(CSailZone* zone, Point3i a, Point3i b);

    // ---- The parasail opening.
    // The ends of a vertical patch cut offset along the boundary from seam - 1: false
    // unless 1 <= seam < number of seams. mirror picks the side on a zone that spans
    // luff to leech.
    bool GetCorvinVerticalPatchCutEndPoints(CBasicSail* sail, double offset, int seam, bool mirror, Point3i& top,
                                            Point3i& bottom);
    // The geodesic from that cut's top end to its bottom end (new[], the caller's); null
    // with n = 0 when the ends fail.
    Point3i* GetCorvinVerticalPatchCut(CBasicSail* sail, double offset, int seam, int& n, bool mirror);
    // Where the line crosses the seams flagged above 0 (one flag per seam, plus one for
    // the boundary at the zone's far side) in the outlines.
    std::vector<Point3i> GetCorvinLineAttachSeamPoints(CBasicSail* sail, CSailZone* zone, Point3i* line, int n,
                                                       std::vector<int> seams);

private:
    CBasicSail* m_sail = nullptr;
    std::vector<CSailRadialCut> m_cuts;
    bool m_onFoot = false;
    bool m_onHead = false;
    bool m_onLuff = false;
    bool m_onLeech = false;
    bool m_biSplit = false;
    std::vector<Point3i> m_bottom, m_top, m_luffSide, m_leechSide;
    double m_bottomLength = 0.0, m_topLength = 0.0, m_luffLength = 0.0, m_leechLength = 0.0;
    std::vector<polyLine3i> m_outlines;
};
