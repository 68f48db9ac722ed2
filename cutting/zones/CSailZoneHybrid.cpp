// The hybrid layout: a band of cross-cut panels of one width laid down from a luff
// position, with a zone above it and one below its lowest panel.
#include "cutting/zones/CSailZone.h"

#include "geometry/GeomUtil.h"
#include "sail/CBasicSail.h"

#include <cmath>

void CSailZone::CreateHybridLayout(double luffPosition, double panelWidth, int count, PanelEnums::EnumCutStyle_t style,
                                   bool option, PanelEnums::EnumSeamLocation_t location)
{
    // Laid beside sub-zones already there, the bands would break the rule that each
    // sub-zone starts where the one before it ends.
    if (!m_zones.empty() || m_sail == nullptr)
        return;
    CBasicSail& sail = *m_sail;
    CSailCut a, b;
    const double luff = luffPosition / 100.0;
    b.SetLeft(luff);
    if (sail.GetSailType() == CBasicSail::Spinnaker)
        b.SetRight(luff);
    else if (style == PanelEnums::CUT_90_TO_LEECH)
        b.SetRight(sail.ToLeechPos(sail.GetLeechPosOrthog(luff) / 100.0));
    else
        b.SetRight(sail.ToLeechPos(sail.GetLeechPosFootParalell(luff) / 100.0));

    CSailZone* middle = MakeSubZone(a, b, 0);
    m_zones.push_back(middle);
    a = b;
    b = CSailCut(0.0, 0.0, 1.0, 1.0);
    CSailZone* top = MakeSubZone(a, b, 0);
    m_zones.push_back(top);

    CSailZoneContents& contents = middle->GetZoneData();
    contents.SetStyle(PanelEnums::ZONE_CROSS_CUT);
    double error = 0.0;
    const CSailCut lowest =
        contents.AddHybridCrossPanels(middle, panelWidth, count, style, option, true, error, location);

    // The lowest cut, from the middle zone's edges to the whole sail's luff and leech.
    middle->UpdateBoundary();
    // Heights are measured from the sail's origin, not the waterline: a rig stood on a
    // deck has its tack well above z 0.
    const Point3i o = sail.GetOrigin(MAST_MAX_BEND);
    const Point3i h = sail.GetHead(false, MAST_MAX_BEND) - o;
    const double s = std::sin(std::atan(double(h.z) / double(h.x)));
    const double headLength = std::sqrt(double(h.x) * h.x + double(h.y) * h.y + double(h.z) * h.z);
    double u = 0.0, v = 0.0;
    int n = 0;
    if (Point3i* left = middle->GetLeftEdge(n); left != nullptr && n > 0 && s != 0.0 && headLength > 0.0) {
        const Point3i p = GeomUtil::PointOnPolyLine(left, n, lowest.GetLeft() / 100.0 * middle->GetLeftLength());
        u = ((p.z - o.z) / s) / headLength;
    }
    if (Point3i* right = middle->GetRightEdge(n); right != nullptr && n > 0 && s != 0.0 && headLength > 0.0) {
        const Point3i q = GeomUtil::PointOnPolyLine(right, n, lowest.GetRight() / 100.0 * middle->GetRightLength());
        v = sail.ToLeechPos(((q.z - o.z) / s) / headLength);
    }
    middle->SetCut(0, 0.0, 0.0, u, v);
    b = CSailCut(0.0, 0.0, u, v);
    a = CSailCut();
    m_zones.insert(m_zones.begin(), MakeSubZone(a, b, 0));

    contents.UpdateHybridCutPositions(middle);
    contents.DeleteAll();
    contents.AddHybridCrossPanels(middle, panelWidth, count - 1, style, option, false, error, location);
    ReportPanellingError(error);

    m_zoneCutRecord.SetHybridData(luffPosition, count, panelWidth, style, option, location);
    m_contents.SetSeamLocation(location);
    for (CSailZone* zone : m_zones)
        zone->GetZoneData().SetSeamLocation(location);
}
