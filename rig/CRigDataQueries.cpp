// Where things are on the rig: mast points for a bend state, the rake angle and the
// section at a height, the boom, the mainsail's tack and head, the gaff topsail, the
// fisherman staysail, the spinnaker pole and halyard, and the attachment edits.
#include "rig/CRigData.h"

#include "geometry/curves/BezierChain.h"
#include "geometry/curves/BezierCurve.h"
#include "geometry/curves/CEditableCurve.h"
#include "geometry/GeomUtil.h"
#include "geometry/ModelRounding.h"
#include "geometry/NewArray.h"
#include "rig/CForeTriangle.h"
#include "rig/CMastData.h"
#include "rig/CRigDiamond.h"
#include "rig/CRigGaff.h"
#include "rig/CRigSpreader.h"
#include "rig/CSpinHoist.h"
#include "rig/detail/RigArchive.h"
#include "rig/library/MastPanelSectionInfo.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include <cmath>
#include <memory>
#include <vector>

using modelunits::kPi;
using modelunits::roundHalfUp;
using modelunits::truncate;

namespace {

// Half the fore-and-aft reach of the plane that cuts the bend curve at the boom.
constexpr double kBoomCutReach = 10000.0;

const MastPanelSectionInfo* rigQuerySectionEntry(const CString& name)
{
    GlobalSettings* settings = GetGlobalSettings();
    return settings ? settings->GetPanelSectionLib().Find(name) : nullptr;
}

// Turns (x, z) by a in the x-z plane, each result truncated toward zero.
Point3i turnXZ(const Point3i& p, double a)
{
    // A positive angle carries a high point toward positive x, which is aft: (0, 0, 10000) turned
    // by 0.1 becomes (998, 0, 9950). Turning there and back can lose a unit to truncation.
    return Point3i(truncate(p.x * std::cos(a) + p.z * std::sin(a)), p.y, truncate(-p.x * std::sin(a) + p.z * std::cos(a)));
}

Point3i pointAlongChain(BezierChain* chain, const Point3i& start, int distance)
{
    // Without a chain the answer is the origin, the same value that callers read as a curve too
    // short for the distance.
    return chain ? chain->GetPointDistance(start, distance) : Point3i(0, 0, 0);
}

// The point a luff's length up the main mast's bend curve of state s from start: the
// pre-bend or maximum-bend curve, the mean of both for any other state; (0, 0, 0) when
// the curve ends first.
Point3i pointUpTheBend(CRigData& rig, const Point3i& start, int luff, ActiveMast s)
{
    if (s == MAST_PRE_BEND)
        return pointAlongChain(rig.GetMastCurvePreXZ(), start, luff);
    if (s == MAST_MAX_BEND)
        return pointAlongChain(rig.GetMastCurveXZ(), start, luff);
    return (pointAlongChain(rig.GetMastCurvePreXZ(), start, luff) + pointAlongChain(rig.GetMastCurveXZ(), start, luff)) /
           2.0;
}

// A point of the upright bend curve carried onto the mast raked by a: the boom point b
// turned back upright is added, and the sum turned by the rake.
Point3i ontoRakedMast(const Point3i& p, const Point3i& b, double a)
{
    // Taking the rake out of b first lets the closing turn put it back, so the boom point returns
    // to its place but for truncation while p receives the rake.
    return turnXZ(p + Point3d(b.x * std::cos(-a) + b.z * std::sin(-a), b.y, -b.x * std::sin(-a) + b.z * std::cos(-a)), a);
}

// The main mast's section at z from its table, section k standing at heightOf(k): the
// first at or below the foot, the last at or above the top, else interpolated in the
// uppermost interval holding z, the step truncated; -1 for an empty table or a height
// no interval holds.
template <class HeightOf>
int mainMastSectionAt(const std::vector<mastSection>& sections, int mastHeight, int z, bool longitudinal,
                      HeightOf heightOf)
{
    if (sections.empty())
        return -1;
    auto value = [longitudinal](const mastSection& s) { return longitudinal ? s.longitudinal : s.transverse; };
    // This test comes before the one for the foot, so on a mast of height 0 a z of 0 takes the top
    // section.
    if (z >= mastHeight)
        return value(sections.back());
    if (z <= 0)
        return value(sections.front());
    return mastsections::Interpolated(sections, z, longitudinal, mastsections::Rounding::Step, heightOf);
}

// Each section's height on a mast of that height (model units), worked out once for a
// run of lookups.
std::vector<int> TableHeights(const std::vector<mastSection>& sections, int mastHeight)
{
    std::vector<int> heights;
    heights.reserve(sections.size());
    // Uses the same truncated product as the single lookup in sectionAt. If the two differed, one
    // height could give different sections by the two routes.
    for (const mastSection& s : sections)
        heights.push_back(truncate(s.fraction * mastHeight));
    return heights;
}

} // namespace

// --- Mast angle and sections ---------------------------------------------------------

double CRigData::GetMastAngle(int n, ActiveMast s)
{
    // An extra mast answers with its own angle whatever the bend state.
    if (n > 0) {
        const CMastData* m = extraMast(n);
        return m ? m->GetMastAngle() : 0.0;
    }
    int r = m_mastRake;
    // With the rake taken from the foretriangle, each bend state's tube carries its own rake. The
    // range check keeps other states away from tubeOf, and they use the stored rake.
    if (m_rakeFromForetriangle && s >= MAST_MAX_BEND && s <= MAST_MID_BEND)
        r = tubeOf(s).rake;
    if (r == 0 || m_mastHeight == 0)
        return 0.0;
    // The rake is the masthead's horizontal reach and the height is measured along the mast, hence
    // the arcsine: 1000 over 20000 gives about 0.05 radians. The rake must not exceed the height,
    // or the arcsine is undefined.
    return std::asin(static_cast<double>(r) / m_mastHeight);
}

void CRigData::SetMastAngle(double angle, int n)
{
    if (n > 0) {
        if (CMastData* m = extraMast(n))
            m->SetMastAngle(angle);
        return;
    }
    // The inverse of GetMastAngle, cut to whole units: 0.05 radians on a height of 20000 stores
    // 999. The tubes are not rebuilt here.
    m_mastRake = truncate(std::sin(angle) * m_mastHeight);
}

// One place chooses the source of a section: the library entry, the same at any height, then an
// extra mast's own table, then the main mast's. The answer is -1 if the entry or the mast does not
// exist.
int CRigData::sectionAt(int n, int z, bool longitudinal)
{
    if (m_useSectionLib) {
        const MastPanelSectionInfo* e = rigQuerySectionEntry(GetMastSectionLibName(n));
        if (e == nullptr)
            return -1;
        return GeomUtil::FromMeters(longitudinal ? e->GetSectionLong() : e->GetSectionTran());
    }
    if (n > 0) {
        const CMastData* m = extraMast(n);
        if (m == nullptr)
            return -1;
        return longitudinal ? m->GetMastSectionLongAt(z) : m->GetMastSectionTranAt(z);
    }
    return mainMastSectionAt(m_sections, m_mastHeight, z, longitudinal,
                             [this](size_t k) { return truncate(m_sections[k].fraction * m_mastHeight); });
}

// Gives x as the fore-and-aft and y as the transverse section for each height, in the order asked.
// For the main mast's table it works out the section heights once instead of at each lookup.
std::vector<Point2i> CRigData::GetMastSectionsAt(int n, const std::vector<int>& heights)
{
    if (!m_useSectionLib && n > 0) {
        if (const CMastData* m = extraMast(n))
            return m->GetMastSectionsAtHeights(heights);
    }
    std::vector<Point2i> out;
    out.reserve(heights.size());
    // Here the library or a mast that was not found is left, and sectionAt settles both, giving
    // pairs of -1 where there is nothing to read.
    if (m_useSectionLib || n != 0) {
        for (int z : heights)
            out.emplace_back(sectionAt(n, z, true), sectionAt(n, z, false));
        return out;
    }
    const std::vector<int> tableHeights = TableHeights(m_sections, m_mastHeight);
    const auto tableHeight = [&tableHeights](size_t k) { return tableHeights[k]; };
    for (int z : heights)
        out.emplace_back(mainMastSectionAt(m_sections, m_mastHeight, z, true, tableHeight),
                         mainMastSectionAt(m_sections, m_mastHeight, z, false, tableHeight));
    return out;
}

int CRigData::GetMastSectionLongAt(int n, int z) { return sectionAt(n, z, true); }
int CRigData::GetMastSectionTranAt(int n, int z) { return sectionAt(n, z, false); }

int CRigData::GetMastSectionLongAt(int n, int z, double& maxWidthPosition)
{
    if (m_useSectionLib) {
        const MastPanelSectionInfo* e = rigQuerySectionEntry(GetMastSectionLibName(n));
        // A missing entry returns before maxWidthPosition is written, so the caller's value stays
        // and the -1 has to be checked first.
        if (e == nullptr)
            return -1;
        maxWidthPosition = e->GetMaxWidthPosition();
        return GeomUtil::FromMeters(e->GetSectionLong());
    }
    // Table sections carry no width position of their own; they count as widest in the middle.
    maxWidthPosition = 0.5;
    return GetMastSectionLongAt(n, z);
}

int CRigData::GetMastSectionLongAtZRef(int n, int z)
{
    // Turns a vertical height into a length along the raked mast before the lookup: 10000 at 0.1
    // radians becomes 10050.
    return GetMastSectionLongAt(n, truncate(z / std::cos(GetMastAngle(0))));
}

int CRigData::GetMastSectionTranAtZRef(int n, int z)
{
    return GetMastSectionTranAt(n, truncate(z / std::cos(GetMastAngle(0))));
}

// --- Mast points -------------------------------------------------------------------------

Point3i* CRigData::GetMastPointsFromBase(int n, ActiveMast s, int& count)
{
    // Cleared first, so the early null returns leave a count that matches them.
    count = 0;
    if (CMastData* m = extraMast(n))
        return m->GetMastPointsFromBase(s, count);
    if (s < MAST_MAX_BEND || s > MAST_MID_BEND)
        return nullptr;
    MastTube& tube = tubeOf(s);
    if (tube.points.empty())
        return nullptr;
    count = static_cast<int>(tube.points.size());
    // The pointer leads into the tube's own vector. The caller must not free it, and it ends with
    // any change to the tube's points.
    return tube.points.data();
}

// The height counts from the mast's foot, or from the boom with fromBoom. For the main mast the
// base is not included, so callers that want rig coordinates add it. A state outside the bend
// range gives the origin.
Point3i CRigData::GetMastPositionAt(int n, int z, bool fromBoom, ActiveMast s)
{
    if (CMastData* m = extraMast(n))
        return m->GetMastPositionAt(z, fromBoom, s);
    if (s < MAST_MAX_BEND || s > MAST_MID_BEND)
        return Point3i(0, 0, 0);
    return tubeOf(s).GetPointAtHeight(z, fromBoom);
}

Point3i CRigData::GetMastPositionAt(int n, int z, double bend, bool fromBoom)
{
    if (CMastData* m = extraMast(n))
        return m->GetMastPositionAt(z, bend, fromBoom);
    const Point3i m = GetMastTubeMax().GetPointAtHeight(z, fromBoom);
    const Point3i p = GetMastTubePre().GetPointAtHeight(z, fromBoom);
    // A straight blend, 0 giving the pre-bend and 1 the maximum-bend point: x of 100 and 300 at a
    // bend of 0.25 gives 150. Values outside 0 to 1 are not clamped and run beyond the two curves.
    return m * bend + p * (1.0 - bend);
}

Point3i CRigData::GetMastPositionAtCentreline(int n, int z, bool fromBoom, ActiveMast s)
{
    const Point3i c = GetMastPositionAt(n, z, fromBoom, s);
    // Half the section leads from the aft face to the middle. A library section replaces it with
    // the distance to its greatest width, (1 - position) times its length, and keeps the half when
    // it has no entry.
    int w = truncate(GetMastSectionLongAt(n, z) * 0.5);
    if (m_useSectionLib)
        if (const MastPanelSectionInfo* e = rigQuerySectionEntry(GetMastSectionLibName(n)))
            w = truncate(GeomUtil::FromMeters(e->GetSectionLong()) * (1.0 - e->GetMaxWidthPosition()));
    const double a = GetMastAngle(n, m_activeMast);
    const Point3d dir = Point3d(-1.0, 0.0, 0.0).rotateY(a);
    return c + dir * w;
}

Point3i CRigData::GetMastPositionAtFwdFace(int n, int z, bool fromBoom, ActiveMast s)
{
    const Point3i c = GetMastPositionAt(n, z, fromBoom, s);
    // The whole section length is needed to get from the aft to the front face. The step is taken
    // square to the raked mast, so it also changes z a little.
    int w = GetMastSectionLongAt(n, z);
    if (m_useSectionLib)
        if (const MastPanelSectionInfo* e = rigQuerySectionEntry(GetMastSectionLibName(n)))
            w = GeomUtil::FromMeters(e->GetSectionLong());
    const double a = GetMastAngle(n, s);
    const Point3d dir = Point3d(-1.0, 0.0, 0.0).rotateY(a);
    return c + dir * w;
}

// Returns the mast's centre line in metres and rig coordinates, in a new array that the caller
// must release with delete[]. Without mast points it returns null.
Point3d* CRigData::GetCentreLineMastPointsFromBaseAbsSI(ActiveMast s, int& count, int n)
{
    Point3i* pts = GetMastPointsFromBase(n, s, count);
    if (pts == nullptr || count == 0)
        return nullptr;
    const MastPanelSectionInfo* e = m_useSectionLib ? rigQuerySectionEntry(GetMastSectionLibName(n)) : nullptr;
    const int offset = GetMastOffset(n);
    const int base = GetMastBase(n);
    // The main mast's table heights, worked out once for the whole line.
    const bool mainTable = !m_useSectionLib && n <= 0;
    const std::vector<int> tableHeights = mainTable ? TableHeights(m_sections, m_mastHeight) : std::vector<int>();
    const auto tableHeight = [&tableHeights](size_t k) { return tableHeights[k]; };
    // An extra mast's sections, from its own table along the whole line.
    const CMastData* extra = !m_useSectionLib && n > 0 ? extraMast(n) : nullptr;
    // One section per mast point, in the same order, so the loop below can read it by the point's
    // own index.
    const std::vector<int> extraSections = extra ? extra->GetMastSectionLongAtHeightsOf(pts, count) : std::vector<int>();
    std::unique_ptr<Point3d[]> out = newarray::Make<Point3d>(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        const Point3i& p = pts[i];
        double w = 0.0;
        // If the library is on but has no such entry, the section lookup gives -1, whose half
        // truncates to 0, and the line stays on the mast points themselves.
        if (m_useSectionLib && e)
            w = truncate(GeomUtil::FromMeters(e->GetSectionLong()) * (1.0 - e->GetMaxWidthPosition()));
        else if (m_useSectionLib)
            w = truncate(GetMastSectionLongAt(n, 0) * 0.5);
        else if (mainTable)
            w = mainMastSectionAt(m_sections, m_mastHeight, p.z, true, tableHeight) * 0.5;
        else if (extra)
            w = extraSections[static_cast<size_t>(i)] * 0.5;
        else
            w = GetMastSectionLongAt(n, p.z) * 0.5;
        // The shift goes straight along x and is rounded before the change of unit. There are
        // 100000 model units to a metre, so 1250000 becomes 12.5.
        const Point3i model(roundHalfUp(p.x - w + offset), p.y, p.z + base);
        out[i] = Point3d(model.x / 100000.0, model.y / 100000.0, model.z / 100000.0);
    }
    return out.release();
}

// Gives the bend curve's control points turned by the rake, as a new array the caller owns, with
// count holding the number of cubic segments and not of points. Without a curve it returns null
// and a count of 0.
Point3i* CRigData::GetMastCurveControlPoints(int& count, double angle, CEditableCurve* curve, bool extend,
                                             double e)
{
    count = 0;
    BezierChain* chain = curve ? curve->GetCurve() : nullptr;
    if (chain == nullptr)
        return nullptr;
    std::vector<Point3i> control;
    for (BezierCurve* segment : chain->GetCurve()) {
        // Each later segment begins at the point where the one before ended, so its first control
        // point is skipped: two segments give 7 points, not 8.
        for (int j = control.empty() ? 0 : 1; j < 4; ++j)
            control.push_back(segment->GetControlPoint(j));
    }
    const int k = static_cast<int>(chain->GetCurve().size());
    std::vector<Point3i> out;
    if (!extend || control.size() < 2) {
        out = control;
        count = k;
    } else {
        const Point3i& p0 = control[0];
        const Point3i& p1 = control[1];
        // Extends a curve that starts at the boom down to the foot, at the slope of its first
        // handle so that no kink appears at the join. With e = 1000 and first points (0, 0, 0) and
        // (10, 0, 500) the slope is 0.02 and v is (20, 0, 1000).
        const double slope = p0.z != p1.z ? static_cast<double>(p0.x - p1.x) / (p0.z - p1.z) : 0.0;
        const Point3d v(slope * e, 0.0, e);
        const Point3i vi(v);
        out.push_back(Point3i(0, 0, 0));
        out.push_back(Point3i(v * 0.25));
        out.push_back(Point3i(v * 0.75));
        // The whole curve moves up by v, so its first point also ends the added segment. That is
        // why three new points are enough for one more segment.
        for (const Point3i& c : control)
            out.push_back(c + vi);
        count = k + 1;
    }
    // The turn is about the origin and leaves out the first point; in an extended curve that point
    // is the origin itself, which no turn would move.
    for (size_t i = 1; i < out.size(); ++i)
        out[i] = out[i].rotateY(angle);
    return newarray::Copy(out);
}

Point3i CRigData::GetMastTop(int n)
{
    if (n == 0) {
        const MastTube& tube = tubeOf(m_activeMast);
        // Before the tube has points, the masthead is estimated from rake and height. Both ways
        // include the mast base, unlike the points of GetMastPositionAt for the main mast.
        if (tube.points.empty())
            return Point3i(m_mastRake, 0, m_mastHeight + m_mastBase);
        Point3i top = tube.points.back();
        top.z += m_mastBase;
        return top;
    }
    if (CMastData* m = extraMast(n))
        return m->GetMastTop();
    return Point3i(0, 0, 0);
}

// --- Boom and mainsail -------------------------------------------------------------------

Point3i CRigData::GetBoomPosition(int n, ActiveMast s)
{
    CMastData* m = extraMast(n);
    // When the bend curve starts at the boom, the curve cannot be cut to find it, so the position
    // comes from the mast's height table of points.
    if (m_mastCurveFromBoom) {
        if (m)
            return m->GetBoomPosition(s);
        if (n >= 1)
            return Point3i(0, 0, 0);
        return GetMastPositionAt(0, m_boomHeight, false, s);
    }
    if (m)
        return m->GetBoomPosition();
    const double a = GetMastAngle(0, m_activeMast);
    // The bend curve is kept upright, so the level line at the boom is tilted by the rake to meet
    // it. It starts at height / cos(a): 1000 at 0.1 radians gives 1005, and the closing turn
    // brings the crossing back to the boom height within truncation.
    const int h = truncate(m_boomHeight / std::cos(a));
    Point3i hit;
    BezierChain* chain = GetMastCurveXZ();
    const bool crossed = chain != nullptr &&
                         GeomUtil::BezierCurvePlaneIntersect(chain, Point3i(0, 0, h),
                                                             Point3i(truncate(-kBoomCutReach * std::cos(-a)), 0,
                                                                     h + truncate(kBoomCutReach * std::sin(-a))),
                                                             hit);
    // A bend curve the boom's plane misses (a boom above the mast, no curve) gives no
    // crossing to turn: the bend line's own point at the boom height stands in, not
    // the mast foot.
    if (!crossed)
        return GetMastPositionAt(0, m_boomHeight, false, s);
    return turnXZ(hit, a);
}

Point3i CRigData::GetMainTackPosition(int n, int tackHeight, ActiveMast s)
{
    if (CMastData* m = extraMast(n))
        return m->GetMastPositionAt(tackHeight, true, s);
    return GetMastPositionAt(0, tackHeight, true, s);
}

// Walks the luff's length up the bend curve from the tack, then adds the rake. The curve starts at
// the boom, so the tack is passed relative to the boom point.
Point3i CRigData::GetMainHoistPosition(int n, int luff, int tackHeight, ActiveMast s)
{
    if (n >= 1) {
        CMastData* m = extraMast(n);
        return m ? m->GetMainHoistPosition(luff, tackHeight, s) : Point3i(0, 0, 0);
    }
    int r = m_mastRake;
    if (m_rakeFromForetriangle && s >= MAST_MAX_BEND && s <= MAST_MID_BEND)
        r = tubeOf(s).rake;
    const double a = r == 0 ? 0.0 : std::asin(static_cast<double>(r) / m_mastHeight);
    const Point3i b = GetBoomPosition(0, s);
    const Point3i t = GetMainTackPosition(n, tackHeight, s);
    Point3i p = pointUpTheBend(*this, t - b, luff, s);
    // The origin means that no point was found on the curve. The head is then put straight above
    // the boom: a luff of 12000 over a tack height of 300 gives 12300, before the rake.
    if (p == Point3i(0, 0, 0))
        p = Point3i(0, 0, luff + tackHeight);
    return ontoRakedMast(p, b, a);
}

Point3i CRigData::GetGaffTopsailTackPosition(int n, int z, ActiveMast s)
{
    const CRigGaff* g = GetGaffData(n);
    // The topsail's tack height counts from the upper side of the gaff, half its section above the
    // hoist height. Without a gaff it counts from the mast's foot.
    const int h = g ? truncate(g->GetSectionLong() * 0.5 + g->GetMastHoistHeight()) : 0;
    return GetMastPositionAt(n, z + h, false, s);
}

// Tries the yard, then the bend curve, then a straight line up the raked mast. The result counts
// from the mast's foot in each of these cases.
Point3i CRigData::GetGaffTopsailHoistPosition(int n, int luff, int z, ActiveMast s)
{
    CRigGaff* g = GetGaffData(n);
    if (g == nullptr)
        return GetMainHoistPosition(n, luff, z, s);
    const int h = truncate(g->GetSectionLong() * 0.5 + g->GetMastHoistHeight());
    const Point3i T = GetMastPositionAt(n, z + h, false, s);
    Point3i A;
    Point3i B;
    if (g->GetTopSailYardPoints(*this, n, A, B)) {
        // The head slides up the yard to where it lies a luff's length from the tack
        // point, measured along the line through the yard's ends.
        const int base = GetMastBase(n);
        // The yard's ends include the mast base and the tack point does not; without this step the
        // distances below would be off by the base.
        A.z -= base;
        B.z -= base;
        // With distances of 4000 and 6000 and a luff of 5000, t is 0.5 and the head lies midway.
        // It is not clamped, so a luff of 7000 carries the head beyond B.
        const double dA = Point3d(T - A).norm();
        const double dB = Point3d(T - B).norm();
        // A yard whose ends lie equally far from the tack gives no direction to slide:
        // the head stays at the yard's lower end instead of an undefined point.
        const double t = dB != dA ? (luff - dA) / (dB - dA) : 0.0;
        return B * t + A * (1.0 - t);
    }
    const double a = GetMastAngle(n, s);
    const Point3i b = GetBoomPosition(0, s);
    const Point3i p = pointUpTheBend(*this, T - b, luff, s);
    if (p != Point3i(0, 0, 0))
        return ontoRakedMast(p, b, a);
    // The tack is turned upright so that the luff can be added to z alone, and the turn back lays
    // it along the rake.
    const Point3i upright = turnXZ(T, -a);
    return turnXZ(Point3i(upright.x, upright.y, upright.z + luff), a);
}

Point3i CRigData::GetVangPos(int n)
{
    if (CMastData* m = extraMast(n))
        return m->GetVangPos();
    // The y of the vang offset is its height on the mast; x is its distance along the boom and
    // plays no part here. The mast rotation is not included.
    Point3i p = GetMastPositionAt(0, truncate(m_vangOffset.y), false, m_activeMast);
    p.z += m_mastBase;
    return p;
}




Point3i CRigData::GetFishermanLowerPoint(int n)
{
    // Extra masts keep their own fisherman settings. For n = 0, or a number outside the list, the
    // rig's own fields are used.
    CMastData* m = n >= 1 && n <= GetNumMasts() ? GetMastData(n - 1) : nullptr;
    const int lowerAttach = m ? m->GetFishermanLowerAttach() : m_fishermanLowerAttach;
    const bool chainplate = m ? m->GetHasFishermanChainplate() : m_hasFishermanChainplate;
    const Point2d backstayOffset = m ? m->GetBackstayOffset() : m_backstayOffset;
    if (chainplate) {
        // A stored chainplate position counts only if both coordinates are set. Otherwise the
        // point is worked out from the underside of the boom's end, moved aft by the backstay
        // position.
        if (backstayOffset.x != 0.0 && backstayOffset.y != 0.0)
            return Point3i(truncate(backstayOffset.x), 0, truncate(backstayOffset.y));
        Point3i p = GetBoomEndBottomFace(n, GetBoomAngle(n), GetBoomAngleVert(n));
        p.x += m ? m->GetBackstayPosition() : m_backstayPosition;
        return p;
    }
    // Without a chainplate the stay lands on the front of the next mast, in rig coordinates. The
    // last mast has none behind it and gives the origin.
    if (n < GetNumMasts()) {
        Point3i p = GetMastPositionAtFwdFace(n + 1, lowerAttach, false);
        p.z += GetMastBase(n + 1);
        return p;
    }
    return Point3i(0, 0, 0);
}

Point3i CRigData::GetFishermanHoistPoint(int n)
{
    Point3i h = GetMastTop(n);
    h.x += GetCraneLength(n);
    int headOffset = m_fishermanHeadOffset;
    if (n >= 1) {
        // The last mast has no mast aft of it to run a fisherman stay to.
        if (n >= GetNumMasts())
            return h;
        headOffset = GetMastData(n - 1)->GetFishermanHeadOffset();
    }
    // The head is moved from the crane's end along the stay by the head offset: for a stay of
    // (3000, 0, -4000), 5000 long, an offset of 500 moves it by (300, 0, -400). A stay without
    // length has no direction and leaves the head at the crane.
    const Point3i l = GetFishermanLowerPoint(n);
    const Point3i d = l - h;
    const double len = d.norm();
    if (len == 0.0)
        return h;
    return h + Point3d(d.x / len * headOffset, d.y / len * headOffset, d.z / len * headOffset);
}


// --- Spinnaker ---------------------------------------------------------------------------

Point3i CRigData::GetSpinPoleEndPoint(int h, bool unrotated)
{
    if (h > 0) {
        CSpinHoist* hoist = GetSpinHoist(h - 1);
        if (hoist && hoist->GetSpinHasPole()) {
            // The extra hoist shares the rig's pole angle, and it is written to the hoist at each
            // query, so this call changes state. A hoist without a pole falls through to the rig's
            // own pole.
            hoist->SetPoleAngle(m_spinPoleAngle);
            return hoist->GetSpinPoleEndPoint(unrotated);
        }
    }
    if (m_spinBowsprit) {
        const int z = m_spinPoleHeight + m_forestayPin;
        return Point3i(-(GetMastSectionLongAt(0, z) + m_spinPoleLength + m_forestayBase), 0, z);
    }
    Point3i p(-m_spinPoleLength, 0, m_mastBase + m_spinPoleHeight);
    if (!unrotated) {
        // The tack chooses the side: a pole of 2000 at 0.5 radians ends at x = -1755, y = 958 on
        // starboard tack and at y = -958 on the other.
        const double theta = m_showStarboardTack ? m_spinPoleAngle : -m_spinPoleAngle;
        p = Point3i(truncate(p.x * std::cos(theta)), truncate(-p.x * std::sin(theta)), p.z);
    }
    // The mast's section is taken off after the swing, so that the pole turns at the mast's front
    // face. The base is removed from z because the lookup counts from the foot.
    p.x -= GetMastSectionLongAt(0, p.z - m_mastBase);
    return p;
}


Point3i CRigData::GetSpinMastPoint(int h)
{
    if (h > 0)
        if (CSpinHoist* hoist = GetSpinHoist(h - 1))
            return hoist->GetSpinMastPoint();
    Point3i m = GetMastPositionAtFwdFace(0, m_spinHoist, false);
    m.z += m_mastBase;
    return m;
}

double CRigData::GetSpinLuffAngle(int h)
{
    if (h > 0)
        if (CSpinHoist* hoist = GetSpinHoist(h - 1))
            return hoist->GetSpinLuffAngle();
    // The unrotated end is used, so the angle does not change with the tack shown.
    const Point3i e = GetSpinPoleEndPoint(h, true);
    const Point3i m = GetSpinMastPoint(h);
    if (m.z == e.z)
        return 0.0;
    // The lean from the vertical, positive with the pole's end ahead of the hoist: 2000 forward
    // over 14000 of height gives about 0.142 radians. Equal heights were answered above, as they
    // would divide by zero.
    return std::atan(static_cast<double>(m.x - e.x) / (m.z - e.z));
}

Point3i CRigData::GetSpinSheetPoint() { return GetSheetPointPosition(m_spinHeight, m_spinDist, m_spinOffset, m_spinHeightFromTop); }

Point3i CRigData::GetSpinGuySheetPoint()
{
    return GetSheetPointPosition(m_guyHeight, m_guyDist, m_guyOffset, m_guyHeightFromTop);
}

// --- Attachment edits and rotation --------------------------------------------------------

void CRigData::ScaleRigAttachments(double factor)
{
    // Heights are kept in whole units and cut at each scaling, so several small steps can end
    // lower than one large one.
    auto scale = [factor](int v) { return truncate(v * factor); };
    m_shroudHeight = scale(m_shroudHeight);
    m_forestayHeight = scale(m_forestayHeight);
    m_boomHeight = scale(m_boomHeight);
    m_spinHoist = scale(m_spinHoist);
    m_spinPoleHeight = scale(m_spinPoleHeight);
    for (CSpinHoist* h : m_spinHoists)
        h->SetSpinHoist(scale(h->GetSpinHoist()));
    m_mainRunner.SetAttachHeight(scale(m_mainRunner.GetAttachHeight()));
    for (CRigCheckStay& c : m_extraCheckStays)
        c.SetAttachHeight(scale(c.GetAttachHeight()));
    for (CForeTriangle* f : m_forestays)
        f->SetForestayHeight(scale(f->GetForestayHeight()));
    for (CRigSpreader* s : m_spreaders)
        s->SetHeight(scale(s->GetHeight()));
    for (auto* list : {&m_diamonds, &m_jumpers}) {
        for (CRigDiamond* d : *list) {
            // The old height is read before it is replaced. The ends keep their distance from the
            // diamond and are not scaled themselves: height 4000 with its top at 5000, scaled by
            // 1.5, gives 6000 and 7000.
            const int h = d->GetHeight();
            d->SetHeight(scale(h));
            d->SetTopHeightX(truncate(d->GetTopHeight().x - h + h * factor));
            d->SetBottomHeightX(truncate(d->GetBottomHeight().x - h + h * factor));
        }
    }
}

void CRigData::UpdateOffsetsToMastCentreReference()
{
    // Half the section at the foot is the distance between the aft face and the middle. A section
    // that cannot be found gives -1, which halves and truncates to a shift of 0.
    const int w = truncate(GetMastSectionLongAt(0, 0) * 0.5);
    rigarchive::ShiftStored(m_shroudBaseOffset, w);
    rigarchive::ShiftStored(m_diagBaseOffset, w);
    rigarchive::ShiftStored(m_fwdDiagBaseOffset, w);
    updateFittingsToMastCentreReference();
}

// Gives the axis the main mast turns about, in rig coordinates. The rotation offset moves the foot
// forward, and the upper end is set forward by half the section at its height.
void CRigData::GetMastRotationAxis(Point3i& foot, Point3i& top)
{
    foot = GetMastPositionAt(0, 0, false, m_activeMast);
    foot.x -= m_rotationOffset;
    foot.z += m_mastBase;
    // The upper end sits at the shroud height, or at the mast top without shrouds, on
    // the line through the section's middle.
    Point3i upper;
    int height = 0;
    if (m_shroudHeight > 0) {
        upper = GetMastPositionAt(0, m_shroudHeight, false, m_activeMast);
        height = m_shroudHeight;
    } else {
        upper = GetMastTop(0);
        // GetMastTop includes the base, while the section lookup below counts from the foot, so it
        // is taken off here and added again to the result.
        height = upper.z - m_mastBase;
    }
    top = Point3i(truncate(upper.x - GetMastSectionLongAt(0, height) * 0.5), upper.y, height + m_mastBase);
}

// Turns p in place about the main mast's axis, by the negated angle. The axis is worked out afresh
// at each call, so it follows the current rake and bend state.
void CRigData::GetRotationRealLocation(Point3i& p)
{
    Point3i foot;
    Point3i top;
    GetMastRotationAxis(foot, top);
    // Degrees times pi, then over 180, in that order.
    p = p.rotateAbout(foot, top, -m_rotationAngle * kPi / 180.0);
}
