// The root zone's answers about a parasail's opening: the opening zone's cuts, the
// seams of the zone below it, the vertical patch cuts beside it and the points where
// attachment lines cross the seams below it.
#include "cutting/zones/CSailZone.h"

#include "sail/CBasicSail.h"
#include "sail/details/CCorvinParasailDetail.h"

// On an index of 0 or below, or past the last sub-zone, both outputs keep whatever the caller put
// in them. No result reports this, so set them to a known value before calling.
void CSailZone::GetCorvinZoneCuts(int index, CSailCut& upper, CSailCut& lower) const
{
    if (index <= 0 || index >= static_cast<int>(m_zones.size()))
        return;
    upper = m_zones[static_cast<size_t>(index)]->m_topCut;
    lower = m_zones[static_cast<size_t>(index)]->m_bottomCut;
}

// Packs a cut's two ends into one point: x is the fraction on the left side, y the fraction on the
// right. A top cut with left 0.6 and right 0.7 comes out as (0.6, 0.7). A refused index leaves
// both points unchanged.
void CSailZone::GetCorvinZoneCutPosition(int index, Point2d& upper, Point2d& lower) const
{
    if (index <= 0 || index >= static_cast<int>(m_zones.size()))
        return;
    const CSailZone* zone = m_zones[static_cast<size_t>(index)];
    upper = Point2d(zone->m_topCut.GetLeft(), zone->m_topCut.GetRight());
    lower = Point2d(zone->m_bottomCut.GetLeft(), zone->m_bottomCut.GetRight());
}

// The opening needs a neighbour on both sides: with four sub-zones, indexes 1 and 2 are answered,
// while 0 and 3 give 0. The seams are counted in the first sub-zone of the zone below, so an
// undivided zone below also gives 0.
int CSailZone::GetCorvinOpeningBotSeamCount(int index) const
{
    if (index <= 0 || index + 1 >= static_cast<int>(m_zones.size()))
        return 0;
    const CSailZone* below = m_zones[static_cast<size_t>(index - 1)];
    return below->m_zones.empty() ? 0 : below->m_zones.front()->m_contents.GetNumCuts();
}

// Shared gate of the two vertical patch cut queries: null means this is not the root, there is no
// sail, the custom detail is off or the opening index names no sub-zone. Unlike the cut getters
// above, it accepts index 0.
CSailZone* CSailZone::CorvinOpeningTarget(CBasicSail* sail, bool first) const
{
    if (!m_root || sail == nullptr || !sail->IsCorvinCustomDetailEnabled())
        return nullptr;
    const int index = sail->GetCorvinData().GetOpeningZone();
    if (index < 0 || index >= static_cast<int>(m_zones.size()))
        return nullptr;
    CSailZone* opening = m_zones[static_cast<size_t>(index)];
    // An opening split in two answers on the side asked for.
    if (opening->m_zones.size() == 2)
        return opening->m_zones[first ? 0 : 1];
    return opening;
}

bool CSailZone::GetCorvinVerticalPatchCutEndPoints(CBasicSail* sail, double offset, int, bool first, Point3i& a,
                                                   Point3i& b)
{
    CSailZone* target = CorvinOpeningTarget(sail, first);
    if (target == nullptr)
        return false;
    // The query that follows is not passed the zone, so get_boundary has to come first with the
    // same target.
    target->m_contents.get_boundary(target);
    return target->m_contents.GetCorvinVerticalPatchCutEndPoints(sail, offset, sail->GetCorvinData().GetNumLeechPanels(),
                                                                 first, a, b);
}

Point3i* CSailZone::GetCorvinVerticalPatchCut(CBasicSail* sail, double offset, int& n, bool first)
{
    CSailZone* target = CorvinOpeningTarget(sail, first);
    if (target == nullptr) {
        n = 0;
        return nullptr;
    }
    target->m_contents.get_boundary(target);
    return target->m_contents.GetCorvinVerticalPatchCut(sail, offset, sail->GetCorvinData().GetNumLeechPanels(), n,
                                                        first);
}

// Works on the zone below the opening, so an opening at index 0 gives an empty result. If that
// zone is split in two, both halves are asked with the same points and flags; otherwise its own
// contents answer.
std::vector<Point3i> CSailZone::GetCorvinLineAttachSeamPoints(CBasicSail* sail, Point3i* points, int n,
                                                              std::vector<int> flags)
{
    std::vector<Point3i> result;
    if (!m_root || sail == nullptr || !sail->IsCorvinCustomDetailEnabled())
        return result;
    const int index = sail->GetCorvinData().GetOpeningZone();
    if (index <= 0 || index - 1 >= static_cast<int>(m_zones.size()))
        return result;
    CSailZone* below = m_zones[static_cast<size_t>(index - 1)];
    if (below->m_zones.size() != 2)
        return below->m_contents.GetCorvinLineAttachSeamPoints(sail, below, points, n, flags);
    // Each half's crossings go in front of those found before.
    for (CSailZone* half : below->m_zones) {
        const std::vector<Point3i> crossings =
            half->m_contents.GetCorvinLineAttachSeamPoints(sail, half, points, n, flags);
        // Order within a half is kept: if the first half gives A, B and the second C, D, the
        // result is C, D, A, B.
        result.insert(result.begin(), crossings.begin(), crossings.end());
    }
    return result;
}
