// Extra masts in the rig frame: bend-state tubes, points on the mast, the boom and its
// fittings, bounding boxes, rotation and the section at a height.
#include "rig/CMastData.h"

#include "geometry/curves/BezierChain.h"
#include "geometry/curves/CEditableCurve.h"
#include "geometry/GeomUtil.h"
#include "geometry/ModelRounding.h"
#include "geometry/NewArray.h"
#include "rig/library/MastPanelSectionInfo.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include <algorithm>
#include <vector>
#include <cmath>

using modelunits::kPi;
using modelunits::roundHalfUp;
using modelunits::truncate;

namespace {

// The tubes of the maximum and pre-bend states sample their curves at this step.
constexpr double kTubeStep = 0.05;
// Half the width of the box around a bare mast: 0.5 m.
constexpr int kBoxMargin = 50000;
constexpr double kMastGeometryDegrees = kPi / 180.0;

// An extra mast's section at a height from its table, section k standing at heightOf(k):
// the last from top up, else interpolated in the uppermost interval holding the height,
// the sum truncated; -1 for a height no interval holds.
template <class HeightOf>
int sectionFromTable(const std::vector<mastSection>& sections, int top, int height, bool longitudinal,
                     HeightOf heightOf)
{
    if (height >= top)
        return longitudinal ? sections.back().longitudinal : sections.back().transverse;
    return mastsections::Interpolated(sections, height, longitudinal, mastsections::Rounding::Sum, heightOf);
}

} // namespace

// Gives null both when there are no global settings and when the library does not know the name,
// so a caller has to test the result before reading a size from it.
const MastPanelSectionInfo* CMastData::libraryEntry() const
{
    GlobalSettings* settings = GetGlobalSettings();
    return settings ? settings->GetPanelSectionLib().Find(m_mastSectionLibName) : nullptr;
}

// With a library section the height plays no part: one size, converted from metres, serves the
// whole mast. Otherwise the table rows are spread over the mast's upright height. The result is -1
// for an unknown library name, an empty table or a height that no interval holds, so -1 must not
// be taken for a size.
int CMastData::sectionAt(int height, bool longitudinal) const
{
    if (m_useSectionLib) {
        const MastPanelSectionInfo* entry = libraryEntry();
        if (entry == nullptr)
            return -1;
        return GeomUtil::FromMeters(longitudinal ? entry->GetSectionLong() : entry->GetSectionTran());
    }
    if (m_sections.empty())
        return -1;
    // The table spans the upright height of the raked mast.
    const double H = std::cos(GetMastAngle()) * m_mastHeight;
    // A row's fraction counts along the upright height, not the mast length: with height 1000000
    // and rake 600000 the cosine is 0.8, H is about 800000, and a row at fraction 0.5 stands near
    // 400000.
    return sectionFromTable(m_sections, truncate(H), height, longitudinal,
                            [this, H](size_t k) { return truncate(m_sections[k].fraction * H); });
}

// Calls emit once per index, in rising order, with a function that gives the same sizes as
// sectionAt. For a table the row heights are worked out once instead of at each query. That
// function refers to local variables here, so emit must use it at once and not keep it.
template <class Emit>
void CMastData::forEachSectionAt(int count, Emit emit) const
{
    if (m_useSectionLib || m_sections.empty()) {
        for (int i = 0; i < count; ++i)
            emit(i, [this](int z, bool longitudinal) { return sectionAt(z, longitudinal); });
        return;
    }
    // The table spans the upright height of the raked mast, as in sectionAt.
    const double H = std::cos(GetMastAngle()) * m_mastHeight;
    std::vector<int> heights;
    heights.reserve(m_sections.size());
    for (const mastSection& s : m_sections)
        heights.push_back(truncate(s.fraction * H));
    const int top = truncate(H);
    for (int i = 0; i < count; ++i)
        emit(i, [&](int z, bool longitudinal) {
            return sectionFromTable(m_sections, top, z, longitudinal, [&heights](size_t k) { return heights[k]; });
        });
}

// Gives one length per point, in the order of the points, and reads only their z. A null array or
// a count of zero or less gives an empty list.
std::vector<int> CMastData::GetMastSectionLongAtHeightsOf(const Point3i* pts, int count) const
{
    std::vector<int> out;
    if (pts == nullptr || count <= 0)
        return out;
    out.reserve(static_cast<size_t>(count));
    forEachSectionAt(count, [&](int i, auto section) { out.push_back(section(pts[i].z, true)); });
    return out;
}

// Entry i belongs to heights[i], with the longitudinal size in x and the transverse size in y;
// either can be -1, as in sectionAt.
std::vector<Point2i> CMastData::GetMastSectionsAtHeights(const std::vector<int>& heights) const
{
    std::vector<Point2i> out;
    out.reserve(heights.size());
    forEachSectionAt(static_cast<int>(heights.size()), [&](int i, auto section) {
        const int z = heights[static_cast<size_t>(i)];
        out.emplace_back(section(z, true), section(z, false));
    });
    return out;
}

int CMastData::GetMastSectionLongAt(int height) const { return sectionAt(height, true); }
int CMastData::GetMastSectionTranAt(int height) const { return sectionAt(height, false); }

// The rake is the top's horizontal distance from the foot and the height is measured along the
// mast, so their ratio is the sine of the angle. The rake must not exceed the height in size, or
// asin gives NaN. The test for zero height also keeps the division valid.
double CMastData::GetMastAngle() const
{
    if (m_mastRake == 0 || m_mastHeight == 0)
        return 0.0;
    return std::asin(static_cast<double>(m_mastRake) / m_mastHeight);
}

// Needs the mast height to be set first, as only the rake is stored. Truncation loses a little:
// height 1000000 and angle 0.1 give rake 99833, so GetMastAngle returns slightly less than 0.1.
void CMastData::SetMastAngle(double angle) { SetMastRake(truncate(std::sin(angle) * m_mastHeight)); }

// Has to run before a tube is built, because the tube holds its own copies of these values and
// would otherwise be built with the earlier ones.
void CMastData::refreshTube(MastTube& tube) const
{
    tube.mastHeight = m_mastHeight;
    tube.boomHeight = m_boomHeight;
    tube.rake = m_mastRake;
    // An extra mast's bend curves always start at its boom.
    tube.curveFromBoom = true;
}

// Builds the tube only when its dirty flag is set, so a change of curve, rake or height must set
// that flag before the next read. The reference leads to the cached member itself, and a later
// rebuild changes what the caller sees through it.
MastTube& CMastData::GetMastTubeMax()
{
    if (m_tubeMax.dirty) {
        refreshTube(m_tubeMax);
        m_tubeMax.BuildFromCurves(m_curveMax, m_curveLateral, m_mastRake, kTubeStep);
    }
    return m_tubeMax;
}

MastTube& CMastData::GetMastTubePre()
{
    if (m_tubePre.dirty) {
        refreshTube(m_tubePre);
        m_tubePre.BuildFromCurves(m_curvePre, m_curveLateral, m_mastRake, kTubeStep);
    }
    return m_tubePre;
}

// This tube depends on both the pre-bend and the maximum-bend curve, so a change to either one
// must mark it dirty.
MastTube& CMastData::GetMastTubeMid()
{
    if (m_tubeMid.dirty) {
        refreshTube(m_tubeMid);
        m_tubeMid.BuildMidFromCurves(m_curvePre, m_curveMax, m_curveLateral, m_mastRake);
    }
    return m_tubeMid;
}

BezierChain* CMastData::GetMastCurveXZ() { return m_curveMax ? m_curveMax->GetCurve() : nullptr; }
BezierChain* CMastData::GetMastCurveYZ() { return m_curveLateral ? m_curveLateral->GetCurve() : nullptr; }
BezierChain* CMastData::GetMastCurvePreXZ() { return m_curvePre ? m_curvePre->GetCurve() : nullptr; }

namespace {

Point3i* mergedPoints(CEditableCurve* foreAft, CEditableCurve* lateral, int& count)
{
    return newarray::CopyOrNull(MergeBendCurves(foreAft, lateral, kTubeStep), count);
}

} // namespace

Point3i* CMastData::GetMastMaxPoints(int& count) { return mergedPoints(m_curveMax, m_curveLateral, count); }
Point3i* CMastData::GetMastPrePoints(int& count) { return mergedPoints(m_curvePre, m_curveLateral, count); }

// Brings the medium bend up to date first, then works on a copy so that the sideways values do not
// get into m_mediumBend. A curve gives its deflection in x, which becomes the mast's y here;
// without a lateral curve y is 0.
Point3i* CMastData::GetMastMediumPoints(int& count)
{
    calculate_medium_bend();
    std::vector<Point3i> pts = m_mediumBend.points;
    BezierChain* lateral = GetMastCurveYZ();
    for (Point3i& p : pts)
        p.y = lateral ? lateral->GetPointAtZ(p.z).x : 0;
    return newarray::CopyOrNull(pts, count);
}

// The pointer leads into the cached tube, so the caller must not delete it, and a rebuild of that
// tube can make it invalid. An unknown state or an empty tube gives null with count 0.
Point3i* CMastData::GetMastPointsFromBase(ActiveMast s, int& count)
{
    count = 0;
    MastTube* tube = nullptr;
    switch (s) {
    case MAST_MAX_BEND: tube = &GetMastTubeMax(); break;
    case MAST_PRE_BEND: tube = &GetMastTubePre(); break;
    case MAST_MID_BEND: tube = &GetMastTubeMid(); break;
    default: return nullptr;
    }
    if (tube->points.empty())
        return nullptr;
    count = static_cast<int>(tube->points.size());
    return tube->points.data();
}

// Adds the mast's offset in x but not m_mastBase in z; callers that need the base add it, as
// GetVangPos does. An unknown state gives the point at height 0 on the mast's offset.
Point3i CMastData::GetMastPositionAt(int height, bool fromBoom, ActiveMast s)
{
    Point3i p;
    switch (s) {
    case MAST_MAX_BEND: p = GetMastTubeMax().GetPointAtHeight(height, fromBoom); break;
    case MAST_PRE_BEND: p = GetMastTubePre().GetPointAtHeight(height, fromBoom); break;
    case MAST_MID_BEND: p = GetMastTubeMid().GetPointAtHeight(height, fromBoom); break;
    default: return Point3i(m_mastOffset, 0, 0);
    }
    p.x += m_mastOffset;
    return p;
}

// Blends the two bend states in a straight line: t = 1 gives maximum bend and t = 0 pre-bend. With
// x 400 at maximum bend, 200 at pre-bend and t = 0.25 the result is 100 + 150 = 250.
Point3i CMastData::GetMastPositionAt(int height, double t, bool fromBoom)
{
    const Point3i m = GetMastTubeMax().GetPointAtHeight(height, fromBoom);
    const Point3i p = GetMastTubePre().GetPointAtHeight(height, fromBoom);
    return m * t + p * (1.0 - t);
}

Point3i CMastData::GetMastPositionAtCentreline(int height, bool fromBoom, ActiveMast s)
{
    const Point3i p = GetMastPositionAt(height, fromBoom, s);
    double d = truncate(GetMastSectionLongAt(height) * 0.5);
    // A library section need not be widest at its middle, so the distance follows its widest
    // point: 0.2 m is 20000 units, and a position of 0.25 gives 20000 * 0.75 = 15000 instead of
    // the half, 10000.
    if (m_useSectionLib)
        if (const MastPanelSectionInfo* entry = libraryEntry())
            d = truncate(roundHalfUp(entry->GetSectionLong() * 100000.0) * (1.0 - entry->GetMaxWidthPosition()));
    const double a = GetMastAngle();
    // The step is square to the raked mast, hence the sine part that raises z; on an upright mast
    // it changes x alone.
    return p + Point3d(-std::cos(a) * d, 0.0, std::sin(a) * d);
}

Point3i CMastData::GetMastPositionAtFwdFace(int height, bool fromBoom, ActiveMast s)
{
    const Point3i p = GetMastPositionAt(height, fromBoom, s);
    // The whole section length is used, not half of it, because the tube point lies on the
    // opposite face.
    double d = GetMastSectionLongAt(height);
    if (m_useSectionLib)
        if (const MastPanelSectionInfo* entry = libraryEntry())
            d = roundHalfUp(entry->GetSectionLong() * 100000.0);
    const double a = GetMastAngle();
    return p + Point3d(-std::cos(a) * d, 0.0, std::sin(a) * d);
}

// Finds the tack on the bend curve and goes the hoist distance along the curve, so the hoist is a
// length along the bent mast and not a difference in height. A state other than pre-bend or
// maximum takes the mean of both curves.
Point3i CMastData::GetMainHoistPosition(int hoist, int tack, ActiveMast s)
{
    auto along = [&](BezierChain* chain) {
        if (chain == nullptr)
            return Point3i(0, 0, 0);
        return chain->GetPointDistance(chain->GetPointAtZ(tack), hoist);
    };
    Point3i p;
    if (s == MAST_PRE_BEND)
        p = along(GetMastCurvePreXZ());
    else if (s == MAST_MAX_BEND)
        p = along(GetMastCurveXZ());
    else
        p = (along(GetMastCurvePreXZ()) + along(GetMastCurveXZ())) / 2.0;
    // The zero point stands for a missing curve, and the mast is then taken as straight: tack 1000
    // and hoist 50000 give z 51000, and a boom height of 20000 makes it 71000 before the rake is
    // applied.
    if (p == Point3i(0, 0, 0))
        p = Point3i(0, 0, hoist + tack);
    p.z += m_boomHeight;
    const double a = GetMastAngle();
    // Turns the point by the rake about the foot: with sine 0.6 and cosine 0.8 a point at x 0, z
    // 100000 moves to x 60000, z 80000. The offset is added afterwards so that it is not turned as
    // well.
    Point3i r(truncate(p.x * std::cos(a) + p.z * std::sin(a)), p.y, truncate(-p.x * std::sin(a) + p.z * std::cos(a)));
    r.x += m_mastOffset;
    return r;
}

// Takes the last point of the active tube, which relies on points running from the foot upwards.
// With no points it falls back to the rake and the full mast height.
Point3i CMastData::GetMastTop()
{
    int n = 0;
    Point3i* pts = GetActiveMastPointsFromBase(n);
    if (pts == nullptr || n == 0)
        return Point3i(m_mastRake + m_mastOffset, 0, m_mastHeight + m_mastBase);
    const Point3i& top = pts[n - 1];
    return Point3i(top.x + m_mastOffset, top.y, top.z + m_mastBase);
}

// Uses plain dimensions and builds no tube, so it can be const and ignores the bend. Each side
// reaches at least kBoxMargin, or the shroud base if that is wider.
void CMastData::GetBoundingBox(Point3i& min, Point3i& max) const
{
    min = Point3i(m_mastOffset - kBoxMargin, std::min(-m_shroudBaseHalfWidth, -kBoxMargin), -kBoxMargin);
    max = Point3i(std::max(m_mastOffset + kBoxMargin, m_mastOffset + m_backstayPosition + m_boomLength),
                  std::max(m_shroudBaseHalfWidth, kBoxMargin), m_mastHeight + m_mastBase);
}

// The mast turns about a line from its foot, moved by m_rotationOffset, to the middle of the
// section at the shrouds, or at the mast top when no shroud height is set. Both ends follow the
// active bend state.
void CMastData::GetMastRotationAxis(Point3i& foot, Point3i& top)
{
    foot = GetMastPositionAt(0, false, m_activeMast);
    foot.x -= m_rotationOffset;
    const Point3i t = m_shroudHeight > 0 ? GetMastPositionAt(m_shroudHeight, false, m_activeMast) : GetMastTop();
    top = Point3i(truncate(t.x - GetMastSectionLongAt(t.z) * 0.5), t.y, t.z);
}

void CMastData::GetRotationRealLocation(Point3i& p)
{
    Point3i foot;
    Point3i top;
    GetMastRotationAxis(foot, top);
    p = p.rotateAbout(foot, top, -(m_rotationAngle * kMastGeometryDegrees));
}

// Undoes GetRotationRealLocation by turning about the same axis with the opposite sign. The two
// match, apart from rounding, only while bend state, dimensions and rotation angle stay unchanged
// between the calls.
void CMastData::GetRotationBackwardsLocation(Point3i& p)
{
    Point3i foot;
    Point3i top;
    GetMastRotationAxis(foot, top);
    p = p.rotateAbout(foot, top, m_rotationAngle * kMastGeometryDegrees);
}

// Gathers the present values anew at each call, so a result should not be kept across a change of
// boom or bend state.
BoomFittings CMastData::boomFittings()
{
    return BoomFittings{GetMastPositionAt(0, true, m_activeMast), m_mastBase, m_boomSection.y, m_boomLength,
                        m_boomAngle, m_boomAngleVert};
}

Point3i CMastData::GetBoomEnd() { return boomFittings().End(); }
Point3i CMastData::GetSheetBoomPos(bool rotated) { return boomFittings().AlongBoom(rotated, m_sheetBoomOffset); }
Point3i CMastData::GetVangBoomPos(bool rotated) { return boomFittings().AlongBoom(rotated, m_vangOffset.x); }
Point3i CMastData::GetSheetHullPos() { return boomFittings().SheetHull(m_sheetBoomOffset, m_sheetHullOffset); }

// The two parts of m_vangOffset have different meanings: y is a height on the mast, while x is a
// distance along the boom.
Point3i CMastData::GetVangPos()
{
    Point3i p = GetMastPositionAt(truncate(m_vangOffset.y), false, m_activeMast);
    p.z += m_mastBase;
    return p;
}

int CMastData::GetVengLength()
{
    if (m_boomLength <= 0)
        return 0;
    return truncate((GetVangPos() - GetVangBoomPos(true)).norm());
}

// Unlike GetBoundingBox this leaves the boom out but widens x by the bent mast, for which it may
// have to build the maximum-bend tube.
void CMastData::GetBoundingBoxMast(Point3i& min, Point3i& max)
{
    min = Point3i(m_mastOffset - kBoxMargin, std::min(-m_shroudBaseHalfWidth, -kBoxMargin), -kBoxMargin);
    max = Point3i(m_mastOffset + kBoxMargin, std::max(m_shroudBaseHalfWidth, kBoxMargin), m_mastBase + m_mastHeight);
    for (const Point3i& p : GetMastTubeMax().points) {
        min.x = std::min(min.x, m_mastOffset + p.x);
        max.x = std::max(max.x, m_mastOffset + p.x);
    }
    GetRigCableSpreaders().GetBoundingBox(min, max);
}
