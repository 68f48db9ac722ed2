// A leaf zone's layout as a whole: its defaults and settings, the generators'
// parameters, its place on the sail, the boundary it works on, and what it answers the
// parasail opening beside it.
#include "cutting/development/CSailZoneContents.h"
#include "cutting/development/detail/FillCache.h"

#include "cutting/zones/CSailCuttingPattern.h"
#include "cutting/zones/CSailZone.h"
#include "cutting/panels/Panel2d.h"
#include "geometry/GeomUtil.h"
#include "geometry/ModelRounding.h"
#include "geometry/curves/SailSurface.h"
#include "sail/CBasicSail.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include <algorithm>
#include <cmath>

namespace {

// Room for as many panels as a layout ever makes before the lists grow.
constexpr size_t kListCapacity = 100;

} // namespace

// Both lists start with one entry because a layout of n seams has n + 1 panels, so no seams still
// means one panel. Init leaves these lists alone, so the entries are pushed here.
CSailZoneContents::CSailZoneContents()
{
    m_materials.reserve(kListCapacity);
    m_alignments.reserve(kListCapacity);
    m_materials.push_back(0);
    m_alignments.push_back(0);
    Init();
}

// Defaulted here rather than in the header: the unique_ptr members need the complete Panel2d and
// CrossFill types to delete what they hold, and the header only declares those.
CSailZoneContents::~CSailZoneContents() = default;

void CSailZoneContents::Init()
{
    m_parentZone = nullptr;
    m_bottom.clear();
    m_top.clear();
    m_luffSide.clear();
    m_leechSide.clear();
    m_bottomLength = m_topLength = m_luffLength = m_leechLength = 0.0;
    m_bottomCurved = m_topCurved = m_leftCurved = m_rightCurved = false;
    m_devPanels.clear();
    m_drawingPanels.clear();
    m_crossPanel.reset();
    m_topSeam = m_bottomSeam = 0.0;
    m_panelNum = 0;
    // -1 means not set, which SetSail later replaces by the pattern's width. The batten leech
    // width starts at 0 and is not filled that way.
    m_crossSeamWidth = m_radialSeamWidth = m_splitSeamWidth = -1;
    m_battenLeechSeamWidth = 0;
    m_trueRadial = true;
    m_style = PanelEnums::ZONE_VERTICAL;
    m_vertValue[0] = m_vertValue[1] = 0.0;
    m_vertFirst = 1.0;
    m_vertSecond = 100.0;
    m_vertThird = 1.0;
    m_vertFlag = true;
    m_radialValue[0] = m_radialValue[1] = m_radialValue[2] = 0.0;
    m_radialExponent = 1.0;
    m_zoneAngle = 0.0;
    m_zoneAngleKnown = false;
    m_calcType = PanelEnums::SEAM_CALC_COUNT;
    m_seamLocation = PanelEnums::SEAM_LOCATION_1;
    m_numSegments = 0;
    m_enforceStraight = m_enforceStraightZoneSeam = false;
    m_seamOrder = true;
    m_leechConverted = true;
    m_topDown = false;
    m_boundaryDirty = true;
    m_onFoot = m_onHead = m_onLuff = m_onLeech = m_biSplit = false;
    m_sail = nullptr;
    m_cuttingPattern = nullptr;
    m_isDrawing = false;
    m_numMaterials = 4;
    // True means the 3D outlines have still to be built, the same mark that Set3DGeomDirty and
    // SetPanelsDirty set.
    m_generated = true;
    m_needsDevelopment[0] = m_needsDevelopment[1] = true;
    m_usePanelCustomData = false;
    // Both flags are copied once, at construction, and are false when there are no global
    // settings.
    const GlobalSettings* settings = GetGlobalSettings();
    m_flipped = settings != nullptr && settings->GetFlipped();
    m_zoneSeamsShaped = settings != nullptr && settings->GetZoneSeamsShaped();
}

// Only widths still negative are filled, so a width survives a change of sail: a cross width of -1
// becomes 1200 from a first pattern of 1200, and stays 1200 when a second pattern says 1500. A
// null sail drops the pattern too but keeps the widths.
void CSailZoneContents::SetSail(CBasicSail* sail)
{
    m_sail = sail;
    m_cuttingPattern = sail != nullptr ? sail->GetCuttingPattern() : nullptr;
    if (m_cuttingPattern == nullptr)
        return;
    if (m_crossSeamWidth < 0)
        m_crossSeamWidth = m_cuttingPattern->GetCrossSeamWidth();
    if (m_radialSeamWidth < 0)
        m_radialSeamWidth = m_cuttingPattern->GetRadialSeamWidth();
    if (m_splitSeamWidth < 0)
        m_splitSeamWidth = m_cuttingPattern->GetSplitSeamWidth();
}

void CSailZoneContents::SetDirty()
{
    m_boundaryDirty = true;
    m_needsDevelopment[0] = m_needsDevelopment[1] = true;
}

void CSailZoneContents::SetTopSeam(double v)
{
    m_topSeam = v;
    m_boundaryDirty = true;
}

void CSailZoneContents::SetBottomSeam(double v)
{
    m_bottomSeam = v;
    m_boundaryDirty = true;
}

// Refreshes whether or not the boundary is marked dirty. The answer of get_boundary is dropped, so
// a caller that needs an edge must check that its point list is filled.
void CSailZoneContents::UpdateBoundary(CSailZone* zone)
{
    if (zone != nullptr)
        get_boundary(zone);
}

// Only an empty point list causes a refresh; the dirty mark is not looked at. After a change, call
// UpdateBoundary first to get the current length. Without a zone the length held is returned as it
// is.
double CSailZoneContents::GetTopLength(int, CSailZone* zone)
{
    if (m_top.empty())
        UpdateBoundary(zone);
    return m_topLength;
}

double CSailZoneContents::GetBottomLength(int, CSailZone* zone)
{
    if (m_bottom.empty())
        UpdateBoundary(zone);
    return m_bottomLength;
}

double CSailZoneContents::GetLeftLength(int, CSailZone* zone)
{
    if (m_luffSide.empty())
        UpdateBoundary(zone);
    return m_luffLength;
}

double CSailZoneContents::GetRightLength(int, CSailZone* zone)
{
    if (m_leechSide.empty())
        UpdateBoundary(zone);
    return m_leechLength;
}

void CSailZoneContents::GetVertCalcData(PanelEnums::EnumSeamCalc_t calc, double& value, double& first,
                                        double& second, double& third, bool& flag) const
{
    // The test also guards the index, as there are only two vertical values. In another mode value
    // keeps what the caller put in it, so it should be initialised before the call.
    if (calc == PanelEnums::SEAM_CALC_COUNT || calc == PanelEnums::SEAM_CALC_WIDTH)
        value = m_vertValue[calc];
    first = m_vertFirst;
    second = m_vertSecond;
    third = m_vertThird;
    flag = m_vertFlag;
}

// Each mode has its own value slot, so switching between count and width keeps the other's number.
// A mode without a slot still becomes the current mode and still stores the parameters.
void CSailZoneContents::SetVertCalcData(PanelEnums::EnumSeamCalc_t calc, double value, double first, double second,
                                        double third, bool flag)
{
    m_calcType = calc;
    if (calc == PanelEnums::SEAM_CALC_COUNT || calc == PanelEnums::SEAM_CALC_WIDTH)
        m_vertValue[calc] = value;
    m_vertFirst = first;
    m_vertSecond = second;
    m_vertThird = third;
    m_vertFlag = flag;
}

void CSailZoneContents::GetRadialCalcData(PanelEnums::EnumSeamCalc_t calc, double& value, double& exponent,
                                          double& angle) const
{
    if (calc >= PanelEnums::SEAM_CALC_COUNT && calc <= PanelEnums::SEAM_CALC_ANGLE)
        value = m_radialValue[calc];
    exponent = m_radialExponent;
    angle = m_zoneAngle;
}

void CSailZoneContents::SetRadialCalcData(PanelEnums::EnumSeamCalc_t calc, double value, double exponent,
                                          double angle)
{
    m_calcType = calc;
    if (calc >= PanelEnums::SEAM_CALC_COUNT && calc <= PanelEnums::SEAM_CALC_ANGLE)
        m_radialValue[calc] = value;
    m_radialExponent = exponent;
    m_zoneAngle = angle;
}

// For the radial forward style a is the exponent and b the angle, while c and flag are not read.
void CSailZoneContents::UpdatePanelCuts(CSailZone*, PanelEnums::EnumSeamCalc_t calc, double value, double a, double b,
                                        double c, bool flag)
{
    if (m_style == PanelEnums::ZONE_RADIAL_FWD)
        SetRadialCalcData(calc, value, a, b);
    else
        SetVertCalcData(calc, value, a, b, c, flag);
    // A negative count leaves no panel rather than a list of negative length.
    const size_t n = static_cast<size_t>(std::max(m_numSegments, 0));
    // Existing entries keep their index: growing from 3 to 5 segments adds two zeros at the end,
    // shrinking to 2 drops the last one. With no segments both lists become empty.
    m_materials.resize(n, 0);
    m_alignments.resize(n, 0);
}

// seam counts from 1 and the last seam is refused: with 5 seams, 1 to 4 are accepted and read
// entries 0 to 3. On false, top and bottom are left untouched.
bool CSailZoneContents::GetCorvinVerticalPatchCutEndPoints(CBasicSail*, double offset, int seam, bool mirror,
                                                           Point3i& top, Point3i& bottom)
{
    if (seam < 1 || seam >= GetNumCuts())
        return false;
    // Without both boundaries there is nothing to measure along.
    if (m_top.empty() || m_bottom.empty())
        return false;
    const CSailRadialCut& cut = *m_cuts[static_cast<size_t>(seam - 1)];
    double shift = offset;
    // The top and bottom run from the luff side, so a positive shift moves towards the leech. A
    // zone on the luff alone therefore takes the offset negated, one on both edges lets mirror
    // choose, and the others use it as given.
    if (m_onLuff && m_onLeech)
        shift = mirror ? -offset : offset;
    else if (m_onLuff)
        shift = -offset;
    // Percent becomes a distance along the edge before the shift is added: 40 percent of 500000
    // units with a shift of 2000 gives 202000.
    top = GeomUtil::PointOnPolyLine(m_top.data(), static_cast<int>(m_top.size()),
                                    cut.GetTop() / 100.0 * m_topLength + shift);
    // The qualified call reads the base class's bottom position, even if the radial seam has a
    // GetBottom of its own.
    bottom = GeomUtil::PointOnPolyLine(m_bottom.data(), static_cast<int>(m_bottom.size()),
                                       cut.CSailCut::GetBottom() / 100.0 * m_bottomLength + shift);
    return true;
}

Point3i* CSailZoneContents::GetCorvinVerticalPatchCut(CBasicSail* sail, double offset, int seam, int& n, bool mirror)
{
    Point3i top, bottom;
    if (sail == nullptr || !GetCorvinVerticalPatchCutEndPoints(sail, offset, seam, mirror, top, bottom)) {
        n = 0;
        return nullptr;
    }
    return sail->GetSurface(0.0).ComputeGeodesic(top, bottom, n, 1.0);
}

// seams needs one flag per seam plus a final entry for the boundary, whose value is not read. Hits
// come grouped by outline, not in order along the line, and repeated points are kept.
std::vector<Point3i> CSailZoneContents::GetCorvinLineAttachSeamPoints(CBasicSail*, CSailZone* zone, Point3i* line,
                                                                      int n, std::vector<int> seams)
{
    std::vector<Point3i> hits;
    // Without a single flag there is no seam to mark and no edge to close the line on.
    if (seams.empty() || line == nullptr || n < 2)
        return hits;
    // The seams as they are now: the cache is made again when marked.
    std::vector<polyLine3i>& outlines = zone != nullptr ? GetOutlines3d(zone) : m_outlines;
    const auto cross = [&](size_t i) {
        polyLine3i& outline = outlines[i];
        const std::vector<Point3i> at = GeomUtil::PolylinePolylineIntersect(
            outline.points.data(), static_cast<int>(outline.points.size()), line, n);
        hits.insert(hits.end(), at.begin(), at.end());
    };
    // With 3 seams and 4 flags m is 3: outlines 0 to 2 are the seams and, when both sides have
    // points, 3 is the leech and 4 the luff. A leech zone closes on 4, another on 3.
    const size_t m = seams.size() - 1;
    for (size_t i = 0; i < m; ++i)
        if (seams[i] > 0 && i < outlines.size())
            cross(i);
    // After the seams come the boundary outlines, the leech first when the zone has one.
    if (m + 1 < outlines.size())
        cross(zone != nullptr && zone->IsLeech() ? m + 1 : m);
    return hits;
}
