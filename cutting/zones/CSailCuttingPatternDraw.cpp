// The pattern's zones drawn flat in the design editor and in the 3D view.
#include "cutting/zones/CSailCuttingPattern.h"

void CSailCuttingPattern::DrawZones(Gdiplus::Graphics& g, Point2i origin, double scale, bool flip,
                                    std::list<selectPoint*>* handles, std::list<ui_rect*>* rectangles)
{
    // The root takes the pattern's current sail before each drawing, so a sail exchanged since the
    // last one is picked up.
    m_rootZone.SetSail(m_sail);
    m_rootZone.DrawOutline(g, origin, scale, flip, handles, rectangles, false);
}

void CSailCuttingPattern::DrawZonesFilled(Gdiplus::Graphics& g, Point2i origin, double scale, bool flip,
                                          std::list<selectPoint*>*, std::list<ui_rect*>* rectangles)
{
    // The handle list is ignored here: the filled view passes on the rectangles alone.
    m_rootZone.SetSail(m_sail);
    m_rootZone.DrawContentsMaterial(g, origin, scale, flip, rectangles, true);
}

// The float array is not used; scale is all the zones receive.
void CSailCuttingPattern::DrawGL(double scale, float*) { m_rootZone.DrawGL(scale); }

void CSailCuttingPattern::DrawMesh(MeshWriter& writer) { m_rootZone.DrawMesh(writer); }
