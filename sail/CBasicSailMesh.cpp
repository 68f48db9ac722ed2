// The sail as a regular grid of points for the molds, the analysis mesh and the
// cutting-file writers: the basic grid sampled on the surface at a fixed resolution,
// resampled to the asked size, gaff and dhow sails split at the throat, wing-mast
// columns ahead of the luff, the grid placed in the rig, the cosine-spaced and the
// spacing-based grids, and the two mesh exports.
//
// A grid is nu x nv points row by row from the foot, each row from luff to leech.
#include "sail/CBasicSail.h"

#include "geometry/GeomUtil.h"
#include "geometry/curves/LeechCurve.h"
#include "geometry/curves/LuffCurve.h"
#include "geometry/ModelRounding.h"
#include "geometry/MyMatrix.h"
#include "molds/MeshReefingOptions.h"
#include "geometry/NewArray.h"
#include "platform/File.h"
#include "platform/TextFile.h"
#include "patches/CPanelBuilder.h"
#include "rig/CRigData.h"
#include "sail/details/CSailReefPoint.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

using modelunits::truncate;

namespace {

// The basic grid is sampled at a fixed size and only then resampled, so that sampling
// the surface costs the same whatever size is asked for; a grid of more rows than that
// takes the basic grid at its own row count (see GetMesh).
constexpr int kBasicCols = 50;
constexpr int kBasicRows = 100;
constexpr int kGaffCols = 25;
constexpr int kGaffRows = 50;
// A gaff grid's head is drawn at 41 points from the top design section; every head
// row drops duplicates closer than one unit.
constexpr int kHeadSamples = 41;
constexpr int kHeadDuplicates = 1;
// Wing-mast columns leave the luff 10 degrees off the middle row's direction.
constexpr double kWingTurn = -0.17453292519943278;
// 170 x 3.14159265358979: the reefed gaff's turn bound times the row width (radians).
constexpr double kThroatTurnBound = 534.0707511102643;
// The pi/2 of the stored asymmetric placements.
constexpr double kHalfPiLiteral = 1.570796326794895;

using Grid = std::vector<Point3i>;

// pts resampled to m points along the polyline (spline, power 1); empty when there
// are fewer than two points to resample.
std::vector<Point3i> Resampled(Point3i* pts, int n, int m, bool cosine = false)
{
    if (pts == nullptr || n < 2 || m < 1)
        return {};
    int count = m;
    std::unique_ptr<Point3i[]> out(cosine ? GeomUtil::InterpolateCosine(pts, n, count)
                                          : GeomUtil::Interpolate(pts, n, count, 1.0));
    if (!out || count != m)
        return {};
    return std::vector<Point3i>(out.get(), out.get() + count);
}

std::vector<Point3i> Owned(Point3i* pts, int n, int m, bool cosine = false)
{
    std::unique_ptr<Point3i[]> owned(pts);
    return Resampled(owned.get(), n, m, cosine);
}

// The grid of cols x rows resampled to nu x nv (rows, then columns); empty on failure.
Grid Resample(const Grid& grid, int cols, int rows, bool smooth, int nu, int nv)
{
    if (grid.empty())
        return {};
    std::unique_ptr<Point3i[]> out(GeomUtil::SmoothedQuadMeshHorizonalAndVerticalCurves(grid.data(), cols, rows, smooth,
                                                                                         nu, nv));
    if (!out)
        return {};
    return Grid(out.get(), out.get() + static_cast<size_t>(nu) * nv);
}

// Every point turned about the y axis through F by theta, each sum truncated.
void TurnAboutY(Grid& grid, const Point3i& F, double theta)
{
    const double c = std::cos(theta);
    const double s = std::sin(theta);
    for (Point3i& p : grid) {
        const double dx = p.x - F.x;
        const double dz = p.z - F.z;
        p = Point3i(truncate(F.x + dx * c + dz * s), p.y, truncate(F.z - dx * s + dz * c));
    }
}

void Move(Grid& grid, const Point3i& by)
{
    for (Point3i& p : grid)
        p = p + by;
}

// atan2 of the cross and dot products of u and w in x and z: the turn from u to w.
double TurnBetweenXZ(const Point3i& u, const Point3i& w)
{
    return std::atan2(static_cast<double>(u.x) * w.z - static_cast<double>(u.z) * w.x,
                      static_cast<double>(u.x) * w.x + static_cast<double>(u.z) * w.z);
}

Point3i* HandOut(const Grid& grid)
{
    if (grid.empty())
        return nullptr;
    int n = 0;
    return newarray::Copy(grid, n);
}

} // namespace

// The rows of one grid ask for the same corners at every row and every surface point:
// the sail and its rig do not change meanwhile, so each is taken once.
class CBasicSail::RowsHold {
public:
    explicit RowsHold(CBasicSail& sail)
        : m_sail(sail), m_previousMast(sail.m_heldMast), m_previousSides(sail.m_surface.HoldSideHeights())
    {
        m_sail.m_heldMast = HeldMastPoints();
        m_sail.m_heldMast.on = true;
    }
    ~RowsHold()
    {
        m_sail.m_heldMast = m_previousMast;
        m_sail.m_surface.RestoreSideHeights(m_previousSides);
    }
    RowsHold(const RowsHold&) = delete;
    RowsHold& operator=(const RowsHold&) = delete;

private:
    CBasicSail& m_sail;
    HeldMastPoints m_previousMast;
    SailSurface::SideHeights m_previousSides;
};

// ---- Points on the built leech ------------------------------------------------------------

Point3i CBasicSail::GetLeechSurface(double luffPos, double simpleLeechPos)
{
    if (m_geomDirty)
        rebuild_surface();
    return LeechSurfaceFrom(GetLuffAt(luffPos, 0), simpleLeechPos);
}

Point3i CBasicSail::LeechSurfaceFrom(const Point3i& luffAtLuff, double simpleLeechPos)
{
    Point3i hit;
    if (!GeomUtil::BezierCurvePlaneIntersect(&m_leechCurve->GetCurve(), luffAtLuff, GetSimpleLeechAt(simpleLeechPos, 0),
                                             hit))
        return Point3i();
    if (m_splitClewEnabled && !m_splitClewSectionEnabled && hit.z < GetClewSurface().z)
        return GetClewCornerCurvePointAtZ(hit.z);
    return hit;
}

// ---- The basic grid ---------------------------------------------------------------------------

std::vector<Point3i> CBasicSail::MeshRow(double luffPos, double leechPos, int nu, bool cosine)
{
    if (m_geomDirty)
        rebuild_surface();
    // Both ends start from the luff point at luffPos, the luff end's cut also from the
    // one at leechPos: the same point when the row is level.
    const Point3i luffAtLuff = GetLuffAt(luffPos, 0);
    const Point3i luffAtLeech = leechPos <= 0.0     ? Point3i()
                                : leechPos == luffPos ? luffAtLuff
                                                      : GetLuffAt(leechPos, 0);
    const Point3i L = LuffSurfaceFrom(luffAtLuff, luffAtLeech, leechPos);
    const Point3i R = LeechSurfaceFrom(luffAtLuff, leechPos);
    // A cosine-spaced row is laid as the surface chooses and then resampled.
    int n = cosine ? 0 : nu;
    Point3i* row = m_surface.GetSurfacePoints(L, R, n);
    if (cosine)
        return Owned(row, n, nu, true);
    std::unique_ptr<Point3i[]> owned(row);
    if (!owned || n != nu)
        return {};
    return std::vector<Point3i>(owned.get(), owned.get() + n);
}

std::vector<Point3i> CBasicSail::SurfaceRows(int nu, int nv, bool cosine)
{
    if (m_geomDirty)
        rebuild_surface();
    m_surface.SetSail(this);
    const RowsHold held(*this);
    Grid grid;
    grid.reserve(static_cast<size_t>(nu) * nv);
    std::vector<Point3i> row = MeshFootRow(nu, cosine);
    if (row.empty())
        return {};
    grid.insert(grid.end(), row.begin(), row.end());
    for (int k = 1; k <= nv - 2; ++k) {
        // The basic grid's rows at k percent steps of 100 / (nv - 1).
        const double pos = cosine ? static_cast<double>(k) / (nv - 1) : k * 100.0 / (nv - 1) / 100.0;
        row = MeshRow(pos, pos, nu, cosine);
        if (row.empty())
            return {};
        grid.insert(grid.end(), row.begin(), row.end());
    }
    row = MeshHeadRow(nu, cosine);
    if (row.empty())
        return {};
    grid.insert(grid.end(), row.begin(), row.end());
    return grid;
}

std::vector<Point3i> CBasicSail::MeshHeadRow(int nu, bool cosine)
{
    int n = 0;
    Point3i* head = GetHeadPoints(n);
    if (head != nullptr)
        GeomUtil::RemoveDuplicates(&head, n, kHeadDuplicates);
    return Owned(head, n, nu, cosine);
}

std::vector<Point3i> CBasicSail::MeshFootRow(int nu, bool cosine)
{
    int n = 0;
    Point3i* foot = GetFootPoints(n);
    return Owned(foot, n, nu, cosine);
}

Point3i* CBasicSail::GetBasicMesh(int nu, int nv, bool /*smooth*/, bool /*localX*/, MeshReefingOptions& reef)
{
    if (nu < 2 || nv < 2)
        return nullptr;
    if (!reef.GetEnabledAndValid(this))
        return HandOut(SurfaceRows(nu, nv, false));
    if (m_geomDirty)
        rebuild_surface();
    m_surface.SetSail(this);
    const RowsHold held(*this);
    int n = 0;
    std::unique_ptr<Point3d[]> line(reef.GetFootBoundaryPoints(this, n));
    if (!line || n < 2)
        return nullptr;
    std::vector<Point3i> foot(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        foot[static_cast<size_t>(i)] = Point3i(static_cast<int>(std::floor(line[i].x + 0.5)),
                                               static_cast<int>(std::floor(line[i].y + 0.5)),
                                               static_cast<int>(std::floor(line[i].z + 0.5)));
    std::vector<Point3i> first = Resampled(foot.data(), n, nu);
    if (first.empty())
        return nullptr;
    if (reef.mode == MeshReefingOptions::Roller)
        return HandOut(RollerReefedRows(std::move(first), reef, nu, nv));
    double luff = 0.0, leech = 0.0;
    reef.GetLuffLeechPos(this, luff, leech);
    return HandOut(ReefedRows(std::move(first), luff, leech, nu, nv));
}

std::vector<Point3i> CBasicSail::ReefedRows(std::vector<Point3i> first, double luffPos, double leechPos, int nu, int nv)
{
    Grid grid = std::move(first);
    grid.reserve(static_cast<size_t>(nu) * nv);
    for (int k = 1; k <= nv - 2; ++k) {
        const double luff = luffPos + k * (100.0 - luffPos) / (nv - 1);
        const double leech = leechPos + k * (100.0 - leechPos) / (nv - 1);
        const std::vector<Point3i> row = MeshRow(luff / 100.0, leech / 100.0, nu, false);
        if (row.empty())
            return {};
        grid.insert(grid.end(), row.begin(), row.end());
    }
    const std::vector<Point3i> head = MeshHeadRow(nu, false);
    if (head.empty())
        return {};
    grid.insert(grid.end(), head.begin(), head.end());
    return grid;
}

std::vector<Point3i> CBasicSail::RollerReefedRows(std::vector<Point3i> first, const MeshReefingOptions& reef, int nu,
                                                  int nv)
{
    // The rolled luff ends where the head's aft end stood moved to its forward end.
    int h = 0;
    std::vector<Point3i> head = newarray::Take(GetHeadPoints(h), h);
    const Point3i shift = head.empty() ? Point3i() : head.front() - head.back();
    int n = 0;
    std::unique_ptr<Point3d[]> luff(reef.GetLuffBoundaryPointsRollerReefing(this, n, shift));
    LeechCurve* basicLeech = build_basic_leech();
    if (!luff || n < 2 || basicLeech == nullptr)
        return {};
    const double clewZ = GetClew().z;
    const double reefZ = reef.GetLeechHeight(this);
    const double bottom = luff[0].z, top = luff[n - 1].z;
    Grid grid = std::move(first);
    grid.reserve(static_cast<size_t>(nu) * nv);
    for (int i = 1; i <= nv - 1; ++i) {
        const double k = static_cast<double>(i) / (nv - 1);
        const Point3d at = GeomUtil::PointAtZ(luff.get(), n, bottom * (1.0 - k) + top * k);
        const Point3i L(static_cast<int>(at.x), static_cast<int>(at.y), static_cast<int>(at.z));
        Point3i R;
        if (!GeomUtil::BezierCurvePlaneIntersect(&m_leechCurve->GetCurve(), L,
                                                 basicLeech->GetPointAtZProjected(clewZ * (1.0 - k) + reefZ * k), R))
            return {};
        int count = nu;
        std::unique_ptr<Point3i[]> row(m_surface.GetSurfacePoints(L, R, count));
        if (!row || count != nu)
            return {};
        grid.insert(grid.end(), row.get(), row.get() + count);
    }
    return grid;
}

// ---- Gaff and dhow sails: two halves meeting at the throat -------------------------------------

double CBasicSail::GetThroatPointMeshPosition()
{
    const double full = static_cast<double>(m_luff) + m_gaff;
    return full != 0.0 ? 100.0 * m_luff / full : 0.0;
}

Point3i* CBasicSail::GetGaffMeshToThroatPoint(int nu, int nv, int reefIndex)
{
    if (nu < 2 || nv < 2)
        return nullptr;
    const RowsHold held(*this);
    const double t = GetThroatPointMeshPosition();
    double luffStart = 0.0;
    double leechStart = 0.0;
    std::vector<Point3i> row;
    // A reef point given by its number (from 1) starts the grid on its reef line.
    if (reefIndex >= 1 && reefIndex <= static_cast<int>(m_reefPoints.size())) {
        // The reef line as the reef lays it: from its own luff point, offset included,
        // to its own leech point.
        CSailReefPoint& reef = *m_reefPoints[reefIndex - 1];
        luffStart = reef.GetLuffPos();
        leechStart = reef.GetLeechPos();
        int n = 0;
        Point3i* pts = reef.GetReefCrossCutPoints(this, n);
        row = Owned(pts, n, nu);
    } else {
        row = MeshFootRow(nu, false);
    }
    if (row.empty())
        return nullptr;
    Grid grid(row.begin(), row.end());
    for (int r = 1; r <= nv - 1; ++r) {
        const double luff = luffStart + r * (t - luffStart) / (nv - 1);
        const double leech = leechStart + r * (t - leechStart) / (nv - 1);
        row = MeshRow(luff / 100.0, leech / 100.0, nu, false);
        if (row.empty())
            return nullptr;
        grid.insert(grid.end(), row.begin(), row.end());
    }
    return HandOut(grid);
}

Point3i* CBasicSail::GetGaffMeshAboveThroatPoint(int nu, int nv)
{
    if (nu < 2 || nv < 2)
        return nullptr;
    const RowsHold held(*this);
    const double t = GetThroatPointMeshPosition();
    Grid grid;
    for (int r = 0; r <= nv - 2; ++r) {
        const double pos = (t + r * (100.0 - t) / (nv - 1)) / 100.0;
        const std::vector<Point3i> row = MeshRow(pos, pos, nu, false);
        if (row.empty())
            return nullptr;
        grid.insert(grid.end(), row.begin(), row.end());
    }
    // The head as the patch builder draws it from the top design section; a surface
    // placed without design sections has no such section and keeps its built head.
    std::vector<Point3i> head;
    if (Point3i* drawn = CPanelBuilder::GetHeadPoints(kHeadSamples, this)) {
        int n = kHeadSamples;
        GeomUtil::RemoveDuplicates(&drawn, n, kHeadDuplicates);
        head = Owned(drawn, n, nu);
    } else {
        head = MeshHeadRow(nu, false);
    }
    if (head.empty())
        return nullptr;
    grid.insert(grid.end(), head.begin(), head.end());
    return HandOut(grid);
}

// ---- Wing-mast columns --------------------------------------------------------------------------

void CBasicSail::BuildWingMastPoints(Point3i** grid, int nu, int nv, int wingColumns, int wingLength)
{
    if (grid == nullptr || *grid == nullptr || nu < 2 || nv < 1 || wingColumns < 1)
        return;
    const Point3i* g = *grid;
    const int mid = nv / 2;
    const Point3d ahead = Point3d(g[mid * nu]) - Point3d(g[mid * nu + 1]);
    const Point3d unit = ahead.norm() > 0.0 ? ahead.normal() : Point3d();
    // The spacing in whole units, as the stored wing grids were laid out.
    const Point3d d = (unit * static_cast<double>(wingLength / wingColumns)).rotateZ(kWingTurn);
    const int width = nu + wingColumns;
    std::vector<Point3i> out;
    out.reserve(static_cast<size_t>(width) * nv);
    for (int r = 0; r < nv; ++r) {
        const Point3d first(g[r * nu]);
        for (int k = wingColumns; k >= 1; --k)
            out.emplace_back(first + d * static_cast<double>(k));
        out.insert(out.end(), g + r * nu, g + (r + 1) * nu);
    }
    int n = 0;
    newarray::Replace(*grid, n, out);
}

// ---- Placement in the rig --------------------------------------------------------------------------

void CBasicSail::DoMeshTransformAsym(Point3i* grid, int nu, int nv, bool localX)
{
    if (m_sailType != Asym || m_rig == nullptr || grid == nullptr || nu < 1 || nv < 1)
        return;
    Grid pts(grid, grid + static_cast<size_t>(nu) * nv);
    const Point3i F = pts[0];
    const Point3i top = pts[static_cast<size_t>(nv - 1) * nu];
    const double g = std::atan(static_cast<double>(top.z - F.z) / (top.x - F.x));
    const double s = m_rig->GetSpinLuffAngle(m_rigMount);
    TurnAboutY(pts, F, -(kHalfPiLiteral - s - g));
    if (!localX) {
        Point3i by = m_rig->GetSpinPoleEndPoint(m_rigMount, false);
        by.z += truncate(m_tackHeight);
        Move(pts, by);
    }
    std::copy(pts.begin(), pts.end(), grid);
}

void CBasicSail::DoMeshTransformDhow(Point3i* grid, int nu, int nv)
{
    const Point3i B = m_rig->GetDhowTack(m_rigMount);
    MyMatrix M = MyMatrix::BuildIdentity() * MyMatrix::BuildTranslation(Point3d(B));
    int nm = 0;
    Point3i* mast = m_rig->GetMastPointsFromBase(m_rigMount, m_rig->GetActiveMast(), nm);
    int nl = 0;
    Point3i* base = m_luffCurve->GetBasePoints(nl);
    if (mast != nullptr && nm >= 2 && base != nullptr && nl >= 2) {
        std::vector<Point3i> luff(base, base + nl);
        for (Point3i& p : luff)
            p = p + B;
        const auto pairs = GeomUtil::PolylinePolylineIntersectXZ_pairs(mast, nm, luff.data(), nl);
        if (!pairs.empty()) {
            Point3i A = pairs.front().first;
            Point3i L = pairs.front().second;
            const Point3i C = GetClew();
            const double c = std::atan(static_cast<double>(C.z) / C.x);
            if (c > 0.01) {
                A = A.rotateY(c);
                L = L.rotateY(c);
            }
            const double phi = std::atan(static_cast<double>(A.y) / A.z) - std::atan(static_cast<double>(L.y) / L.z);
            const Point3d T(GetOrigin(MAST_MAX_BEND));
            M = M * MyMatrix::BuildTranslation(T) * MyMatrix::BuildRotation(Point3d(C), -phi) *
                MyMatrix::BuildTranslation(T * -1.0);
        }
    }
    for (int i = 0; i < nu * nv; ++i) {
        const Point3d q = (M * MyMatrix::BuildVertVector(Point3d(grid[i]))).GetQuadVector();
        grid[i] = Point3i(q);
    }
}

void CBasicSail::TurnOntoRigLuff(std::vector<Point3i>& grid, int width, int nv)
{
    // The grid's luff (its first column) turned about its first point onto the rig's
    // luff from the tack, then moved to the tack.
    const ActiveMast active = m_rig->GetActiveMast();
    const Point3i F = grid[0];
    const Point3i T = GetOrigin(active);
    const Point3i u = grid[static_cast<size_t>(nv - 1) * width] - F;
    const Point3i w = GetHead(true, active) - T;
    TurnAboutY(grid, F, -TurnBetweenXZ(u, w));
    Move(grid, T - F);
}

void CBasicSail::DoMeshTransformToReefedPosition(Point3i* grid, int nu, int nv)
{
    if (m_rig == nullptr || grid == nullptr || nu < 1 || nv < 1)
        return;
    Grid pts(grid, grid + static_cast<size_t>(nu) * nv);
    if (m_sailType == Genoa) {
        TurnOntoRigLuff(pts, nu, nv);
        std::copy(pts.begin(), pts.end(), grid);
        return;
    }
    const Point3i T = GetOrigin(MAST_MAX_BEND);
    Move(pts, T - pts[0]);
    auto first = [&](int row) { return pts[static_cast<size_t>(row) * nu]; };
    Point3i luffRef = first(nv - 1);
    if (m_sailType == Gaff) {
        // The first row where the luff turns less than the bound: the throat of a
        // reefed gaff. The bound is in radians (170 pi over the row width), so every
        // turn of a grid narrower than 170 points is below it.
        const double bound = kThroatTurnBound / nu;
        for (int m = 1; m <= nv - 2; ++m) {
            const Point3i p = first(m - 1) - first(m);
            const Point3i v = first(m + 1) - first(m);
            if (std::fabs(TurnBetweenXZ(p, v)) < bound) {
                luffRef = first(m);
                break;
            }
        }
    }
    const MyMatrix M = m_rig->GetTransformToAlignToRig(T, pts[static_cast<size_t>(nu) - 1], luffRef, m_rigMount);
    for (size_t i = 0; i < pts.size(); ++i)
        grid[i] = M * pts[i];
}

void CBasicSail::PlaceMeshInRig(Grid& grid, int width, int nv, bool localX)
{
    if (m_rig == nullptr || grid.empty())
        return;
    switch (m_sailType) {
    case Main:
    case Genoa:
    case Gaff:
    case GaffLow:
    case GaffTopsail: {
        TurnOntoRigLuff(grid, width, nv);
        if (localX) {
            const int x0 = grid[0].x;
            for (Point3i& p : grid)
                p.x -= x0;
        }
        break;
    }
    case Asym:
        DoMeshTransformAsym(grid.data(), width, nv, localX);
        break;
    case Dhow:
        DoMeshTransformDhow(grid.data(), width, nv);
        break;
    default:
        break;
    }
}

// ---- The grids ----------------------------------------------------------------------------------------

Point3i* CBasicSail::GetMesh(int nu, int nv, bool smooth, bool localX, MeshReefingOptions& reef, int wingColumns,
                             int wingLength)
{
    if (nu < 2 || nv < 2)
        return nullptr;
    if (m_geomDirty)
        rebuild_surface();
    Grid grid;
    int width = nu;
    if (m_sailType == Gaff || m_sailType == Dhow) {
        // No throat to place without a luff and a gaff to share it.
        if (static_cast<double>(m_luff) + m_gaff == 0.0)
            return nullptr;
        std::unique_ptr<Point3i[]> lower(GetGaffMeshToThroatPoint(kGaffCols, kGaffRows, -1));
        std::unique_ptr<Point3i[]> upper(GetGaffMeshAboveThroatPoint(kGaffCols, kGaffRows));
        if (!lower || !upper)
            return nullptr;
        const size_t half = static_cast<size_t>(kGaffCols) * kGaffRows;
        // The throat row ends the lower half and starts the upper one: an odd number of
        // lower rows, kept within the grid (a throat at the peak, with no gaff, would
        // ask for one row more than there are).
        int D = truncate(GetThroatPointMeshPosition() / 100.0 * nv);
        if (D % 2 == 0)
            ++D;
        D = std::clamp(D, 1, nv);
        grid = Resample(Grid(lower.get(), lower.get() + half), kGaffCols, kGaffRows, smooth, nu, D);
        if (grid.empty())
            return nullptr;
        if (nv - D > 0) {
            const Grid top = Resample(Grid(upper.get(), upper.get() + half), kGaffCols, kGaffRows, smooth, nu, nv - D + 1);
            if (top.empty())
                return nullptr;
            grid.insert(grid.end(), top.begin() + nu, top.end());
        }
    } else {
        // Rows resampled from fewer basic rows lie on the straight pieces between them: a
        // lattice refined past the basic grid would meet the kinks in the sail's twist and
        // camber at every basic row, and its answers would follow where its rows fall
        // among them rather than converge on the sail's.
        const int basicRows = std::max(kBasicRows, nv);
        std::unique_ptr<Point3i[]> basic(GetBasicMesh(kBasicCols, basicRows, smooth, localX, reef));
        if (!basic)
            return nullptr;
        grid = Resample(Grid(basic.get(), basic.get() + static_cast<size_t>(kBasicCols) * basicRows), kBasicCols,
                        basicRows, smooth, nu, nv);
        if (grid.empty())
            return nullptr;
        if (wingColumns >= 1 && wingLength > 0) {
            Point3i* raw = HandOut(grid);
            BuildWingMastPoints(&raw, nu, nv, wingColumns, wingLength);
            width = nu + wingColumns;
            grid.assign(raw, raw + static_cast<size_t>(width) * nv);
            delete[] raw;
        }
    }
    if (reef.GetEnabledAndValid(this)) {
        Point3i* placed = HandOut(grid);
        DoMeshTransformToReefedPosition(placed, width, nv);
        return placed;
    }
    PlaceMeshInRig(grid, width, nv, localX);
    return HandOut(grid);
}

Point3i* CBasicSail::GetMeshCosine(int nu, int nv, bool localX)
{
    if (nu < 2 || nv < 2)
        return nullptr;
    Grid grid = SurfaceRows(nu, nv, true);
    if (grid.empty())
        return nullptr;

    if (m_sailType == Genoa) {
        if (m_isFisherman && m_rig != nullptr) {
            // Set flying ahead of the rig: turned to the fisherman line's lean and hung
            // from its hoist point.
            const Point3i hoist = m_rig->GetFishermanHoistPoint(m_rigMount);
            const Point3i lower = m_rig->GetFishermanLowerPoint(m_rigMount);
            const Point3i F = grid[0];
            const Point3i top = grid[static_cast<size_t>(nv - 1) * nu];
            auto lean = [](const Point3i& a, const Point3i& b) {
                return a.z == b.z ? 0.0 : std::fabs(std::atan(static_cast<double>(a.x - b.x) / (a.z - b.z)));
            };
            TurnAboutY(grid, F, -(lean(hoist, lower) + lean(top, F)));
            Move(grid, hoist - grid[static_cast<size_t>(nv - 1) * nu]);
        }
        if (localX) {
            const int x0 = grid[0].x;
            for (Point3i& p : grid)
                p.x -= x0;
        }
    }
    if (m_sailType == Asym && m_rig != nullptr)
        DoMeshTransformAsym(grid.data(), nu, nv, localX);
    return HandOut(grid);
}

// ---- Exports -----------------------------------------------------------------------------------------

void CBasicSail::ExportMesh()
{
    rebuild_surface();
    platform::TextFileWriter curves;
    platform::TextFileWriter mesh;
    const bool curvesMade = curves.Open("Curves.txt");
    const bool meshMade = mesh.Open("Mesh.txt");
    if (curvesMade && meshMade)
        mesh.WriteFormat("%d %d\n", 6 * (GetNumSections() - 1), 12);
    // Both files are put in place, the curves empty; a file that could not be made
    // leaves the other empty too.
    if (curves.IsOpen())
        curves.Commit();
    if (mesh.IsOpen())
        mesh.Commit();
}

bool CBasicSail::ExportMeshBin(const char* path, int nu, int nv)
{
    CFile file;
    if (path == nullptr || !file.Open(path, CFile::modeCreate | CFile::modeWrite | CFile::typeBinary))
        return false;
    // The grid's reading may rebuild the sail; the file is in place only once complete.
    MeshReefingOptions notReefed;
    std::unique_ptr<Point3i[]> grid(GetMesh(nu, nv, false, false, notReefed, 0, 0));
    if (!grid) {
        // No grid, no file: whatever stood at the path stays.
        file.Abort();
        return false;
    }
    // Each value a 32-bit little-endian int in model units; a newline before each row
    // after the first, in each of the three passes (x, y, z).
    std::vector<unsigned char> bytes;
    const int count = nu * nv;
    for (int pass = 0; pass < 3; ++pass)
        for (int i = 0; i < count; ++i) {
            if (i > 0 && i % nu == 0)
                bytes.push_back('\n');
            const int v = pass == 0 ? grid[i].x : pass == 1 ? grid[i].y : grid[i].z;
            const auto u = static_cast<std::uint32_t>(v);
            for (int b = 0; b < 4; ++b)
                bytes.push_back(static_cast<unsigned char>(u >> (8 * b)));
        }
    try {
        file.Write(bytes.data(), static_cast<UINT>(bytes.size()));
        file.Close();
    } catch (const CFileException&) {
        file.Abort();
        return false;
    }
    return true;
}
