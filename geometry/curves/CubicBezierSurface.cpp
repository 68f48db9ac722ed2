// The patch-list surface: list management, the band-to-band tangent rebuild, the edge
// lookups, the depth and parameter queries, plane and segment cuts and areas.
#include "geometry/curves/CubicBezierSurface.h"

#include "geometry/curves/BezierChain.h"
#include "geometry/curves/BezierCurve.h"
#include "geometry/curves/CubicBezierPatch.h"
#include "geometry/curves/CubicBezierPatchLean.h"
#include "geometry/GeomUtil.h"
#include "geometry/detail/DuplicatePoints.h"
#include "geometry/NewArray.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <vector>

namespace {

// Model units throughout.
// The first searches of the depth query start from a residual allowance of 5 mm and
// accept an answer within 0.5 mm.
constexpr int kSearchTolerance = 500;
constexpr int kSearchAccept = 50;
// A point this close to the luff-side (leech-side) edge point at its height takes that
// point; the leech is held tighter.
constexpr int kLuffSnap = 5;
constexpr int kLeechSnap = 2;
// The last pass carries one allowance of 10 cm over all patches and accepts 1 mm
// inside a patch.
constexpr int kLastPassTolerance = 10000;
constexpr int kLastPassAccept = 100;
// The parameter query's last pass accepts 0.05 mm.
constexpr int kParameterAccept = 5;
// Parameter steps of the whole-patch area (201 x 201 grid) and of the side areas.
constexpr double kAreaStep = 0.005;
constexpr double kSideAreaStep = 0.02;
// Section points closer than 0.1 mm are one point.
constexpr int kSectionDuplicate = 10;

// The edge point at height z when the curve's ends span z (ends included).
bool EdgePointAtZ(BezierCurve* curve, int z, Point3i& point, double& t)
{
    if (!(curve->GetControlPoint(0).z <= z && z <= curve->GetControlPoint(3).z))
        return false;
    t = curve->FindtAtZ(z);
    point = curve->Evaluate(t);
    return true;
}

bool EdgePointAtX(BezierCurve* curve, int x, Point3i& point, double& t)
{
    if (!(curve->GetControlPoint(0).x <= x && x <= curve->GetControlPoint(3).x))
        return false;
    t = curve->FindtAtX(x);
    point = curve->Evaluate(t);
    return true;
}

Point3i PointAtZ(BezierCurve* curve, int z) { return curve->Evaluate(curve->FindtAtZ(z)); }
Point3i PointAtX(BezierCurve* curve, int x) { return curve->Evaluate(curve->FindtAtX(x)); }

} // namespace

CubicBezierSurface::CubicBezierSurface() : m_lastHit(m_patches.end()) {}

CubicBezierSurface::~CubicBezierSurface()
{
    for (CubicBezierPatch* patch : m_patches)
        delete patch;
}

// ---- List -------------------------------------------------------------------------

void CubicBezierSurface::AddPatch(BezierCurve* bottom, BezierCurve* top, BezierCurve* left, BezierCurve* right)
{
    AddPatch(new CubicBezierPatch(bottom, top, left, right));
}

void CubicBezierSurface::AddPatch(CubicBezierPatch* patch)
{
    if (patch == nullptr)
        return;
    std::unique_ptr<CubicBezierPatch> owned(patch);
    m_patches.push_back(owned.get());
    owned.release();
    m_lastHit = m_patches.begin();
    InvalidateQuery();
}

void CubicBezierSurface::Clear()
{
    for (CubicBezierPatch* patch : m_patches)
        delete patch;
    m_patches.clear();
    m_lastHit = m_patches.end();
    m_lastQuery = Point3i();
    m_lastQueryValid = false;
}

CubicBezierSurface* CubicBezierSurface::Copy(Point3d angles)
{
    auto copy = std::make_unique<CubicBezierSurface>();
    copy->CopyRotated(*this, angles);
    return copy.release();
}

void CubicBezierSurface::CopyRotated(CubicBezierSurface& source, Point3d angles)
{
    // Counted first: a surface may append rotated copies of its own patches.
    const size_t count = source.m_patches.size();
    auto it = source.m_patches.begin();
    for (size_t i = 0; i < count; ++i, ++it) {
        auto patch = std::make_unique<CubicBezierPatch>(**it);
        patch->RotatePatch(angles);
        m_patches.push_back(patch.get());
        patch.release();
    }
    InvalidateQuery();
}

void CubicBezierSurface::Rotate(Point3d angles)
{
    for (CubicBezierPatch* patch : m_patches)
        patch->RotatePatch(angles);
    InvalidateQuery();
}

void CubicBezierSurface::InvalidateQuery()
{
    // The remembered answer describes the surface as it was; any change voids it.
    m_lastQueryValid = false;
}

// ---- Tangent rebuild ----------------------------------------------------------------

void CubicBezierSurface::RebuildSurfaceTangents(bool foreOnly)
{
    const size_t count = m_patches.size();
    if (count == 0 || count % 2 != 0)
        return;
    const int bands = static_cast<int>(count / 2);

    // Column arrays: bottom-row control points band by band, then the last band's top row.
    std::vector<Point3i> foreCol1(bands + 1), foreCol2(bands + 1), aftCol1(bands + 1), aftCol2(bands + 1);
    int band = 0;
    for (auto it = m_patches.begin(); it != m_patches.end(); ++band) {
        CubicBezierPatch* fore = *it++;
        CubicBezierPatch* aft = *it++;
        foreCol1[band] = fore->GetControlPoint(0, 1);
        foreCol2[band] = fore->GetControlPoint(0, 2);
        aftCol1[band] = aft->GetControlPoint(0, 1);
        aftCol2[band] = aft->GetControlPoint(0, 2);
        if (band == bands - 1) {
            foreCol1[bands] = fore->GetControlPoint(3, 1);
            foreCol2[bands] = fore->GetControlPoint(3, 2);
            aftCol1[bands] = aft->GetControlPoint(3, 1);
            aftCol2[bands] = aft->GetControlPoint(3, 2);
        }
    }

    // Built in the order fore column 1, aft column 2, fore column 2, aft column 1.
    BezierChain chainA(foreCol1.data(), bands + 1);
    BezierChain chainB(aftCol2.data(), bands + 1);
    BezierChain chainC(foreCol2.data(), bands + 1);
    BezierChain chainD(aftCol1.data(), bands + 1);

    auto segA = chainA.GetIterBegin();
    auto segB = chainB.GetIterBegin();
    auto segC = chainC.GetIterBegin();
    auto segD = chainD.GetIterBegin();
    for (auto it = m_patches.begin(); it != m_patches.end();) {
        if (segA == chainA.GetIterEnd() || segB == chainB.GetIterEnd() || segC == chainC.GetIterEnd() ||
            segD == chainD.GetIterEnd())
            break;
        CubicBezierPatch* fore = *it++;
        CubicBezierPatch* aft = *it++;
        fore->SetControlPoint(1, 1, (*segA)->GetControlPoint(1));
        fore->SetControlPoint(2, 1, (*segA)->GetControlPoint(2));
        fore->SetControlPoint(1, 2, (*segC)->GetControlPoint(1));
        fore->SetControlPoint(2, 2, (*segC)->GetControlPoint(2));
        fore->Rebuild();
        if (!foreOnly) {
            aft->SetControlPoint(1, 1, (*segD)->GetControlPoint(1));
            aft->SetControlPoint(2, 1, (*segD)->GetControlPoint(2));
            aft->SetControlPoint(1, 2, (*segB)->GetControlPoint(1));
            aft->SetControlPoint(2, 2, (*segB)->GetControlPoint(2));
            aft->Rebuild();
        }
        ++segA;
        ++segB;
        ++segC;
        ++segD;
    }
    InvalidateQuery();
}

// ---- Corners and edge lookups -----------------------------------------------------

Point3i CubicBezierSurface::GetBottomLeft()
{
    return m_patches.empty() ? Point3i() : m_patches.front()->GetControlPoint(0, 0);
}

Point3i CubicBezierSurface::GetBottomRight()
{
    if (m_patches.size() < 2)
        return Point3i();
    return (*std::next(m_patches.begin()))->GetControlPoint(0, 3);
}

Point3i CubicBezierSurface::GetTopLeft()
{
    if (m_patches.size() < 2)
        return Point3i();
    return (*std::next(m_patches.rbegin()))->GetControlPoint(3, 0);
}

Point3i CubicBezierSurface::GetTopRight()
{
    return m_patches.empty() ? Point3i() : m_patches.back()->GetControlPoint(3, 3);
}

Point3i CubicBezierSurface::FindLeftAtZ(int z)
{
    int patch = 0;
    double t = 0.0;
    return FindLeftAtZ(z, patch, t);
}

Point3i CubicBezierSurface::FindRightAtZ(int z)
{
    int patch = 0;
    double t = 0.0;
    return FindRightAtZ(z, patch, t);
}

Point3i CubicBezierSurface::FindBottomAtX(int x)
{
    int patch = 0;
    double t = 0.0;
    return FindBottomAtX(x, patch, t);
}

Point3i CubicBezierSurface::FindTopAtX(int x)
{
    int patch = 0;
    double t = 0.0;
    return FindTopAtX(x, patch, t);
}

Point3i CubicBezierSurface::FindLeftAtZ(int z, int& patch, double& t)
{
    Point3i point;
    return FindOnSide(0, z, point, patch, t) ? point : Point3i();
}

Point3i CubicBezierSurface::FindRightAtZ(int z, int& patch, double& t)
{
    Point3i point;
    return FindOnSide(1, z, point, patch, t) ? point : Point3i();
}

bool CubicBezierSurface::LocateSideAtZ(int first, int z, Point3i& point)
{
    int patch = 0;
    double t = 0.0;
    if (FindOnSide(first, z, point, patch, t))
        return true;
    point = Point3i();
    return false;
}

bool CubicBezierSurface::FindOnSide(int first, int z, Point3i& point, int& patch, double& t)
{
    // One patch a band: the fore patch for the luff (first = 0), the aft patch for the
    // leech (first = 1); the index moves on by a band for every band passed.
    patch = first;
    int index = 0;
    for (CubicBezierPatch* candidate : m_patches) {
        if (index++ != patch)
            continue;
        BezierCurve* edge = first == 0 ? candidate->GetLeft() : candidate->GetRight();
        if (EdgePointAtZ(edge, z, point, t))
            return true;
        patch += 2;
    }
    return false;
}

Point3i CubicBezierSurface::FindBottomAtX(int x, int& patch, double& t)
{
    Point3i point;
    auto it = m_patches.begin();
    for (int index = 0; index < 2 && it != m_patches.end(); ++index, ++it) {
        if (EdgePointAtX((*it)->GetBottom(), x, point, t)) {
            patch = index;
            return point;
        }
    }
    return Point3i();
}

Point3i CubicBezierSurface::FindTopAtX(int x, int& patch, double& t)
{
    Point3i point;
    auto it = m_patches.rbegin();
    int index = static_cast<int>(m_patches.size()) - 1;
    for (int tried = 0; tried < 2 && it != m_patches.rend(); ++tried, ++it, --index) {
        if (EdgePointAtX((*it)->GetTop(), x, point, t)) {
            patch = index;
            return point;
        }
    }
    return Point3i();
}

// ---- Depth and parameter queries --------------------------------------------------

CubicBezierPatchLean CubicBezierSurface::LeanOf(CubicBezierPatch* patch)
{
    patch->build_control_poly();
    return CubicBezierPatchLean(*patch);
}

CubicBezierSurface::PatchList::iterator CubicBezierSurface::FindPatchByEdges(const Point3i& p)
{
    for (auto it = m_patches.begin(); it != m_patches.end(); ++it) {
        CubicBezierPatch* patch = *it;
        BezierCurve* left = patch->GetLeft();
        BezierCurve* right = patch->GetRight();
        auto betweenSides = [&] {
            return PointAtZ(left, p.z).x <= p.x && p.x <= PointAtZ(right, p.z).x;
        };
        if (left->GetControlPoint(0).z < p.z && p.z < left->GetControlPoint(3).z && betweenSides())
            return it;
        if (right->GetControlPoint(0).z <= p.z && p.z <= right->GetControlPoint(3).z && betweenSides())
            return it;
        BezierCurve* bottom = patch->GetBottom();
        if (bottom->GetControlPoint(0).x < p.x && p.x < bottom->GetControlPoint(3).x &&
            PointAtX(bottom, p.x).z <= p.z && p.z < patch->GetTop()->GetControlPoint(3).z)
            return it;
    }
    return m_patches.end();
}

bool CubicBezierSurface::Offset_New(Point3i& p, bool& onEdge, Point3d& /*ignored*/)
{
    return DepthQuery(p, onEdge, true);
}

bool CubicBezierSurface::Offset(Point3i& p, bool& onEdge, Point3d& /*ignored*/)
{
    return DepthQuery(p, onEdge, false);
}

bool CubicBezierSurface::DepthQuery(Point3i& p, bool& onEdge, bool lean)
{
    // The lean form searches on a compact double copy and remembers its last answer;
    // the earlier form runs the patch's own search.
    auto search = [lean](CubicBezierPatch* patch, Point3i& q, int& tolerance) {
        if (lean)
            return LeanOf(patch).PointAtXZ(q, tolerance);
        patch->build_control_poly();
        return patch->PointAtXZ(q, tolerance);
    };

    onEdge = false;
    // Without patches every lookup gives the zero point, which the edge snap would
    // take for a luff point near the origin.
    if (m_patches.empty())
        return false;
    // Found flags, not the zero point, tell a miss: a sail's tack stands at the origin.
    Point3i L;
    Point3i R;
    const bool hasL = LocateSideAtZ(0, p.z, L);
    const bool hasR = LocateSideAtZ(1, p.z, R);
    ClampIntoOutline(p, L, hasL, R, hasR, true);

    if (lean && m_lastQueryValid && m_lastQuery == p)
        return true;

    const auto end = m_patches.end();
    auto found = end;
    if (m_lastHit != end && !m_patches.empty() && (*m_lastHit)->InsideTest(p)) {
        found = m_lastHit;
    } else {
        for (auto it = m_patches.begin(); it != end; ++it) {
            if ((*it)->InsideTest(p)) {
                found = it;
                break;
            }
        }
    }

    auto tried = end;
    bool ok = false;
    if (found != end) {
        tried = found;
        int tolerance = kSearchTolerance;
        search(*found, p, tolerance);
        ok = tolerance <= kSearchAccept;
        // The point may lie just over a shared edge, in the next patch or the one after.
        auto next = found;
        for (int extra = 0; extra < 2 && !ok; ++extra) {
            if (++next == end)
                break;
            tried = next;
            const bool inside = (*next)->InsideTest(p);
            tolerance = kSearchTolerance;
            const bool converged = search(*next, p, tolerance);
            ok = (tolerance <= kSearchAccept && inside) || converged;
        }
    }

    if (!ok) {
        if (p.z == L.z && std::abs(p.x - L.x) < kLuffSnap) {
            p = L;
            ok = true;
        } else if (p.z == R.z && std::abs(p.x - R.x) < kLeechSnap) {
            p = R;
            ok = true;
        }
    }

    if (!ok) {
        auto byEdges = FindPatchByEdges(p);
        if (byEdges != end) {
            tried = byEdges;
            int always = -1;
            ok = search(*byEdges, p, always);
        }
    }

    if (!ok) {
        const bool between = L.x < p.x && p.x < R.x;
        if (!between && hasL && hasR) {
            if (p.z != L.z || p.z != R.z)
                return false;
            p.y = std::abs(p.x - L.x) < std::abs(p.x - R.x) ? L.y : R.y;
            onEdge = true;
            ok = true;
        } else {
            int tolerance = kLastPassTolerance;
            for (auto it = m_patches.begin(); it != end && !ok; ++it) {
                tried = it;
                ok = search(*it, p, tolerance) || ((*it)->InsideTest(p) && tolerance <= kLastPassAccept);
            }
            if (!ok)
                return false;
        }
    }

    if (tried != end)
        m_lastHit = tried;
    if (lean) {
        m_lastQuery = p;
        m_lastQueryValid = true;
    }
    return true;
}

void CubicBezierSurface::ClampIntoOutline(Point3i& p, const Point3i& L, bool hasL, const Point3i& R, bool hasR,
                                          bool depthRules)
{
    if (depthRules ? (p.z >= L.z && p.z >= R.z && hasL && hasR) : !(p.z < L.z || p.z < R.z || !hasL || !hasR)) {
        if (p.x < L.x)
            p.x = L.x;
        if (p.x > R.x)
            p.x = R.x;
        return;
    }
    int bottomPatch = -1;
    double tb = 0.0;
    const Point3i B = FindBottomAtX(p.x, bottomPatch, tb);
    const bool hasB = bottomPatch >= 0;
    const Point3i T = FindTopAtX(p.x);
    if (depthRules) {
        // Beside the outline at a height that only one side reaches (above the clew or
        // below the tack), the point moves onto that side.
        if (!hasL && hasR && p.x > R.x && (!hasB || B.z < p.z)) {
            p.x = R.x;
            return;
        }
        if (!hasR && hasL && p.x < L.x && (!hasB || B.z < p.z)) {
            p.x = L.x;
            return;
        }
        if (p.z < B.z && hasB) {
            p.z = B.z;
            return;
        }
    } else if (p.z < B.z) {
        p.z = B.z;
        return;
    }
    if (p.z > T.z && T.z > 0)
        p.z = T.z;
}

void CubicBezierSurface::GetUVFromSurface(Point3i p, int& patch, double& u, double& v)
{
    if (m_patches.empty())
        return;
    int leftPatch = 0, rightPatch = 0;
    double tL = 0.0, tR = 0.0;
    const Point3i L = FindLeftAtZ(p.z, leftPatch, tL);
    const Point3i R = FindRightAtZ(p.z, rightPatch, tR);
    // A miss leaves the index past the last band.
    const int patches = static_cast<int>(m_patches.size());
    ClampIntoOutline(p, L, leftPatch < patches, R, rightPatch < patches, false);

    auto search = [&p](CubicBezierPatch* candidate, int& tolerance, double& s, double& t) {
        candidate->build_control_poly();
        Point3d normal;
        Point3i q = p;
        return candidate->PointAtXZ(q, normal, tolerance, s, t);
    };
    double s = 0.0, t = 0.0;

    const auto end = m_patches.end();
    patch = 0;
    auto it = m_patches.begin();
    while (it != end && !(*it)->InsideTest(p)) {
        ++it;
        ++patch;
    }
    for (int attempt = 0; attempt < 3 && it != end; ++attempt, ++it) {
        if (attempt > 0)
            ++patch;
        int always = -1;
        if (search(*it, always, s, t)) {
            u = s;
            v = t;
            return;
        }
    }

    if (p.z == L.z && std::abs(p.x - L.x) < kLuffSnap) {
        patch = leftPatch;
        u = 0.0;
        v = tL;
        return;
    }
    if (p.z == R.z && std::abs(p.x - R.x) < kLeechSnap) {
        patch = rightPatch;
        u = 1.0;
        v = tR;
        return;
    }

    auto byEdges = FindPatchByEdges(p);
    if (byEdges != end) {
        patch = static_cast<int>(std::distance(m_patches.begin(), byEdges));
        int always = -1;
        if (search(*byEdges, always, s, t)) {
            u = s;
            v = t;
            return;
        }
    }

    if (L.x < p.x && p.x < R.x) {
        patch = 0;
        int tolerance = kLastPassTolerance;
        for (auto candidate = m_patches.begin(); candidate != end; ++candidate, ++patch) {
            if (search(*candidate, tolerance, s, t) || tolerance <= kParameterAccept) {
                u = s;
                v = t;
                return;
            }
        }
        return;
    }
    if (p.z == L.z || p.z == R.z) {
        if (std::abs(p.x - L.x) < std::abs(p.x - R.x)) {
            patch = leftPatch;
            u = 0.0;
            v = tL;
        } else {
            patch = rightPatch;
            u = 1.0;
            v = tR;
        }
    }
}

// ---- Cuts ----------------------------------------------------------------------------

Point3i* CubicBezierSurface::PlaneIntersection(Point3i point, Point3i normal, bool bottomUp, double tol, int& count)
{
    count = 0;
    if (m_patches.empty())
        return nullptr;

    const size_t patches = m_patches.size();
    std::vector<std::unique_ptr<Point3i[]>> cuts(patches);
    std::vector<int> counts(patches, 0);
    size_t index = 0;
    for (CubicBezierPatch* patch : m_patches) {
        Point3i* cut = nullptr;
        counts[index] = patch->PlaneIntersections(point, normal, tol, &cut);
        cuts[index].reset(cut);
        ++index;
    }

    std::vector<Point3i> candidates;
    // A patch that the plane only touches in one point adds nothing.
    auto collect = [&](size_t i) {
        if (i >= patches || counts[i] < 2)
            return;
        candidates.insert(candidates.end(), cuts[i].get(), cuts[i].get() + counts[i]);
    };
    if (bottomUp) {
        for (size_t i = 0; i < patches; ++i)
            collect(i);
    } else {
        for (size_t band = (patches + 1) / 2; band-- > 0;) {
            collect(2 * band);
            collect(2 * band + 1);
        }
    }
    // Each point once, ordered along x. When no two points share an x any sort gives
    // that one order, so a sorted unique set serves; otherwise the order among equal x
    // is the one the first-kept points take in the x quicksort, as it always was.
    std::vector<Point3i> unique = candidates;
    auto byXyz = [](const Point3i& a, const Point3i& b) {
        return a.x != b.x ? a.x < b.x : (a.y != b.y ? a.y < b.y : a.z < b.z);
    };
    std::sort(unique.begin(), unique.end(), byXyz);
    unique.erase(std::unique(unique.begin(), unique.end()), unique.end());
    const bool sharedX =
        std::adjacent_find(unique.begin(), unique.end(), [](const Point3i& a, const Point3i& b) { return a.x == b.x; }) !=
        unique.end();
    if (!sharedX)
        return newarray::Copy(unique, count);
    std::vector<Point3i> result;
    for (const Point3i& p : candidates)
        if (std::find(result.begin(), result.end(), p) == result.end())
            result.push_back(p);
    Point3i::sortXasscending(result.data(), static_cast<int>(result.size()));
    return newarray::Copy(result, count);
}

Point3i* CubicBezierSurface::SegmentIntersect(Point3i a, Point3i b, int& count, bool steepPlane, double tol)
{
    Point3d normal;
    if (std::abs(b.z - a.z) > std::abs(b.x - a.x) && steepPlane) {
        // A steep segment is cut by the plane through it that leans towards the leech
        // at mid-height rather than by the vertical plane.
        const int m = a.z == 0 ? b.z : a.z + (b.z - a.z) / 2;
        const Point3d u = (Point3d(Point3i(b.x, 0, m)) - Point3d(a)).normal();
        const Point3d w = (Point3d(b) - Point3d(a)).normal();
        normal = u.cross_prod(w);
    } else {
        normal = Point3d(-(b.z - a.z), 0.0, b.x - a.x);
    }
    return SegmentIntersect(a, b, normal, count, steepPlane, tol);
}

Point3i* CubicBezierSurface::SegmentIntersect(Point3i a, Point3i b, Point3d normal, int& count, bool /*steepPlane*/,
                                              double tol)
{
    count = 0;
    // Points strictly between the ends: in height, or along x for a level segment,
    // which has no height range to hold them.
    const bool level = a.z == b.z;
    const int lo = level ? std::min(a.x, b.x) : std::min(a.z, b.z);
    const int hi = level ? std::max(a.x, b.x) : std::max(a.z, b.z);
    std::vector<Point3i> kept;
    for (CubicBezierPatch* patch : m_patches) {
        Point3i* raw = nullptr;
        const int n = patch->PlaneIntersections(a, normal, tol, &raw);
        const std::unique_ptr<Point3i[]> cut(raw);
        if (n >= 2) {
            for (int i = 0; i < n; ++i) {
                const int key = level ? cut[i].x : cut[i].z;
                if (lo < key && key < hi)
                    kept.push_back(cut[i]);
            }
        }
    }
    if (kept.empty())
        return nullptr;

    const long long keptRise = static_cast<long long>(kept.back().z) - kept.front().z;
    const long long segmentRise = static_cast<long long>(b.z) - a.z;
    const bool against = keptRise * segmentRise < 0;
    std::vector<Point3i> section{against ? b : a};
    section.insert(section.end(), kept.begin(), kept.end());
    section.push_back(against ? a : b);

    if (level) {
        Point3i::sortXasscending(section.data(), static_cast<int>(section.size()));
        duplicatepoints::RemoveWithin(section, kSectionDuplicate);
    } else {
        Point3i::sortZasscending(section.data(), static_cast<int>(section.size()));
        duplicatepoints::RemoveWithin(section, kSectionDuplicate);
        const int n = static_cast<int>(section.size());
        int minX = section[0].x, maxX = section[0].x;
        for (int i = 1; i < n; ++i) {
            minX = std::min(minX, section[i].x);
            maxX = std::max(maxX, section[i].x);
        }
        const long long xExtent = static_cast<long long>(maxX) - minX;
        const long long zExtent = static_cast<long long>(section[n - 1].z) - section[0].z;
        if (section[0].x > section[n - 1].x && xExtent > zExtent)
            Point3i::sortXasscending(section.data(), n);
    }

    int resampled = 0;
    Point3i* result = GeomUtil::Interpolate(section.data(), static_cast<int>(section.size()), resampled, 1.0);
    count = result ? resampled : 0;
    return result;
}

// ---- Areas ----------------------------------------------------------------------------

double CubicBezierSurface::GetArea()
{
    double area = 0.0;
    for (CubicBezierPatch* patch : m_patches)
        area += LeanOf(patch).CalculateArea(kAreaStep);
    return area;
}

double CubicBezierSurface::GetAreaLeft(Point3i a, Point3i b)
{
    double area = 0.0;
    for (CubicBezierPatch* patch : m_patches)
        area += patch->CalculateAreaLeft(kSideAreaStep, a, b);
    return area;
}

double CubicBezierSurface::GetAreaBelow(Point3i a, Point3i b)
{
    return SumAreaBelow([&](CubicBezierPatch* patch, bool& above) {
        return patch->CalculateAreaBelow(kSideAreaStep, a, b, above);
    });
}

double CubicBezierSurface::GetAreaBelow(Point3i* pts, int n)
{
    return SumAreaBelow([&](CubicBezierPatch* patch, bool& above) {
        return patch->CalculateAreaBelow(kSideAreaStep, pts, n, above);
    });
}

template <typename Measure>
double CubicBezierSurface::SumAreaBelow(Measure measure)
{
    // Bands rise up the list, so once two patches in a row lie wholly above the line
    // no later patch can add anything.
    double area = 0.0;
    bool previousAbove = false;
    for (CubicBezierPatch* patch : m_patches) {
        bool above = false;
        area += measure(patch, above);
        if (above && previousAbove)
            break;
        previousAbove = above;
    }
    return area;
}
