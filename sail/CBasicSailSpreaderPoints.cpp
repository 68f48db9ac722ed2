// Where the rig's spreaders meet the sail, for the full sail and for each reef: the
// points that the spreader patches are fitted to and the spreader marks are drawn at;
// and which windows are cut as ply panels.
#include "sail/CBasicSail.h"

#include "geometry/GeomUtil.h"
#include "geometry/NewArray.h"
#include "rig/CRigData.h"
#include "rig/CRigSpreader.h"
#include "sail/details/CSailReefPoint.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include <memory>
#include <vector>

Point3i* CBasicSail::GetSpreaderPoints(int& n, int reef)
{
    n = 0;
    if ((m_sailType != Main && m_sailType != Genoa) || m_rig == nullptr)
        return nullptr;
    std::vector<CRigSpreader*>& spreaders = m_rig->GetSpreaders();
    if (spreaders.empty())
        return nullptr;
    // The edges and the surface are read below.
    if (m_geomDirty)
        rebuild_surface();
    std::vector<Point3i> points(spreaders.size());
    const int reefs = static_cast<int>(m_reefPoints.size());
    for (size_t i = 0; i < spreaders.size(); ++i) {
        CRigSpreader* spreader = spreaders[i];
        if (spreader == nullptr)
            continue;
        Point3i starboard;
        Point3i tip;
        spreader->GetOuterEnds(starboard, tip);
        int z = tip.z;
        // A reefed main is lowered by its reef's luff height: the spreader then meets
        // the sail that much higher up.
        if (m_sailType == Main && reef >= 0 && reef < reefs)
            z += m_reefPoints[static_cast<size_t>(reef)]->GetLuffPoint(this, 0).z - GetOrigin(MAST_MAX_BEND).z;
        const Point3i luff = GetLuffAtZ(z, true);
        const Point3i leech = GetLeechAtZ(z, true);
        int k = 0;
        std::unique_ptr<Point3i[]> across(GetCrossCutPoints(0.0, 0.0, luff, leech, k));
        if (!across || k < 1)
            continue;
        if (m_sailType == Main) {
            points[i] = GeomUtil::PointOnPolyLine(across.get(), k, spreader->GetLength());
            continue;
        }
        const Point3i stay = m_rig->GetForestayPositionAtZ(m_rigMount, z, m_rig->GetActiveMast());
        const int reach = modelunits::truncate((tip - stay).norm());
        points[i] = GeomUtil::PointOnPolyLine(across.get(), k, reach);
        // A tip farther from the stay than the sail is wide marks the leech.
        if (points[i] == Point3i())
            points[i] = across[static_cast<size_t>(k - 1)];
    }
    return newarray::Copy(points, n);
}

bool CBasicSail::FindPlyWindow(int window) const
{
    // Without the window-panel export no window is cut as a panel: each must still be
    // marked on the panels it lies on.
    if (!GetGlobalSettings()->GetWindowPanelExport())
        return false;
    for (const SailWindowLinkGroup& group : m_windowLinks)
        if (group.m_ply)
            for (int i : group.m_windows)
                if (i == window)
                    return true;
    return false;
}
