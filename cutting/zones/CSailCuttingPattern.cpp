// The cutting pattern's settings: seam widths handed down the zone tree, materials,
// zone labels, the cut-out, broadseam and the rebuild marks.
#include "cutting/zones/CSailCuttingPattern.h"

#include "cutting/legacy/CSailPanel.h"
#include "cutting/panels/Panel2d.h"
#include "patches/CUVCover.h"
#include "patches/SailWindowPanel.h"
#include "sail/CBasicSail.h"

#include <algorithm>
#include <array>

namespace {

constexpr int kMaxMaterials = 10;
using MaterialCounts = std::array<int, kMaxMaterials>;

} // namespace

CSailCuttingPattern::CSailCuttingPattern()
{
    m_rootZone.SetCut(1, 1.0, 1.0, 0.0, 0.0);
    m_rootZone.SetRoot();
    // The user leech starts as the straight leech, in fractions of its height.
    const double heights[4] = {0.0, 0.25, 0.75, 1.0};
    for (int i = 0; i < 4; ++i)
        m_s.leechCurve.SetControlPoint(i, Point3d(0.0, 0.0, heights[i]));
}

CSailCuttingPattern::~CSailCuttingPattern()
{
    DeleteOldLayout();
    for (CSailZone* zone : m_zoneList)
        delete zone;
    // The rebuilding operations own these panels between rebuilds; the last ones built
    // go with the pattern.
    for (SailWindowPanel* panel : m_windowPanels)
        delete panel;
    for (Panel2d* panel : m_corvinPatches)
        delete panel;
}

void CSailCuttingPattern::SetSail(CBasicSail* sail)
{
    m_sail = sail;
    m_rootZone.SetSail(sail);
}

namespace {

// A seam width into the root zone's own contents and down every top-level zone.
void PassSeamWidthDown(CSailZone& root, int width, void (CSailZoneContents::*own)(int),
                       void (CSailZone::*zones)(int))
{
    (root.GetZoneData().*own)(width);
    for (CSailZone* zone : root.GetZones())
        (zone->*zones)(width);
}

} // namespace

void CSailCuttingPattern::SetCrossSeamWidth(int width, bool propagate)
{
    m_s.crossSeamWidth = width;
    if (propagate)
        PassSeamWidthDown(m_rootZone, width, &CSailZoneContents::SetCrossSeamWidth, &CSailZone::SetCrossSeamWidth);
}

void CSailCuttingPattern::SetRadialSeamWidth(int width, bool propagate)
{
    m_s.radialSeamWidth = width;
    if (propagate)
        PassSeamWidthDown(m_rootZone, width, &CSailZoneContents::SetRadialSeamWidth, &CSailZone::SetRadialSeamWidth);
}

void CSailCuttingPattern::SetSplitSeamWidth(int width, bool propagate)
{
    m_s.splitSeamWidth = width;
    if (propagate)
        PassSeamWidthDown(m_rootZone, width, &CSailZoneContents::SetSplitSeamWidth, &CSailZone::SetSplitSeamWidth);
}

void CSailCuttingPattern::SetBattenLeechSeamWidth(int width, bool propagate)
{
    m_s.battenLeechSeamWidth = width;
    if (propagate)
        PassSeamWidthDown(m_rootZone, width, &CSailZoneContents::SetBattenLeechSeamWidth,
                          &CSailZone::SetBattenLeechSeamWidth);
}

int CSailCuttingPattern::GetCutoutNum() const
{
    if (m_s.cutout.x == 0 || m_s.cutout.y == 0 || m_s.cutout.z == 0)
        return -1;
    return m_s.knockback[0].z != 0 && m_s.knockback[1].z != 0 ? 1 : 0;
}

void CSailCuttingPattern::SetNumMaterials(int n)
{
    n = std::clamp(n, 1, kMaxMaterials);
    m_s.numMaterials = n;
    m_rootZone.GetZoneData().SetMaxMaterials(n, n - 1);
    for (CSailZone* zone : m_rootZone.GetZones())
        zone->SetMaxMaterials(n, n - 1);
    // A pattern not yet given its sail folds its own materials only.
    if (m_sail != nullptr)
        m_sail->SetMaxMaterials(n, n - 1);
}

namespace {

// Panels per material over the zone tree and the sail's sun covers.
MaterialCounts CountMaterials(CSailZone& root, CBasicSail* sail)
{
    MaterialCounts counts{};
    root.GetMaterialUse(counts.data());
    if (sail != nullptr)
        for (CUVCover* cover : sail->GetUVCovers())
            for (int m : cover->GetMaterials())
                if (m >= 0 && m < kMaxMaterials)
                    ++counts[static_cast<size_t>(m)];
    return counts;
}

} // namespace

int CSailCuttingPattern::GetMaterialCount()
{
    const MaterialCounts counts = CountMaterials(m_rootZone, m_sail);
    return static_cast<int>(std::count_if(counts.begin(), counts.end(), [](int c) { return c >= 1; }));
}

int CSailCuttingPattern::GetUsedMaterials(int* materials, int* counts, int capacity)
{
    const MaterialCounts use = CountMaterials(m_rootZone, m_sail);
    int used = 0;
    for (int m = 0; m < kMaxMaterials; ++m) {
        if (use[static_cast<size_t>(m)] < 1)
            continue;
        if (used < capacity) {
            materials[used] = m;
            counts[used] = use[static_cast<size_t>(m)];
        }
        ++used;
    }
    return used;
}

void CSailCuttingPattern::SetSelZone(CSailZone* zone)
{
    // The root's own mark, then every zone below it: the same walk the zones make.
    m_rootZone.SetSelectedZone(zone);
}

CString CSailCuttingPattern::GetZoneLabel(CSailZone* zone)
{
    CString label;
    if (zone == nullptr || zone == &m_rootZone || zone->GetParent() == nullptr)
        return label;
    if (zone->GetParent()->IsRoot())
        label.Format("Zone %d", zone->GetZoneNum() + 1);
    else
        label.Format("Zone %d\\%c", zone->GetParent()->GetZoneNum() + 1, 'a' + zone->GetZoneNum());
    return label;
}

void CSailCuttingPattern::SetBroadseamData(int total)
{
    m_totalBroadseam = total;
    const int luff = m_sail != nullptr ? m_sail->GetLuffLength() : 0;
    // Without a luff to measure against there is no ratio.
    m_broadseamRatio = luff != 0 ? static_cast<double>(total) / luff : 0.0;
}

void CSailCuttingPattern::InvalidateBoundaries()
{
    for (CSailPanel* panel : m_panels)
        panel->SetBoundaryDirty();
    m_rootZone.SetDirty();
}

void CSailCuttingPattern::Set3DGeomDirty()
{
    m_rootZone.Set3DGeomDirty();
    m_plyCountDirty = true;
}

bool CSailCuttingPattern::GetUVPlyPanelCountDirty()
{
    if (m_sail != nullptr)
        for (CUVCover* cover : m_sail->GetUVCovers())
            if (cover->GetPlyCover() && !cover->GetSecondPlyBuilt())
                m_plyCountDirty = true;
    return m_plyCountDirty;
}

void CSailCuttingPattern::ClearRebuildFlags()
{
    m_layoutDirty = false;
    m_panelsDirty = false;
    m_outputDirty = false;
    m_plyCountDirty = false;
}
