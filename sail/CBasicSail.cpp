// The sail design object: its switches, its clew height, its sections and split clew,
// and the surface with its turned copies.
#include "sail/CBasicSail.h"
#include "exchange/CRireVavuruImport3DM.h"

#include "geometry/curves/BezierChain.h"
#include "geometry/curves/BezierCurve.h"
#include "geometry/curves/CEditableCurve.h"
#include "geometry/GeomUtil.h"
#include "geometry/curves/LuffCurve.h"
#include "geometry/ModelRounding.h"
#include "geometry/NewArray.h"
#include "geometry/curves/RotatedSailSurface.h"
#include "rig/CRigData.h"
#include "sail/details/CSailBatten.h"
#include "sail/CSailSection.h"
#include "sail/detail/SailAngles.h"

#include <algorithm>
#include <cmath>
#include <memory>

using modelunits::roundHalfUp;
using modelunits::truncate;
using sailangles::SlopeAngle;
using sailangles::Sq;

namespace {

// Fractions of the kernel's pi, as the sail's stored shapes were computed with them.
using modelunits::kDegree;
using modelunits::kHalfPi;
// The angle handed to GetSurface when an edge is measured on a turned copy: positive for the luff
// of spinnakers, asymmetrics and dhows, negative for the leech of the first two, doubled for the
// dhow's head.
constexpr double kQuarterPi = modelunits::kPi / 4;

// A genoa without rig sets its clew height against a 70 degree forestay.
constexpr double kDefaultForestayAngle = 70 * kDegree;

// An imported design's foot, which lies below the lowest section where the design drew
// it: copied when n <= 0 on entry (n becomes its count), else resampled to n points,
// and each point set onto the surface. Null (n 0) for a resampling that fails.
Point3i* ImportedFootOnSurface(std::vector<Point3i>& foot, SailSurface& surface, int& n)
{
    std::unique_ptr<Point3i[]> pts;
    if (n <= 0)
        pts.reset(newarray::Copy(foot, n));
    else
        pts.reset(GeomUtil::Interpolate(foot.data(), static_cast<int>(foot.size()), n, 1.0));
    // The resampling may give no array, so the points are touched only when there is one.
    if (pts)
        for (int i = 0; i < n; ++i)
            surface.GetOffset(pts[i]);
    return pts.release();
}

} // namespace

// ---- Design record and switches ------------------------------------------------------

CString CBasicSail::GetDesignName() const
{
    CString name = m_fileName;
    // Takes whichever separator comes last, so paths of either style work. The folder goes before
    // the dot is sought: a dot in a folder name cannot cut the result. "designs/v1.2/main.old.dat"
    // gives "main.old".
    const int slash = std::max(name.ReverseFind('\\'), name.ReverseFind('/'));
    if (slash >= 0)
        name = name.Mid(slash + 1);
    const int dot = name.ReverseFind('.');
    if (dot >= 0)
        name = name.Left(dot);
    return name;
}

void CBasicSail::SetSailType(SailType_t type)
{
    m_sailType = type;
    if (type == GaffTopsail) {
        m_headParallelSection = true;
        m_footParallel = false;
    }
    // The type shapes every edge: what was derived from the old shape (the cutting
    // pattern's zone edges among it) must not outlive it.
    SetGeomDirty(true);
}

// The order of the tests matters: a topsail returns its own foot even while finished lengths are
// in use. For a genoa placed by clew height the call also stores the foot it computes.
int CBasicSail::GetFootLength()
{
    if (m_sailType == GaffTopsail)
        return m_foot;
    if (m_usingFinishedLengths)
        return m_finishedFoot;
    if (m_sailType == Genoa && !m_clewByLeech) {
        // A genoa placed by its clew height has the straight foot it ends up with.
        const Point3i tack = GetOrigin(MAST_MAX_BEND);
        // A tack at (0, 0, 0) and a clew at (3000, 0, 400) give 3026.55, stored as 3027.
        m_foot = roundHalfUp((Point3d(GetClew()) - Point3d(tack)).norm());
    }
    return m_foot;
}

void CBasicSail::SetLuffRope(int length)
{
    m_luffRope = length;
    // Marks the view and not the geometry, so the built surface stays as it is.
    m_viewDirty = true;
}

// ---- Headboard, clew and tack ------------------------------------------------------------

void CBasicSail::SetHeadBoardWidth(int width, bool finished)
{
    // The finished width is stored in addition to the plain one, which is set in either case.
    if (finished && m_usingFinishedLengths)
        m_finishedHeadBoardWidth = width;
    m_headBoardWidth = width;
    // These sails carry a curve along the head, which has to span the new width. The high sections
    // are looked up afresh here, so a section moved above the head counts at once.
    if (m_sailType == GaffTopsail || (m_sailType == Spinnaker && HasHighSections()))
        m_gaffCurveData->Scale(width, m_relativeMode);
    SetGeomDirty(true);
}

void CBasicSail::SetHeadBoardAngle(double degrees)
{
    m_headBoardAngle = degrees;
    m_geomDirty = true;
}

void CBasicSail::SetDiagIncHeadBoard(bool on)
{
    m_diagIncHeadBoard = on;
    m_geomDirty = true;
}

void CBasicSail::SetUseTackAngle(bool on)
{
    m_useTackAngle = on;
    m_geomDirty = true;
}

void CBasicSail::SetTackAngle(double radians)
{
    // Giving an angle also switches its use on, and SetClewHeight switches it off again: whichever
    // was set last governs.
    m_useTackAngle = true;
    m_tackAngle = radians;
    SetGeomDirty(true);
}

void CBasicSail::SetTackHeight(double height)
{
    m_tackHeight = height;
    SetGeomDirty(true);
}

void CBasicSail::SetGaffTwist(double degrees)
{
    m_gaffTwist = degrees;
    m_geomDirty = true;
}

// Returns the stored height unless the clew is placed by the leech. Then the height is a result of
// the built surface, and the call refreshes the stored value.
int CBasicSail::GetClewHeight()
{
    if (!m_clewByLeech)
        return m_clewHeight;
    // The clew below is read from the surface, so pending changes must be built in first.
    if (m_geomDirty)
        rebuild_surface();
    const Point3i C = GetClewSurface();
    const Point3i O = GetOrigin(MAST_MAX_BEND);
    if (m_sailType == Asym) {
        // Measured square to the luff as the rig sets it: without a rig the spinnaker
        // luff angle is 0.
        const Point3i H = GetHead(false, MAST_MAX_BEND);
        const double a = SlopeAngle(H.z - O.z, H.x - O.x);
        const double s = m_rig != nullptr ? m_rig->GetSpinLuffAngle(m_rigMount) : 0.0;
        const double theta = kHalfPi - s - a;
        // The upward part of the tack-to-clew vector after a turn by theta. At theta 0 it is
        // simply C.z - O.z; with 3000 aft, 500 up and theta 0.1 it is 299.5 + 497.5, so 797.
        m_clewHeight = truncate((C.x - O.x) * std::sin(theta) + (C.z - O.z) * std::cos(theta));
    } else {
        m_clewHeight = C.z - O.z;
    }
    return m_clewHeight;
}

// Stores the height and solves again for the edge that must give way: the leech for main, topsail
// and asymmetric, foot and leech for a genoa, the diagonal for the gaff types and the dhow.
void CBasicSail::SetClewHeight(int h)
{
    m_clewHeight = h;
    m_useTackAngle = false;
    // A double, so that its square cannot overflow: 50000 squared is 2.5e9, beyond a 32-bit int.
    const double F = m_foot;
    // The clew is placed from here with the foot as a straight line: a foot of 5000 and a height
    // of 1400 put it 4800 aft of the tack.
    const Point3i O = GetOrigin(MAST_MAX_BEND);
    // A clew height above the foot would leave no run: the clew then stands over the
    // tack.
    const Point3i K(O.x + truncate(std::sqrt(std::max(0.0, F * F - Sq(h)))), 0, O.z + h);
    switch (m_sailType) {
    case Main:
    case GaffTopsail: {
        const Point3i H = GetHead(false, MAST_MAX_BEND);
        // The clew K lies in the plane y = 0, so H.y alone is the sideways part.
        m_leech = truncate(std::sqrt(Sq(H.y) + Sq(H.x - K.x) + Sq(H.z - K.z)));
        break;
    }
    case Genoa: {
        const double alpha = m_rig != nullptr ? m_rig->GetForestayAngle(m_rigMount, MAST_MAX_BEND)
                                              : kDefaultForestayAngle;
        // The clew lies on a line parallel to the forestay, the luff perpendicular away from it,
        // and x is where that line stands at height h. At 70 degrees, a perpendicular of 5000 and
        // h 500, x is about 5320.9 + 182.0 = 5502.9 and the foot becomes 5525.
        const double x = m_luffPerp / std::sin(alpha) + h / std::tan(alpha);
        m_foot = truncate(std::sqrt(x * x + Sq(h)));
        // The foot's rise above the horizontal. Taken from the forestay angle it leaves the corner
        // angle at the tack, from which the cosine rule gives the leech, with luff and foot as
        // straight lines.
        const double beta = std::asin(h / static_cast<double>(m_foot));
        m_leech = truncate(std::sqrt(Sq(m_luff) + Sq(m_foot) - 2.0 * m_foot * static_cast<double>(m_luff) *
                                                                   std::cos(alpha - beta)));
        // Follows the new foot length, which only this case changes.
        UpdateFootCurve();
        break;
    }
    case Asym: {
        // On a rig the head stands at the spinnaker luff angle from the tack, which an
        // asymmetric keeps at the origin.
        const double s = m_rig != nullptr ? m_rig->GetSpinLuffAngle(m_rigMount) : 0.0;
        const Point3i H = m_rig != nullptr ? Point3i(truncate(m_luff * std::sin(s)), 0, truncate(m_luff * std::cos(s)))
                                           : GetHead(false, MAST_MAX_BEND);
        const Point3i clew = h < F ? K : Point3i(O.x, 0, O.z + h);
        m_leech = truncate(std::sqrt(Sq(H.z - clew.z) + Sq(H.y) + Sq(H.x - clew.x)));
        break;
    }
    case Gaff:
    case GaffLow:
    case Dhow: {
        // Measured from the throat to the clew; the leech is left as it is.
        const Point3i T = GetThroat();
        m_diagonal = truncate(std::sqrt(Sq(T.z - K.z) + Sq(T.y) + Sq(T.x - K.x)));
        break;
    }
    // The remaining types, the spinnaker among them, keep the height and the cleared tack angle
    // switch and have no edge recomputed.
    default:
        break;
    }
}

// ---- Sections -------------------------------------------------------------------------------

bool CBasicSail::HasHighSections()
{
    // Searched on each call, so the stored flag follows edited positions. A section exactly at 1.0
    // is the head and does not count.
    m_hasHighSections = std::any_of(m_sections.begin(), m_sections.end(),
                                    [](const CSailSection* s) { return s->GetPosition() > 1.0; });
    return m_hasHighSections;
}

bool CBasicSail::HasNegSections()
{
    // A section exactly at 0.0 is the foot and does not count.
    m_hasNegSections = std::any_of(m_sections.begin(), m_sections.end(),
                                   [](const CSailSection* s) { return s->GetPosition() < 0.0; });
    return m_hasNegSections;
}

// Gives the section at pos or the nearest one below, provided the sections are sorted upwards.
// With sections at 0, 0.25, 0.5 and 1, pos 0.3 gives the one at 0.25. A pos below the first
// section gives the first, one above the last gives null.
CSailSection* CBasicSail::GetSectionAt(double pos)
{
    for (size_t i = 0; i < m_sections.size(); ++i) {
        if (m_sections[i]->GetPosition() >= pos) {
            if (m_sections[i]->GetPosition() > pos && i > 0)
                return m_sections[i - 1];
            return m_sections[i];
        }
    }
    return nullptr;
}

// ---- Split clew --------------------------------------------------------------------------------

bool CBasicSail::GetUsingSplitClewSection() const
{
    // The two leech lengths are compared only when the clew is placed by the leech; placed by
    // height, the two switches decide alone.
    return m_splitClewEnabled && m_splitClewSectionEnabled &&
           (!m_clewByLeech || m_splitClewSectionLowerLeech > m_finishedLeech);
}

// Reads the surface as it stands without rebuilding it, so a caller with pending geometry changes
// must build first, as GetFootPoints does.
Point3i CBasicSail::GetSplitClewLowerCorner()
{
    if (m_splitClewSectionEnabled) {
        // The clew-side corner of the first patch row.
        std::unique_ptr<BezierCurve> foot(m_surface.GetBottomCurve(1));
        return foot ? foot->GetControlPoint(3) : Point3i();
    }
    int n = 0;
    std::unique_ptr<Point3i[]> foot(m_surface.GetBottomEdgePoints(this, n));
    if (!foot || n <= 0)
        return Point3i();
    // A split length as long as the foot edge or longer ends at the edge's last point instead of
    // running past it.
    if (GeomUtil::SumLength(foot.get(), n) <= m_splitClewFootLength)
        return foot[n - 1];
    return GeomUtil::PointOnPolyLine(foot.get(), n, m_splitClewFootLength);
}

void CBasicSail::ComputeSplitClewPosition()
{
    const Point3i O = GetOrigin(MAST_MAX_BEND);
    if (m_splitClewSectionEnabled) {
        std::unique_ptr<BezierCurve> foot(m_surface.GetBottomCurve(1));
        m_splitClewPosition = foot ? foot->GetControlPoint(3) : Point3i();
        // The lower-leech batten's section ends the lower leech: its leech point is the clew.
        if (CSailBatten* split = GetSplitClewLowerLeechBatten()) {
            if (CSailSection* section = split->GetSection()) {
                // The leech point comes from the section's built shape, so a dirty section is
                // rebuilt before it is read.
                if (section->IsDirty())
                    section->rebuild_bezier();
                m_splitClewPosition = section->GetLeechPos();
            }
        }
        // Placed by the leech, the height follows from the position; otherwise the height is the
        // given value and must not be overwritten.
        if (m_clewByLeech)
            m_splitClewClewHeight = m_splitClewPosition.z - O.z;
        return;
    }
    if (!m_clewByLeech) {
        int n = 0;
        std::unique_ptr<Point3i[]> leech(m_surface.GetRightEdgePoints(this, n, true));
        // Without an edge the earlier position stays.
        if (!leech || n <= 0)
            return;
        // The height counts from the tack: 300 above a tack at z 1200 cuts the leech at z 1500.
        const int z = m_splitClewClewHeight + O.z;
        // The leech points run upwards, so heights beyond either end are held at that end. This
        // comes before the plane cut, which would find no crossing there.
        if (z < leech[0].z) {
            m_splitClewPosition = leech[0];
        } else if (z > leech[n - 1].z) {
            m_splitClewPosition = leech[n - 1];
        } else {
            Point3i cut;
            if (GeomUtil::PolylinePlaneIntersect(leech.get(), n, Point3i(0, 0, z), Point3d(0.0, 0.0, 1.0), cut))
                m_splitClewPosition = cut;
        }
        return;
    }
    // Placed by the leech: the point at the finished leech length down the leech edge
    // from the aft head corner, once the leech edge curve is built; the surface's clew
    // corner until then.
    m_splitClewPosition = m_surface.GetBottomRight();
}

Point3i* CBasicSail::GetSplitClewLowerLeechPoints(int& n)
{
    const Point3i lower = GetSplitClewLowerCorner();
    const Point3i upper = GetClewSurface();
    m_surface.SetSail(this);
    // Without a section the lower leech is a curve of its own drawn over the surface between the
    // two corners; with one it is the piece of the real leech edge between their heights.
    if (m_splitClewEnabled && !m_splitClewSectionEnabled)
        return m_surface.ComputeSurfaceCurve(lower, upper, *m_splitClewCurve, n, 1.0, false);
    return m_surface.GetLeechEdgePointsZ(this, lower.z, upper.z, n);
}

Point3i* CBasicSail::GetSplitClewUpperLeechPoints(int& n)
{
    m_surface.SetSail(this);
    // Starts at the clew's height, where the lower leech ends, so the two pieces meet without
    // overlap.
    if (GetUsingSplitClewSection())
        return m_surface.GetLeechEdgePointsZ(this, GetClewSurface().z, GetHeadAftSurface().z, n);
    n = 0;
    return m_surface.GetRightEdgePoints(this, n, false);
}

void CBasicSail::UpdateSplitClewCurve()
{
    if (!m_splitClewEnabled)
        return;
    // The curve spans the straight distance between the two corners, so it is rescaled whenever
    // either may have moved.
    const double d = (Point3d(GetClewSurface()) - Point3d(GetSplitClewLowerCorner())).norm();
    m_splitClewCurve->Scale(d, m_relativeMode);
}

namespace {

// Takes ownership of the array and deletes it, so callers must not use the pointer afterwards. No
// array or fewer than two points count as length 0.
int PolylineLength(Point3i* pts, int n)
{
    std::unique_ptr<Point3i[]> owned(pts);
    return owned && n > 1 ? truncate(GeomUtil::SumLength(owned.get(), n)) : 0;
}

} // namespace

int CBasicSail::GetSplitClewLowerLeechLength()
{
    int n = 0;
    Point3i* pts = GetSplitClewLowerLeechPoints(n);
    return PolylineLength(pts, n);
}

int CBasicSail::GetSplitClewUpperLeechLength()
{
    int n = 0;
    Point3i* pts = GetSplitClewUpperLeechPoints(n);
    return PolylineLength(pts, n);
}

Point3i* CBasicSail::GetBattenLeechPoints(int& n, bool ownLowerClew, bool addSplitClewBatten)
{
    std::vector<CSailBatten*> listed;
    for (CSailBatten* batten : m_battens)
        if (!batten->GetIsLuffFootBatten())
            listed.push_back(batten);
    // The split clew's lower-leech batten goes below the first batten higher up the
    // leech; with none higher it stays out.
    if (CSailBatten* split = addSplitClewBatten ? GetSplitClewLowerLeechBatten() : nullptr) {
        const double at = split->GetLeechPosition();
        const auto higher = std::find_if(listed.begin(), listed.end(),
                                         [at](CSailBatten* batten) { return batten->GetLeechPosition() > at; });
        // An empty list takes the split batten by itself. Otherwise the spot is right only if the
        // battens run up the leech: among 0.2, 0.5 and 0.8, a split batten at 0.4 goes before 0.5.
        if (listed.empty() || higher != listed.end())
            listed.insert(higher, split);
    }
    // A placed section's leech point is read as placed, and only once its shape is
    // built: placing or shaping it here would ask the sail's leech, which asks for
    // these very points. Until then the batten's own leech end stands in.
    std::vector<Point3i> pts;
    for (CSailBatten* batten : listed) {
        const Point3i own = batten->GetLeechPoint();
        CSailSection* section = batten->GetPlacedSection();
        // With ownLowerClew set, a lower-clew batten reports its own end even when its section is
        // ready.
        if ((ownLowerClew && batten->GetLowerClewBatten()) || section == nullptr || section->IsDirty())
            pts.push_back(own);
        else
            pts.push_back(section->GetLeechPos());
    }
    return newarray::CopyOrNull(pts, n);
}

Point3i* CBasicSail::GetBattenLuffPoints(int& n)
{
    std::vector<Point3i> pts;
    for (CSailBatten* batten : m_battens)
        pts.push_back(batten->GetLuffPoint());
    return newarray::CopyOrNull(pts, n);
}

// ---- The built surface ----------------------------------------------------------------------------

SailSurface& CBasicSail::GetSurface(double angle)
{
    // Comes before any surface is chosen, so the reference handed out belongs to the current
    // geometry.
    if (m_geomDirty)
        rebuild_surface();
    m_surface.SetSail(this);
    if (m_negativeSurface != nullptr)
        m_negativeSurface->SetSail(this);
    if (m_positiveSurface != nullptr)
        m_positiveSurface->SetSail(this);
    for (RotatedSailSurface* slice : m_slices)
        slice->SetSail(this);

    // Only an asymmetric looks for a slice of the very angle. Without a match, and for the other
    // types, just the sign of the angle counts, and a missing copy falls back to the plain
    // surface.
    if (m_sailType == Asym && angle > 0.0)
        for (RotatedSailSurface* slice : m_slices)
            if (slice->MatchAngle(angle))
                return *slice;
    if (angle > 0.0 && m_positiveSurface != nullptr)
        return *m_positiveSurface;
    if (angle < 0.0 && m_negativeSurface != nullptr)
        return *m_negativeSurface;
    return m_surface;
}

Point3i* CBasicSail::GetMesh(int spacing, int& nu, int& nv)
{
    // Guards the divisions below and leaves both counts at 0, so a caller looping over them does
    // nothing.
    if (spacing <= 0) {
        nu = 0;
        nv = 0;
        return nullptr;
    }
    SailSurface& surface = GetSurface(0.0);
    // First counts from the edge lengths: a foot of 5000 and a luff of 12000 at spacing 250 ask
    // for 20 by 49. GetSurface has run by now, so any rebuild is done.
    nu = m_foot / spacing;
    nv = m_luff / spacing + 1;
    Point3i* grid = surface.GetMesh(spacing, nu, nv);
    if (m_sailType == Genoa && nu > 0 && nv > 0) {
        // Kept in a variable because the loop's first step sets grid[0].x to 0; reading it again
        // would leave the other points unshifted.
        const int shift = grid[0].x;
        for (int i = 0; i < nu * nv; ++i)
            grid[i].x -= shift;
    }
    return grid;
}

Point3i* CBasicSail::GetFootPoints(int& n)
{
    if (m_geomDirty)
        rebuild_surface();
    SailSurface& surface = m_surface;
    std::unique_ptr<Point3i[]> pts;
    // Sections below the foot mean the sail reaches under its lowest patch edge, so the foot comes
    // from the imported outline or the foot curve; without them the surface's bottom edge is the
    // foot.
    if (HasNegSections() && m_import3DM != nullptr && !m_import3DM->GetFootPoints().empty())
        pts.reset(ImportedFootOnSurface(m_import3DM->GetFootPoints(), surface, n));
    else
        pts.reset(HasNegSections() ? surface.GetFootCurvePoints(this, n) : surface.GetBottomEdgePoints(this, n));
    // With a split clew that has no section, the foot ends at the lower corner, so the rest is cut
    // off at that x.
    if (pts && m_splitClewEnabled && !m_splitClewSectionEnabled)
        pts.reset(surface.GetTruncatedFootPoints(pts.get(), n, GetSplitClewLowerCorner().x));
    if (!pts)
        n = 0;
    return pts.release();
}

// ---- Edge lengths on the surface ------------------------------------------------------------------

double CBasicSail::GeodesicLength(SailSurface& surface, Point3i a, Point3i b)
{
    int n = 0;
    // Measures the shortest path over the surface, which need not follow the sail's edge. A result
    // of 0 may mean that no path was found.
    std::unique_ptr<Point3i[]> path(surface.ComputeGeodesic(a, b, n, 1.0));
    return path && n >= 2 ? GeomUtil::SumLength(path.get(), n) : 0.0;
}

int CBasicSail::GetSurfaceLuff()
{
    // Set before GetSurface, so that a rebuild in there already runs with it.
    if (m_sailType == Spinnaker || m_sailType == Asym)
        m_surface.SetSpin(true);
    SailSurface& surface = GetSurface(0.0);
    const Point3i O = GetOrigin(MAST_MAX_BEND);
    switch (m_sailType) {
    case Genoa: {
        int n = 0;
        std::unique_ptr<Point3i[]> luff(surface.GetLeftEdgePoints(this, n));
        // The genoa's luff is summed along the edge itself and truncated, while the other types
        // are rounded: 5000.7 gives 5000 here and 5001 there.
        return luff ? truncate(GeomUtil::SumLength(luff.get(), n)) : 0;
    }
    case Main:
    case GaffTopsail:
    case GaffLow: {
        // Without a path over the surface the luff curve itself gives the length.
        const Point3i top = m_sailType == GaffLow ? GetHeadSurface() : GetHead(true, MAST_MAX_BEND);
        int n = 0;
        // Not left to GeodesicLength, whose 0 would not tell a missing path from an empty one, and
        // the fallback depends on that.
        std::unique_ptr<Point3i[]> path(surface.ComputeGeodesic(O, top, n, 1.0));
        if (path && n >= 2)
            return roundHalfUp(GeomUtil::SumLength(path.get(), n));
        double length = 0.0;
        for (BezierCurve* curve : m_luffCurve->GetCurve())
            length += curve->Length();
        return roundHalfUp(length);
    }
    case Spinnaker:
    case Asym:
        return roundHalfUp(GeodesicLength(GetSurface(kQuarterPi), O, GetHead(true, MAST_MAX_BEND)));
    // The luff of a gaff sail ends at the throat, not at the head.
    case Gaff:
        return roundHalfUp(GeodesicLength(surface, O, GetThroat()));
    case Dhow:
        return roundHalfUp(GeodesicLength(GetSurface(kQuarterPi), O, GetThroat()));
    default:
        return 0;
    }
}

int CBasicSail::GetSurfaceFoot()
{
    if (m_sailType == Spinnaker || m_sailType == Asym)
        m_surface.SetSpin(true);
    SailSurface& surface = GetSurface(0.0);
    return roundHalfUp(GeodesicLength(surface, GetOrigin(MAST_MAX_BEND), GetClewSurface()));
}

int CBasicSail::GetSurfaceLeech()
{
    if (m_sailType == Spinnaker || m_sailType == Asym)
        m_surface.SetSpin(true);
    SailSurface& surface = GetSurface(0.0);
    switch (m_sailType) {
    case Main:
    case GaffTopsail: {
        // A topsail's leech is measured from the tack origin instead of the clew, and up to the
        // aft head corner whatever the headboard switch says.
        const Point3i from = m_sailType == GaffTopsail ? GetOrigin(MAST_MAX_BEND) : GetClewSurface();
        const Point3i to = m_diagIncHeadBoard || m_sailType == GaffTopsail ? GetHeadAftSurface()
                                                                             : GetHead(true, MAST_MAX_BEND);
        return roundHalfUp(GeodesicLength(surface, from, to));
    }
    case Genoa:
        return roundHalfUp(GeodesicLength(surface, GetClewSurface(), GetHead(true, MAST_MAX_BEND)));
    case Gaff:
    case Dhow:
        return roundHalfUp(GeodesicLength(surface, GetClewSurface(), GetHeadSurface()));
    case GaffLow:
        return roundHalfUp(GeodesicLength(surface, GetClewSurface(), GetHeadAftSurface()));
    // Covers the spinnaker and the asymmetric, whose leech is measured on the negative copy as
    // their luff is on the positive one.
    default:
        return roundHalfUp(GeodesicLength(GetSurface(-kQuarterPi), GetClewSurface(), GetHeadAftSurface()));
    }
}

int CBasicSail::GetSurfaceHead()
{
    if (m_sailType == Spinnaker || m_sailType == Asym || m_sailType == Dhow)
        m_surface.SetSpin(true);
    SailSurface& surface = GetSurface(0.0);
    switch (m_sailType) {
    case Main:
    case Genoa:
    case Spinnaker:
    case Asym:
    case GaffLow:
    case GaffTopsail:
        // For these types the head runs from its front corner to its aft corner, over the
        // headboard or the short upper edge.
        return roundHalfUp(GeodesicLength(surface, GetHead(true, MAST_MAX_BEND), GetHeadAftSurface()));
    case Gaff:
        return roundHalfUp(GeodesicLength(surface, GetThroat(), GetHeadSurface()));
    case Dhow:
        // For a dhow only the sign of the angle matters, so this picks the same positive copy as
        // the quarter turn used for its luff.
        return roundHalfUp(GeodesicLength(GetSurface(2.0 * kQuarterPi), GetThroat(), GetHeadSurface()));
    default:
        return 0;
    }
}
